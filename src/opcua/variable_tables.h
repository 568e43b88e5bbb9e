#pragma once

#include "common/tick_rule.h"
#include "opcua/opcua_types.h"
#include "opcua/variable_document.h"
#include "tables/rule_tables.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gx {

// How the Enable cell of a variable counts as ticked: the editor takes anything but "N" (a
// missing Enable too), the gateway serves a variable only when its Enable is exactly "Y".
inline constexpr TickRule kOpcUaEnableTick = TickRule::Not_N;
inline constexpr TickRule kOpcUaServedTick = TickRule::Exactly_Y;

// The OPC UA Server variables (TFOPC_UA_Server_Access, OPC_UA_Server.xml): 250 rows, each a
// slice of the gateway's data array (Position and Length in bytes) served with an OPC UA type,
// a name and an access mode. Every cell is held as text, as typed; numbers are read only where
// a rule says so. The stored rows are the rows up to the first empty Type.
class OpcUaVariableTables : public RuleTables {
public:
    enum Column { kEnable = 1, kType, kPosition, kLength, kName, kReadWrite, kMnemonic };
    static constexpr int kRows = 250;
    // A valid Position is 0 .. kPositionLimit - 1; the limit itself is the number the message
    // quotes.
    static constexpr int kPositionLimit = 2000;

    OpcUaVariableTables();

    // Rows 1 to 250, all of them (an empty row in between does not stop the scan); rows that
    // are empty or not enabled are skipped. First every such row's Position must read as 0 to
    // 1999 (text 1427, filled with the row and 2000). Then, row by row, what the device image
    // would hold must be exactly what the row shows: a known type; a Length that reads as the
    // type's own length, or for the two string types as 1 to 2000; Position plus Length within
    // the 2000-byte data array; a Name of characters the device's 8-bit text can hold; and no
    // Name used by an earlier enabled row.
    std::optional<CheckFailure> Controllo_dati() const override;
    // Two enabled rows that share bytes of the data array (one area read as two types may be
    // meant): text 1460 on the second row's Position.
    std::optional<CheckFailure> Save_Question() const override;
    // The rules of the check that judge one cell of an enabled row with a type: Position,
    // Type, Length (once Type and Position pass), the characters of Name; and an R/W the list
    // does not have.
    std::string Cell_Problem(int table, int row, int column) const override;
    // Length is fixed by every type but the two string types (and stays editable while the
    // Type is no type name).
    bool Cell_Editable(int table, int row, int column) const override;
    // A type picked in the Type column applies its rule (VarSetLength).
    bool On_Cell_Edited(int table, int row, int column) override;
    // A pasted or imported row gets "Read/Write" when its R/W cell is empty.
    void On_Row_Filled(int table, int row) override;
    // Text 1431: the document's rows, and the table's rows twice.
    std::string Surplus_Rows_Note(int table) const override;

    // The type rule on row `row`: Length gets the type's length (a text that is no type name
    // leaves it as it is), and an empty R/W cell becomes "Read/Write". The Type cell itself is
    // not changed.
    void VarSetLength(int row, std::string_view type_name);

    // The rows a save writes, in the one row shape of the document's readers: the rules (Enable
    // as a save writes it), the new rows written before kept rows, then the kept rows. Views
    // into the cells and the kept rows, valid until the tables change.
    std::vector<OpcUaRowView> Saved_Row_Views() const;

protected:
    // Enable is written "Y" or "N", as the editor reads the cell.
    std::string_view Save_Cell(int table, int row, int column, const std::string &cell,
                               std::string &scratch) const override;

private:
    void Fill_Empty_Access(int row);
};

RuleDocumentSchema OPC_UA_Variables_Schema();

// The field of the row shape that holds each stored column of the table.
inline constexpr std::array<std::pair<int, std::optional<std::string_view> OpcUaRowView::*>, 6>
    kOpcUaRowFields = {{{OpcUaVariableTables::kEnable, &OpcUaRowView::Enable},
                        {OpcUaVariableTables::kType, &OpcUaRowView::Type},
                        {OpcUaVariableTables::kPosition, &OpcUaRowView::Position},
                        {OpcUaVariableTables::kLength, &OpcUaRowView::Length},
                        {OpcUaVariableTables::kName, &OpcUaRowView::Name},
                        {OpcUaVariableTables::kReadWrite, &OpcUaRowView::ReadWrite}}};

// Controllo_dati over rows first_number, first_number + 1 ... as given: rows after the last one
// given count as empty, rows after the 250th are not the table's and are not checked. The
// failure names the table 0, the row and the column of OpcUaVariableTables.
std::optional<CheckFailure> Check_OPC_UA_Rows(std::span<const OpcUaRowView> rows,
                                              int first_number = 1);

// Two enabled rows that share bytes of the data array.
struct OpcUaOverlap {
    int first_row = 0;
    int second_row = 0;
    int from = 0; // first shared byte
    int to = 0;   // last shared byte
};
// The first overlapping pair, in row order, of the enabled rows with a type whose Position and
// Length read as numbers; nothing when none.
std::optional<OpcUaOverlap> Find_Overlap(const OpcUaVariableTables &tables);

} // namespace gx
