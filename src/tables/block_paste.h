#pragma once

#include "tables/rule_tables.h"

#include <string>
#include <vector>

namespace gx {

// A block of cells pasted into a rule table (from a spreadsheet, or cells copied in the table),
// and what of it the table could not take.
struct PasteReport {
    // A pasted value that a cell did not take as it was.
    struct NotTaken {
        enum class Reason {
            Not_An_Item, // a fixed list holds no such item: the cell keeps its value
            Read_Only,   // the cell cannot be changed and holds another value
            Not_A_Tick,  // a check box reads no tick in it: the box keeps its state
            Cut,         // longer than the cell takes: cut to the column's length
        };
        int row = 0;
        int column = 0;
        std::string value;
        Reason reason = Reason::Not_An_Item;
    };

    int cells_written = 0;
    // The block lines that fall below the table's last row, as pasted, and the number of the
    // first of them in the block (from 1).
    std::vector<std::vector<std::string>> lines_beyond;
    int first_line_beyond = 0;
    // Non-empty cells right of the table's last shown column.
    int cells_beyond = 0;
    std::vector<NotTaken> not_taken;

    bool Complete() const {
        return lines_beyond.empty() && cells_beyond == 0 && not_taken.empty();
    }
};

// Pastes `block` with its first cell at (row, column) of a table, filling to the right over the
// shown columns and down the rows. Each cell goes through the rules of typing: a cell the
// editor keeps from the user (Cell_Editable) takes nothing, a check box takes what Pasted_Tick
// reads as "Y" or "N", a fixed list the item the value names (Entered_Value), a text its first
// max_length characters; after each cell the editor keeps the row's other cells in step
// (On_Cell_Edited), as after typing. Says what was not taken.
PasteReport Paste_Block(RuleTables &tables, int table, int row, int column,
                        const std::vector<std::vector<std::string>> &block);

// The message that tells what a paste did not take, a line each (the first lines of a long
// list); empty when everything was taken.
std::string Paste_Report_Text(const RuleTables &tables, int table, const PasteReport &report);

} // namespace gx
