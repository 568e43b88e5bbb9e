#pragma once

#include "common/text_grid.h"

#include <optional>
#include <string>
#include <string_view>

namespace gx {

// What a cell takes of a value the user brings from outside the table: a pasted cell or a cell
// of an imported line. Pasting and importing both go through here, so that a value is taken
// alike whichever way it comes.
//
// A fixed-list column takes a value that names one of its items without regard to case and to
// blanks around it, as that item ("read only" gives "Read Only", " int16 " gives "Int16"); a
// value that is empty after trimming empties the cell; a value that names no item is not taken
// (nothing). A list without items (not filled for this show) and every other kind of column
// take the value as it is.
std::optional<std::string> Entered_Value(const ColumnEditing &column, std::string_view value);
// The same for a field of an imported line, in place: a field that names an item becomes that
// item; one that names none stays as it stands (the editor's check judges it).
void Take_Entered_Value(const ColumnEditing &column, std::string &field);

} // namespace gx
