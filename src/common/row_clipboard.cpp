/*
 * One clipboard shared by all callers, created on first call.
 */
#include "common/row_clipboard.h"

namespace gx {

RowClipboard &Row_Clipboard() {
    static RowClipboard clipboard;
    return clipboard;
}

} // namespace gx
