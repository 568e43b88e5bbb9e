/*
 * Walks the rows of a rule table as its schema's walk rule says, and builds the editor's row
 * checks on that walk. Walk_Checked_Rows is the one walk: Checked_Rows collects its rows,
 * Check_Enabled_Rules runs a fresh RowCheck on each row and stops at the first failure, and
 * Find_Duplicate_Rows compares the keys of the collected rows. A RowCheck holds the schema and
 * grid of its row's table and keeps at most one failure; every step after it returns at once.
 */
#include "tables/row_check.h"

#include "common/checks.h"
#include "common/lenient_int.h"
#include "common/repeated_key.h"
#include "common/text_util.h"
#include "tables/rule_messages.h"
#include "tables/rule_tables.h"

#include <algorithm>

namespace gx {

namespace {

// Calls `visit(row)` for every row the check walks in a table, in order, until it returns false.
// What every row asks (the key column, the Enable column's reading, the cells) is looked up once
// per table: the check of a whole table pays for the rows only.
template <typename Visit>
void Walk_Checked_Rows(const RuleTables &tables, int table, TickReader reader, Visit &&visit) {
    const RuleTableSchema &schema = tables.table_schema(table);
    const ColumnGrid &grid = tables.grid(table);
    const int key = tables.Key_Column(table);
    const int enable = schema.enable_column;
    const bool has_enable = enable >= 0 && enable < schema.Column_Count();
    const TickRule enable_tick =
        has_enable ? schema.columns[static_cast<std::size_t>(enable)].Tick(reader) : TickRule{};
    // A table whose Enable column is not one of its columns has no row ticked.
    auto enabled = [&](int row) {
        // A negative enable_column means the table has no Enable column, so every row counts as
        // enabled.
        return enable < 0 || (has_enable && gx::Is_Ticked(enable_tick, grid.Cell(row, enable)));
    };
    auto key_empty = [&](int row) {
        // Without a key column no key reads as empty, so neither key-based walk stops early.
        if (key < 0)
            return false;
        const std::string &text = grid.Cell(row, key);
        // With key_trimmed, a cell of only spaces counts as an empty key.
        return schema.key_trimmed ? Trim_View(text).empty() : text.empty();
    };
    const int last = tables.Last_Walked_Row(table);
    for (int row = tables.First_Walked_Row(); row <= last; ++row) {
        switch (schema.walk) {
        // The first empty key ends the walk even on a disabled row. Example: row 0 enabled, row 1
        // disabled, row 2 with an empty key, row 3 enabled: only row 0 is visited.
        case RuleWalk::Up_To_Empty_Key:
            if (key_empty(row))
                return;
            if (enabled(row) && !visit(row))
                return;
            break;
        // A disabled row is skipped before its key is read, so only an enabled row with an empty
        // key ends the walk. Example: row 0 enabled, row 1 disabled with an empty key, row 2
        // enabled, row 3 enabled with an empty key: rows 0 and 2 are visited.
        case RuleWalk::Skip_Disabled_Before_Key:
            if (!enabled(row))
                break;
            if (key_empty(row) || !visit(row))
                return;
            break;
        // Empty keys never stop this walk; each enabled row up to the last walked row is visited.
        case RuleWalk::Every_Row:
            if (enabled(row) && !visit(row))
                return;
            break;
        }
    }
}

} // namespace

std::vector<int> Checked_Rows(const RuleTables &tables, int table, TickReader reader) {
    std::vector<int> rows;
    // Returning true keeps the walk going, so every walked row is collected.
    Walk_Checked_Rows(tables, table, reader, [&rows](int row) {
        rows.push_back(row);
        return true;
    });
    return rows;
}

std::optional<CheckFailure> Check_Enabled_Rules(const RuleTables &tables, int table,
                                                FunctionRef<void(RowCheck &)> check_row) {
    std::optional<CheckFailure> failure;
    // The editor's reading of the Enable column, whatever reading the device uses.
    Walk_Checked_Rows(tables, table, TickReader::Editor, [&](int row) {
        RowCheck check(tables, table, row);
        check_row(check);
        // Returning false once a failure is set stops the walk, so the failure is the first
        // failing row's.
        if (check.failed())
            failure = check.failure();
        return !failure;
    });
    return failure;
}

std::optional<RowPair> Find_Duplicate_Rows(const RuleTables &tables, int table,
                                           FunctionRef<std::string(int row)> key) {
    // The rows come with the editor's reading, as Check_Enabled_Rules walks them.
    const std::vector<int> rows = Checked_Rows(tables, table);
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (int row : rows)
        keys.push_back(key(row));
    // Views of the keys, which stay in `keys` while they are compared.
    const std::vector<std::string_view> views(keys.begin(), keys.end());
    // The predicate leaves empty keys out. The indices it gives are positions in `views`, which
    // line up with `rows`, and are turned back into row numbers.
    const std::optional<RepeatedKey> repeated =
        First_Repeated_Key(views, [&views](std::size_t i) { return !views[i].empty(); });
    if (repeated)
        return RowPair{rows[repeated->first], rows[repeated->second]};
    return std::nullopt;
}

RowCheck::RowCheck(const RuleTables &tables, int table, int row)
    : m_tables(tables), m_schema(tables.table_schema(table)), m_grid(tables.grid(table)),
      m_table(table), m_row(row) {}

const std::string &RowCheck::Cell(int column) const {
    return m_grid.Cell(m_row, column);
}

int RowCheck::Number(int column, int fallback) const {
    return Lenient_Int(Cell(column), fallback);
}

long long RowCheck::Number64(int column, long long fallback) const {
    return Lenient_Int64(Cell(column), fallback);
}

bool RowCheck::Shown(int column) const {
    // Bounds come from the grid, not the schema; an index outside the grid reads as hidden.
    return column >= 0 && column < m_grid.Column_Count() && !m_grid.Column(column).hidden;
}

bool RowCheck::Ticked(int column) const {
    if (column < 0 || column >= m_schema.Column_Count())
        return false;
    // An index outside the schema's columns reads as unticked.
    return gx::Is_Ticked(m_schema.columns[static_cast<std::size_t>(column)].cell.tick, Cell(column));
}

RowCheck &RowCheck::Apply(int column) {
    // Shown is tested before the schema bound, so a column the grid lacks is skipped even if the
    // schema has it.
    if (m_failure || column < 0 || !Shown(column) || column >= m_schema.Column_Count())
        return *this;
    const RuleColumn &spec = m_schema.columns[static_cast<std::size_t>(column)];
    const ColumnCheck &check = spec.check;
    // A blank cell, or one whose trimmed text equals unset_item, passes whatever the rule.
    if (check.unset_allowed) {
        const std::string_view trimmed = Trim_View(Cell(column));
        if (trimmed.empty() || (!check.unset_item.empty() && trimmed == check.unset_item))
            return *this;
    }
    bool failed = false;
    switch (check.rule) {
    case ColumnCheck::Rule::None:
        return *this;
    case ColumnCheck::Rule::Range: {
        // A cell that is no number reads as the fallback -1. Example: with low 0 and high 255,
        // "abc" reads as -1 and fails.
        const long long value = Number64(column);
        failed = value < check.low || value > check.high;
        break;
    }
    case ColumnCheck::Rule::Not_Empty:
        failed = Trim_View(Cell(column)).empty();
        break;
    case ColumnCheck::Rule::IP_Address:
        // A true result from Check_IP_Address counts as the failure.
        failed = Check_IP_Address(Cell(column));
        break;
    case ColumnCheck::Rule::IP_Parts:
        failed = !Split_IP_Address(Cell(column)).valid;
        break;
    case ColumnCheck::Rule::One_Of: {
        // A non-numeric cell reads as -1, so it passes only when -1 is among the values.
        const long long value = Number64(column);
        failed = std::find(check.values.begin(), check.values.end(), value) == check.values.end();
        break;
    }
    }
    const std::optional<long long> limit =
        check.with_limit ? std::optional<long long>(check.high) : std::nullopt;
    return Fail_Cell(column, failed, check.text, limit, check.suffix_text);
}

RowCheck &RowCheck::Apply(std::initializer_list<int> columns) {
    for (int column : columns)
        Apply(column);
    return *this;
}

RowCheck &RowCheck::Record_Failure(int column, int text, std::optional<long long> limit,
                                   int suffix_text) {
    CheckFailure failure;
    failure.table = m_table;
    failure.row = m_row;
    failure.column = column;
    failure.text = text;
    failure.limit = limit;
    // The message joins the table's error-row text, the row, the text, the limit and the suffix
    // text. Storing the failure makes later steps return at once.
    failure.message =
        Row_Error_Message(m_tables.Error_Row_Text(m_table), m_row, text, limit, suffix_text);
    m_failure = std::move(failure);
    return *this;
}

RowCheck &RowCheck::Fail_If(bool failed, int text, std::optional<long long> limit,
                            int suffix_text) {
    // Column -1: the failure names no cell.
    return Fail_Cell(-1, failed, text, limit, suffix_text);
}

RowCheck &RowCheck::Fail_At(int column, bool failed, int text, std::optional<long long> limit,
                            int suffix_text) {
    return Fail_Cell(column, failed, text, limit, suffix_text);
}

RowCheck &RowCheck::Fail_With(bool failed, std::string message) {
    // The message is stored as given, with only the table and row attached.
    if (m_failure || !failed)
        return *this;
    m_failure = Document_Failure(std::move(message), m_table, m_row);
    return *this;
}

RowCheck &RowCheck::Range(int column, long long low, long long high, int text) {
    const long long value = Number64(column);
    return Fail_Cell(column, value < low || value > high, text, std::nullopt, -1);
}

RowCheck &RowCheck::Range_With_Limit(int column, long long low, long long high, int text,
                                     int suffix_text) {
    const long long value = Number64(column);
    return Fail_Cell(column, value < low || value > high, text, high, suffix_text);
}

RowCheck &RowCheck::Not_Empty(int column, int text) {
    return Fail_Cell(column, Trim_View(Cell(column)).empty(), text, std::nullopt, -1);
}

} // namespace gx
