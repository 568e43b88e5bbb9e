#pragma once

#include <string>
#include <vector>

namespace gx {

// The row last copied in any table editor of the program.
// - texts: the data cells of the copied row, column 1 first, hidden columns included.
// - check_flags: one flag per text, true where the copied cell was a check box (its text is
//   then "Y" or "N"). Only a copy from a check-box grid sets them; a copy from a column grid
//   replaces the texts and leaves the flags as they were. Only a paste into a check-box grid
//   reads them.
// Whether a row may be pasted is decided by each editor's own "copied" flag, not by this.
struct RowClipboard {
    std::vector<std::string> texts;
    std::vector<bool> check_flags;

    void Clear() {
        texts.clear();
        check_flags.clear();
    }
};

// The program-wide clipboard: created empty on first use, lives for the whole run.
RowClipboard &Row_Clipboard();

} // namespace gx
