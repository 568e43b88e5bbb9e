#pragma once

#include "common/check_failure.h"
#include "common/result.h"
#include "common/row_operations.h"
#include "project/project_context.h"
// An editor's check uses the row checks and the messages with its tables.
#include "tables/row_check.h"
#include "tables/rule_messages.h"
#include "tables/rule_schema.h"

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The tables of one rule-table editor and their document: the core of the editor, without any
// window. Each editor is a subclass (or a plain instance) that supplies its schema and its
// check (Controllo_dati), and overrides the hooks where it departs from the common pattern.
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
    // The key column of this show (a parameter may choose it); -1: no key.
    int Key_Column(int table) const;
    void Set_Key_Column(int table, int column);
    // Replaces the header text of a column for this show (a parameter may rename a column).
    void Set_Header_Text(int table, int column, int text);
    // The text number of a column's header of this show (what Apply_Texts and Set_Header_Text
    // last gave it), so that the caption can be read in any language; -1: none.
    int Header_Text(int table, int column) const;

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
    // The hint of one cell; the default is the column's header hint. Tables whose hint
    // depends on the row (the object a cell refers to) override it.
    virtual std::string Cell_Hint(int table, int row, int column) const;

    // The state every show starts from: visibility and key as in the schema, every row reset
    // (its number in column 0, the new-row values elsewhere), the copy flags cleared, no rows
    // kept beyond the tables, then the editor's On_Reset.
    void Reset();
    // Every row back to its new-row values (row numbers, new-row cells); what the show set up
    // (row counts, key, limits, visibility) stays.
    void Reset_Cells();
    // FormShow of the core: Reset, then the editor's On_Show (values from the other documents
    // of the configuration), then the document when it exists (a missing file leaves empty
    // tables and is no failure).
    Status Load(const ProjectContext &context);
    // The same for a document at `path` with no other documents (tests, tools).
    Status Load(const std::filesystem::path &path);
    // The k-th child element of a section fills row k + 1. Rows beyond a table are kept as
    // they are (Surplus_Rows) and written back after the rules unless Drop_Surplus_Rows. A row
    // lacking a required attribute stops the load: the rows read before it stay, that row and
    // the rest keep their reset state, and the failure says so.
    Status Load_Document(const pugi::xml_document &doc);

    // The document of the rules of every table (rows up to the first empty key, disabled
    // rows included), attributes in column order, then the kept surplus rows, as text. A table
    // with kept rows writes all its rows first, so that the kept ones stay beyond the table.
    std::string Document_Text() const;
    Status Save(const std::filesystem::path &path) const;

    // Notes of this show that the window shows once the tables are shown: a value of the
    // configuration's other documents that the table could not use as it stands.
    const std::vector<std::string> &Show_Notes() const { return m_show_notes; }
    // The last load found a document that could not be read (malformed, not readable): the
    // tables show their reset state, and the window asks before a save replaces the document.
    bool Document_Unreadable() const { return m_unreadable; }

    // Document rows beyond the table's rows: kept unchanged unless dropped.
    int Surplus_Rows(int table) const;
    void Drop_Surplus_Rows();
    // The rows of a table that a save writes before its kept surplus rows, and what it writes
    // in a cell of them (the filler value, Filler_Cell, in the rows after the `rule_rows` rules).
    int Written_Rows(int table) const;
    const std::string &Written_Cell(int table, int row, int column, int rule_rows) const;
    // The kept rows of a table as cells, one per column (column 0 empty): the attribute texts
    // as stored, a missing attribute as the column's value for a missing one (or empty).
    std::vector<std::vector<std::string>> Surplus_Row_Cells(int table) const;
    // The same as views into the kept rows: per row, per column, the attribute's text, or null
    // where the row lacks it (and in column 0). Valid until the kept rows are dropped.
    std::vector<std::vector<const char *>> Surplus_Row_Values(int table) const;

    // Rules: rows 1 up to, not including, the first row whose key cell is empty.
    int Rule_Count(int table) const;
    // Whether a text in the key column of a table ends the rules: empty, after trimming when
    // the table trims its key (a J1939 PGN of blanks is a rule).
    bool Key_Text_Empty(int table, std::string_view text) const;

    // The rows the check walks (Checked_Rows) in every table: all of them, or only `first` to
    // `last` after Walk_Only_Rows. A CSV import checks each line alone as the row it would
    // become: it puts the line on that row of an otherwise empty core and walks that row only,
    // so the check costs the same at any row and names the row the line would become.
    void Walk_Only_Rows(int first, int last);
    void Walk_All_Rows();
    int First_Walked_Row() const { return m_first_walked_row; }
    int Last_Walked_Row(int table) const;
    // A row is enabled when its Enable cell is ticked (every row is when the table has none),
    // as the editor or as the device reads that cell.
    bool Is_Enabled(int table, int row, TickReader reader = TickReader::Editor) const;
    // A check cell read as its column says: as the editor reads it, and as the device does.
    bool Is_Ticked(int table, int row, int column, TickReader reader = TickReader::Editor) const;
    bool Device_Ticked(int table, int row, int column) const;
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
    // Row commands on row `row` of a table (the editor asks before a delete). The window calls
    // these and then refreshes its view, so the tested path is the one the user takes.
    enum class RowCommand { Insert, Delete, Copy, Paste };
    // Whether a command may act on that row (some tables delete rule rows only).
    virtual bool Row_Command_Allowed(RowCommand command, int table, int row) const;
    void Insert_Row(int table, int row);
    // Insert Row at `row` moves the last row out of the table (at the last row it blanks that
    // row): true when that row holds data, so that the user is asked first.
    bool Insert_Drops_Data(int table, int row) const;
    void Delete_Row(int table, int row);
    void Copy_Row(int table, int row);
    // Pastes the program's row clipboard; refused unless a row was copied from this table.
    bool Paste_Row(int table, int row, RowQuestions &questions);
    // After the user changed a cell. Returns true when other cells changed with it (a derived
    // column), so the view shows them again.
    virtual bool On_Cell_Edited(int table, int row, int column);
    // After a whole row was written from elsewhere (Paste Row, a CSV import): the cells the
    // editor keeps in step with the others of the row.
    virtual void On_Row_Filled(int table, int row);
    // Whether the user may change a cell (typing, a list choice, a check box, a pasted block,
    // the Delete key): by default a cell of a column that is not read-only. An editor whose
    // cells depend on their row (a length that the row's type fixes) decides per cell. Row
    // commands and imports move whole rows, so a cell keeps its row's answer.
    virtual bool Cell_Editable(int table, int row, int column) const;

    // The editor's check: the first failure, or nothing when every enabled rule passes.
    virtual std::optional<CheckFailure> Controllo_dati() const = 0;
    // What the check lets pass but the user should know before saving: by default a finding
    // for every check cell of the rules that the device reads otherwise than the editor shows
    // it (a column with a device_tick), in table and row order. A table declares such columns;
    // it overrides this only to add findings of its own. `Stored`: the device reads the cells
    // as they stand (the document as loaded: `gx114 check`, the window at show); `Saved`: as a
    // save would write them (the window at OK; a table that writes a box as the editor reads
    // it then has nothing to warn about).
    enum class WarningsOf { Stored, Saved };
    // A list cell whose value the list does not have, in a column whose value the device or an
    // export reads (RuleColumn::unlisted), is a finding too: what the device or the export takes
    // it as.
    virtual std::vector<CheckFailure> Warnings(WarningsOf of = WarningsOf::Stored) const;
    // Why a cell fails its column's own rule (number range, list, length, characters), as the
    // message the check gives for it; empty when it passes or when the check does not read the
    // cell (a row that is no rule or is not enabled, a hidden column). One cell's rule alone:
    // what joins cells or rows is left to the check. The window marks such cells as the user
    // types; it costs a few comparisons per cell.
    virtual std::string Cell_Problem(int table, int row, int column) const;
    // The message of a list cell that names none of the list's items ("R/W "Write" is not one
    // of Read Only, Read/Write; the device takes it as Read Only"); empty when the cell names
    // one, or the column is no fixed list.
    std::string Unlisted_Message(int table, int row, int column) const;
    // A finding the user may accept, asked after the check passed and before the document is
    // written (its message is the question; No keeps the window open on its cell); nothing by
    // default.
    virtual std::optional<CheckFailure> Save_Question() const;
    // What the window tells at show about the document rows kept beyond a table (text 1310
    // unless the editor words it its own way).
    virtual std::string Surplus_Rows_Note(int table) const;

    // "Error row " of a table.
    int Error_Row_Text(int table) const;

protected:
    // Runs at the end of Reset (editor state that every show starts from).
    virtual void On_Reset() {}
    // Runs after Reset, before the document is read: read what the tables need from the other
    // documents of the configuration (row counts, key column, limits, lists).
    virtual void On_Show(const ProjectContext &) {}
    // Runs after the document was read (derived cells, indexes).
    virtual void On_Loaded() {}
    // Adds a note of this show (On_Show); Reset clears them.
    void Add_Show_Note(std::string note) { m_show_notes.push_back(std::move(note)); }
    // Turns a document value into the cell text (load: written into `cell`) and a cell text
    // into the stored value (save). The default keeps the text unchanged: Save_Cell then gives
    // `cell` itself, and an editor that stores another text writes it into `scratch` and gives
    // that, so that a save copies no cell. The result lives as long as `cell` and `scratch`.
    virtual void Load_Cell(int table, int row, int column, std::string_view value,
                           std::string &cell);
    virtual std::string_view Save_Cell(int table, int row, int column, const std::string &cell,
                                       std::string &scratch) const;
    // After a document row filled table row `row`: values that depend on other attributes of
    // the same row, older attribute forms.
    virtual void On_Row_Loaded(int table, int row, const pugi::xml_node &element);

private:
    // The findings of Warnings: the check cells first, then the list cells (in table and row
    // order each).
    std::vector<CheckFailure> Tick_Warnings(WarningsOf of) const;
    void Add_Unlisted_Warnings(std::vector<CheckFailure> &warnings) const;
    void Reset_Row(int table, int row);
    // Visibility, key, copy flags and kept rows as the schema says, then On_Reset.
    void Reset_State();
    Status Load_File(const std::filesystem::path &path);
    // The element that keeps the surplus rows of `table`; made when first needed.
    pugi::xml_node Surplus_Holder(int table);

    RuleDocumentSchema m_schema;
    std::vector<ColumnGrid> m_grids;
    std::vector<int> m_key_columns;
    std::vector<std::vector<int>> m_header_texts; // per table, per column
    std::vector<bool> m_copied;
    // Copies of the document rows beyond each table's rows, one holder element per table.
    std::unique_ptr<pugi::xml_document> m_surplus;
    std::vector<int> m_surplus_counts;
    std::vector<std::string> m_show_notes;
    bool m_unreadable = false;
    int m_first_walked_row = 1;
    int m_last_walked_row = -1; // -1: to the last row of each table
};

// Appending rows after the rows in use (an import): the first row whose key is empty (0 when
// every row is in use), and the first free place in the data array after the rows in use,
// which is the largest Position + size over the rows whose key is not empty (0 when none has
// both as numbers). So positions run on from the rows already there.
int First_Free_Row(const RuleTables &tables, int table);
long long Next_Free_Position(const RuleTables &tables, int table, int position_column,
                             int size_column);

// Loads a document as its editor does: with the configuration folder that holds it, so that
// values from the other documents apply, when the document has its editor's name.
Status Load_Rule_Document(RuleTables &tables, const std::filesystem::path &path);
// Load_Rule_Document, then the editor's check: the load failure (a failure about the whole
// document) or the first check failure, or nothing when it passes.
std::optional<CheckFailure> Check_Rule_Document(RuleTables &tables,
                                                const std::filesystem::path &path);

} // namespace gx
