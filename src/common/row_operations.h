#pragma once

#include "common/row_clipboard.h"
#include "common/text_grid.h"

#include <vector>

namespace gx {

// Text numbers of the messages of the paste operations.
inline constexpr int kTextRowAlreadyUsed = 1300;  // question: overwrite the used row?
inline constexpr int kTextCopyValuesError = 1301; // clipboard of another shape
inline constexpr int kTextCopyBeforePaste = 1302; // nothing copied in this editor

// How the row operations talk to the user without knowing about windows. The windows answer
// with message boxes (error icon and OK; question with Yes and No), tests with a script.
class RowQuestions {
public:
    virtual ~RowQuestions() = default;
    // Shows the error message with text number `text_number`.
    virtual void error(int text_number) = 0;
    // Asks the question with text number `text_number`; true when the user answers Yes.
    virtual bool confirm(int text_number) = 0;
};

// ---- Column grids (rule tables) -----------------------------------------------------------
// Rows are grid rows (1 = first data row). A row outside 1..Last_Row() changes nothing.
// Column 0 (the row numbers) and row 0 (the titles) are never moved or written.

// Replaces the clipboard's texts with the data cells of row `row` (columns 1 to the last,
// hidden columns included).
void Grid_Copy_Row(const ColumnGrid &grid, int row, RowClipboard &clipboard = Row_Clipboard());

// Pastes the clipboard's texts into row `row`, check columns included. Refused with error
// 1302 when `copied` (the editor's own copy flag) is false, and with error 1301 when the
// grid's column count is not the clipboard's text count + 1. When a non-check cell of the row
// holds text (after trimming), asks question 1300 first; No leaves the row unchanged.
// Returns true when the row was written.
bool Grid_Paste_Row(ColumnGrid &grid, int row, bool copied, RowQuestions &questions,
                    const RowClipboard &clipboard = Row_Clipboard());

// Moves rows `row` to Last_Row()-1 down by one (the last row's content is lost), then empties
// row `row`; its column 1 gets "Y" when `enable` is true. At the last row it only empties it.
void Grid_Insert_Row(int row, ColumnGrid &grid, bool enable);

// Moves rows `row`+1 to Last_Row() up by one, then empties every data cell of the last row.
// Asks nothing: the editor asks before calling.
void Grid_Delete_Row(int row, ColumnGrid &grid);

// ---- Enter-key move ----------------------------------------------------------------------

struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell &) const = default;
};

// Where the Enter key moves the current cell when the jump option is on (grid coordinates;
// `column_hidden` has one entry per grid column, column 0 first). From a data cell: to the
// next visible column of the same row; from the last visible column, to the first visible data
// column of the next row, or of row 1 from the last row. Any other cell stays where it is.
GridCell Next_Jump_Cell(GridCell current, int last_row, const std::vector<bool> &column_hidden);

} // namespace gx
