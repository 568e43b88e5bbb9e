#include "opcua/variable_document.h"

#include "common/xml_doc.h"
#include "project/model_profile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

namespace gx {

namespace {

pugi::xml_node Find_Root(const pugi::xml_document &doc, OpcUaRootLookup lookup) {
    if (lookup == OpcUaRootLookup::First_Node)
        return Document_Root(doc);
    return Child_Element(doc, kOpcUaRootElement);
}

// One pass over the row's attributes; the first attribute of a name is the one read.
OpcUaDocumentRow Read_Row(pugi::xml_node element) {
    using Field = std::optional<std::string> OpcUaDocumentRow::*;
    static constexpr std::pair<std::string_view, Field> kFields[] = {
        {"Enable", &OpcUaDocumentRow::Enable},     {"Type", &OpcUaDocumentRow::Type},
        {"Position", &OpcUaDocumentRow::Position}, {"Length", &OpcUaDocumentRow::Length},
        {"Name", &OpcUaDocumentRow::Name},         {"ReadWrite", &OpcUaDocumentRow::ReadWrite},
        {"Mnemonic", &OpcUaDocumentRow::Mnemonic},
    };
    OpcUaDocumentRow row;
    row.attributes.reserve(static_cast<std::size_t>(
        std::distance(element.attributes().begin(), element.attributes().end())));
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        row.attributes.emplace_back(name, a.value());
        for (const auto &[field_name, field] : kFields) {
            if (field_name == name) {
                if (!(row.*field))
                    row.*field = row.attributes.back().second;
                break;
            }
        }
    }
    return row;
}

std::vector<OpcUaDocumentRow> Rows_Of(const pugi::xml_document &doc, OpcUaRootLookup lookup) {
    std::vector<OpcUaDocumentRow> rows;
    const pugi::xml_node section = Child_Element(Find_Root(doc, lookup), kOpcUaVariablesElement);
    rows.reserve(static_cast<std::size_t>(
        std::distance(section.children().begin(), section.children().end())));
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && kOpcUaRowElement == child.name())
            rows.push_back(Read_Row(child));
    }
    return rows;
}

void Set_Attribute(pugi::xml_node element, std::string_view name, std::string_view value) {
    element.append_attribute(std::string(name).c_str()).set_value(std::string(value).c_str());
}

} // namespace

Result<std::vector<OpcUaDocumentRow>> Parse_OPC_UA_Document_Rows(std::string_view xml_text,
                                                                 OpcUaRootLookup lookup) {
    auto doc = Load_Xml_Text(xml_text);
    if (!doc)
        return Failure{doc.error()};
    return Rows_Of(**doc, lookup);
}

Result<std::vector<OpcUaDocumentRow>> Read_OPC_UA_Document_Rows(const std::filesystem::path &path,
                                                                OpcUaRootLookup lookup) {
    auto doc = Load_Xml_File_If_Present(path);
    if (!doc)
        return Failure{doc.error()};
    if (!*doc)
        return std::vector<OpcUaDocumentRow>{};
    return Rows_Of(**doc, lookup);
}

void Fill_OPC_UA_Table(OpcUaVariableTable &table, const std::vector<OpcUaDocumentRow> &rows,
                       std::vector<OpcUaDocumentRow> *surplus) {
    const std::size_t shown = std::min(rows.size(), table.rows.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const OpcUaDocumentRow &stored = rows[i];
        OpcUaVariable &row = table.rows[i];
        row.Enable = stored.Enable.value_or("Y") != "N";
        row.Type = stored.Type.value_or("");
        VarSetLength(row, row.Type);
        row.Position = stored.Position.value_or("");
        row.Length = stored.Length.value_or("");
        row.Name = stored.Name.value_or("");
        row.ReadWrite = stored.ReadWrite.value_or("");
        row.Mnemonic = stored.Mnemonic.value_or("");
    }
    if (surplus)
        surplus->assign(rows.begin() + static_cast<std::ptrdiff_t>(shown), rows.end());
}

OpcUaLoadResult Load_OPC_UA_Variables(const std::filesystem::path &path) {
    OpcUaLoadResult result;
    Reset(result.table);
    auto rows = Read_OPC_UA_Document_Rows(path, OpcUaRootLookup::First_Node);
    if (!rows) {
        result.unreadable = true;
        result.error = rows.error();
        return result;
    }
    Fill_OPC_UA_Table(result.table, *rows, &result.surplus);
    return result;
}

void Build_OPC_UA_Document(pugi::xml_document &doc, const OpcUaVariableTable &table,
                           const std::vector<OpcUaDocumentRow> &surplus) {
    doc.reset();
    pugi::xml_node root = doc.append_child(std::string(kOpcUaRootElement).c_str());
    Append_Version_Comment(doc, kModelProfile.sw_version);
    pugi::xml_node section = root.append_child(std::string(kOpcUaVariablesElement).c_str());
    const std::string row_name(kOpcUaRowElement);
    for (const OpcUaVariable &row : table.rows) {
        if (row.Is_Empty())
            break;
        pugi::xml_node element = section.append_child(row_name.c_str());
        Set_Attribute(element, "Enable", row.Enable ? "Y" : "N");
        Set_Attribute(element, "Type", row.Type);
        Set_Attribute(element, "Position", row.Position);
        Set_Attribute(element, "Length", row.Length);
        Set_Attribute(element, "Name", row.Name);
        Set_Attribute(element, "ReadWrite", row.ReadWrite);
        Set_Attribute(element, "Mnemonic", row.Mnemonic);
    }
    for (const OpcUaDocumentRow &kept : surplus) {
        pugi::xml_node element = section.append_child(row_name.c_str());
        for (const auto &[name, value] : kept.attributes)
            Set_Attribute(element, name, value);
    }
}

std::string OPC_UA_Document_Text(const OpcUaVariableTable &table,
                                 const std::vector<OpcUaDocumentRow> &surplus) {
    pugi::xml_document doc;
    Build_OPC_UA_Document(doc, table, surplus);
    return Xml_To_String(doc);
}

Status Save_OPC_UA_Variables(const OpcUaVariableTable &table, const std::filesystem::path &path,
                             const std::vector<OpcUaDocumentRow> &surplus) {
    pugi::xml_document doc;
    Build_OPC_UA_Document(doc, table, surplus);
    return Save_Xml_File(doc, path);
}

} // namespace gx
