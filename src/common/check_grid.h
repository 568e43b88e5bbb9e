#pragma once

#include "common/text_grid.h"

#include <string>
#include <vector>

namespace gx {

// One cell of a CheckGrid: a text, or a check box (is_check) that is ticked or not.
// Every cell also carries a read-only flag.
struct CheckCell {
    std::string text;
    bool is_check = false; // fixed by the editor that owns the grid; row operations keep it
    bool checked = false;  // the state of a check box
    bool read_only = false;
    bool operator==(const CheckCell &) const = default;
};

// The table of the OPC UA variable editor: a fixed number of rows and columns whose cells are
// texts or check boxes, each with a read-only flag. Row 0 holds the column titles and column 0
// the row numbers "1", "2", ...; data cells are rows 1 to Last_Row() and columns 1 to
// Last_Column(), hidden columns included. Columns are described by ColumnSpec as in ColumnGrid:
// a column of kind Check makes all its data cells check boxes (unticked) at construction.
// Access outside the grid is harmless: reading gives an empty cell, writing does nothing.
class CheckGrid {
public:
    CheckGrid() = default;
    CheckGrid(int data_rows, std::vector<ColumnSpec> data_columns);

    int Row_Count() const { return m_rows; }       // header row included
    int Column_Count() const { return m_columns; } // row-number column included
    int Last_Row() const { return m_rows - 1; }
    int Last_Column() const { return m_columns - 1; }
    bool Is_Data_Cell(int row, int column) const {
        return row >= 1 && row < m_rows && column >= 1 && column < m_columns;
    }

    const CheckCell &Cell(int row, int column) const;
    const std::string &Text(int row, int column) const { return Cell(row, column).text; }
    bool Is_Check(int row, int column) const { return Cell(row, column).is_check; }
    bool Is_Checked(int row, int column) const { return Cell(row, column).checked; }
    bool Is_Read_Only(int row, int column) const { return Cell(row, column).read_only; }

    void Set_Text(int row, int column, std::string text);
    void Set_Checked(int row, int column, bool checked);
    void Set_Check_Box(int row, int column, bool is_check);
    void Set_Read_Only(int row, int column, bool read_only);
    // Replaces a whole cell.
    void Set_Cell(int row, int column, CheckCell cell);

    const std::string &Title(int column) const { return Text(0, column); }
    void Set_Title(int column, std::string title) { Set_Text(0, column, std::move(title)); }

    // Column 0 is the row-number column (Text, read-only). Out of range gives a default spec.
    const ColumnSpec &Column(int column) const;
    void Set_Column(int column, ColumnSpec spec); // the cells' check-box flags are not changed
    void Set_Hidden(int column, bool hidden);
    void Set_Hint(int column, std::string hint);
    void Set_Items(int column, SharedListItems items);

    // Copies text, check state and read-only flag of every data cell of row `from` over row
    // `to`; whether a cell is a check box stays as it is in row `to`.
    void Copy_Row(int from, int to);

private:
    std::size_t Index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
               static_cast<std::size_t>(column);
    }
    bool Contains(int row, int column) const {
        return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
    }
    CheckCell *At(int row, int column) {
        return Contains(row, column) ? &m_cells[Index(row, column)] : nullptr;
    }

    int m_rows = 1;
    int m_columns = 1;
    std::vector<ColumnSpec> m_specs{ColumnSpec{}};
    std::vector<CheckCell> m_cells{CheckCell{}};
};

} // namespace gx
