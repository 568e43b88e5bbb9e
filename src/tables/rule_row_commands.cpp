/*
 * Row commands and row queries of RuleTables. Insert, delete, copy and paste each pass through
 * Row_Command_Allowed, which accepts any row 1..Row_Count of an existing table, and then hand the
 * work to the shared grid helpers. A copy marks only its own table through Set_Copied, and paste
 * reads that mark to know whether the copied row belongs to its table. The free-row helpers scan
 * the key column: First_Free_Row finds the first row with an empty key, and Next_Free_Position
 * finds where the spans of keyed rows end.
 */
#include "tables/rule_tables.h"

#include "common/lenient_int.h"
#include "common/row_gap.h"
#include "common/text_util.h"

#include <algorithm>

namespace gx {

namespace {

// A table without a key column (-1) never has an empty key, so First_Free_Row gives 0 there and
// Next_Free_Position counts every row.
bool Key_Empty(const RuleTables &tables, int table, int row) {
    const int key = tables.Key_Column(table);
    return key >= 0 && tables.Key_Text_Empty(table, tables.Cell(table, row, key));
}

} // namespace

// Check columns are passed over, so a row whose only content is a tick counts as empty.
bool RuleTables::Row_Has_Data(int table, int row) const {
    const RuleTableSchema &schema = table_schema(table);
    for (int c = 1; c < schema.Column_Count(); ++c) {
        if (schema.columns[static_cast<std::size_t>(c)].cell.kind == ColumnKind::Check)
            continue;
        if (!Trim_View(Cell(table, row, c)).empty())
            return true;
    }
    return false;
}

// The expected gap starts right after the last rule (rules + 1); the gap's first empty row is
// returned only when Find_Row_Gap reports data after it, otherwise 0.
int RuleTables::Unsaved_Data_Row(int table) const {
    const int rules = Rule_Count(table);
    const RowGap gap = Find_Row_Gap(
        Row_Count(table), [rules](int row) { return row == rules + 1; },
        [this, table](int row) { return Row_Has_Data(table, row); });
    return gap.Data_After_Gap() ? gap.first_empty_row : 0;
}

bool RuleTables::Copied(int table) const {
    return table >= 0 && table < Table_Count() && m_copied[static_cast<std::size_t>(table)];
}

// Clears the mark on every other table, so at most one table is marked; a table number out of
// range clears them all.
void RuleTables::Set_Copied(int table) {
    for (std::size_t t = 0; t < m_copied.size(); ++t)
        m_copied[t] = static_cast<int>(t) == table;
}

// True only when column 1 is the enable column and its new-row value counts as ticked by its tick
// rule; the result is passed to Grid_Insert_Row.
bool RuleTables::New_Row_Enabled(int table) const {
    const RuleTableSchema &schema = table_schema(table);
    return schema.enable_column == 1 && schema.columns.size() > 1 &&
           gx::Is_Ticked(schema.columns[1].cell.tick, schema.columns[1].new_row);
}

bool RuleTables::Row_Command_Allowed(RowCommand, int table, int row) const {
    return table >= 0 && table < Table_Count() && row >= 1 && row <= Row_Count(table);
}

void RuleTables::Insert_Row(int table, int row) {
    if (!Row_Command_Allowed(RowCommand::Insert, table, row))
        return;
    Grid_Insert_Row(row, grid(table), New_Row_Enabled(table));
}

// The answer rests on the table's last row only: true when the insert is allowed and that row
// holds data.
bool RuleTables::Insert_Drops_Data(int table, int row) const {
    return Row_Command_Allowed(RowCommand::Insert, table, row) &&
           Row_Has_Data(table, Row_Count(table));
}

void RuleTables::Delete_Row(int table, int row) {
    if (!Row_Command_Allowed(RowCommand::Delete, table, row))
        return;
    Grid_Delete_Row(row, grid(table));
}

void RuleTables::Copy_Row(int table, int row) {
    if (!Row_Command_Allowed(RowCommand::Copy, table, row))
        return;
    Grid_Copy_Row(grid(table), row);
    Set_Copied(table);
}

bool RuleTables::Paste_Row(int table, int row, RowQuestions &questions) {
    if (!Row_Command_Allowed(RowCommand::Paste, table, row))
        return false;
    if (!Grid_Paste_Row(grid(table), row, Copied(table), questions))
        return false;
    On_Row_Filled(table, row);
    return true;
}

bool RuleTables::On_Cell_Edited(int, int, int) {
    return false;
}

void RuleTables::On_Row_Filled(int, int) {}

int First_Free_Row(const RuleTables &tables, int table) {
    for (int row = 1; row <= tables.Row_Count(table); ++row)
        if (Key_Empty(tables, table, row))
            return row;
    return 0;
}

// Rows at 10 with size 4 and at 0 with size 8 give 14. A row is passed over when its position or
// size does not read as a number, and no keyed rows give 0.
long long Next_Free_Position(const RuleTables &tables, int table, int position_column,
                             int size_column) {
    long long next = 0;
    for (int row = 1; row <= tables.Row_Count(table); ++row) {
        if (Key_Empty(tables, table, row))
            continue;
        std::int64_t position = 0;
        std::int64_t size = 0;
        if (Try_Lenient_Int64(tables.Cell(table, row, position_column), position) &&
            Try_Lenient_Int64(tables.Cell(table, row, size_column), size))
            next = std::max<long long>(next, position + size);
    }
    return next;
}

} // namespace gx
