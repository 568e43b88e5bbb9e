#pragma once

#include "common/result.h"
#include "opcua/variable_table.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
}

namespace gx {

// The variable document OPC_UA_Server.xml:
//   <OPC_UA_Server><OPC_UA_Server_Variables><row Enable=".." Type=".." .../>...
//   </OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->
// The i-th row element belongs to table row i; the stored rows are rows 1, 2, 3 ... up to, not
// including, the first row whose Type is empty.

inline constexpr std::string_view kOpcUaRootElement = "OPC_UA_Server";
inline constexpr std::string_view kOpcUaVariablesElement = "OPC_UA_Server_Variables";
inline constexpr std::string_view kOpcUaRowElement = "row";
// The attributes of a row, in the order they are written.
inline constexpr std::array<std::string_view, 7> kOpcUaRowAttributes = {
    "Enable", "Type", "Position", "Length", "Name", "ReadWrite", "Mnemonic"};

// One row element exactly as stored: each known attribute, or nothing when it is missing, and
// every attribute of the element in document order (to write a row back unchanged).
struct OpcUaDocumentRow {
    std::optional<std::string> Enable;
    std::optional<std::string> Type;
    std::optional<std::string> Position;
    std::optional<std::string> Length;
    std::optional<std::string> Name;
    std::optional<std::string> ReadWrite;
    std::optional<std::string> Mnemonic;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// How the root element is found: the editor takes the first top-level node whatever its name;
// the image compiler looks for the top-level element named OPC_UA_Server.
enum class OpcUaRootLookup { First_Node, By_Name };

// Every row element of the document, in document order, with no limit on their number. A
// missing file is no rows; a file that cannot be read or is not well-formed XML is a failure.
// A document without the variables section is no rows.
Result<std::vector<OpcUaDocumentRow>> Read_OPC_UA_Document_Rows(const std::filesystem::path &path,
                                                                OpcUaRootLookup lookup);
// The same from document text (tests, tools).
Result<std::vector<OpcUaDocumentRow>> Parse_OPC_UA_Document_Rows(std::string_view xml_text,
                                                                 OpcUaRootLookup lookup);

// One row element's known attributes as views into its parsed document, for readers that only
// look at the rows (the image compiler, the check before it): nothing is copied. Mnemonic is
// left out; neither reader uses it.
struct OpcUaRowView {
    std::optional<std::string_view> Enable;
    std::optional<std::string_view> Type;
    std::optional<std::string_view> Position;
    std::optional<std::string_view> Length;
    std::optional<std::string_view> Name;
    std::optional<std::string_view> ReadWrite;
};

// A document parsed once, with its row elements as each lookup finds them (mostly the same
// rows). A missing file is no rows and no document.
struct OpcUaRowViews {
    std::shared_ptr<const pugi::xml_document> document; // what the views point into
    std::vector<OpcUaRowView> by_first_node;
    // Only when the lookup by name finds another section than the first node.
    std::optional<std::vector<OpcUaRowView>> by_name;

    std::vector<OpcUaRowView> &Rows_By_Name() { return by_name ? *by_name : by_first_node; }
};
Result<OpcUaRowViews> Read_OPC_UA_Row_Views(const std::filesystem::path &path);

// The editor's check (Controllo_dati) of the table that row elements read with the editor's
// lookup fill, without building the table.
Status Check_OPC_UA_Row_Views(std::span<const OpcUaRowView> rows);

// The table after loading a document, and what the table could not take.
struct OpcUaLoadResult {
    OpcUaVariableTable table;
    // Row elements after the 250th, as stored. The table cannot show them; the editor tells the
    // user and lets Save keep them at the end of the document.
    std::vector<OpcUaDocumentRow> surplus;
    // The file exists but could not be read; the table is the reset table.
    bool unreadable = false;
    std::string error;

    int Document_Row_Count() const { return kOpcUaVariableRows + static_cast<int>(surplus.size()); }
};

// Fills a reset table from row elements: the i-th element goes into row i+1. Enable is set
// unless the attribute is exactly "N" (missing counts as "Y"); Type goes into its cell and
// VarSetLength applies its rule; then Position, Length, Name, ReadWrite and Mnemonic take their
// attribute texts (missing: empty), so a stored Length wins over the type's default. Elements
// after the 250th are returned in `surplus`.
void Fill_OPC_UA_Table(OpcUaVariableTable &table, const std::vector<OpcUaDocumentRow> &rows,
                       std::vector<OpcUaDocumentRow> *surplus = nullptr);

// Load: reset, then read the document when the file exists (a missing file leaves the reset
// table and is not an error).
OpcUaLoadResult Load_OPC_UA_Variables(const std::filesystem::path &path);

// Builds the document: rows 1, 2, 3 ... up to the first empty row, each with its seven
// attributes in order (Enable "Y"/"N", the other cells exactly as they stand), then the
// `surplus` rows unchanged, then the version comment after the root element.
void Build_OPC_UA_Document(pugi::xml_document &doc, const OpcUaVariableTable &table,
                           const std::vector<OpcUaDocumentRow> &surplus = {});
std::string OPC_UA_Document_Text(const OpcUaVariableTable &table,
                                 const std::vector<OpcUaDocumentRow> &surplus = {});

// Writes the document whole over `path`. The data check is the caller's (Controllo_dati).
Status Save_OPC_UA_Variables(const OpcUaVariableTable &table, const std::filesystem::path &path,
                             const std::vector<OpcUaDocumentRow> &surplus = {});

} // namespace gx
