/*
 * Builds one ColumnGrid per schema table and keeps, beside the grids, per-table key columns,
 * header text numbers, copy flags and surplus counts. Accessors by table either throw through
 * vector::at (schema, key column) or give an empty, false or -1 answer for a table outside the
 * range (cells, visibility, hints, header texts). Reset runs Reset_State, which restores
 * visibility, key, flags and the walked rows and ends with On_Reset, and then Reset_Cells. The
 * virtual defaults keep cell text unchanged and ask no save question.
 */
#include "tables/rule_tables.h"

#include "common/text_util.h"
#include "tables/rule_messages.h"
#include "text/text_table.h"

#include <algorithm>
#include <utility>

namespace gx {

namespace {

// A lasting empty string, so Cell can hand out a reference for a table outside the range.
const std::string kEmpty;

} // namespace

RuleTables::RuleTables(RuleDocumentSchema schema)
    : m_schema(std::move(schema)), m_surplus(std::make_unique<pugi::xml_document>()) {
    for (const RuleTableSchema &table : m_schema.tables) {
        m_grids.emplace_back(table.row_count, Grid_Columns(table));
        m_key_columns.push_back(table.key_column);
    }
    // Sized here because Reset_State and Drop_Surplus_Rows refill these with assign(size, ...) and
    // would otherwise leave them empty.
    m_copied.assign(m_grids.size(), false);
    m_surplus_counts.assign(m_grids.size(), 0);
    // Apply_Texts needs the grids above and sizes m_header_texts; Reset then needs every per-table
    // vector in place.
    Apply_Texts();
    Reset();
}

RuleTables::~RuleTables() = default;

const RuleTableSchema &RuleTables::table_schema(int table) const {
    return m_schema.tables.at(static_cast<std::size_t>(table));
}

int RuleTables::Row_Count(int table) const {
    return grid(table).Last_Row();
}

void RuleTables::Set_Row_Count(int table, int rows) {
    ColumnGrid &old = grid(table);
    ColumnGrid resized(rows < 0 ? 0 : rows, Grid_Columns(table_schema(table)));
    // Each column's settings (such as hidden, hint, read_only) and its title carry over to the new
    // size; old cell text does not matter, since Reset_Row below rewrites every row.
    for (int c = 0; c < old.Column_Count(); ++c) {
        resized.Set_Column(c, old.Column(c));
        resized.Set_Title(c, old.Title(c));
    }
    old = std::move(resized);
    for (int row = 1; row <= Row_Count(table); ++row)
        Reset_Row(table, row);
}

int RuleTables::Key_Column(int table) const {
    return m_key_columns.at(static_cast<std::size_t>(table));
}

void RuleTables::Set_Key_Column(int table, int column) {
    m_key_columns.at(static_cast<std::size_t>(table)) = column;
}

void RuleTables::Set_Header_Text(int table, int column, int text) {
    grid(table).Set_Title(column, Text_Or_Empty(text));
    // Recorded so that Header_Text can give the text number; a later Apply_Texts puts the schema's
    // header back.
    m_header_texts.at(static_cast<std::size_t>(table)).at(static_cast<std::size_t>(column)) = text;
}

int RuleTables::Header_Text(int table, int column) const {
    if (table < 0 || table >= Table_Count())
        return -1;
    const std::vector<int> &texts = m_header_texts[static_cast<std::size_t>(table)];
    return column < 0 || column >= static_cast<int>(texts.size())
               ? -1
               : texts[static_cast<std::size_t>(column)];
}

const std::string &RuleTables::Cell(int table, int row, int column) const {
    // Only the table is checked here; the row and column ranges are left to the grid.
    if (table < 0 || table >= Table_Count())
        return kEmpty;
    return grid(table).Cell(row, column);
}

void RuleTables::Set_Cell(int table, int row, int column, std::string text) {
    if (table < 0 || table >= Table_Count())
        return;
    grid(table).Set_Cell(row, column, std::move(text));
}

bool RuleTables::Column_Shown(int table, int column) const {
    if (table < 0 || table >= Table_Count() || column < 0 || column >= grid(table).Column_Count())
        return false;
    return !grid(table).Column(column).hidden;
}

void RuleTables::Set_Column_Shown(int table, int column, bool shown) {
    if (table < 0 || table >= Table_Count())
        return;
    grid(table).Set_Hidden(column, !shown);
}

void RuleTables::Apply_Texts() {
    m_header_texts.resize(m_grids.size());
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        m_header_texts[static_cast<std::size_t>(t)].assign(
            static_cast<std::size_t>(schema.Column_Count()), -1);
        for (int c = 0; c < schema.Column_Count(); ++c) {
            const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
            grid(t).Set_Title(c, Text_Or_Empty(column.header));
            m_header_texts[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)] =
                column.header;
            if (c > 0)
                grid(t).Set_Hint(c, Text_Or_Empty(column.hint));
        }
    }
}

// The row is ignored: every cell of a column shares the hint that Apply_Texts gave it.
std::string RuleTables::Cell_Hint(int table, int, int column) const {
    if (table < 0 || table >= Table_Count())
        return {};
    return grid(table).Column(column).hint;
}

void RuleTables::Reset_Row(int table, int row) {
    const RuleTableSchema &schema = table_schema(table);
    // Column 0 holds the row's own number as text, e.g. "7" for row 7.
    Set_Cell(table, row, 0, std::to_string(row));
    for (int c = 1; c < schema.Column_Count(); ++c)
        Set_Cell(table, row, c, schema.columns[static_cast<std::size_t>(c)].new_row);
}

void RuleTables::Reset() {
    // On_Reset runs at the end of Reset_State, so the editor's hook runs before the cells are
    // reset.
    Reset_State();
    Reset_Cells();
}

void RuleTables::Reset_State() {
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        for (int c = 1; c < schema.Column_Count(); ++c)
            Set_Column_Shown(t, c, !schema.columns[static_cast<std::size_t>(c)].cell.hidden);
        m_key_columns[static_cast<std::size_t>(t)] = schema.key_column;
    }
    m_copied.assign(m_copied.size(), false);
    m_unreadable = false;
    Walk_All_Rows();
    Drop_Surplus_Rows();
    m_show_notes.clear();
    On_Reset();
}

void RuleTables::Reset_Cells() {
    // Every row as Reset_Row leaves it; the grid stores the rows only when a cell is written.
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        std::vector<std::string> new_row;
        new_row.reserve(schema.columns.size());
        for (const RuleColumn &column : schema.columns)
            new_row.push_back(column.new_row);
        grid(t).Reset_Data(std::move(new_row));
    }
}

int RuleTables::Rule_Count(int table) const {
    const int rows = Row_Count(table);
    const int key = Key_Column(table);
    if (key < 0)
        return rows;
    // Stops at the first empty key even when later rows hold data: with 10 rows and row 4's key
    // blank, the count is 3.
    for (int row = 1; row <= rows; ++row) {
        if (Key_Text_Empty(table, Cell(table, row, key)))
            return row - 1;
    }
    return rows;
}

bool RuleTables::Key_Text_Empty(int table, std::string_view text) const {
    return table_schema(table).key_trimmed ? Trim_View(text).empty() : text.empty();
}

void RuleTables::Walk_Only_Rows(int first, int last) {
    // Clamped so that the walk starts at row 1 or later, and a negative last gives 0, which walks
    // nothing, instead of the -1 that means every row; e.g. (-3, -1) walks no row.
    m_first_walked_row = std::max(first, 1);
    m_last_walked_row = std::max(last, 0);
}

void RuleTables::Walk_All_Rows() {
    m_first_walked_row = 1;
    m_last_walked_row = -1;
}

int RuleTables::Last_Walked_Row(int table) const {
    const int rows = Row_Count(table);
    // -1 means each table's last row; otherwise the limit is cut to the table, e.g. 20 on a 16-row
    // table gives 16.
    return m_last_walked_row < 0 ? rows : std::min(m_last_walked_row, rows);
}

bool RuleTables::Is_Enabled(int table, int row, TickReader reader) const {
    const int enable = table_schema(table).enable_column;
    return enable < 0 || Is_Ticked(table, row, enable, reader);
}

bool RuleTables::Is_Ticked(int table, int row, int column, TickReader reader) const {
    const RuleTableSchema &schema = table_schema(table);
    if (column < 0 || column >= schema.Column_Count())
        return false;
    // Qualified, since the member Is_Ticked would hide the free function that applies the reader's
    // tick rule to the cell text.
    return gx::Is_Ticked(schema.columns[static_cast<std::size_t>(column)].Tick(reader),
                         Cell(table, row, column));
}

bool RuleTables::Device_Ticked(int table, int row, int column) const {
    return Is_Ticked(table, row, column, TickReader::Device);
}

bool RuleTables::Cell_Editable(int table, int, int column) const {
    // Column 0, the row numbers, is never editable, nor is any column outside the grid.
    if (table < 0 || table >= Table_Count() || column < 1 || column >= grid(table).Column_Count())
        return false;
    return !grid(table).Column(column).read_only;
}

std::optional<CheckFailure> RuleTables::Save_Question() const {
    return std::nullopt;
}

int RuleTables::Error_Row_Text(int table) const {
    const int own = table >= 0 && table < Table_Count() ? table_schema(table).error_row_text : -1;
    // A table's own text wins when it is non-negative; otherwise, and for a table outside the
    // range, the document's text is used.
    return own >= 0 ? own : m_schema.error_row_text;
}

void RuleTables::Load_Cell(int, int, int, std::string_view value, std::string &cell) {
    cell.assign(value);
}

std::string_view RuleTables::Save_Cell(int, int, int, const std::string &cell,
                                       std::string &) const {
    return cell;
}

void RuleTables::On_Row_Loaded(int, int, const pugi::xml_node &) {}

} // namespace gx
