#include "opcua/variable_document.h"

#include "common/xml_doc.h"
#include "project/model_profile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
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

pugi::xml_node Variables_Section(const pugi::xml_document &doc, OpcUaRootLookup lookup) {
    return Child_Element(Find_Root(doc, lookup), kOpcUaVariablesElement);
}

// The fields of each kind of row, in the order of kOpcUaRowAttributes.
constexpr std::array<std::optional<std::string> OpcUaDocumentRow::*, kOpcUaRowAttributes.size()>
    kStoredFields = {&OpcUaDocumentRow::Enable,   &OpcUaDocumentRow::Type,
                     &OpcUaDocumentRow::Position, &OpcUaDocumentRow::Length,
                     &OpcUaDocumentRow::Name,     &OpcUaDocumentRow::ReadWrite,
                     &OpcUaDocumentRow::Mnemonic};
// The views leave out the last attribute, Mnemonic.
constexpr std::array<std::optional<std::string_view> OpcUaRowView::*, 6> kViewFields = {
    &OpcUaRowView::Enable, &OpcUaRowView::Type, &OpcUaRowView::Position,
    &OpcUaRowView::Length, &OpcUaRowView::Name, &OpcUaRowView::ReadWrite};
static_assert(kOpcUaRowAttributes.size() == kViewFields.size() + 1 &&
              kOpcUaRowAttributes.back() == "Mnemonic");

constexpr bool First_Letters_Differ() {
    for (std::size_t i = 0; i < kOpcUaRowAttributes.size(); ++i) {
        for (std::size_t k = i + 1; k < kOpcUaRowAttributes.size(); ++k) {
            if (kOpcUaRowAttributes[i][0] == kOpcUaRowAttributes[k][0])
                return false;
        }
    }
    return true;
}
static_assert(First_Letters_Differ());

// The known attribute whose name begins with an ASCII letter, by that letter; the table's size
// for a letter no known name begins with.
constexpr auto kAttributeByFirstLetter = [] {
    std::array<std::uint8_t, 128> by_letter{};
    by_letter.fill(static_cast<std::uint8_t>(kOpcUaRowAttributes.size()));
    for (std::size_t index = 0; index < kOpcUaRowAttributes.size(); ++index)
        by_letter[static_cast<std::size_t>(kOpcUaRowAttributes[index][0])] =
            static_cast<std::uint8_t>(index);
    return by_letter;
}();

// The index of a known attribute in kOpcUaRowAttributes; the table's size for any other name.
std::size_t Attribute_Index(const char *name) {
    const auto letter = static_cast<unsigned char>(name[0]);
    if (letter >= kAttributeByFirstLetter.size())
        return kOpcUaRowAttributes.size();
    const std::size_t index = kAttributeByFirstLetter[letter];
    if (index == kOpcUaRowAttributes.size())
        return index;
    const std::string_view known = kOpcUaRowAttributes[index];
    std::size_t k = 1;
    while (k < known.size() && name[k] == known[k])
        ++k;
    return k == known.size() && name[k] == '\0' ? index : kOpcUaRowAttributes.size();
}

// Calls `read` with each row element of the section, in document order.
template <typename Read> void For_Each_Row(pugi::xml_node section, Read read) {
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && kOpcUaRowElement == child.name())
            read(child);
    }
}

// One pass over the row's attributes; the first attribute of a name is the one read.
OpcUaDocumentRow Read_Row(pugi::xml_node element) {
    OpcUaDocumentRow row;
    row.attributes.reserve(static_cast<std::size_t>(
        std::distance(element.attributes().begin(), element.attributes().end())));
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const char *name = a.name();
        row.attributes.emplace_back(name, a.value());
        if (const std::size_t index = Attribute_Index(name); index < kStoredFields.size()) {
            std::optional<std::string> &field = row.*kStoredFields[index];
            if (!field)
                field = row.attributes.back().second;
        }
    }
    return row;
}

void Read_Row_View(pugi::xml_node element, OpcUaRowView &row) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        if (const std::size_t index = Attribute_Index(a.name()); index < kViewFields.size()) {
            std::optional<std::string_view> &field = row.*kViewFields[index];
            if (!field)
                field = a.value();
        }
    }
}

std::vector<OpcUaDocumentRow> Rows_Of(const pugi::xml_document &doc, OpcUaRootLookup lookup) {
    const pugi::xml_node section = Variables_Section(doc, lookup);
    std::vector<OpcUaDocumentRow> rows;
    rows.reserve(static_cast<std::size_t>(
        std::distance(section.children().begin(), section.children().end())));
    For_Each_Row(section, [&rows](pugi::xml_node row) { rows.push_back(Read_Row(row)); });
    return rows;
}

std::vector<OpcUaRowView> Row_Views_Of(pugi::xml_node section) {
    std::size_t children = 0;
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling())
        ++children;
    std::vector<OpcUaRowView> rows;
    rows.reserve(children);
    For_Each_Row(section, [&rows](pugi::xml_node row) { Read_Row_View(row, rows.emplace_back()); });
    return rows;
}

// Enable is set unless the attribute is exactly "N" (a missing one counts as "Y").
bool Enabled(std::optional<std::string_view> attribute) {
    return attribute.value_or("Y") != "N";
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

Result<OpcUaRowViews> Read_OPC_UA_Row_Views(const std::filesystem::path &path) {
    auto doc = Load_Xml_File_If_Present(path);
    if (!doc)
        return Failure{doc.error()};
    OpcUaRowViews views;
    if (!*doc)
        return views;
    const pugi::xml_node edited = Variables_Section(**doc, OpcUaRootLookup::First_Node);
    const pugi::xml_node named = Variables_Section(**doc, OpcUaRootLookup::By_Name);
    views.by_first_node = Row_Views_Of(edited);
    if (named != edited)
        views.by_name = Row_Views_Of(named);
    views.document = std::move(*doc);
    return views;
}

Status Check_OPC_UA_Row_Views(std::span<const OpcUaRowView> rows) {
    // The texts as Fill_OPC_UA_Table puts them into the table.
    const std::size_t shown = std::min(rows.size(), std::size_t{kOpcUaVariableRows});
    std::vector<OpcUaCheckRow> checked;
    checked.reserve(shown);
    for (const OpcUaRowView &row : rows.first(shown)) {
        checked.push_back({Enabled(row.Enable), row.Type.value_or(""), row.Position.value_or(""),
                           row.Length.value_or(""), row.Name.value_or("")});
    }
    return Check_OPC_UA_Rows(checked);
}

void Fill_OPC_UA_Table(OpcUaVariableTable &table, const std::vector<OpcUaDocumentRow> &rows,
                       std::vector<OpcUaDocumentRow> *surplus) {
    const std::size_t shown = std::min(rows.size(), table.rows.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const OpcUaDocumentRow &stored = rows[i];
        OpcUaVariable &row = table.rows[i];
        row.Enable = Enabled(stored.Enable);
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
