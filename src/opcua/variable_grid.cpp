/*
 * Connects the variable table to the editor's check-box grid, with grid row N matching table row
 * N. Make_OPC_UA_Grid builds the seven data columns (a check box for Enable, drop-down lists for
 * Type and R/W), sets the titles and hints, and then writes an emptied table into the grid. Put
 * and Get copy cells in each direction, and Length's read-only flag travels with the row.
 * VarSetLength and Paste_OPC_UA_Row apply the table's type rule to a row while it is in the grid.
 */
#include "opcua/variable_grid.h"

#include "text/text_table.h"

#include <array>

namespace gx {

namespace {

struct ColumnTexts {
    int title;
    int hint;
};

// Titles and header hints of columns 0 to 7 (column 0: the row numbers, no hint).
constexpr std::array<ColumnTexts, 8> kColumnTexts = {{
    {1414, 0},
    {1415, 1421},
    {1416, 1422},
    {1417, 1423},
    {1418, 1424},
    {1419, 1425},
    {1429, 1430},
    {1420, 1426},
}};

SharedListItems Items_Of(auto names) {
    ListItems items;
    for (std::string_view name : names)
        items.emplace_back(name);
    return Make_List_Items(std::move(items));
}

} // namespace

CheckGrid Make_OPC_UA_Grid() {
    // Only the data columns are listed, so column N is at index N - 1. Column 0, the row numbers,
    // has no spec, and every unset column keeps the ColumnSpec default.
    std::vector<ColumnSpec> columns(7);
    columns[kOpcUaColEnable - 1].kind = ColumnKind::Check;
    columns[kOpcUaColType - 1].kind = ColumnKind::List;
    columns[kOpcUaColType - 1].items = Items_Of(kOpcUaTypeNames);
    columns[kOpcUaColReadWrite - 1].kind = ColumnKind::List;
    columns[kOpcUaColReadWrite - 1].items = Items_Of(kOpcUaAccessNames);
    CheckGrid grid(kOpcUaVariableRows, std::move(columns));
    Set_OPC_UA_Grid_Texts(grid);
    // Writing an emptied table leaves every Enable box ticked, every text empty and every cell
    // writable, which is how a new grid should start.
    OpcUaVariableTable empty;
    Reset(empty);
    Put_OPC_UA_Table(grid, empty);
    return grid;
}

void Set_OPC_UA_Grid_Texts(CheckGrid &grid) {
    // There are eight entries: column 0 plus the seven data columns.
    for (int column = 0; column < static_cast<int>(kColumnTexts.size()); ++column) {
        grid.Set_Title(column, Text(kColumnTexts[static_cast<std::size_t>(column)].title));
        // A hint of 0 means the column has no header hint. Only column 0 has one.
        if (const int hint = kColumnTexts[static_cast<std::size_t>(column)].hint)
            grid.Set_Hint(column, Text(hint));
    }
}

void Put_OPC_UA_Row(CheckGrid &grid, int number, const OpcUaVariable &row) {
    grid.Set_Checked(number, kOpcUaColEnable, row.Enable);
    grid.Set_Text(number, kOpcUaColType, row.Type);
    grid.Set_Text(number, kOpcUaColPosition, row.Position);
    grid.Set_Text(number, kOpcUaColLength, row.Length);
    grid.Set_Text(number, kOpcUaColName, row.Name);
    grid.Set_Text(number, kOpcUaColReadWrite, row.ReadWrite);
    grid.Set_Text(number, kOpcUaColMnemonic, row.Mnemonic);
    // This resets every data cell's read-only flag, not only Length's. A flag left over from the
    // row's previous type is therefore cleared.
    for (int column = kOpcUaColEnable; column <= kOpcUaColMnemonic; ++column)
        grid.Set_Read_Only(number, column, column == kOpcUaColLength && row.Length_Read_Only);
}

void Put_OPC_UA_Table(CheckGrid &grid, const OpcUaVariableTable &table) {
    for (int number = 1; number <= kOpcUaVariableRows; ++number)
        Put_OPC_UA_Row(grid, number, table.row(number));
}

// Length_Read_Only is read back from the cell flag, so a Put followed by a Get returns the same
// row.
OpcUaVariable Get_OPC_UA_Row(const CheckGrid &grid, int number) {
    OpcUaVariable row;
    row.Enable = grid.Is_Checked(number, kOpcUaColEnable);
    row.Type = grid.Text(number, kOpcUaColType);
    row.Position = grid.Text(number, kOpcUaColPosition);
    row.Length = grid.Text(number, kOpcUaColLength);
    row.Name = grid.Text(number, kOpcUaColName);
    row.ReadWrite = grid.Text(number, kOpcUaColReadWrite);
    row.Mnemonic = grid.Text(number, kOpcUaColMnemonic);
    row.Length_Read_Only = grid.Is_Read_Only(number, kOpcUaColLength);
    return row;
}

OpcUaVariableTable Get_OPC_UA_Table(const CheckGrid &grid) {
    OpcUaVariableTable table;
    for (int number = 1; number <= kOpcUaVariableRows; ++number)
        table.row(number) = Get_OPC_UA_Row(grid, number);
    return table;
}

// Reads the row back, applies the table's rule, and writes only the cells that the rule can
// change. For example, "Int32" sets Length to "4" and makes it read-only. Type names that are not
// in the table leave Length and its flag as they were.
void VarSetLength(CheckGrid &grid, int number, std::string_view type_name) {
    OpcUaVariable row = Get_OPC_UA_Row(grid, number);
    VarSetLength(row, type_name);
    grid.Set_Text(number, kOpcUaColLength, row.Length);
    grid.Set_Read_Only(number, kOpcUaColLength, row.Length_Read_Only);
    grid.Set_Text(number, kOpcUaColReadWrite, row.ReadWrite);
}

bool Paste_OPC_UA_Row(CheckGrid &grid, int number, bool copied, RowQuestions &questions,
                      const RowClipboard &clipboard) {
    if (!Check_Grid_Paste_Row(grid, number, copied, questions, clipboard))
        return false;
    // VarSetLength replaces Length with the type's default, so a pasted "String" row of length
    // "25" would become "10". The pasted text is saved here and written back afterwards. The
    // read-only flag and the R/W fill still come from the rule.
    const std::string length = grid.Text(number, kOpcUaColLength);
    VarSetLength(grid, number, grid.Text(number, kOpcUaColType));
    grid.Set_Text(number, kOpcUaColLength, length);
    return true;
}

} // namespace gx
