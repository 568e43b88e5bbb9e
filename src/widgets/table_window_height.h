#pragma once

namespace gx {

// The height at which a table window first opens: the rest of the window (`chrome`: title,
// find line, buttons, margins, the table's header and frame) plus `rows` rows of `row_height`,
// no taller than `screen` (the free height of the screen, less the window's frame), and never
// lower than `least` (the height the window asks for itself).
int Table_Window_Height(int chrome, int row_height, int rows, int screen, int least);

} // namespace gx
