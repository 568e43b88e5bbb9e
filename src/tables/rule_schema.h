#pragma once

#include "common/row_command_texts.h"
#include "common/text_grid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// A rule-table editor described as data: its tables, their columns and the document that
// stores them. The generic document code (rule_tables.h) loads and saves any schema; the
// generic window (ui/rule_table_window.h) shows any schema.

// One column of a table. Column 0 of every table is the row-number column: it has no
// attribute, is never edited and never stored.
struct RuleColumn {
    std::string attribute;              // document attribute; empty: the column is not stored
    int header_text = -1;               // text-table number of the header caption
    int hint_text = -1;                 // text-table number of the header hint; -1: none
    ColumnKind kind = ColumnKind::Text; // editor of the cell (numbers are Text cells)
    SharedListItems items;              // list items (list kinds)
    bool hidden = false;                // hidden when the window is shown
    int width = 0;                      // wished width in pixels; 0: the view's default
    std::string new_row_value;          // value after a reset and in an inserted row
    // Value used when the attribute is missing from a document row; nullopt: the attribute is
    // required and a row without it stops the load.
    std::optional<std::string> missing_value;
};

// How a rule is told to be enabled.
enum class EnableRule {
    None,         // no Enable column: every rule is validated
    Trimmed_Y,    // the Enable cell, trimmed, is exactly "Y"
    Upper_Case_Y, // the Enable cell, upper-cased, is "Y"
};

struct RuleTableSchema {
    std::string section; // element under the root holding the rows; empty: rows under the root
    std::string row_element = "row";
    int tab_text = -1;      // caption of the table's tab (two-table editors)
    std::string tab_object; // object names of the tab page and of the grid in the window
    std::string grid_object;
    int row_count = 512;     // rule rows, numbered 1..row_count
    int key_column = -1;     // -1: every row is a rule (no key)
    bool key_trimmed = true; // the key cell is trimmed before the empty test
    int enable_column = -1;
    EnableRule enable_rule = EnableRule::None;
    std::vector<RuleColumn> columns; // columns[0] is the row-number column

    int Column_Count() const { return static_cast<int>(columns.size()); }
    // Index of the column stored under `attribute`, or -1.
    int Column_Of(std::string_view attribute) const;
};

// The texts of the window that are not per table.
// The window's texts; the buttons' captions and hints come from the base.
struct RuleWindowTexts : RowCommandTexts {
    int caption = -1;
    int description = -1;
    int delete_question = -1; // "Are you sure to delete the Row number "
    int width = 1150;         // client size
    int height = 337;
    bool row_commands = true; // Insert/Delete/Copy/Paste Row buttons
};

struct RuleDocumentSchema {
    std::string root;        // root element written on save (not tested on load)
    std::string version;     // "SW_VERSION = <version>" comment after the root; empty: none
    int error_row_text = -1; // "Error row " of the check messages
    RuleWindowTexts window;
    std::vector<RuleTableSchema> tables;
};

// Column helpers: the usual shapes of a column, so a schema reads as a table of columns.
RuleColumn Row_Number_Column(int header_text);
RuleColumn Enable_Column(int header_text, int hint_text, std::string missing = "Y");
RuleColumn Text_Column(std::string attribute, int header_text, int hint_text);
RuleColumn Number_Column(std::string attribute, int header_text, int hint_text);
RuleColumn Check_Column(std::string attribute, int header_text, int hint_text);
RuleColumn List_Column(std::string attribute, int header_text, int hint_text,
                       SharedListItems items);
RuleColumn Free_List_Column(std::string attribute, int header_text, int hint_text,
                            SharedListItems items);

// Makes a required column optional with the value taken when the attribute is missing.
RuleColumn Optional(RuleColumn column, std::string missing = {});
RuleColumn Hidden(RuleColumn column);

// The grid column descriptors of a table (columns 1..), without texts (see Apply_Texts).
std::vector<ColumnSpec> Grid_Columns(const RuleTableSchema &table);

} // namespace gx
