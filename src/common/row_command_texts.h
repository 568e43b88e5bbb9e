#pragma once

namespace gx {

// Text-table numbers of the buttons every table editor has: OK, Cancel and the four row
// commands, with their hints. -1 leaves a text empty.
struct RowCommandTexts {
    int ok = -1, cancel = -1, del_row = -1, ins_row = -1, copy_row = -1, paste_row = -1;
    int ok_hint = -1, cancel_hint = -1, del_row_hint = -1, ins_row_hint = -1;
    int copy_row_hint = -1, paste_row_hint = -1;
};

} // namespace gx
