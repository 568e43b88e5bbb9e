#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gx {

// A row of a table as compared: one text per column.
using AlignedRow = std::vector<std::string>;

// A pairing of the rows of two versions of a table: an old row with a new one, an old row alone
// (removed) or a new row alone (added). Indexes from 0; -1 for the missing side.
struct RowPairing {
    int old_index = -1;
    int new_index = -1;

    bool operator==(const RowPairing &) const = default;
};

// Pairs the rows of two versions of a table as a reader of the tables would, so that rows
// inserted or deleted above others do not make every row below them look changed. Every row of
// both sides appears once, in the order of both sides.
//
// Equal rows are paired first (the common first and last rows, then the rows that occur once
// on each side, in an order both sides keep); each run of rows left between two such pairs is
// then weighed: keeping an old row as a changed new one costs the cells that differ, allowed
// only while at most half of the first `columns` cells differ, a row removed or added costs a
// whole row, and the cheapest alignment wins. Ties keep rows paired, then list removals before
// additions. A long run is weighed near its diagonal only (rows shifted by at most a few dozen
// places against each other beyond the run's difference in length), so that a table whose every
// row changed costs time in proportion to its rows; a run too wide for that is paired by number.
std::vector<RowPairing> Align_Rows(const std::vector<AlignedRow> &old_rows,
                                   const std::vector<AlignedRow> &new_rows, std::size_t columns);

// Rows paired by their number: the longer side's last rows alone.
std::vector<RowPairing> Pair_Rows_By_Number(std::size_t old_count, std::size_t new_count);

} // namespace gx
