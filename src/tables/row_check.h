#pragma once

#include "common/check_failure.h"
#include "common/function_ref.h"
#include "tables/rule_schema.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace gx {

class RuleTables;
class RowCheck;

// Walks the rules of a table as its schema's walk rule says (disabled rows skipped) and lets
// `check_row` validate each; returns the first failure.
std::optional<CheckFailure> Check_Enabled_Rules(const RuleTables &tables, int table,
                                                FunctionRef<void(RowCheck &)> check_row);
// The rows that Check_Enabled_Rules visits, in order; with the device's reading, the rows the
// device takes.
std::vector<int> Checked_Rows(const RuleTables &tables, int table,
                              TickReader reader = TickReader::Editor);

// Two checked rows of a table whose `key` texts are equal: the first such pair (r < s), or
// nothing. Rows whose key is empty are not compared.
struct RowPair {
    int first = 0;
    int second = 0;
};
std::optional<RowPair> Find_Duplicate_Rows(const RuleTables &tables, int table,
                                           FunctionRef<std::string(int row)> key);

// The checks of one row, run in order; after the first failure the others do nothing, so a
// row's check reads as the list of its steps.
class RowCheck {
public:
    RowCheck(const RuleTables &tables, int table, int row);

    int row() const { return m_row; }
    int table() const { return m_table; }
    const std::string &Cell(int column) const;
    // The cell read as a number (lenient reading), `fallback` when it is not one.
    int Number(int column, int fallback = -1) const;
    long long Number64(int column, long long fallback = -1) const;
    bool Shown(int column) const;
    // A check cell read as its column says (the editor's reading).
    bool Ticked(int column) const;

    // Runs the columns' own checks, in the order given; a hidden column's check is skipped.
    RowCheck &Apply(int column);
    RowCheck &Apply(std::initializer_list<int> columns);
    // Fails with `text` (and the limit when given) when `failed` is true.
    RowCheck &Fail_If(bool failed, int text, std::optional<long long> limit = std::nullopt,
                      int suffix_text = -1);
    // The same, naming the failing cell (the window puts the cursor there): a step whose test
    // joins several cells ("Start Byte plus Number Bytes ...").
    RowCheck &Fail_At(int column, bool failed, int text,
                      std::optional<long long> limit = std::nullopt, int suffix_text = -1);
    // Fails with a composed message (no "Error row " prefix added).
    RowCheck &Fail_With(bool failed, std::string message);
    // Fails unless the cell reads as a number in [low, high].
    RowCheck &Range(int column, long long low, long long high, int text);
    // The same with `high` as the limit that follows the message.
    RowCheck &Range_With_Limit(int column, long long low, long long high, int text,
                               int suffix_text = -1);
    // Fails when the cell is empty after trimming.
    RowCheck &Not_Empty(int column, int text);

    bool failed() const { return m_failure.has_value(); }
    const std::optional<CheckFailure> &failure() const { return m_failure; }

private:
    // A step that passes costs only this test: the failure is built out of line.
    RowCheck &Fail_Cell(int column, bool failed, int text, std::optional<long long> limit,
                        int suffix_text) {
        if (m_failure || !failed)
            return *this;
        return Record_Failure(column, text, limit, suffix_text);
    }
    RowCheck &Record_Failure(int column, int text, std::optional<long long> limit, int suffix_text);

    const RuleTables &m_tables;
    // The row's table, looked up once for the row's steps.
    const RuleTableSchema &m_schema;
    const ColumnGrid &m_grid;
    int m_table;
    int m_row;
    std::optional<CheckFailure> m_failure;
};

} // namespace gx
