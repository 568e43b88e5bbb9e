#pragma once

#include "common/check_failure.h"
#include "common/result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace gx {

// The one reader of the variable document OPC_UA_Server.xml and its one row shape, for every
// reader (the image compiler, the check wherever it runs, the data map, the NodeSet export,
// the device diff):
//   <OPC_UA_Server><OPC_UA_Server_Variables><row Enable=".." Type=".." .../>...
//   </OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->
// The rows are read by the variable table's own schema, as the editor's load reads them; the
// editor's tables give their rows in the same shape (OpcUaVariableTables::Row_Views).

inline constexpr std::string_view kOpcUaRootElement = "OPC_UA_Server";
inline constexpr std::string_view kOpcUaVariablesElement = "OPC_UA_Server_Variables";
inline constexpr std::string_view kOpcUaRowElement = "row";

// One row's stored texts as views (into its parsed document, or into the editor's cells):
// nothing is copied. Each is the first attribute of its name, or nothing when the element
// lacks it. Mnemonic is left out; no reader of the rows uses it.
struct OpcUaRowView {
    std::optional<std::string_view> Enable;
    std::optional<std::string_view> Type;
    std::optional<std::string_view> Position;
    std::optional<std::string_view> Length;
    std::optional<std::string_view> Name;
    std::optional<std::string_view> ReadWrite;
};

// A document parsed once, with its row elements (only the elements named row) as each lookup of
// the root finds them (mostly the same rows): the editor takes the first top-level node
// whatever its name, the image compiler the top-level element named OPC_UA_Server. A missing
// file is no rows and no document.
struct OpcUaRowViews {
    std::shared_ptr<const pugi::xml_document> document; // what the views point into
    std::vector<OpcUaRowView> by_first_node;
    // Only when the lookup by name finds another section than the first node.
    std::optional<std::vector<OpcUaRowView>> by_name;

    std::vector<OpcUaRowView> &Rows_By_Name() { return by_name ? *by_name : by_first_node; }
    const std::vector<OpcUaRowView> &Rows_By_Name() const {
        return by_name ? *by_name : by_first_node;
    }
};
// A file that cannot be read or is not well-formed XML is a failure.
Result<OpcUaRowViews> Read_OPC_UA_Row_Views(const std::filesystem::path &path);
// The same from document text (the rebuilt documents of an image, tests, tools).
Result<OpcUaRowViews> Parse_OPC_UA_Row_Views(std::string_view xml_text);

// Whether the gateway serves the variable of a row: its Enable is exactly "Y" (the Enable
// column's device reading; a missing Enable is not served).
bool Served_By_Device(const OpcUaRowView &row);

// The table shows 250 rows and its check judges only those; the document may hold more (the
// editor keeps them at its end), and the device would serve every one whose Enable is "Y".
// The first such row after the 250th, as a refusal naming it; nothing when there is none.
std::optional<CheckFailure> Served_Row_Beyond_Table(std::span<const OpcUaRowView> rows);

// What every road to the device runs before it compiles (gx114 check, compile, update, the
// NodeSet export): the editor's check of the rows the editor shows and, where the compiler
// finds other rows (a document whose first node is not its root), of those too; then no
// served row beyond the table, so that the image holds only rows the check judged.
// The failure names its place (table 0, the row and the column of OpcUaVariableTables).
std::optional<CheckFailure> Check_OPC_UA_Document_Rows(const OpcUaRowViews &views);
// The same for the document at `path` (a document that cannot be read is the failure).
std::optional<CheckFailure> Check_OPC_UA_Document(const std::filesystem::path &path);

} // namespace gx
