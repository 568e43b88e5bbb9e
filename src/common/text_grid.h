#pragma once

#include "common/tick_rule.h"

#include <memory>
#include <string>
#include <vector>

namespace gx {

// How the cells of a column are edited.
enum class ColumnKind {
    Text,            // free text (with an optional length limit)
    Check,           // a check box; in a ColumnGrid the cell holds "Y" (ticked) or "N"
    List,            // one item of a fixed list, chosen from a drop-down list
    List_Free_Entry, // a drop-down list whose text may also be typed freely
};

// Items of a drop-down list. Shared, not copied, between columns and grids: a list of
// positions "0" to "1999" exists once however many cells offer it.
using ListItems = std::vector<std::string>;
using SharedListItems = std::shared_ptr<const ListItems>;

// The shared list "first", "first+1", ... "last" (empty when last < first). Every call with the
// same bounds gets the same list: the editors' position columns offer the same 1440 or 1500
// numbers, and the process keeps one copy of each.
SharedListItems Make_Number_Items(int first, int last);
SharedListItems Make_List_Items(ListItems items);

// How the cells of a column are edited and shown. One definition serves the grid and the rule
// tables' schemas, so a new editing property is added once.
struct ColumnEditing {
    ColumnKind kind = ColumnKind::Text;
    SharedListItems items{}; // the drop-down items of the List kinds (may be null: no items)
    bool hidden = false;     // hidden columns keep their cells and take part in row operations
    bool read_only = false;  // the user cannot edit the column's cells
    int width = 0;           // width in pixels wished by the editor; 0 = the view's default
    // Longest text the user may type, in characters; 0 = no limit. Documents may still hold
    // longer texts: the limit is the edit field's, not a check.
    int max_length = 0;
    TickRule tick = TickRule::Trimmed_Y; // how a Check cell's text counts as ticked
};

// Descriptor of one data column of a grid: its editing, and what the editor resolved for it.
struct ColumnSpec : ColumnEditing {
    std::string hint;           // shown when the pointer rests on the column's header cell
    bool opens_chooser = false; // a double click on a cell asks its editor for a chooser window
};

// The table of a rule-table editor: a fixed number of rows and columns of texts. Row 0 holds
// the column titles and column 0 the row numbers "1", "2", ...; the data cells are rows 1 to
// Last_Row() and columns 1 to Last_Column(), hidden columns included.
// Cell access outside the grid is harmless: reading gives the empty text, writing does nothing.
class ColumnGrid {
public:
    ColumnGrid() = default;
    // A grid of `data_rows` data rows and one data column per spec (columns 1, 2, ...), all
    // data cells empty, column 0 numbered.
    ColumnGrid(int data_rows, std::vector<ColumnSpec> data_columns);

    int Row_Count() const { return m_rows; }       // header row included
    int Column_Count() const { return m_columns; } // row-number column included
    int Last_Row() const { return m_rows - 1; }
    int Last_Column() const { return m_columns - 1; }

    const std::string &Cell(int row, int column) const;
    void Set_Cell(int row, int column, std::string text);
    // The title of a column (row 0).
    const std::string &Title(int column) const { return Cell(0, column); }
    void Set_Title(int column, std::string title) { Set_Cell(0, column, std::move(title)); }
    // True when a check cell is ticked by its column's reading (TickRule).
    bool Is_Checked(int row, int column) const;

    // Column 0 is the row-number column (Text, read-only). Out of range gives a default spec.
    const ColumnSpec &Column(int column) const;
    void Set_Column(int column, ColumnSpec spec);
    void Set_Hidden(int column, bool hidden);
    void Set_Hint(int column, std::string hint);
    void Set_Items(int column, SharedListItems items);

    // Every data row back to its number and `new_row` (one text per column, column 0 first;
    // missing texts are empty). Cheap: the rows are stored again only when a cell is written.
    void Reset_Data(std::vector<std::string> new_row);
    // Empties every data cell (titles and row numbers stay).
    void Clear_Data();
    // Empties the data cells of one row.
    void Clear_Row(int row);
    // Copies the data cells of row `from` over those of row `to`.
    void Copy_Row(int from, int to);
    // The data cells of a row, column 1 first.
    std::vector<std::string> Row_Texts(int row) const;
    // The cells of data row `row`, column 0 first (Column_Count() of them), for a loader that
    // writes every data cell of the row in place; null outside the data rows. A loader that
    // asks for the rows in order from row 1 after Reset_Data gets each row with its number and
    // empty data cells (nothing is filled twice); the rows it does not reach keep their
    // new-row texts.
    std::string *Row_Cells(int row);

    // Remembers the data cells as they stand now (an editor has just loaded them);
    // Data_Changed then tells whether a data cell differs from them. Cheap when nothing is
    // written: the copy is taken at the first write after the mark.
    void Mark_Unchanged();
    bool Data_Changed() const;
    // Forgets the mark (before a new load, which would otherwise copy the cells it replaces).
    void Unmark();

private:
    std::size_t Index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
               static_cast<std::size_t>(column);
    }
    bool Contains(int row, int column) const {
        return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
    }
    // Data rows 1 to m_stored_rows are stored; every cell of the others reads as its column's
    // new-row text. A write to a data cell or a read of a row number stores every row; a
    // loader stores them one after the other (Row_Cells). A table created for a window that is
    // never shown holds its titles only.
    void Make_Data_Rows() const;
    const std::string &New_Row_Text(int column) const;
    // Before any write to a data cell: takes the copy that Data_Changed compares with, once
    // after Mark_Unchanged.
    void Before_Data_Write();

    int m_rows = 1;
    int m_columns = 1;
    std::vector<ColumnSpec> m_specs{ColumnSpec{}};           // one per column, column 0 first
    mutable std::vector<std::string> m_cells{std::string()}; // row 0 first; see Make_Data_Rows
    mutable int m_stored_rows = 0;
    std::vector<std::string> m_new_row; // what an unstored data row holds, column 0 first
    enum class Mark { None, Marked, Copied };
    Mark m_mark = Mark::None;
    std::vector<std::string> m_unchanged; // every cell, as m_cells, when the mark was copied
    int m_unchanged_rows = 0;
};

} // namespace gx
