#pragma once

#include "common/check_grid.h"
#include "common/row_operations.h"
#include "opcua/variable_table.h"

#include <string_view>

namespace gx {

// The variable table as the editor's check-box grid: 250 data rows and 7 data columns.
// Column 1 holds check boxes; columns 2 and 6 are drop-down lists of the type and access names.
enum OpcUaGridColumn : int {
    kOpcUaColEnable = 1,
    kOpcUaColType = 2,
    kOpcUaColPosition = 3,
    kOpcUaColLength = 4,
    kOpcUaColName = 5,
    kOpcUaColReadWrite = 6,
    kOpcUaColMnemonic = 7,
};

// An empty grid with its columns, titles and header hints taken from the text table (titles
// and hints are set again by Set_OPC_UA_Grid_Texts after a change of language).
CheckGrid Make_OPC_UA_Grid();
void Set_OPC_UA_Grid_Texts(CheckGrid &grid);

// The cells of a table row into grid row `number` (same number): texts, the Enable box, the
// read-only flag of Length; every other cell becomes writable.
void Put_OPC_UA_Row(CheckGrid &grid, int number, const OpcUaVariable &row);
void Put_OPC_UA_Table(CheckGrid &grid, const OpcUaVariableTable &table);

OpcUaVariable Get_OPC_UA_Row(const CheckGrid &grid, int number);
OpcUaVariableTable Get_OPC_UA_Table(const CheckGrid &grid);

// VarSetLength on a grid row: Length, its read-only flag and an empty R/W cell.
void VarSetLength(CheckGrid &grid, int number, std::string_view type_name);

// Paste Row: the shared check-box paste into row `number` (its refusals and its question),
// then the type rule of the pasted Type for the editability of Length, with the pasted Length
// text kept. Returns true when the row was written.
bool Paste_OPC_UA_Row(CheckGrid &grid, int number, bool copied, RowQuestions &questions,
                      const RowClipboard &clipboard = Row_Clipboard());

} // namespace gx
