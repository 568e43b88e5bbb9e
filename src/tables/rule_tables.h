#pragma once

#include "common/result.h"
#include "common/row_operations.h"
#include "tables/rule_schema.h"

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// The first failure of a check, as the editor reports it.
struct CheckFailure {
    int table = -1; // table of the failing rule; -1 when the failure is about the whole document
    int row = 0;    // row of the failing rule; 0 when not about one row
    int text = -1;  // text-table number of the check's message
    std::optional<long long> limit;
    std::string message; // the whole message as the error dialog shows it
};

// "Error row " + row + the check's text (+ the limit), from the text table.
std::string Row_Error_Message(int error_row_text, int row, int text,
                              std::optional<long long> limit = std::nullopt);

// The tables of one rule-table editor and their document: the core of the editor, without any
// window. Each editor is a subclass that supplies its schema and its check (Controllo_dati),
// and overrides the cell hooks when a column is stored differently from its cell text.
//
// Every table is a ColumnGrid of row_count + 1 rows (row 0 holds the titles) and one column per
// schema column; column 0 holds the row numbers.
class RuleTables {
public:
    explicit RuleTables(RuleDocumentSchema schema);
    virtual ~RuleTables();
    RuleTables(const RuleTables &) = delete;
    RuleTables &operator=(const RuleTables &) = delete;

    const RuleDocumentSchema &schema() const { return m_schema; }
    const RuleTableSchema &table_schema(int table) const;
    int Table_Count() const { return static_cast<int>(m_schema.tables.size()); }
    int Row_Count(int table) const;
    // Changes the number of rule rows of a table (tables sized by a parameter); resets it.
    void Set_Row_Count(int table, int rows);

    ColumnGrid &grid(int table) { return m_grids.at(static_cast<std::size_t>(table)); }
    const ColumnGrid &grid(int table) const { return m_grids.at(static_cast<std::size_t>(table)); }
    // Cells: an index outside the table reads as the empty text and is not written.
    const std::string &Cell(int table, int row, int column) const;
    void Set_Cell(int table, int row, int column, std::string text);

    // Column visibility of this show (a hidden column's check is skipped).
    bool Column_Shown(int table, int column) const;
    void Set_Column_Shown(int table, int column, bool shown);

    // Titles and header hints of every table from the text table (Set_Lang).
    void Apply_Texts();

    // The state every show starts from: visibility as in the schema, every row reset (its
    // number in column 0, the new-row values elsewhere), the copy flags cleared.
    void Reset();
    // Reset, then the document when the file exists (a missing file leaves empty tables and
    // is no failure). The k-th child element of a section fills row k + 1; rows beyond the
    // table are ignored. A row lacking a required attribute stops the load: the rows read
    // before it stay, that row and the rest keep their reset state, and the failure says so.
    Status Load(const std::filesystem::path &path);
    Status Load_Document(const pugi::xml_document &doc);

    // The document of the rules of every table (rows up to the first empty key, disabled
    // rows included), attributes in column order.
    void Build_Document(pugi::xml_document &doc) const;
    std::string Document_Text() const;
    Status Save(const std::filesystem::path &path) const;

    // Rules: rows 1 up to, not including, the first row whose key cell is empty.
    int Rule_Count(int table) const;
    bool Is_Enabled(int table, int row) const;
    // A row holds data when a cell that is not a check box is non-empty after trimming.
    bool Row_Has_Data(int table, int row) const;
    // The first empty key row when rows after it hold data that a save would drop; 0 when
    // nothing would be lost.
    int Unsaved_Data_Row(int table) const;

    // Copy flags: a row was copied from this table since the show. At most one is set.
    bool Copied(int table) const;
    void Set_Copied(int table);

    // Insert Row gives the new row Enable "Y" (when the table's new rows are enabled).
    bool New_Row_Enabled(int table) const;
    // Row commands on row `row` of a table (the editor asks before a delete).
    void Insert_Row(int table, int row);
    void Delete_Row(int table, int row);
    void Copy_Row(int table, int row);
    // Pastes the program's row clipboard; refused unless a row was copied from this table.
    bool Paste_Row(int table, int row, RowQuestions &questions);
    // After the user changed a cell (the RTU editor remembers topic picks).
    virtual void On_Cell_Edited(int table, int row, int column);

    // The editor's check: the first failure, or nothing when every enabled rule passes.
    virtual std::optional<CheckFailure> Controllo_dati() const = 0;

protected:
    // Runs at the end of Reset (editor state that every show starts from).
    virtual void On_Reset() {}
    // Turns a document value into the cell text (load) and a cell text into the stored value
    // (save). The default keeps the text unchanged.
    virtual std::string Load_Cell(int table, int row, int column, const std::string &value);
    virtual std::string Save_Cell(int table, int row, int column, const std::string &cell) const;

private:
    void Reset_Row(int table, int row);

    RuleDocumentSchema m_schema;
    std::vector<ColumnGrid> m_grids;
    std::vector<bool> m_copied;
};

// Walks the rules of a table that are enabled and lets `check_row` validate each; returns the
// first failure. The walk ends at the first empty key; disabled rows are skipped.
class RowCheck;
std::optional<CheckFailure> Check_Enabled_Rules(const RuleTables &tables, int table,
                                                const std::function<void(RowCheck &)> &check_row);

// The checks of one row, run in order; after the first failure the others do nothing, so a
// row's check reads as the list of its steps.
class RowCheck {
public:
    RowCheck(const RuleTables &tables, int table, int row);

    int row() const { return m_row; }
    const std::string &Cell(int column) const;
    // The cell read as a number (lenient reading), `fallback` when it is not one.
    int Number(int column, int fallback = -1) const;
    bool Shown(int column) const;

    // Fails with `text` (and the limit when given) when `failed` is true.
    RowCheck &Fail_If(bool failed, int text, std::optional<long long> limit = std::nullopt);
    // Fails unless the cell reads as a number in [low, high].
    RowCheck &Range(int column, long long low, long long high, int text);
    // The same with `high` as the limit that follows the message.
    RowCheck &Range_With_Limit(int column, long long low, long long high, int text);
    // Fails when the cell is empty after trimming.
    RowCheck &Not_Empty(int column, int text);

    bool failed() const { return m_failure.has_value(); }
    const std::optional<CheckFailure> &failure() const { return m_failure; }

private:
    const RuleTables &m_tables;
    int m_table;
    int m_row;
    std::optional<CheckFailure> m_failure;
};

// Loads a document as its editor does and runs the editor's check: the message of the load
// failure or of the first check failure, or success.
Status Check_Rule_Document(RuleTables &tables, const std::filesystem::path &path);

} // namespace gx
