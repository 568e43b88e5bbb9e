/*
 * Sums chrome and rows, caps the sum at the screen, then raises it to least, which wins over the
 * screen.
 */
#include "widgets/table_window_height.h"

#include <algorithm>

namespace gx {

int Table_Window_Height(int chrome, int row_height, int rows, int screen, int least) {
    const int wanted = chrome + row_height * rows;
    // Example: chrome 200 and 30 rows of 20 want 800; a screen of 700 gives 700, but a least of
    // 750 gives 750.
    return std::max(std::min(wanted, screen), least);
}

} // namespace gx
