/*
 * Builds an OPC UA NodeSet2 XML document from the served variable rows and writes it to a file.
 * Rows come either from the editor's tables or from a saved variable document, and
 * NodeSet_Variables turns them into NodeSetVariable values. Browse_Names then gives each one a
 * unique name. NodeSet_Document refuses unknown types before it emits the device object, one
 * variable node per entry and a length property for each string type. Write_NodeSet_File and
 * Export_NodeSet each run their check first, then hand the variables to Write_NodeSet, which
 * writes the file only once the whole document has been built.
 */
#include "opcua/nodeset_export.h"

#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "project/model_profile.h"
#include "text/text_table.h"

#include <pugixml.hpp>

#include <array>
#include <set>
#include <sstream>

namespace gx {

namespace {

constexpr int kTextUnknownType = 2410;
constexpr int kTextUnreadable = 2411;
constexpr int kTextNotWritten = 2412;
constexpr int kTextHolds = 2443;

// The longest name a browse name may have, in characters.
constexpr std::size_t kMaxBrowseName = 512;

// The standard nodes the document refers to.
constexpr std::string_view kObjectsFolder = "i=85";
constexpr std::string_view kBaseObjectType = "i=58";
constexpr std::string_view kBaseDataVariableType = "i=63";
constexpr std::string_view kPropertyType = "i=68";

constexpr std::uint8_t kAccessRead = 1;
constexpr std::uint8_t kAccessReadWrite = 3;

// Namespace 1 with the model code as string identifier; each variable's id extends it with "." and
// its browse name.
std::string Device_Node_Id() {
    return "ns=1;s=" + std::string(kModelProfile.model_code);
}

// An inverse reference (forward false) carries IsForward="false"; a forward one leaves the
// attribute out.
void Reference(pugi::xml_node references, std::string_view type, std::string_view target,
               bool forward = true) {
    pugi::xml_node reference = references.append_child("Reference");
    reference.append_attribute("ReferenceType").set_value(std::string(type).c_str());
    if (!forward)
        reference.append_attribute("IsForward").set_value("false");
    reference.text().set(std::string(target).c_str());
}

void Text_Child(pugi::xml_node parent, const char *name, std::string_view text) {
    parent.append_child(name).text().set(std::string(text).c_str());
}

// The standard length property of a string variable.
// Its node id is numeric (the variable's place), so that no name can collide with it.
void Length_Property(pugi::xml_node root, const std::string &id, const std::string &parent_id,
                     std::string_view name, std::uint32_t length) {
    pugi::xml_node node = root.append_child("UAVariable");
    node.append_attribute("NodeId").set_value(id.c_str());
    node.append_attribute("BrowseName").set_value(std::string(name).c_str());
    node.append_attribute("ParentNodeId").set_value(parent_id.c_str());
    node.append_attribute("DataType").set_value("UInt32");
    Text_Child(node, "DisplayName", name);
    pugi::xml_node references = node.append_child("References");
    Reference(references, "HasTypeDefinition", kPropertyType);
    Reference(references, "HasProperty", parent_id, false);
    node.append_child("Value").append_child("uax:UInt32").text().set(length);
}

Result<ExportReport> Write_NodeSet(const std::vector<NodeSetVariable> &variables,
                                   const std::filesystem::path &target) {
    // An unknown type ends the export here, before the target file is touched.
    const Result<std::string> document = NodeSet_Document(variables);
    if (!document)
        return Failure{document.error()};
    // The writer's message names the file and the system's reason.
    if (const Status written = Write_File_Atomic(target, *document); !written)
        return Failure{Text(kTextNotWritten) + "\n" + written.error()};
    // The report text carries the number of variables written, e.g. 3 for three served rows.
    return ExportReport{target,
                        Text_Format(kTextHolds, {static_cast<long long>(variables.size())})};
}

} // namespace

std::vector<NodeSetVariable> NodeSet_Variables(std::span<const OpcUaRowView> rows) {
    std::vector<NodeSetVariable> variables;
    // `i` counts every row, skipped ones included, so `row` stays the row's number in the
    // document: the third row is 3 even when the first two are not served.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OpcUaRowView &row = rows[i];
        if (!Served_By_Device(row))
            continue;
        // A missing or unreadable Length gives 1, and the cast keeps the low 16 bits, so 65546
        // becomes 10. A row is writable only when R/W is exactly "Read/Write".
        variables.push_back(
            {.type_name = std::string(row.Type.value_or("")),
             .length = static_cast<std::uint16_t>(Lenient_Int(row.Length.value_or(""), 1)),
             .writable = row.ReadWrite == kOpcUaReadWrite,
             .name = std::string(row.Name.value_or("")),
             .row = static_cast<int>(i) + 1});
    }
    return variables;
}

std::vector<NodeSetVariable> NodeSet_Variables(const OpcUaVariableTables &tables) {
    // The rows a save writes, read as the image compiler will read them.
    return NodeSet_Variables(tables.Saved_Row_Views());
}

std::vector<std::string> Browse_Names(const std::vector<NodeSetVariable> &variables) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        // The name is trimmed and decoded to code points, so the 512 limit and the replacements
        // count characters, not bytes.
        std::vector<char32_t> characters = Utf8_Decode(Trim_View(variables[i].name));
        if (characters.size() > kMaxBrowseName)
            characters.resize(kMaxBrowseName);
        for (char32_t &c : characters) {
            // C0 controls and the range 0x7F to 0x9F become "_": "A\tB" gives "A_B".
            if (c < 0x20 || (c >= 0x7F && c < 0xA0))
                c = U'_';
        }
        // The fallback uses the variable's place, so an empty third name becomes "Variable_3".
        std::string name =
            characters.empty() ? "Variable_" + std::to_string(i + 1) : Utf8_Encode(characters);
        // Duplicates are tested after cutting and replacing. "Speed", "Speed", "Speed" give
        // "Speed", "Speed_2", "Speed_3".
        if (taken.contains(name)) {
            // A suffix may push a name of 512 characters over the limit: make room for it.
            const std::string stem = Utf8_Left(name, kMaxBrowseName - 8);
            // Each try rebuilds from the stem, so suffixes replace each other rather than stack:
            // "Speed_2" then "Speed_3", never "Speed_2_3".
            for (int copy = 2; taken.contains(name); ++copy)
                name = stem + "_" + std::to_string(copy);
        }
        // Generated names are taken as well, so a later variable really named "Speed_2" becomes
        // "Speed_2_2".
        taken.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

Result<std::string> NodeSet_Document(const std::vector<NodeSetVariable> &variables) {
    // Every type is checked before any XML is built, so the dereference of Find_OPC_UA_Type in the
    // loop below never meets null. The first unknown type, in variable order, is the one reported.
    for (const NodeSetVariable &variable : variables) {
        if (!Find_OPC_UA_Type(variable.type_name))
            return Failure{Text_Format(kTextUnknownType, {variable.row}) + variable.type_name};
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("UANodeSet");
    root.append_attribute("xmlns").set_value("http://opcfoundation.org/UA/2011/03/UANodeSet.xsd");
    root.append_attribute("xmlns:uax").set_value("http://opcfoundation.org/UA/2008/02/Types.xsd");
    root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
    root.append_attribute("xmlns:xsd").set_value("http://www.w3.org/2001/XMLSchema");

    // The gateway's URI is the only NamespaceUri, which is what "ns=1" in node ids and "1:" in
    // browse names refer to.
    Text_Child(root.append_child("NamespaceUris"), "Uri", kNodeSetNamespaceUri);
    pugi::xml_node model = root.append_child("Models").append_child("Model");
    model.append_attribute("ModelUri").set_value(std::string(kNodeSetNamespaceUri).c_str());
    model.append_attribute("Version").set_value(std::string(kModelProfile.sw_version).c_str());
    pugi::xml_node required = model.append_child("RequiredModel");
    required.append_attribute("ModelUri").set_value("http://opcfoundation.org/UA/");
    required.append_attribute("Version").set_value("1.04");

    pugi::xml_node aliases = root.append_child("Aliases");
    const auto alias = [&](std::string_view name, std::string_view id) {
        pugi::xml_node node = aliases.append_child("Alias");
        node.append_attribute("Alias").set_value(std::string(name).c_str());
        node.text().set(std::string(id).c_str());
    };
    // One alias per type maps its DataType name (e.g. "Int32") to its built-in node id, so the
    // DataType attributes below can hold names. The four reference aliases serve the References in
    // the same way.
    for (const OpcUaType &type : kOpcUaTypes)
        alias(type.data_type, OPC_UA_Type_Node_Id(type));
    alias("Organizes", "i=35");
    alias("HasTypeDefinition", "i=40");
    alias("HasProperty", "i=46");
    alias("HasComponent", "i=47");

    const std::string device_id = Device_Node_Id();
    const std::string model_code(kModelProfile.model_code);
    pugi::xml_node device = root.append_child("UAObject");
    device.append_attribute("NodeId").set_value(device_id.c_str());
    device.append_attribute("BrowseName").set_value(("1:" + model_code).c_str());
    Text_Child(device, "DisplayName", model_code);
    Text_Child(device, "Description", kModelProfile.sw_desc);
    pugi::xml_node device_references = device.append_child("References");
    Reference(device_references, "HasTypeDefinition", kBaseObjectType);
    // The inverse Organizes places the device under the standard Objects folder.
    Reference(device_references, "Organizes", kObjectsFolder, false);

    const std::vector<std::string> names = Browse_Names(variables);
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const NodeSetVariable &variable = variables[i];
        const OpcUaType &type = *Find_OPC_UA_Type(variable.type_name);
        // Browse names are unique, so these node ids are unique too.
        const std::string id = device_id + "." + names[i];
        // A forward HasComponent from the device to each variable, matched by the variable's own
        // inverse HasComponent below.
        Reference(device_references, "HasComponent", id);

        pugi::xml_node node = root.append_child("UAVariable");
        node.append_attribute("NodeId").set_value(id.c_str());
        node.append_attribute("BrowseName").set_value(("1:" + names[i]).c_str());
        node.append_attribute("ParentNodeId").set_value(device_id.c_str());
        node.append_attribute("DataType").set_value(std::string(type.data_type).c_str());
        node.append_attribute("ValueRank").set_value(-1);
        const unsigned access = variable.writable ? kAccessReadWrite : kAccessRead;
        node.append_attribute("AccessLevel").set_value(access);
        node.append_attribute("UserAccessLevel").set_value(access);
        Text_Child(node, "DisplayName", names[i]);
        pugi::xml_node references = node.append_child("References");
        Reference(references, "HasTypeDefinition", kBaseDataVariableType);
        Reference(references, "HasComponent", device_id, false);
        // Only String and ByteString are sized. Their length property gets a numeric id from the
        // variable's place, e.g. "ns=1;i=4" for the fourth variable; it is referenced here and
        // written as a node of its own after this one.
        const bool text = type.data_type == "String";
        const bool sized = text || type.data_type == "ByteString";
        const std::string property_id = "ns=1;i=" + std::to_string(i + 1);
        if (sized)
            Reference(references, "HasProperty", property_id);
        // The element is named from the DataType, e.g. "uax:Int32" holding "0"; the string types
        // hold empty text.
        node.append_child("Value")
            .append_child(("uax:" + std::string(type.data_type)).c_str())
            .text()
            .set(std::string(type.default_value).c_str());
        if (sized)
            Length_Property(root, property_id, id, text ? "MaxStringLength" : "MaxByteStringLength",
                            variable.length);
    }
    std::ostringstream out;
    // pugixml writes no declaration here; a fixed one is put in front instead, so the text always
    // starts with it.
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + out.str();
}

Result<ExportReport> Write_NodeSet_File(const OpcUaVariableTables &tables,
                                        const std::filesystem::path &target) {
    // When the editor's data check fails, its message is returned as it stands and nothing is
    // written.
    if (const std::optional<CheckFailure> failure = tables.Controllo_dati())
        return Failure{failure->message};
    return Write_NodeSet(NodeSet_Variables(tables), target);
}

Result<ExportReport> Export_NodeSet(const std::filesystem::path &variable_document,
                                    const std::filesystem::path &target) {
    // A missing file reads as empty views, so the export then succeeds with no variables. An
    // unreadable file fails with its path in the message.
    const Result<OpcUaRowViews> rows = Read_OPC_UA_Row_Views(variable_document);
    if (!rows)
        return Failure{Text(kTextUnreadable) + "\n" + Path_Text(variable_document) + ": " +
                       rows.error()};
    // The same document check the image compiler runs; the variables are then taken from the rows
    // read by element name.
    if (const std::optional<CheckFailure> failure = Check_OPC_UA_Document_Rows(*rows))
        return Failure{failure->message};
    return Write_NodeSet(NodeSet_Variables(rows->Rows_By_Name()), target);
}

} // namespace gx
