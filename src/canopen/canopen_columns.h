#pragma once

#include "tables/rule_tables.h"

#include <string>
#include <vector>

namespace gx {

// Pieces the three CANopen editors (PDO, SDO client, SDO server) share.

// Size in bytes of the gateway's input and output data arrays, set again at every show.
inline constexpr int kCANopenDataBytes = 1500;

// The columns "Address_B1" ... "Address_B<count>": positions in a data array of the bytes of a
// frame or value. Headers and hints are consecutive texts, and so are their messages, which
// the check gives with the array's last position after them.
std::vector<RuleColumn> Address_Columns(int first_header, int first_hint, int first_text,
                                        int count);

// The span of a rule whose bytes the address columns place one by one; `size` is the attribute
// of the column that says how many of them the rule uses.
TableSpan Address_Span(DataArray array, std::string size);

// Appends `more` to `columns`.
void Append_Columns(std::vector<RuleColumn> &columns, std::vector<RuleColumn> more);

// Checks the first `count` address columns of `table` from `first_column`: each must read as 0
// to `limit`. Nothing happens once the row has failed.
void Check_Byte_Positions(RowCheck &row, const RuleTableSchema &table, int first_column, int count,
                          int limit);

// One of the two tables of a CANopen editor: its rows under `section`, on the tab
// "TS_<section>" with the grid `grid_object`; column 1 is the key and there is no Enable column.
// The read table's rules fill the input array, the write table's read the output array.
RuleTableSchema CANopen_Table(const std::string &section, int tab_text,
                              const std::string &grid_object, int rows,
                              std::vector<RuleColumn> columns, TableSpan span);

} // namespace gx
