#pragma once

#include <string>
#include <vector>

namespace gx {

// The row last copied in any table editor of the program.
// - texts: the data cells of the copied row, column 1 first, hidden columns included.
// Whether a row may be pasted is decided by each editor's own "copied" flag, not by this.
struct RowClipboard {
    std::vector<std::string> texts;

    void Clear() { texts.clear(); }
};

// The program-wide clipboard: created empty on first use, lives for the whole run.
RowClipboard &Row_Clipboard();

} // namespace gx
