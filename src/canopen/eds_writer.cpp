/*
 * Builds the whole data sheet as one string. Build_EDS_Text caps each PDO list at kMaxPdos. It
 * then appends the header sections, the fixed communication objects, the communication and mapping
 * parameters of the PDOs, their data variables and finally the SDO server objects. EdsText
 * accumulates the lines and is the only state, so the order of helper calls is the order of
 * sections in the file. The header's object lists are counted from the same capped content, so
 * they match the sections that follow.
 */
#include "canopen/eds_writer.h"

#include <cstdio>
#include <optional>

namespace gx {

namespace {

constexpr const char *kProductName = "OPC UA Server / CANopen - Converter";
constexpr const char *kVendorName = "Nolvexnet";
// ProductNumber is an Unsigned32: the product's number, without the letter of its code.
constexpr const char *kProductNumber = "109";
constexpr const char *kOrderCode = "HDGX109";

// Each PDO k (from 0) gets the object at base + k in each of these six ranges. For example, the
// third receive PDO uses 0x1402, 0x1602 and 0x7002.
constexpr int kReceiveCommunication = 0x1400;
constexpr int kReceiveMapping = 0x1600;
constexpr int kTransmitCommunication = 0x1800;
constexpr int kTransmitMapping = 0x1A00;
constexpr int kReceiveData = 0x7000;
// Transmit data objects start 0x50 above the receive ones, so 30 receive data objects (0x7000 to
// 0x701D) stay below them.
constexpr int kTransmitData = 0x7050;

// Name prefixes of the data variables of the PDOs of rows 1 to 30.
constexpr const char *kReceiveNames[kMaxPdos] = {
    "b",  "c",  "d",  "e",  "f",  "g",  "h",  "j",  "k",  "i",  "aa", "ab", "ac", "ad", "ae",
    "af", "ag", "ah", "ai", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
// Indexed by PDO position. Data_Variables appends the byte number, so transmit PDO 1 of 3 bytes
// names its variables l1, l2, l3.
constexpr const char *kTransmitNames[kMaxPdos] = {
    "l",  "m",  "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",  "ca", "cb", "cc", "cd", "ce",
    "cf", "cg", "ch", "ci", "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

// Gives upper-case hex zero-padded to at least `digits` places; wider values are not cut. Hex(5,
// 4) gives "0005" and Hex(0x1A00, 2) gives "1A00".
std::string Hex(unsigned long value, int digits) {
    char text[20];
    std::snprintf(text, sizeof text, "%0*lX", digits, value);
    return text;
}

// Lines of the file, each ended by CR LF.
class EdsText {
public:
    // Every line ends with CR LF, so a call with no argument adds a blank separator line.
    void Line(const std::string &line = {}) { m_text += line + "\r\n"; }
    void Key(const char *key, const std::string &value) { Line(std::string(key) + "=" + value); }
    std::string &text() { return m_text; }

    // [section] and the lines of a variable entry, then an empty line unless `last`.
    void Variable(const std::string &section, const std::string &name, const char *data_type,
                  const char *access, std::optional<std::string> default_value,
                  const char *pdo_mapping = "0", bool blank_after = true) {
        Line("[" + section + "]");
        Key("ParameterName", name);
        Key("ObjectType", "0x07");
        Key("DataType", data_type);
        Key("AccessType", access);
        // std::nullopt leaves the DefaultValue key out altogether.
        if (default_value)
            Key("DefaultValue", *default_value);
        Key("PDOMapping", pdo_mapping);
        if (blank_after)
            Line();
    }

    // [section] of an array or record, then an empty line.
    void Structure(const std::string &section, int sub_number, const std::string &name,
                   const char *object_type) {
        Line("[" + section + "]");
        Key("SubNumber", std::to_string(sub_number));
        Key("ParameterName", name);
        Key("ObjectType", object_type);
        Line();
    }

private:
    std::string m_text;
};

// Builds a sub-entry's section name: four hex digits of the index, "sub", then the sub-index in
// unpadded hex. For example, Sub(0x1600, 10) is "1600subA".
std::string Sub(int index, int sub) {
    return Hex(static_cast<unsigned long>(index), 4) + "sub" +
           Hex(static_cast<unsigned long>(sub), 1);
}

// Writes the header sections. NrOfRXPDO, NrOfTXPDO and the object lists below come from the same
// content as the later sections, so each listed object gets a section.
void Header_Sections(EdsText &eds, const EdsContent &content, const EdsTime &time) {
    const std::string clock = EDS_Time_Text(time);
    const std::string date = EDS_Date_Text(time);
    eds.Line("[FileInfo]");
    eds.Key("FileName", std::string(kEDSFileName));
    eds.Key("FileVersion", "1");
    eds.Key("FileRevision", "0");
    eds.Key("EDSVersion", "4.0");
    eds.Key("Description", kProductName);
    eds.Key("CreationTime", clock);
    eds.Key("CreationDate", date);
    eds.Key("CreatedBy", kVendorName);
    eds.Key("ModificationTime", clock);
    eds.Key("ModificationDate", date);
    eds.Key("ModifiedBy", kVendorName);
    eds.Line();

    eds.Line("[DeviceInfo]");
    eds.Key("VendorName", kVendorName);
    eds.Key("VendorNumber", "0x00");
    eds.Key("ProductName", kProductName);
    eds.Key("ProductNumber", kProductNumber);
    eds.Key("RevisionNumber", "0x0");
    eds.Key("OrderCode", kOrderCode);
    // Every bit rate but 800 kbit/s.
    const std::pair<const char *, const char *> rates[] = {
        {"BaudRate_10", "1"},  {"BaudRate_20", "1"},  {"BaudRate_50", "1"},
        {"BaudRate_125", "1"}, {"BaudRate_250", "1"}, {"BaudRate_500", "1"},
        {"BaudRate_800", "0"}, {"BaudRate_1000", "1"}};
    for (const auto &[key, supported] : rates)
        eds.Key(key, supported);
    eds.Key("DynamicChannelsSupported", "0");
    eds.Key("GroupMessaging", "0");
    eds.Key("LSS_Supported", "0");
    eds.Key("Granularity", "0");
    eds.Key("SimpleBootUpSlave", "1");
    eds.Key("SimpleBootUpMaster", "0");
    eds.Key("NrOfRXPDO", std::to_string(content.receive.size()));
    eds.Key("NrOfTXPDO", std::to_string(content.transmit.size()));
    eds.Line();

    eds.Line("[Comments]");
    eds.Key("Lines", "0");
    eds.Line();

    eds.Line("[DummyUsage]");
    // Writes Dummy0001 to Dummy0007, each set to 0.
    for (int k = 1; k <= 7; ++k)
        eds.Key(("Dummy000" + std::to_string(k)).c_str(), "0");
    eds.Line();

    eds.Line("[MandatoryObjects]");
    eds.Key("SupportedObjects", "3");
    eds.Key("1", "0x1000");
    eds.Key("2", "0x1001");
    eds.Key("3", "0x1018");
    eds.Line();

    const std::size_t rx = content.receive.size();
    const std::size_t tx = content.transmit.size();
    eds.Line("[OptionalObjects]");
    // Eight fixed optional objects plus three per PDO (communication, mapping, data). For example,
    // 2 receive and 1 transmit PDOs give 8 + 6 + 3 = 17 entries, numbered 1 to 17 below.
    eds.Key("SupportedObjects", std::to_string(8 + 3 * rx + 3 * tx));
    int n = 0;
    for (const char *fixed :
         {"0x1005", "0x1006", "0x1008", "0x1014", "0x1016", "0x1017", "0x1029", "0x1280"})
        eds.Key(std::to_string(++n).c_str(), fixed);
    // Listed range by range, not PDO by PDO: all receive communication objects, then all receive
    // mappings, and so on. Numbering continues after the eight fixed ones.
    const std::pair<int, std::size_t> generated[] = {
        {kReceiveCommunication, rx}, {kReceiveMapping, rx}, {kTransmitCommunication, tx},
        {kTransmitMapping, tx},      {kReceiveData, rx},    {kTransmitData, tx}};
    for (const auto &[base, count] : generated)
        for (std::size_t k = 0; k < count; ++k)
            eds.Key(std::to_string(++n).c_str(),
                    "0x" + Hex(static_cast<unsigned long>(base) + k, 4));
    eds.Line();

    eds.Line("[ManufacturerObjects]");
    eds.Key("SupportedObjects", std::to_string(content.objects.size()));
    // Manufacturer objects are numbered from 1 again, in content order.
    n = 0;
    for (const EdsSdoObject &object : content.objects)
        eds.Key(std::to_string(++n).c_str(),
                "0x" + Hex(static_cast<unsigned long>(object.index), 4));
    eds.Line();
}

void Fixed_Objects(EdsText &eds) {
    // These sections are the same for every configuration.
    eds.Variable("1000", "Device Type", "0x0007", "const", "0x000101A4");
    eds.Variable("1001", "Error Register", "0x0005", "ro", "0x00");
    eds.Variable("1005", "COB-ID SYNC", "0x0007", "rw", "0x80000080");
    eds.Variable("1006", "Communication Cycle Period", "0x0007", "rw", "0x00000000");
    eds.Variable("1008", "Manufacturer Device Name", "0x0009", "const", "s1");
    eds.Variable("1014", "COB-ID EMCY", "0x0007", "ro", "$NODEID+0x80");
    eds.Structure("1016", 3, "Heartbeat Consumer Entries", "0x08");
    eds.Variable("1016sub0", "Number of Entries", "0x0005", "ro", "0x02");
    eds.Variable("1016sub1", "Consumer Heartbeat Time 1", "0x0007", "rw", "0x00000000");
    eds.Variable("1016sub2", "Consumer Heartbeat Time 2", "0x0007", "rw", "0x00000000");
    eds.Variable("1017", "Producer Heartbeat Time", "0x0006", "rw", "0x000003E8");
    eds.Structure("1018", 5, "Identity Object", "0x09");
    eds.Variable("1018sub0", "number of entries", "0x0005", "ro", "0x4");
    eds.Variable("1018sub1", "Vendor Id", "0x0007", "ro", std::nullopt);
    eds.Variable("1018sub2", "Product Code", "0x0007", "ro", std::nullopt);
    eds.Variable("1018sub3", "Revision number", "0x0007", "ro", std::nullopt);
    eds.Variable("1018sub4", "Serial number", "0x0007", "ro", std::nullopt);
    eds.Structure("1029", 2, "Error Behaviour", "0x08");
    eds.Variable("1029sub0", "Number of Entries", "0x0005", "ro", "1");
    eds.Variable("1029sub1", "Communication Error", "0x0005", "rw", "0x0");
    eds.Structure("1280", 4, "Client SDO Parameter 1", "0x09");
    eds.Variable("1280sub0", "Number of Entries", "0x0005", "ro", "0x03");
    eds.Variable("1280sub1", "COB-ID Client -> Server", "0x0007", "rw", std::nullopt);
    eds.Variable("1280sub2", "COB-ID Server -> Client", "0x0007", "rw", std::nullopt);
    // The next section follows without an empty line.
    eds.Variable("1280sub3", "Node ID of the SDO Server", "0x0005", "rw", std::nullopt, "0", false);
}

// Writes four entries: the count at sub 0, the COB-ID as 8 hex digits, and a fixed transmission
// type and inhibit time. For example, 0x181 becomes 0x00000181.
void Communication(EdsText &eds, int index, const std::string &name, const EdsPdo &pdo) {
    const std::string base = Hex(static_cast<unsigned long>(index), 4);
    eds.Structure(base, 4, name, "0x09");
    eds.Variable(base + "sub0", "Number of Entries", "0x0005", "ro", "0x03");
    eds.Variable(base + "sub1", "COB-ID", "0x0007", "rw", "0x" + Hex(pdo.cob_id, 8));
    eds.Variable(base + "sub2", "Transmission Type", "0x0005", "rw", "0xFE");
    eds.Variable(base + "sub3", "Inhibit Time", "0x0006", "rw", "0x0");
}

// The mapping of PDO byte j is sub-index j of the PDO's data object, 8 bits.
void Mapping(EdsText &eds, int index, const std::string &name, int data_index, int dimension) {
    const std::string base = Hex(static_cast<unsigned long>(index), 4);
    // SubNumber counts sub 0 plus one entry per data byte, e.g. 4 for a PDO of 3 bytes.
    eds.Structure(base, dimension + 1, name, "0x09");
    eds.Variable(base + "sub0", "Number of Entries", "0x0005", "ro",
                 "0x" + Hex(static_cast<unsigned long>(dimension), 2));
    // Each entry packs the data object index, the byte number and bit length 8. For example, byte
    // 2 of receive PDO 1 maps to 0x70000208.
    for (int j = 1; j <= dimension; ++j)
        eds.Variable(Sub(index, j), "Mapping Entry " + std::to_string(j), "0x0007", "ro",
                     "0x" + Hex(static_cast<unsigned long>(data_index), 4) +
                         Hex(static_cast<unsigned long>(j), 2) + "08");
}

void Data_Variables(EdsText &eds, int index, const std::string &name, const char *prefix,
                    int dimension, const char *count_access, const char *access) {
    const std::string base = Hex(static_cast<unsigned long>(index), 4);
    // Writes a record of dimension + 1 entries. Sub 0 holds the byte count, and each byte is an
    // 8-bit variable with PDOMapping 1.
    eds.Structure(base, dimension + 1, name, "0x08");
    eds.Variable(base + "sub0", "Number of Entries", "0x0005", count_access,
                 "0x" + Hex(static_cast<unsigned long>(dimension), 2));
    for (int j = 1; j <= dimension; ++j)
        eds.Variable(Sub(index, j), prefix + std::to_string(j), "0x0005", access, "0x00", "1");
}

// The lines of an application variable of `quantity` bytes after its ParameterName.
void Application_Value(EdsText &eds, const EdsSdoSub &entry, const char *object_type) {
    eds.Key("ObjectType", object_type);
    // Any quantity other than 1 or 2 is written as a 32-bit value.
    switch (entry.quantity) {
    case 1:
        eds.Key("DataType", "0x0005");
        eds.Key("LowLimit", "0x00");
        eds.Key("HighLimit", "0xFF");
        eds.Key("DefaultValue", "0x00");
        break;
    case 2:
        eds.Key("DataType", "0x0006");
        eds.Key("LowLimit", "0x0000");
        eds.Key("HighLimit", "0xFFFF");
        eds.Key("DefaultValue", "0x0000");
        break;
    default:
        eds.Key("DataType", "0x0007");
        eds.Key("LowLimit", "0x00000000");
        eds.Key("HighLimit", "0xFFFFFFFF");
        eds.Key("DefaultValue", "0x00000000");
        break;
    }
    // Access follows the table the row came from: read-table rows are ro, write-table rows rw.
    eds.Key("AccessType", entry.read_only ? "ro" : "rw");
    eds.Key("PDOMapping", "0");
    eds.Line();
}

void SDO_Object(EdsText &eds, const EdsSdoObject &object) {
    const std::string base = Hex(static_cast<unsigned long>(object.index), 4);
    // An object without entries writes no section at all.
    if (object.subs.empty())
        return;
    // A value at sub-index 0 alone is a plain variable: sub-index 0 of a record holds the
    // number of its entries.
    if (object.subs.size() == 1 && object.subs.front().sub == 0) {
        eds.Line("[" + base + "]");
        eds.Key("ParameterName", "Application Variable");
        Application_Value(eds, object.subs.front(), "0x7");
        return;
    }
    // Entries are sorted ascending, so the last one holds the largest sub-index; entries at 1 and
    // 3 give 3 here.
    const int largest = object.subs.back().sub;
    eds.Line("[" + base + "]");
    // SubNumber counts every entry plus sub 0; entries at 1 and 3 give 3.
    eds.Key("SubNumber", std::to_string(object.subs.size() + 1));
    eds.Key("ParameterName", "App Vars");
    eds.Key("ObjectType", "0x9");
    eds.Line();
    eds.Line("[" + base + "sub0]");
    eds.Key("ParameterName", "Largest Sub-Index supported");
    eds.Key("ObjectType", "0x7");
    eds.Key("DataType", "0x0005");
    eds.Key("AccessType", "ro");
    eds.Key("DefaultValue", "0x" + Hex(static_cast<unsigned long>(largest), 2));
    eds.Key("PDOMapping", "0");
    eds.Line();
    // Each entry gets its own section, in ascending sub-index order.
    for (const EdsSdoSub &entry : object.subs) {
        eds.Line("[" + Sub(object.index, entry.sub) + "]");
        eds.Key("ParameterName", "Application Variable");
        Application_Value(eds, entry, "0x7");
    }
}

} // namespace

std::string EDS_Time_Text(const EdsTime &time) {
    // Converts to the 12-hour clock: hour 0 becomes 12 AM, 12 stays 12 PM, and 23 gives 11 PM.
    const bool pm = time.hour >= 12;
    int hour = time.hour % 12;
    if (hour == 0)
        hour = 12;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d%s", hour, time.minute, pm ? "PM" : "AM");
    return text;
}

std::string EDS_Date_Text(const EdsTime &time) {
    char text[32];
    // The year is zero-padded to four digits.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", time.month, time.day, time.year);
    return text;
}

std::string Build_EDS_Text(const EdsContent &whole, const EdsTime &time) {
    // The data objects and variable names exist for 30 PDOs per direction (Read_EDS_Content
    // refuses more).
    EdsContent content = whole;
    // Works on a copy so the caller's content stays whole. The cap keeps kReceiveNames and
    // kTransmitNames indexed within their kMaxPdos entries.
    if (content.receive.size() > kMaxPdos)
        content.receive.resize(kMaxPdos);
    if (content.transmit.size() > kMaxPdos)
        content.transmit.resize(kMaxPdos);
    EdsText eds;
    Header_Sections(eds, content, time);
    Fixed_Objects(eds);
    // Appends sections in the order [OptionalObjects] lists them: receive communication, receive
    // mapping, transmit communication, transmit mapping, then the data objects.
    for (std::size_t k = 0; k < content.receive.size(); ++k)
        Communication(eds, kReceiveCommunication + static_cast<int>(k),
                      "Receive PDO Communication Parameter " + std::to_string(k + 1),
                      content.receive[k]);
    for (std::size_t k = 0; k < content.receive.size(); ++k)
        Mapping(eds, kReceiveMapping + static_cast<int>(k), "Receive PDO Mapping Parameter",
                kReceiveData + static_cast<int>(k), content.receive[k].dimension);
    for (std::size_t k = 0; k < content.transmit.size(); ++k)
        Communication(eds, kTransmitCommunication + static_cast<int>(k),
                      "Transmit PDO Communication Parameter " + std::to_string(k + 1),
                      content.transmit[k]);
    for (std::size_t k = 0; k < content.transmit.size(); ++k)
        Mapping(eds, kTransmitMapping + static_cast<int>(k),
                "Transmit PDO Mapping Parameter " + std::to_string(k + 1),
                kTransmitData + static_cast<int>(k), content.transmit[k].dimension);
    for (std::size_t k = 0; k < content.receive.size(); ++k)
        Data_Variables(eds, kReceiveData + static_cast<int>(k), "RPDO" + std::to_string(k + 1),
                       kReceiveNames[k], content.receive[k].dimension, "ro", "rww");
    for (std::size_t k = 0; k < content.transmit.size(); ++k)
        Data_Variables(eds, kTransmitData + static_cast<int>(k), "TPDO" + std::to_string(k + 1),
                       kTransmitNames[k], content.transmit[k].dimension, "rw", "rwr");
    for (const EdsSdoObject &object : content.objects)
        SDO_Object(eds, object);
    // Ends the file with one more empty line after the last section.
    eds.Line();
    // Moves the accumulated text out, since eds is not used again.
    return std::move(eds.text());
}

} // namespace gx
