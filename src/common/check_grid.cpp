/*
 * Keeps a CheckGrid as one row-major vector of cells plus one column spec per column, both with
 * the row-number column at index 0. Reads outside the grid return shared static defaults. Writes
 * go through At, which gives null outside the grid, so those writes are dropped. Column-spec
 * setters refuse column 0, except Set_Hint, so the row-number spec stays read-only.
 */
#include "common/check_grid.h"

#include <algorithm>
#include <utility>

namespace gx {

namespace {

// Function-local static, so the returned reference stays valid for the whole program.
const CheckCell &No_Cell() {
    static const CheckCell cell;
    return cell;
}

const ColumnSpec &Default_Spec() {
    static const ColumnSpec spec;
    return spec;
}

} // namespace

CheckGrid::CheckGrid(int data_rows, std::vector<ColumnSpec> data_columns)
    : m_rows(std::max(data_rows, 0) + 1), m_columns(static_cast<int>(data_columns.size()) + 1) {
    // Drops the single default spec from the member initializer before building the real list.
    m_specs.clear();
    m_specs.reserve(static_cast<std::size_t>(m_columns));
    ColumnSpec numbers;
    numbers.read_only = true;
    m_specs.push_back(std::move(numbers));
    for (ColumnSpec &spec : data_columns)
        m_specs.push_back(std::move(spec));
    // Replaces the single default cell; row 0 stays empty for the titles.
    m_cells.assign(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns),
                   CheckCell{});
    // Data rows are numbered from 1 and marked read-only in column 0.
    for (int row = 1; row < m_rows; ++row) {
        CheckCell &number = m_cells[Index(row, 0)];
        number.text = std::to_string(row);
        number.read_only = true;
        for (int column = 1; column < m_columns; ++column) {
            // Only the check-box flag is set here, so every check box starts unticked.
            if (m_specs[static_cast<std::size_t>(column)].kind == ColumnKind::Check)
                m_cells[Index(row, column)].is_check = true;
        }
    }
}

const CheckCell &CheckGrid::Cell(int row, int column) const {
    if (!Contains(row, column))
        return No_Cell();
    return m_cells[Index(row, column)];
}

void CheckGrid::Set_Text(int row, int column, std::string text) {
    if (CheckCell *cell = At(row, column))
        cell->text = std::move(text);
}

void CheckGrid::Set_Checked(int row, int column, bool checked) {
    if (CheckCell *cell = At(row, column))
        cell->checked = checked;
}

void CheckGrid::Set_Check_Box(int row, int column, bool is_check) {
    if (CheckCell *cell = At(row, column))
        cell->is_check = is_check;
}

void CheckGrid::Set_Read_Only(int row, int column, bool read_only) {
    if (CheckCell *cell = At(row, column))
        cell->read_only = read_only;
}

void CheckGrid::Set_Cell(int row, int column, CheckCell cell) {
    if (CheckCell *target = At(row, column))
        *target = std::move(cell);
}

// Column 0 gives the read-only number spec built by the constructor.
const ColumnSpec &CheckGrid::Column(int column) const {
    if (column < 0 || column >= m_columns)
        return Default_Spec();
    return m_specs[static_cast<std::size_t>(column)];
}

void CheckGrid::Set_Column(int column, ColumnSpec spec) {
    if (column >= 1 && column < m_columns)
        m_specs[static_cast<std::size_t>(column)] = std::move(spec);
}

void CheckGrid::Set_Hidden(int column, bool hidden) {
    if (column >= 1 && column < m_columns)
        m_specs[static_cast<std::size_t>(column)].hidden = hidden;
}

// Unlike the other setters, this one also accepts column 0, so the row-number column can carry a
// hint.
void CheckGrid::Set_Hint(int column, std::string hint) {
    if (column >= 0 && column < m_columns)
        m_specs[static_cast<std::size_t>(column)].hint = std::move(hint);
}

void CheckGrid::Set_Items(int column, SharedListItems items) {
    if (column >= 1 && column < m_columns)
        m_specs[static_cast<std::size_t>(column)].items = std::move(items);
}

// The header row, the number column and copying a row onto itself are all refused. The target's
// is_check flags are left untouched, so the column layout of check boxes survives.
void CheckGrid::Copy_Row(int from, int to) {
    if (from < 1 || from >= m_rows || to < 1 || to >= m_rows || from == to)
        return;
    for (int column = 1; column < m_columns; ++column) {
        const CheckCell &source = m_cells[Index(from, column)];
        CheckCell &target = m_cells[Index(to, column)];
        target.text = source.text;
        target.checked = source.checked;
        target.read_only = source.read_only;
    }
}

} // namespace gx
