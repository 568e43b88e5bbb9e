#pragma once

#include <concepts>

namespace gx {

// Tables whose document stores "rows 1, 2, 3 ... up to the first empty row" lose whatever the
// user put below that row. This finds where the stored rows end and whether anything stands
// after that point, so that an editor can ask before saving.
//
// Rows are numbered from 1 to `row_count`. `is_empty(row)` tells whether a row ends the stored
// rows (its key cell is empty); `holds_data(row)` whether a row holds anything worth keeping.
struct RowGap {
    int first_empty_row = 0;     // 0 when no row is empty (every row is stored)
    int first_lost_data_row = 0; // first row after first_empty_row holding data; 0 when none

    bool Data_After_Gap() const { return first_lost_data_row != 0; }
    // Number of rows the document will hold.
    int Stored_Rows(int row_count) const {
        return first_empty_row == 0 ? row_count : first_empty_row - 1;
    }
};

template <typename IsEmpty, typename HoldsData>
requires std::predicate<IsEmpty, int> && std::predicate<HoldsData, int>
    RowGap Find_Row_Gap(int row_count, IsEmpty is_empty, HoldsData holds_data) {
    RowGap gap;
    for (int row = 1; row <= row_count; ++row) {
        if (gap.first_empty_row == 0) {
            if (is_empty(row))
                gap.first_empty_row = row;
            continue;
        }
        if (holds_data(row)) {
            gap.first_lost_data_row = row;
            break;
        }
    }
    return gap;
}

} // namespace gx
