#pragma once

#include "common/result.h"
#include "common/row_gap.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gx {

// The OPC UA Server variables: 250 rows, each a slice of the gateway's internal data array
// (Position and Length in bytes) served with an OPC UA type, a name and an access mode. Every
// cell is held as text, exactly as typed; numbers are read only where a rule says so.

inline constexpr int kOpcUaVariableRows = 250;
// A valid Position is 0 .. kOpcUaPositionLimit - 1; the limit itself is the number quoted in
// the error message.
inline constexpr int kOpcUaPositionLimit = 2000;

// The type names in the order of the Type drop-down list.
inline constexpr std::array<std::string_view, 13> kOpcUaTypeNames = {
    "Boolean", "Signed Byte", "Byte",  "Int16",  "UInt16", "Int32",     "UInt32",
    "Int64",   "UInt64",      "Float", "Double", "String", "ByteString"};

// The access names in the order of the R/W drop-down list.
inline constexpr std::string_view kOpcUaReadOnly = "Read Only";
inline constexpr std::string_view kOpcUaReadWrite = "Read/Write";
inline constexpr std::array<std::string_view, 2> kOpcUaAccessNames = {kOpcUaReadOnly,
                                                                      kOpcUaReadWrite};

// What a type sets in its row: the Length text, and whether the user may then change it
// (only the two string types have a length of the user's choice; "10" is their default).
struct OpcUaTypeRule {
    std::string_view name;
    std::string_view length;
    bool length_editable;
};

// The rule of a type name (exact, case-sensitive), or null for any other text.
const OpcUaTypeRule *Find_OPC_UA_Type(std::string_view type_name);

// One row of the table. `Length_Read_Only` is the editability of the Length cell, set by the
// type rule.
struct OpcUaVariable {
    bool Enable = true;
    std::string Type;
    std::string Position;
    std::string Length;
    std::string Name;
    std::string ReadWrite;
    std::string Mnemonic;
    bool Length_Read_Only = false;

    bool operator==(const OpcUaVariable &) const = default;

    // A row is empty when its Type is empty after trimming; empty rows are not variables.
    bool Is_Empty() const;
    // True when any text cell holds something other than blanks (the Enable box is not data).
    bool Holds_Data() const;
};

// The whole table; rows[0] is row 1.
struct OpcUaVariableTable {
    std::array<OpcUaVariable, kOpcUaVariableRows> rows;

    bool operator==(const OpcUaVariableTable &) const = default;

    OpcUaVariable &row(int number) { return rows.at(static_cast<std::size_t>(number - 1)); }
    const OpcUaVariable &row(int number) const {
        return rows.at(static_cast<std::size_t>(number - 1));
    }
};

// Empties every row: all texts empty, Enable set, every cell editable.
void Reset(OpcUaVariableTable &table);

// Applies the rule of `type_name` to one row: Length gets the type's text and its
// editability, except that a text that is no type name leaves Length as it is. In every case an
// empty ReadWrite becomes "Read/Write". The Type cell itself is not changed.
void VarSetLength(OpcUaVariable &row, std::string_view type_name);

// The field of a row that a check failure names, so that an editor can put the cursor on it.
enum class OpcUaField { Type, Position, Length, Name };

struct OpcUaCheckPlace {
    int row = 0;
    OpcUaField field = OpcUaField::Position;
};

// The data check: rows 1 to 250, all of them (an empty row in between does not stop the scan).
// Rows that are empty or not enabled are skipped. First every such row's Position must read as
// 0 to 1999 (text 1427, filled with the row and 2000). Then, row by row, what the device
// image would hold must be exactly what the row shows: a known type; a Length that reads as the
// type's own length, or for the two string types as 1 to 2000; Position plus Length within the
// 2000-byte data array; a Name of characters the device's 8-bit text can hold; and no Name
// used by an earlier enabled row. The first failure is returned; its place goes to `place`.
Status Controllo_dati(const OpcUaVariableTable &table, OpcUaCheckPlace *place = nullptr);

// What the check reads of a row, as views into a table or a parsed document (the row's texts
// need not be copied for it).
struct OpcUaCheckRow {
    bool Enable = true;
    std::string_view Type;
    std::string_view Position;
    std::string_view Length;
    std::string_view Name;
};
// The same check over rows 1, 2, 3 ... as given: rows after the last one given count as empty,
// rows after the 250th are not the table's and are not checked.
Status Check_OPC_UA_Rows(std::span<const OpcUaCheckRow> rows, OpcUaCheckPlace *place = nullptr);

// Two enabled rows that share bytes of the data array (one area read as two types may be
// meant, so this is a question before saving, never a refusal).
struct OpcUaOverlap {
    int first_row = 0;
    int second_row = 0;
    int from = 0; // first shared byte
    int to = 0;   // last shared byte
};
// The first overlapping pair, in row order, of the rows the check accepts; nothing when none.
std::optional<OpcUaOverlap> Find_Overlap(const OpcUaVariableTable &table);

// Where the stored rows end (the first empty row) and whether any row after it holds data
// that a save would drop.
RowGap Find_Unsaved_Rows(const OpcUaVariableTable &table);

} // namespace gx
