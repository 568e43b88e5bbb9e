#include "opcua/variable_document.h"

#include "common/xml_doc.h"
#include "opcua/variable_tables.h"
#include "text/text_table.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace gx {

namespace {

constexpr int kServedBeyondTableText = 1627;

// The attributes a view holds, and its fields in the same order.
constexpr std::array<std::string_view, 6> kViewAttributes = {"Enable", "Type", "Position",
                                                             "Length", "Name", "ReadWrite"};
constexpr std::array<std::optional<std::string_view> OpcUaRowView::*, kViewAttributes.size()>
    kViewFields = {&OpcUaRowView::Enable, &OpcUaRowView::Type, &OpcUaRowView::Position,
                   &OpcUaRowView::Length, &OpcUaRowView::Name, &OpcUaRowView::ReadWrite};

constexpr bool First_Letters_Differ() {
    for (std::size_t i = 0; i < kViewAttributes.size(); ++i) {
        for (std::size_t k = i + 1; k < kViewAttributes.size(); ++k) {
            if (kViewAttributes[i][0] == kViewAttributes[k][0])
                return false;
        }
    }
    return true;
}
static_assert(First_Letters_Differ());

// The attribute of a view whose name begins with an ASCII letter, by that letter; the table's
// size for a letter no such name begins with.
constexpr auto kAttributeByFirstLetter = [] {
    std::array<std::uint8_t, 128> by_letter{};
    by_letter.fill(static_cast<std::uint8_t>(kViewAttributes.size()));
    for (std::size_t index = 0; index < kViewAttributes.size(); ++index)
        by_letter[static_cast<std::size_t>(kViewAttributes[index][0])] =
            static_cast<std::uint8_t>(index);
    return by_letter;
}();

// The index of an attribute of the view in kViewAttributes; the table's size for any other
// name.
std::size_t Attribute_Index(const char *name) {
    const auto letter = static_cast<unsigned char>(name[0]);
    if (letter >= kAttributeByFirstLetter.size())
        return kViewAttributes.size();
    const std::size_t index = kAttributeByFirstLetter[letter];
    if (index == kViewAttributes.size())
        return index;
    const std::string_view known = kViewAttributes[index];
    std::size_t k = 1;
    while (k < known.size() && name[k] == known[k])
        ++k;
    return k == known.size() && name[k] == '\0' ? index : kViewAttributes.size();
}

pugi::xml_node Variables_Section(pugi::xml_node root) {
    return Child_Element(root, kOpcUaVariablesElement);
}

// One pass over the row's attributes; the first attribute of a name is the one read.
void Read_Row_View(pugi::xml_node element, OpcUaRowView &row) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        if (const std::size_t index = Attribute_Index(a.name()); index < kViewFields.size()) {
            std::optional<std::string_view> &field = row.*kViewFields[index];
            if (!field)
                field = a.value();
        }
    }
}

std::vector<OpcUaRowView> Row_Views_Of(pugi::xml_node section) {
    std::size_t children = 0;
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling())
        ++children;
    std::vector<OpcUaRowView> rows;
    rows.reserve(children);
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && kOpcUaRowElement == child.name())
            Read_Row_View(child, rows.emplace_back());
    }
    return rows;
}

OpcUaRowViews Views_Of(std::unique_ptr<pugi::xml_document> doc) {
    OpcUaRowViews views;
    const pugi::xml_node edited = Variables_Section(Document_Root(*doc));
    const pugi::xml_node named = Variables_Section(Child_Element(*doc, kOpcUaRootElement));
    views.by_first_node = Row_Views_Of(edited);
    if (named != edited)
        views.by_name = Row_Views_Of(named);
    views.document = std::move(doc);
    return views;
}

} // namespace

Result<OpcUaRowViews> Read_OPC_UA_Row_Views(const std::filesystem::path &path) {
    auto doc = Load_Xml_File_If_Present(path);
    if (!doc)
        return Failure{doc.error()};
    if (!*doc)
        return OpcUaRowViews{};
    return Views_Of(std::move(*doc));
}

Result<OpcUaRowViews> Parse_OPC_UA_Row_Views(std::string_view xml_text) {
    auto doc = Load_Xml_Text(xml_text);
    if (!doc)
        return Failure{doc.error()};
    return Views_Of(std::move(*doc));
}

bool Served_By_Device(const OpcUaRowView &row) {
    return Is_Ticked(kOpcUaServedTick, row.Enable.value_or(""));
}

namespace {

// The editor's check of the rows, with the place of its failure.
std::optional<CheckFailure> Row_Views_Failure(std::span<const OpcUaRowView> rows) {
    // The texts as the editor's load puts them into its cells (a missing attribute is empty).
    const std::size_t shown = std::min(rows.size(), std::size_t{OpcUaVariableTables::kRows});
    std::vector<OpcUaCheckRow> checked;
    checked.reserve(shown);
    for (const OpcUaRowView &row : rows.first(shown)) {
        checked.push_back({Is_Ticked(kOpcUaEnableTick, row.Enable.value_or("")),
                           row.Type.value_or(""), row.Position.value_or(""),
                           row.Length.value_or(""), row.Name.value_or("")});
    }
    return Check_OPC_UA_Rows(checked);
}

std::optional<CheckFailure> Document_Rows_Failure(const OpcUaRowViews &views) {
    if (std::optional<CheckFailure> failure = Row_Views_Failure(views.by_first_node))
        return failure;
    if (views.by_name) {
        if (std::optional<CheckFailure> failure = Row_Views_Failure(*views.by_name))
            return failure;
    }
    return Served_Row_Beyond_Table(views.Rows_By_Name());
}

} // namespace

Status Check_OPC_UA_Row_Views(std::span<const OpcUaRowView> rows) {
    if (const std::optional<CheckFailure> failure = Row_Views_Failure(rows))
        return Failure{failure->message};
    return Status::Ok();
}

std::optional<CheckFailure> Served_Row_Beyond_Table(std::span<const OpcUaRowView> rows) {
    constexpr auto kShown = std::size_t{OpcUaVariableTables::kRows};
    for (std::size_t i = kShown; i < rows.size(); ++i) {
        if (!Served_By_Device(rows[i]))
            continue;
        const int number = static_cast<int>(i) + 1;
        return CheckFailure{
            .table = 0,
            .row = number,
            .column = OpcUaVariableTables::kEnable,
            .text = kServedBeyondTableText,
            .message = Text_Format(kServedBeyondTableText, {number, OpcUaVariableTables::kRows,
                                                            OpcUaVariableTables::kRows})};
    }
    return std::nullopt;
}

Status Check_OPC_UA_Document_Rows(const OpcUaRowViews &views) {
    if (const std::optional<CheckFailure> failure = Document_Rows_Failure(views))
        return Failure{failure->message};
    return Status::Ok();
}

std::optional<CheckFailure> Check_OPC_UA_Document(const std::filesystem::path &path) {
    // The editor's load and check first, with their messages and places.
    OpcUaVariableTables tables;
    if (std::optional<CheckFailure> failure = Check_Rule_Document(tables, path))
        return failure;
    const Result<OpcUaRowViews> views = Read_OPC_UA_Row_Views(path);
    if (!views)
        return Document_Failure(views.error());
    return Document_Rows_Failure(*views);
}

} // namespace gx
