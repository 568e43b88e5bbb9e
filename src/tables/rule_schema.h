#pragma once

#include "common/row_command_texts.h"
#include "common/text_grid.h"
#include "common/tick_rule.h"
#include "project/project_files.h"
#include "tables/data_span.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// A rule-table editor described as data: its tables, their columns and the document that
// stores them. The generic document code (rule_tables.h) loads, checks and saves any schema;
// the generic window (ui/rule_table_window.h) shows any schema. Columns are declared one entry
// each, with designated initializers:
//
//     {.attribute = "Port", .header = 2311, .hint = 2371,
//      .check = In_Range(0, 65535, 2340)},

// The simple check of one column, run by RowCheck::Apply in the order the table's check asks.
struct ColumnCheck {
    enum class Rule {
        None,
        Range,      // the cell reads as a number (64-bit lenient reading) in [low, high]
        Not_Empty,  // the cell is not empty after trimming
        IP_Address, // the cell is a dotted IPv4 address (Check_IP_Address)
        One_Of,     // the cell reads as a number (64-bit lenient reading) among `values`
        IP_Parts    // the cell is a dotted IPv4 address with blanks allowed around its parts
                    // (Split_IP_Address)
    };
    Rule rule = Rule::None;
    long long low = 0;
    long long high = 0;
    int text = -1;           // message text (after "Error row " and the row number)
    bool with_limit = false; // the message ends with `high` in decimal
    int suffix_text = -1;    // text after the limit (" or None"); -1: none
    // The cell may be left unset: empty after trimming, or (when not empty) equal to
    // `unset_item` after trimming ("None" in a byte-position column). Such a cell passes.
    bool unset_allowed = false;
    std::string unset_item{};
    std::vector<long long> values{}; // the allowed numbers of One_Of
};

ColumnCheck In_Range(long long low, long long high, int text);
// The same with the upper limit written after the message ("... between 1 and " + 125).
ColumnCheck In_Range_With_Limit(long long low, long long high, int text, int suffix_text = -1);
ColumnCheck Not_Empty(int text);
ColumnCheck Valid_IP_Address(int text);
// The cell is one of a few numbers ("N Byte must be 1 or 2 or 4").
ColumnCheck One_Of(std::vector<long long> values, int text);
// A dotted IPv4 address read part by part, each part trimmed ("1 . 2 . 3 . 4" passes).
ColumnCheck Valid_IP_Parts(int text);
// Only the message: the table's check runs the test in code (a limit that depends on another
// cell, a step that applies to some rows only) and takes the text from the column.
ColumnCheck Checked_In_Code(int text);
// The same check with an unset cell passing: an empty cell or `unset_item` ("None") means the
// value is not used (`Or_Unset(In_Range_With_Limit(0, 1999, 1949, 1950), "None")`).
ColumnCheck Or_Unset(ColumnCheck check, std::string unset_item = {});
// The message text of a column's check (-1 when it has none).
int Check_Text(const struct RuleTableSchema &table, int column);

// How the device or an export reads a list cell whose value is none of the list's items: what
// it compares the cell with the items by, and the item it then takes. The editor warns about
// such a cell (RuleTables::Warnings) and marks it (RuleTables::Cell_Problem).
enum class ListMatch {
    Exact,           // the cell as it stands
    Any_Case,        // the case of letters does not count
    Trimmed_Any_Case // blanks around it and the case of letters do not count
};
enum class ListReader { Device, Export };
struct UnlistedReading {
    ListMatch match = ListMatch::Exact;
    std::string taken_as{}; // what such a value is taken as, in the user's terms
    ListReader reader = ListReader::Device;
    // An empty cell is such a value too; false where the table's check refuses an empty cell.
    bool empty_taken = true;
};

// Who reads a check cell: the editor (its grid and its check) or the device (what the data map
// and the exports take from the document).
enum class TickReader { Editor, Device };

// One column of a table. Column 0 of every table is the row-number column: it has no
// attribute, is never edited and never stored.
struct RuleColumn {
    std::string attribute{}; // document attribute; empty: the column is not stored
    int header = -1;         // text-table number of the header caption
    int hint = -1;           // text-table number of the header hint; -1: none
    // How the cell is edited and shown (numbers are Text cells). A hidden column is hidden when
    // the window is shown and its check is skipped; a read-only one is shown, never edited
    // (derived cells, imported values); the tick is how a check cell counts as ticked in the
    // editor: the grid shows it so and the checks read it so.
    ColumnEditing cell{};
    std::string new_row{}; // value after a reset and in an inserted row
    // Value used when the attribute is missing from a document row; nullopt: the attribute is
    // required and a row without it stops the load.
    std::optional<std::string> missing{};
    ColumnCheck check{}; // the column's simple check, if any
    // Name of the chooser window that a double click on a cell opens (the window registers a
    // chooser under this name); empty: none.
    std::string chooser{};
    // How the device reads the stored value, where that differs from the editor's reading: a
    // row the two read differently is warned about (RuleTables::Warnings), and what reaches the
    // device (the data map, the exports) follows this reading. Nothing: the device reads as the
    // editor.
    std::optional<TickRule> device_tick{};
    // List columns whose value the device or an export reads: how they read a value the list
    // does not have. Nothing: no reader takes the cell, or the table's check refuses such values.
    std::optional<UnlistedReading> unlisted{};

    TickRule Device_Tick() const { return device_tick.value_or(cell.tick); }
    TickRule Tick(TickReader reader) const {
        return reader == TickReader::Device ? Device_Tick() : cell.tick;
    }
};

// What a save writes in a cell of a filler row, a row written after the rules only to keep the
// rows beyond the table in their place: the column's new-row value, but a disabled rule in the
// enable column ("N"), so that no reader takes a filler row for a rule of the device.
const std::string &Filler_Cell(const struct RuleTableSchema &table, int column);

// Which rows a check visits.
enum class RuleWalk {
    Up_To_Empty_Key,          // rows up to the first empty key; disabled rows are skipped
    Skip_Disabled_Before_Key, // disabled rows are skipped before the key is tested, so an
                              // empty key ends the walk only in an enabled row
    Every_Row,                // every row of the table; disabled rows are skipped
};

struct RuleTableSchema {
    std::string section{}; // element under the root holding the rows; empty: rows under the root
    std::string row_element = "row";
    // Only the section's elements named `row_element` are rows (the others are passed over and
    // not kept); false: every child element is a row, whatever its name.
    bool named_rows_only = false;
    int tab_text = -1;        // caption of the table's tab (two-table editors)
    std::string tab_object{}; // object names of the tab page and of the grid in the window
    std::string grid_object{};
    int row_count = 512;     // rule rows, numbered 1..row_count
    int key_column = -1;     // -1: every row is a rule (no key)
    bool key_trimmed = true; // the key cell is trimmed before the empty test
    // The check column that enables a rule, read by that column's tick; -1: every rule is
    // enabled.
    int enable_column = -1;
    RuleWalk walk = RuleWalk::Up_To_Empty_Key;
    int error_row_text = -1;           // "Error row " of this table; -1: the document's
    std::vector<RuleColumn> columns{}; // columns[0] is the row-number column
    // Where the enabled rules lie in the gateway's data arrays (the data-array map); empty:
    // the table places nothing there.
    std::vector<TableSpan> spans{};

    int Column_Count() const { return static_cast<int>(columns.size()); }
    // Index of the column stored under `attribute`, or -1 (for building a schema and for
    // tests; checks use the column numbers of their schema).
    int Column_Of(std::string_view attribute) const;
};

// Which row commands the window offers.
struct RowCommandSet {
    bool insert = true;
    bool del = true;
    bool copy = true;
    bool paste = true;
};

// A button of the window beyond OK, Cancel and the row commands ("Import EDE", "Read EDS").
// The window runs the action registered under `object` (RuleTableWindow::Set_Button_Action).
struct ExtraButton {
    std::string object{};
    int caption = -1;
    int hint = -1;
};

// The window's texts; the buttons' captions and hints come from the base.
struct RuleWindowTexts : RowCommandTexts {
    int caption = -1;
    int description = -1;
    int delete_question = -1; // "Are you sure to delete the Row number " (or with %d for it)
    // The messages about the document; an editor may keep texts of its own.
    int unreadable_shown = 3450;   // at show, the reader's reason on the next line
    int replace_unreadable = 3451; // question at OK
    // Question at OK, filled with the rows beyond the tables and the tables' rows.
    int keep_surplus = 1311;
    int not_written = -1; // at a failed save, before the writer's reason; -1: the reason alone
    // The note at show about rows beyond the tables (RuleTables::Surplus_Rows_Note) is
    // information, not an error.
    bool surplus_note_information = false;
    int width = 1150; // client size at the first show
    int height = 337;
    RowCommandSet commands{};
    std::vector<ExtraButton> extra_buttons{};
};

// The usual text block of a table window, numbered in one run from the caption: the caption,
// the description, the captions of OK and Cancel, then those of the row commands the window
// offers (Delete, Insert, Copy, Paste Row, in this order), then the hints of the same buttons in
// the same order. A schema states only where its block departs from that.
struct WindowTextBlock {
    int first = -1; // the caption's text
    // OK's hint, the others following it; nothing: right after the last caption; -1: no hints.
    std::optional<int> first_hint{};
    int delete_question = -1;
    int width = 1150;
    RowCommandSet commands{};
};
RuleWindowTexts Standard_Window_Texts(const WindowTextBlock &block);

struct RuleDocumentSchema {
    ProjectFile file = ProjectFile::Count; // the document in the configuration folder
    std::string root{};                    // root element written on save (not tested on load)
    std::string version{};   // "SW_VERSION = <version>" comment after the root; empty: none
    int error_row_text = -1; // "Error row " of the check messages
    RuleWindowTexts window{};
    std::vector<RuleTableSchema> tables{};
};

// ---- Column shorthands: the usual shapes, so that a schema reads as a table of columns ----

RuleColumn Row_Number_Column(int header);
// Enable: a check box, "Y" for a new row and (by default) when the attribute is missing, read
// by `tick`.
RuleColumn Enable_Column(int header, int hint, std::string missing = "Y",
                         TickRule tick = TickRule::Trimmed_Y);
// A check box stored "Y"/"N", read by `tick`; `missing` makes it optional.
RuleColumn Check_Column(std::string attribute, int header, int hint,
                        std::optional<std::string> missing = std::nullopt,
                        TickRule tick = TickRule::Trimmed_Y);

// The grid column descriptors of a table (columns 1..), without texts (see Apply_Texts).
std::vector<ColumnSpec> Grid_Columns(const RuleTableSchema &table);

// Columns named "prefix1" ... "prefixN" with consecutive header and hint texts, the same
// kind and items: the eight byte columns of a CAN frame and the like.
std::vector<RuleColumn> Numbered_Columns(const RuleColumn &first, int count);

} // namespace gx
