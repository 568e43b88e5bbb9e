/*
 * Builds the PROFINET GSDML device description as text from a fixed template and writes it to a
 * file. Gsdml_Inputs takes the station name and the two data lengths from the parameter values.
 * Gsdml_Document checks the station name, then drives one GsdmlWriter through the header, access
 * point, module and list sections in nesting order. Each section opens and closes its own
 * elements, so the indentation depth is back at zero when it ends. Write_Gsdml_File chains
 * reading, building and an atomic write, and stops at the first failure. The file name helpers
 * join a fixed prefix, an optional user part and a date suffix.
 */
#include "profinet/gsdml.h"

#include "common/xml_doc.h"

#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "params/station_name.h"
#include "text/text_table.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace gx {

namespace {

// Text id of the report line: it is formatted with the input and output lengths, and the station
// name is appended after it.
constexpr int kTextGsdmlHolds = 2441;

using Attributes = std::vector<std::pair<std::string_view, std::string>>;

// Lower-cases only the ASCII letters A to Z. Every other byte, including those of UTF-8 sequences,
// passes unchanged, so the result does not depend on any locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Writes the document one node a line, children indented under their parent.
class GsdmlWriter {
public:
    // Every line, the XML declaration and comments included, is indented by three spaces per open
    // element and ends in CR LF. At depth 2, for example, a line starts with six spaces.
    void Line(std::string_view text) {
        m_out.append(static_cast<std::size_t>(m_depth) * 3, ' ');
        m_out += text;
        m_out += "\r\n";
    }
    // Open and Close must pair up in nesting order. Close is given the name again instead of
    // remembering it, and nothing checks that the two names match.
    void Open(std::string_view name, const Attributes &attributes = {}) {
        Line("<" + Tag(name, attributes) + ">");
        ++m_depth;
    }
    // The depth drops before the line is written, so the closing tag lines up with its opening
    // tag.
    void Close(std::string_view name) {
        --m_depth;
        Line("</" + std::string(name) + ">");
    }
    void Empty(std::string_view name, const Attributes &attributes = {}) {
        Line("<" + Tag(name, attributes) + "/>");
    }
    // The element text goes in unescaped, unlike attribute values, so only fixed literals are
    // passed here.
    void Text(std::string_view name, std::string_view text) {
        Line("<" + std::string(name) + ">" + std::string(text) + "</" + std::string(name) + ">");
    }
    void Comment(std::string_view text) { Line("<!--" + std::string(text) + "-->"); }
    // Static, so that Write_Module can build a tag inside a line it puts together itself.
    // Attributes keep the order given, which Write_Lists relies on. Values are escaped for
    // attribute position; attribute names are not.
    static std::string Tag(std::string_view name, const Attributes &attributes) {
        std::string tag(name);
        for (const auto &[attribute, value] : attributes)
            tag += " " + std::string(attribute) + "=\"" + Xml_Escaped(value, XmlPlace::Attribute) +
                   "\"";
        return tag;
    }
    // Moves the text out, so call it once, after the last element is closed.
    std::string Take() { return std::move(m_out); }

private:
    std::string m_out = "\xEF\xBB\xBF"; // UTF-8 byte-order mark
    // Number of elements opened and not yet closed; it is zero again after a complete document.
    int m_depth = 0;
};

// One entry of the primary-language text list: the id that TextId attributes elsewhere refer to,
// and the text shown for it.
struct ExternalText {
    std::string_view id;
    std::string_view value;
};

// Write_Lists writes these rows in this order. The TextId attributes in the other sections name
// ids from this table.
constexpr ExternalText kExternalTexts[] = {
    {"IDT_INFO_Device", "Nolvex Gateways"},
    {"IDT_NAME_DAP1", "OPCUASERVERDevice"},
    {"IDT_INFO_DAP1", "Profinet OPCUASERVER Adapter"},
    {"IDT_SUBSLOT_1", "Subslot 1"},
    {"IDT_SUBSLOT_Interface", "Interface"},
    {"IDT_SUBSLOT_Port1", "Port 1"},
    {"IDT_SUBSLOT_Port2", "Port 2"},
    {"IDT_RECORD_NAME_Head", "Parameters of head module"},
    {"IDT_REF_Power", "Percent power"},
    {"IDT_NAME_VS1", "Submodule V1"},
    {"IDT_INFO_VS1", "Description of submodule V1"},
    {"IDT_NAME_IS", "I"},
    {"IDT_NAME_PS1", "P1"},
    {"IDT_NAME_PS2", "P2"},
    {"IDT_NAME_M1", "Module"},
    {"IDT_INFO_M1", "device OPCUASERVER"},
    {"IDT_NAME_FAP", "FAP for OPCUASERVER"},
    {"IDT_INFO_FAP", "Description of FAP for OPCUASERVER"},
    {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
    {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
    {"IDT_NAME_M_PB1", "OPCUASERVER Device "},
    {"IDT_INFO_M_PB1", "Description of OPCUASERVER"},
    {"IDT_NAME_S_PB1", "Module of a OPCUASERVER"},
    {"IDT_INFO_S_PB1", "Description of module of a OPCUASERVER"},
    {"IDT_PB_Input", "Digital input OPCUASERVER"},
    {"IDT_PB_InputBit0", "Digital input bit OPCUASERVER"},
    {"IDT_NAME_S1", "Submodule 1"},
    {"IDT_INFO_S1", "Description of submodule 1"},
    {"IDT_Input_1", "Input byte"},
    {"IDT_Output_1", "Output word"},
    {"IDT_CATEGORY_DI", "Digital Input"},
    {"IDT_INFO_DI", "Description of digital input"},
    {"IDT_CATEGORY_DO", "Digital output"},
    {"IDT_INFO_DO", "Description of digital output"},
    {"IDT_NAME_M1_IDT_REF_channel", "Canale x"},
    {"IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP"},
    {"IDT_NAME_M1_Base_Parameters", "Base Parameters"},
    {"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
    {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
    {"IDT_ASSIGN_do_continue_counting", "Continue operation"},
};
constexpr std::size_t kValueFirstTexts = 3; // the last rows carry Value before TextId

// Fixed profile header; every value is a literal, the same for every device.
void Write_Header(GsdmlWriter &w) {
    w.Open("ProfileHeader");
    w.Text("ProfileIdentification", "PROFINET Device Profile");
    w.Text("ProfileRevision", "1.00");
    w.Text("ProfileName", "Device Profile for PROFINET Devices");
    w.Text("ProfileSource", "PROFIBUS Nutzerorganisation e. V. (PNO)");
    w.Text("ProfileClassID", "Device");
    w.Open("ISO15745Reference");
    w.Text("ISO15745Part", "4");
    w.Text("ISO15745Edition", "1");
    w.Text("ProfileTechnology", "GSDML");
    w.Close("ISO15745Reference");
    w.Close("ProfileHeader");
}

// Writes the Name and InfoText pair shared by several ModuleInfo blocks, each pointing at an
// external text id.
void Name_And_Info(GsdmlWriter &w, std::string_view name, std::string_view info) {
    w.Empty("Name", {{"TextId", std::string(name)}});
    w.Empty("InfoText", {{"TextId", std::string(info)}});
}

// Writes the single access point. Only the station name varies: it is used as given for
// ImplementationType and lower-cased by Lower for DNS_CompatibleName.
void Write_Access_Point(GsdmlWriter &w, const GsdmlInputs &inputs) {
    w.Open("DeviceAccessPointList");
    w.Open("DeviceAccessPointItem", {{"PNIO_Version", "V2.3"},
                                     {"RequiredSchemaVersion", "V2.25"},
                                     {"ID", "IDD_1"},
                                     {"PhysicalSlots", "0..4"},
                                     {"ModuleIdentNumber", "0x00000001"},
                                     {"MinDeviceInterval", "64"},
                                     {"ImplementationType", inputs.station_name},
                                     {"DNS_CompatibleName", Lower(inputs.station_name)},
                                     {"FixedInSlots", "0"},
                                     {"ObjectUUID_LocalIndex", "1"},
                                     {"MultipleWriteSupported", "true"},
                                     {"MaxSupportedRecordSize", "8192"},
                                     {"ParameterizationSpeedupSupported", "true"},
                                     {"PowerOnToCommReady", "350"},
                                     {"DeviceAccessSupported", "true"},
                                     {"SharedDeviceSupported", "true"},
                                     {"CheckDeviceID_Allowed", "false"},
                                     {"NameOfStationNotTransferable", "true"}});
    w.Open("ModuleInfo");
    Name_And_Info(w, "IDT_NAME_DAP1", "IDT_INFO_DAP1");
    w.Empty("VendorName", {{"Value", "Nolvexnet"}});
    w.Empty("OrderNumber", {{"Value", "DERA121"}});
    w.Close("ModuleInfo");
    w.Open("SubslotList");
    // Subslot numbers are decimal strings. 32768 to 32770 are the same numbers and text ids that
    // the interface and port submodules below use.
    for (const auto &[number, text] :
         {std::pair{"0", "IDT_SUBSLOT_1"}, std::pair{"32768", "IDT_SUBSLOT_Interface"},
          std::pair{"32769", "IDT_SUBSLOT_Port1"}, std::pair{"32770", "IDT_SUBSLOT_Port2"}})
        w.Empty("SubslotItem", {{"SubslotNumber", number}, {"TextId", text}});
    w.Close("SubslotList");
    w.Empty("IOConfigData",
            {{"MaxInputLength", "1440"}, {"MaxOutputLength", "1440"}, {"MaxDataLength", "2880"}});
    w.Open("UseableModules");
    // ModuleItemTarget names the ModuleItem ID written by Write_Module, so the two literals have
    // to change together.
    w.Empty("ModuleItemRef", {{"ModuleItemTarget", "IDM_1"}, {"FixedInSlots", "1"}});
    w.Close("UseableModules");
    w.Open("VirtualSubmoduleList");
    w.Open("VirtualSubmoduleItem", {{"ID", "IDS_V1"}, {"SubmoduleIdentNumber", "0x00000000"}});
    w.Empty("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
    w.Open("ModuleInfo");
    Name_And_Info(w, "IDT_NAME_VS1", "IDT_INFO_VS1");
    w.Close("ModuleInfo");
    w.Close("VirtualSubmoduleItem");
    w.Close("VirtualSubmoduleList");
    w.Open("SystemDefinedSubmoduleList");
    w.Open("InterfaceSubmoduleItem", {{"ID", "IDS_I"},
                                      {"SubmoduleIdentNumber", "0x00000001"},
                                      {"SubslotNumber", "32768"},
                                      {"TextId", "IDT_NAME_IS"},
                                      {"SupportedRT_Classes", "RT_CLASS_1"},
                                      {"SupportedProtocols", "SNMP;LLDP"},
                                      {"SupportedMibs", "MIB2"}});
    w.Open("ApplicationRelations");
    w.Empty("TimingProperties",
            {{"SendClock", "32"}, {"ReductionRatio", "1 2 4 8 16 32 64 128 256 512"}});
    w.Close("ApplicationRelations");
    w.Close("InterfaceSubmoduleItem");
    for (const auto &[id, slot, text] : {std::tuple{"IDS_P1", "32769", "IDT_NAME_PS1"},
                                         std::tuple{"IDS_P2", "32770", "IDT_NAME_PS2"}})
        w.Empty("PortSubmoduleItem", {{"ID", id},
                                      {"SubmoduleIdentNumber", "0x00000002"},
                                      {"SubslotNumber", slot},
                                      {"TextId", text},
                                      {"MaxPortRxDelay", "350"},
                                      {"MaxPortTxDelay", "160"}});
    w.Close("SystemDefinedSubmoduleList");
    // Both are written as XML comments, so the output declares no FieldbusIntegrationSlots
    // element.
    w.Comment(" This element tells the engineering tool that the DAP supports fieldbus "
              "integration (slot clusters). ");
    w.Comment(" FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/");
    w.Close("DeviceAccessPointItem");
    w.Close("DeviceAccessPointList");
}

// Writes the one module. Its data items carry the lengths from the inputs, and its parameter
// record refers to the value list that Write_Lists writes.
void Write_Module(GsdmlWriter &w, const GsdmlInputs &inputs) {
    w.Open("ModuleList");
    w.Comment(" The \"normal\" module carrying the FAP. ");
    w.Open("ModuleItem", {{"ID", "IDM_1"}, {"ModuleIdentNumber", "0x00000001"}});
    w.Open("ModuleInfo");
    Name_And_Info(w, "IDT_NAME_M1", "IDT_INFO_M1");
    w.Empty("OrderNumber", {{"Value", "12345-0040-M"}});
    w.Close("ModuleInfo");
    w.Open("VirtualSubmoduleList");
    w.Open("VirtualSubmoduleItem", {{"ID", "IDM_1"}, {"SubmoduleIdentNumber", "0x00000001"}});
    // Input takes input_length and Output takes output_length. With the defaults, both lines carry
    // Length="1438"; a length of 0 gives Length="0".
    w.Open("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
    // Input and Output each stand on one line with their data item.
    for (const auto &[element, length, text] :
         {std::tuple{"Input", inputs.input_length, "IDT_Input_1"},
          std::tuple{"Output", inputs.output_length, "IDT_Output_1"}})
        w.Line("<" + std::string(element) + "><" +
               GsdmlWriter::Tag("DataItem", {{"DataType", "OctetString"},
                                             {"Length", std::to_string(length)},
                                             {"TextId", text}}) +
               "/></" + std::string(element) + ">");
    w.Close("IOData");
    w.Open("RecordDataList");
    // Length 2 covers the two bytes of the Const data. The Ref reads bits 0 and 1 of byte 0 and
    // allows 0..2 with 2 as the default; these match the Content values 0, 1 and 2 of the
    // assignments in Write_Lists.
    w.Open("ParameterRecordDataItem", {{"Index", "128"}, {"Length", "2"}});
    w.Empty("Name", {{"TextId", "IDT_NAME_M1_IDT_REF_channel"}});
    w.Empty("Const", {{"ByteOffset", "0"}, {"Data", "0x00,0x00"}});
    w.Empty("Ref", {{"TextId", "IDT_REF_reaction_to_cpu_stop"},
                    {"Visible", "true"},
                    {"DataType", "BitArea"},
                    {"ByteOffset", "0"},
                    {"BitOffset", "0"},
                    {"BitLength", "2"},
                    {"DefaultValue", "2"},
                    {"AllowedValues", "0..2"},
                    {"ValueItemTarget", "IDV_reaction_to_cpu_stop"},
                    {"ID", "IDT_REF_reaction_to_cpu_stop"}});
    // The first menu item points to the second through its ID, and the second names the parameter
    // through the Ref's ID. Renaming either ID means changing the matching reference too.
    w.Open("MenuList");
    w.Open("MenuItem", {{"ID", "IDT_NAME_M1_IDT_REF_channel"}});
    w.Empty("Name", {{"TextId", "IDT_NAME_M1_IDT_REF_channel"}});
    w.Empty("MenuRef", {{"MenuTarget", "IDT_NAME_M1_Base_Parameters"}});
    w.Close("MenuItem");
    w.Open("MenuItem", {{"ID", "IDT_NAME_M1_Base_Parameters"}});
    w.Empty("Name", {{"TextId", "IDT_NAME_M1_Base_Parameters"}});
    w.Empty("ParameterRef", {{"ParameterTarget", "IDT_REF_reaction_to_cpu_stop"}});
    w.Close("MenuItem");
    w.Close("MenuList");
    w.Close("ParameterRecordDataItem");
    w.Close("RecordDataList");
    w.Open("ModuleInfo");
    Name_And_Info(w, "IDT_NAME_M1", "IDT_INFO_M1");
    w.Close("ModuleInfo");
    w.Close("VirtualSubmoduleItem");
    w.Close("VirtualSubmoduleList");
    w.Close("ModuleItem");
    w.Close("ModuleList");
}

// Writes the value list, the categories and the external texts, in that order, after the module
// list.
void Write_Lists(GsdmlWriter &w) {
    w.Open("ValueList");
    w.Open("ValueItem", {{"ID", "IDV_reaction_to_cpu_stop"}});
    w.Open("Assignments");
    for (const auto &[text, content] : {std::pair{"IDT_ASSIGN_do_set_substitude_values", "0"},
                                        std::pair{"IDT_ASSIGN_do_values_will_hold", "1"},
                                        std::pair{"IDT_ASSIGN_do_continue_counting", "2"}})
        w.Empty("Assign", {{"TextId", text}, {"Content", content}});
    w.Close("Assignments");
    w.Close("ValueItem");
    w.Close("ValueList");
    w.Open("CategoryList");
    for (const auto &[id, text, info] : {std::tuple{"IDC_DI", "IDT_CATEGORY_DI", "IDT_INFO_DI"},
                                         std::tuple{"IDC_DO", "IDT_CATEGORY_DO", "IDT_INFO_DO"}}) {
        w.Open("CategoryItem", {{"ID", id}, {"TextId", text}});
        w.Empty("InfoText", {{"TextId", info}});
        w.Close("CategoryItem");
    }
    w.Close("CategoryList");
    w.Open("ExternalTextList");
    w.Open("PrimaryLanguage");
    const std::size_t count = std::size(kExternalTexts);
    for (std::size_t k = 0; k < count; ++k) {
        const ExternalText &text = kExternalTexts[k];
        // With 40 rows and kValueFirstTexts 3, the rows with k 37, 38 and 39 (k + 3 >= 40) are the
        // three assignment texts, and they write Value before TextId. Every other row writes
        // TextId first. XML attribute order does not change the meaning, only the text.
        if (k + kValueFirstTexts >= count)
            w.Empty("Text", {{"Value", std::string(text.value)}, {"TextId", std::string(text.id)}});
        else
            w.Empty("Text", {{"TextId", std::string(text.id)}, {"Value", std::string(text.value)}});
    }
    w.Close("PrimaryLanguage");
    w.Close("ExternalTextList");
}

// Reads the integer with 1438 as the fallback, then replaces anything outside 0..1438 with 1438.
// For example, -5 and 2000 both give 1438, while 0 stays 0.
int Length_Of(const ParGenValues &values, std::string_view key) {
    const int length = values.integer(key, kDefaultProfinetBytes);
    return length >= 0 && length <= kDefaultProfinetBytes ? length : kDefaultProfinetBytes;
}

} // namespace

GsdmlInputs Gsdml_Inputs(const ParGenValues &values) {
    GsdmlInputs inputs;
    inputs.output_length = Length_Of(values, "PROFINET_NB_IN");
    inputs.input_length = Length_Of(values, "PROFINET_NB_OUT");
    const auto name = values.value("PROFINET_NAME_STA");
    // Trim only decides whether the name is blank. The stored name, surrounding spaces included,
    // is what goes into the document.
    inputs.station_name =
        name.has_value() && !Trim(*name).empty() ? *name : std::string(kDefaultStationName);
    return inputs;
}

// A four-digit year fills 13 characters plus the terminator, inside the 16-byte buffer. A longer
// year is cut off by snprintf rather than written past the end.
std::string Gsdml_Fixed_Part_2(std::chrono::year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "-%04d%02u%02u.xml", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// The user part is tested after trimming but appended as given. For example, "abc" gives
// kGsdmlFixedPart1 + "_abc" + fixed_part_2, while "_abc" gets no second underscore.
std::string Gsdml_File_Name(std::string_view user_part, std::string_view fixed_part_2) {
    std::string name(kGsdmlFixedPart1);
    if (!Trim(user_part).empty()) {
        if (user_part.front() != '_')
            name += '_';
        name += user_part;
    }
    return name + std::string(fixed_part_2);
}

// Checks every byte. Bytes from 0x80 up, as in UTF-8 letters, pass, because the unsigned test
// rejects only values below 0x20. An empty user part is valid.
bool Is_Valid_Gsdml_User_Part(std::string_view user_part) {
    for (char c : user_part) {
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// The station name is checked before anything is written, so an invalid name produces no text; the
// failure message is text 1275 followed by the name. Each section function leaves the depth where
// it found it.
Result<std::string> Gsdml_Document(const GsdmlInputs &inputs) {
    if (!Is_Dns_Compatible_Station_Name(inputs.station_name))
        return Failure{Text(1275) + inputs.station_name};
    GsdmlWriter w;
    w.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    w.Comment(" A fieldbus integration example. ");
    w.Open("ISO15745Profile",
           {{"xmlns", "http://www.profibus.com/GSDML/2003/11/DeviceProfile"},
            {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
            {"xsi:schemaLocation", "http://www.profibus.com/GSDML/2003/11/DeviceProfile "
                                   "..\\xsd\\GSDML-DeviceProfile-V2.25.xsd"}});
    Write_Header(w);
    w.Open("ProfileBody");
    w.Open("DeviceIdentity", {{"VendorID", "0x0F3C"}, {"DeviceID", "0x0A61"}});
    w.Empty("InfoText", {{"TextId", "IDT_INFO_Device"}});
    w.Empty("VendorName", {{"Value", "Nolvexnet"}});
    w.Close("DeviceIdentity");
    w.Open("DeviceFunction");
    w.Empty("Family", {{"MainFamily", "Gateway"}, {"ProductFamily", "DERA121"}});
    w.Close("DeviceFunction");
    w.Open("ApplicationProcess");
    Write_Access_Point(w, inputs);
    Write_Module(w, inputs);
    Write_Lists(w);
    w.Close("ApplicationProcess");
    w.Close("ProfileBody");
    w.Close("ISO15745Profile");
    return w.Take();
}

// Stops at the first failure: unreadable parameters, an invalid station name, or a failed write.
// The target is touched only in the last step, and the report pairs it with the formatted summary.
Result<ExportReport> Write_Gsdml_File(const std::filesystem::path &par_gen,
                                      const std::filesystem::path &target) {
    const ParGenValues values = Read_ParGen_Values(par_gen);
    if (values.source == ParGenSource::Unreadable)
        return Failure{values.error};
    const GsdmlInputs inputs = Gsdml_Inputs(values);
    const auto document = Gsdml_Document(inputs);
    if (!document)
        return Failure{document.error()};
    if (Status written = Write_File_Atomic(target, *document); !written)
        return Failure{written.error()};
    return ExportReport{target, Text_Format(kTextGsdmlHolds,
                                            {inputs.input_length, inputs.output_length}) +
                                    inputs.station_name};
}

} // namespace gx
