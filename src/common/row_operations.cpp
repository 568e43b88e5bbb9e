/*
 * Copies, pastes, inserts and deletes grid rows, and picks the cell the Enter key moves to. Each
 * row operation does nothing for a row outside 1..Last_Row(). Paste checks the editor's copy flag
 * and the clipboard's shape through RowQuestions, then asks before overwriting. Insert and delete
 * shift rows with Copy_Row, so the row count stays the same.
 */
#include "common/row_operations.h"

#include "common/text_util.h"

namespace gx {

namespace {

// The refusals of a paste; true when the paste may go on.
bool Paste_Allowed(int column_count, bool copied, RowQuestions &questions,
                   const RowClipboard &clipboard) {
    if (!copied) {
        questions.error(kTextCopyBeforePaste);
        return false;
    }
    // The clipboard holds no text for column 0, so a grid of 5 columns needs 4 texts.
    if (static_cast<std::size_t>(column_count) != clipboard.texts.size() + 1) {
        questions.error(kTextCopyValuesError);
        return false;
    }
    return true;
}

} // namespace

void Grid_Copy_Row(const ColumnGrid &grid, int row, RowClipboard &clipboard) {
    if (row < 1 || row > grid.Last_Row())
        return;
    clipboard.texts = grid.Row_Texts(row);
}

bool Grid_Paste_Row(ColumnGrid &grid, int row, bool copied, RowQuestions &questions,
                    const RowClipboard &clipboard) {
    if (row < 1 || row > grid.Last_Row())
        return false;
    if (!Paste_Allowed(grid.Column_Count(), copied, questions, clipboard))
        return false;
    bool used = false;
    // Check columns are skipped here, so a row that holds only a ticked box is overwritten without
    // asking.
    for (int column = 1; column <= grid.Last_Column() && !used; ++column) {
        if (grid.Column(column).kind != ColumnKind::Check &&
            !Trim_View(grid.Cell(row, column)).empty())
            used = true;
    }
    if (used && !questions.confirm(kTextRowAlreadyUsed))
        return false;
    for (int column = 1; column <= grid.Last_Column(); ++column)
        grid.Set_Cell(row, column, clipboard.texts[static_cast<std::size_t>(column - 1)]);
    return true;
}

void Grid_Insert_Row(int row, ColumnGrid &grid, bool enable) {
    if (row < 1 || row > grid.Last_Row())
        return;
    // Rows are copied from the bottom upward so that each one is moved before it is overwritten:
    // with Last_Row() 5 and row 2, rows 4, 3 and 2 go to 5, 4 and 3.
    for (int r = grid.Last_Row(); r > row; --r)
        grid.Copy_Row(r - 1, r);
    grid.Clear_Row(row);
    if (enable)
        grid.Set_Cell(row, 1, "Y");
}

void Grid_Delete_Row(int row, ColumnGrid &grid) {
    if (row < 1 || row > grid.Last_Row())
        return;
    // Rows are copied top down, so each row is read before it is written.
    for (int r = row; r < grid.Last_Row(); ++r)
        grid.Copy_Row(r + 1, r);
    grid.Clear_Row(grid.Last_Row());
}

GridCell Next_Jump_Cell(GridCell current, int last_row, const std::vector<bool> &column_hidden) {
    const int columns = static_cast<int>(column_hidden.size());
    if (current.row < 1 || current.row > last_row || current.column < 1 ||
        current.column >= columns)
        return current;
    auto visible = [&](int column) { return !column_hidden[static_cast<std::size_t>(column)]; };
    for (int column = current.column + 1; column < columns; ++column) {
        if (visible(column))
            return {current.row, column};
    }
    int first_visible = 1;
    while (first_visible < columns && !visible(first_visible))
        ++first_visible;
    if (first_visible >= columns)
        return current;
    int next_row = current.row < last_row ? current.row + 1 : 1;
    return {next_row, first_visible};
}

} // namespace gx
