/*
 * Reads the OPC UA variable rows of a saved XML document as row views and runs the checks made
 * before the device serves them. Views_Of reads the variables section twice: under the document's
 * root and under the root element of the expected name. It keeps the second list only when the two
 * sections differ. The document check tests both lists, then tests the by-name rows for a served
 * row beyond the table.
 */
#include "opcua/variable_document.h"

#include "common/xml_doc.h"
#include "opcua/variable_tables.h"
#include "tables/attribute_columns.h"
#include "text/text_table.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace gx {

namespace {

constexpr int kServedBeyondTableText = 1627;

// The stored columns of the variable table, read by the table's own schema (as the editor's
// load reads them), and the view's field of each.
const AttributeColumns &Variable_Columns() {
    // Built once, on first use, and shared by every later read.
    static const RuleDocumentSchema schema = OPC_UA_Variables_Schema();
    static const AttributeColumns columns(schema.tables.front());
    return columns;
}

pugi::xml_node Variables_Section(pugi::xml_node root) {
    return Child_Element(root, kOpcUaVariablesElement);
}

std::vector<OpcUaRowView> Row_Views_Of(pugi::xml_node section) {
    // Children are counted first so that the vector is reserved once; the count includes nodes
    // that are skipped below.
    std::size_t children = 0;
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling())
        ++children;
    std::vector<OpcUaRowView> rows;
    rows.reserve(children);
    const AttributeColumns &columns = Variable_Columns();
    std::vector<const char *> values;
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        // Non-element nodes and elements of other names give no row.
        if (child.type() != pugi::node_element || kOpcUaRowElement != child.name())
            continue;
        // The first attribute of a name is the one read.
        columns.Read(child, values);
        OpcUaRowView &row = rows.emplace_back();
        for (const auto &[column, field] : kOpcUaRowFields)
            if (const char *value = values[static_cast<std::size_t>(column)])
                row.*field = value;
    }
    return rows;
}

OpcUaRowViews Views_Of(std::unique_ptr<pugi::xml_document> doc) {
    OpcUaRowViews views;
    const pugi::xml_node edited = Variables_Section(Document_Root(*doc));
    const pugi::xml_node named = Variables_Section(Child_Element(*doc, kOpcUaRootElement));
    views.by_first_node = Row_Views_Of(edited);
    // When both sections are the same node, by_name stays unset.
    if (named != edited)
        views.by_name = Row_Views_Of(named);
    // The document is moved in only after both lists have been read from it.
    views.document = std::move(doc);
    return views;
}

} // namespace

Result<OpcUaRowViews> Read_OPC_UA_Row_Views(const std::filesystem::path &path) {
    auto doc = Load_Xml_File_If_Present(path);
    if (!doc)
        return Failure{doc.error()};
    // A missing file is no failure: it gives empty views.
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

std::optional<CheckFailure> Served_Row_Beyond_Table(std::span<const OpcUaRowView> rows) {
    constexpr auto kShown = std::size_t{OpcUaVariableTables::kRows};
    // Only rows from index kRows on are looked at. The first served one fails, numbered from 1, so
    // index kRows is reported as row kRows + 1.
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

std::optional<CheckFailure> Check_OPC_UA_Document_Rows(const OpcUaRowViews &views) {
    // The first failure wins: first the first-node rows are checked, then the by-name rows, then
    // the rows beyond the table.
    if (std::optional<CheckFailure> failure = Check_OPC_UA_Rows(views.by_first_node))
        return failure;
    if (views.by_name) {
        if (std::optional<CheckFailure> failure = Check_OPC_UA_Rows(*views.by_name))
            return failure;
    }
    return Served_Row_Beyond_Table(views.Rows_By_Name());
}

std::optional<CheckFailure> Check_OPC_UA_Document(const std::filesystem::path &path) {
    const Result<OpcUaRowViews> views = Read_OPC_UA_Row_Views(path);
    if (!views)
        return Document_Failure(views.error());
    return Check_OPC_UA_Document_Rows(*views);
}

} // namespace gx
