/*
 * Builds the list of objects the gateway offers as a BACnet server from the saved server document
 * and writes them as an EDE 2.x text file. Build_EDE_Objects reads the parameters for the device
 * instance and the name length, then walks the read rows and then the write rows, numbering
 * instances per object type and making each key unique. EDE_File_Text turns that list into header
 * lines and one ";"-separated line per object. Export_EDE_File runs both steps and refuses to
 * write when there are no objects or no device instance. EdeExportState carries the device
 * instance from one export to the next.
 */
#include "bacnet/ede_export.h"

#include "bacnet/bacnet_objects.h"
#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "common/xml_doc.h"
#include "project/project_context.h"
#include "text/text_table.h"

#include <array>
#include <cstdio>
#include <map>
#include <set>

namespace gx {

namespace {

constexpr std::string_view kMaker = "Nolvexnet";
constexpr std::size_t kShortName = 16;
constexpr std::size_t kLongName = 32;
constexpr int kColumns = 16; // the EDE 2.x object columns
constexpr std::string_view kEol = "\r\n";
constexpr int kTextHolds = 2442;
constexpr int kTextNoObjects = 2444;
constexpr int kTextNoDeviceInstance = 2445;

// The column definitions of the EDE 2.x layout.
constexpr std::string_view kMandatoryLine =
    "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;"
    "optional;optional;optional;optional;optional;optional;optional";
constexpr std::string_view kTitleLine =
    "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
    "present-value-default;min-present-value;max-present-value;settable;supports COV;"
    "hi-limit;low-limit;state-text-reference;unit-code;vendor-specific-address";

// A field of an object line: a ";" would split the line and a line break end it, so both
// become "," and " ".
std::string Field_Text(std::string_view text) {
    // Bytes of 0x80 and above pass unchanged, so UTF-8 names keep their characters; tab, CR and LF
    // all fall below 0x20 and become blanks.
    std::string field;
    for (char c : text) {
        if (c == ';')
            field += ',';
        else if (static_cast<unsigned char>(c) < 0x20)
            field += ' ';
        else
            field += c;
    }
    return field;
}

// A header line: its key and value, then empty fields up to the object columns.
std::string Header_Line(std::string_view key, std::string_view value) {
    std::string line = std::string(key) + ";" + std::string(value);
    // Key and value are two fields, and the 14 separators added here bring the line to 16 fields,
    // the same count as an object line: "KEY;VAL" followed by 14 ";" characters.
    line.append(kColumns - 2, ';');
    return line;
}

std::string Two_Digits(int value) {
    char buffer[8];
    // "%02d" pads with a zero: 7 becomes "07" and 12 stays "12".
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

} // namespace

Result<std::vector<TBACnet_EDE_Obj>> Build_EDE_Objects(const ProjectContext &context,
                                                       EdeExportState &state) {
    bool long_names = false;
    const bool has_parameters = context.Has_Parameters();
    // A parameter document that exists but cannot be read stops the build before any object is
    // made.
    if (context.Parameters_Failure())
        return Failure{*context.Parameters_Failure()};
    if (has_parameters) {
        const int type = context.Parameter_Int("BACnet_Type", 0);
        // BACnet_Type 1 takes its device ID from BACnet_Ser_DEV_IDE, and any other type takes it
        // from BACnet_DEV_IDE. When the key is absent, the device instance left by an earlier run
        // stays.
        if (const std::optional<std::string> device =
                context.Parameter(type == 1 ? "BACnet_Ser_DEV_IDE" : "BACnet_DEV_IDE"))
            state.device_instance = Trim(*device);
        // Long names are on only when the value is exactly "1". A missing parameter, or any other
        // value, keeps the 16-character limit.
        long_names =
            context.Parameter("BACnet_Desc_Chars_Limit") == std::optional<std::string>("1");
    }

    std::vector<TBACnet_EDE_Obj> objects;
    const std::filesystem::path path = context.Path(ProjectFile::BACnet_Slave);
    // An empty path, or a document that is not there, gives an empty list and not a failure. The
    // export then refuses that empty list with its own message.
    if (path.empty())
        return objects;
    auto doc = Load_Xml_File_If_Present(path);
    if (!doc)
        return Failure{doc.error()};
    if (!*doc)
        return objects;
    const pugi::xml_node root = Document_Root(**doc);

    // A single counter map serves both sections, so write objects of a type carry on from the read
    // objects of that type. Two read Analog rows and one write Analog row get instances 0, 1 and
    // 2.
    std::map<int, long long> counters; // instance counter per object type
    std::set<std::string> keys;
    const std::string &device = state.device_instance;
    for (const char *section : {"BACnet_in_Read", "BACnet_in_Write"}) {
        const bool settable = std::string_view(section) == "BACnet_in_Write";
        // Only the `row` elements are objects: another element (a note a tool left) is no row.
        for (const pugi::xml_node row : Child_Element(root, section).children("row")) {
            const std::string mnemonic = Attribute_Text(row, "Mnemonic").value_or("");
            const int type =
                Server_Object_Type_Number(Attribute_Text(row, "Data_Type").value_or(""));
            const long long instance = counters[type]++;
            TBACnet_EDE_Obj object;
            object.DevObjInstance = device;
            // Blanks at the ends of a name are lost in an EDE file, whose fields readers trim.
            object.ObjectName = Trim(Utf8_Left(mnemonic, long_names ? kLongName : kShortName));
            object.ObjectType = std::to_string(type);
            object.ObjectInstance = std::to_string(instance);
            // An object without a mnemonic is named after its type, so that its key is unique.
            const std::string name = mnemonic.empty() ? "T" + object.ObjectType : mnemonic;
            // The key is built from the whole mnemonic, not the cut name. Device "1234", mnemonic
            // "Temp" and instance 0 give "1234_Temp_0", and an empty mnemonic of type 2 gives
            // "1234_T2_0".
            object.Keyname = device + "_" + name + "_" + object.ObjectInstance;
            // Equal mnemonics of two types would give equal keys: the type tells them apart.
            if (keys.count(object.Keyname) > 0)
                object.Keyname += "_T" + object.ObjectType;
            keys.insert(object.Keyname);
            object.Description = object.ObjectName;
            object.UnitCode = Trim(Attribute_Text(row, "Eng_Unit").value_or(""));
            object.Settable = settable;
            objects.push_back(std::move(object));
        }
    }
    return objects;
}

std::string EDE_File_Text(const std::vector<TBACnet_EDE_Obj> &objects, const std::string &conf_name,
                          const std::tm &t) {
    // The stamp reads "HH:MM:SS DD/MM/YYYY". tm_mon counts from 0 and tm_year from 1900, which is
    // why 1 and 1900 are added.
    const std::string stamp = Two_Digits(t.tm_hour) + ":" + Two_Digits(t.tm_min) + ":" +
                              Two_Digits(t.tm_sec) + " " + Two_Digits(t.tm_mday) + "/" +
                              Two_Digits(t.tm_mon + 1) + "/" + std::to_string(t.tm_year + 1900);
    std::string text;
    auto line = [&](std::string_view content) {
        text += content;
        text += kEol;
    };
    line(Header_Line("# Engineering-Data-Exchange", "BACnet object list"));
    line(Header_Line("PROJECT_NAME", " " + std::string(kMaker) + "--" + Field_Text(conf_name)));
    line(Header_Line("VERSION_OF_REFERENCEFILE", "1.0"));
    line(Header_Line("TIMESTAMP_OF_LAST_CHANGE", stamp));
    line(Header_Line("AUTHOR_OF_LAST_CHANGE", kMaker));
    line(Header_Line("VERSION_OF_LAYOUT", "2.2"));
    line(kMandatoryLine);
    line(kTitleLine);
    for (const TBACnet_EDE_Obj &o : objects) {
        // ObjectType and ObjectInstance come from std::to_string, so they hold only digits and
        // skip Field_Text. The present-value, limit and state-text fields stay empty, and
        // "supports COV" is always "N".
        const std::array<std::string, kColumns> fields = {Field_Text(o.Keyname),
                                                          Field_Text(o.DevObjInstance),
                                                          Field_Text(o.ObjectName),
                                                          o.ObjectType,
                                                          o.ObjectInstance,
                                                          Field_Text(o.Description),
                                                          "",
                                                          "",
                                                          "",
                                                          o.Settable ? "Y" : "N",
                                                          "N",
                                                          "",
                                                          "",
                                                          "",
                                                          Field_Text(o.UnitCode),
                                                          ""};
        std::string object_line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                object_line += ';';
            object_line += fields[i];
        }
        line(object_line);
    }
    return text;
}

Result<ExportReport> Export_EDE_File(const std::filesystem::path &conf_dir,
                                     const std::string &conf_name,
                                     const std::filesystem::path &target, EdeExportState &state,
                                     const std::tm &local_time) {
    const ProjectContext context(conf_dir);
    // The build runs first because it may also update state.device_instance, which the two checks
    // below and the report then read.
    Result<std::vector<TBACnet_EDE_Obj>> objects = Build_EDE_Objects(context, state);
    if (!objects)
        return Failure{objects.error()};
    // A list without objects, or objects of no device (keys "_..."), is of no use to the
    // field's tools, which refuse it: nothing is written.
    if (objects->empty())
        return Failure{Text(kTextNoObjects)};
    if (state.device_instance.empty())
        return Failure{Text(kTextNoDeviceInstance)};
    if (Status written = Write_File_Atomic(target, EDE_File_Text(*objects, conf_name, local_time));
        !written)
        return Failure{written.error()};
    // The report joins the formatted count text with the device instance and a closing ".".
    return ExportReport{target,
                        Text_Format(kTextHolds, {static_cast<long long>(objects->size())}) +
                            state.device_instance + "."};
}

std::optional<std::string> EDE_Nothing_To_Export(const std::filesystem::path &conf_dir) {
    // The check builds the list only to count it, so a scratch state keeps it from changing the
    // device instance kept for the run.
    EdeExportState scratch; // the run's device instance is the export's to keep
    const Result<std::vector<TBACnet_EDE_Obj>> objects =
        Build_EDE_Objects(ProjectContext(conf_dir), scratch);
    // A build failure yields no message here, so that the export itself reports the failure.
    if (objects && objects->empty())
        return Text(kTextNoObjects);
    return std::nullopt;
}

std::filesystem::path EDE_Target_Path(const std::filesystem::path &chosen) {
    const std::string text = Path_Text(chosen);
    // Only the last four characters are compared after upper-casing, so "list.Csv" is kept as it
    // is. "list" becomes "list.csv", and "list.txt" becomes "list.txt.csv".
    if (text.size() >= 4 && To_Upper_Ascii(text.substr(text.size() - 4)) == ".CSV")
        return chosen;
    return Path_From_Utf8(text + ".csv");
}

std::tm Local_Time_Now() {
    const std::time_t now = std::time(nullptr);
    // Zero-initialised, so the fields are zero if the conversion fails.
    std::tm local{};
#if defined(_WIN32)
    // The reentrant forms fill the caller's struct and not a shared static one. The Windows form
    // takes its arguments in the opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

} // namespace gx
