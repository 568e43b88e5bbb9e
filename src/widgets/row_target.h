#pragma once

namespace gx {

// A window that can be opened at a row of one of its tables (the data map's double click on a
// span): the next show puts the cursor on row `row` (from 1) of table `table` instead of the
// first cell; for nested tables, `row` is the node and `table` the node's table shown.
class RowTarget {
public:
    virtual ~RowTarget() = default;
    virtual void Show_Row_At_Next_Show(int table, int row) = 0;
};

} // namespace gx
