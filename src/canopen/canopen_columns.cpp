/*
 * Column and table builders shared by the CANopen editors, plus the check of their byte-position
 * columns. Address_Columns numbers the "Address_B" columns and gives each one its own message
 * text. Check_Byte_Positions later reads that text back through Check_Text when a position falls
 * outside 0 to the limit. CANopen_Table and Address_Span assemble a table whose rules place their
 * bytes one by one at those positions.
 */
#include "canopen/canopen_columns.h"

#include <utility>

namespace gx {

std::vector<RuleColumn> Address_Columns(int first_header, int first_hint, int first_text,
                                        int count) {
    std::vector<RuleColumn> columns = Numbered_Columns(
        {.attribute = "Address_B", .header = first_header, .hint = first_hint}, count);
    // Column k takes message first_text + k; the range check itself is run by
    // Check_Byte_Positions, not by the column.
    for (int k = 0; k < count; ++k)
        columns[static_cast<std::size_t>(k)].check = Checked_In_Code(first_text + k);
    return columns;
}

void Append_Columns(std::vector<RuleColumn> &columns, std::vector<RuleColumn> more) {
    for (RuleColumn &column : more)
        columns.push_back(std::move(column));
}

void Check_Byte_Positions(RowCheck &row, const RuleTableSchema &table, int first_column, int count,
                          int limit) {
    // This follows the frame tables' pattern: once any earlier check has failed, the positions are
    // left unchecked.
    if (row.failed())
        return;
    for (int k = 0; k < count; ++k) {
        const int column = first_column + k;
        // Each column is checked with the message stored on that same column, so its failure names
        // the column that was out of range.
        row.Range_With_Limit(column, 0, limit, Check_Text(table, column));
    }
}

// Key column 1 is the first column after the row number. The single span is moved in as the
// table's only span.
RuleTableSchema CANopen_Table(const std::string &section, int tab_text,
                              const std::string &grid_object, int rows,
                              std::vector<RuleColumn> columns, TableSpan span) {
    return {.section = section,
            // The tables are filled from the sections' `row` elements; others are no rows.
            .named_rows_only = true,
            .tab_text = tab_text,
            .tab_object = "TS_" + section,
            .grid_object = grid_object,
            .row_count = rows,
            .key_column = 1,
            .columns = std::move(columns),
            .spans = {std::move(span)}};
}

// The span starts at column Address_B1 and places each byte at the position its own Address_B
// column holds.
TableSpan Address_Span(DataArray array, std::string size) {
    return {.array = array,
            .position = "Address_B1",
            .size = std::move(size),
            .rule = SpanSize::Byte_Columns};
}

} // namespace gx
