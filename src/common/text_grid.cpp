/*
 * Keeps every text of the grid in one row-major vector, with row 0 for the titles and column 0 for
 * the row numbers. Data rows are stored lazily: rows past m_stored_rows read as each column's
 * new-row text until one of three things stores them, namely a data write, a read of a row number,
 * or a loader calling Row_Cells. Every data write passes through Before_Data_Write first, so after
 * Mark_Unchanged the first write copies all cells into m_unchanged, and Data_Changed compares with
 * that copy. Column specs sit in a parallel vector whose entry 0 is the fixed read-only row-number
 * spec. Numbered drop-down lists are built once per pair of bounds and shared.
 */
#include "common/text_grid.h"

#include "common/text_util.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace gx {

namespace {

// Static so that Cell, Title and New_Row_Text can return a reference for cells that have no stored
// text.
const std::string kNoText;

// Column 0's spec: read-only and otherwise default, so of the Text kind.
ColumnSpec Row_Number_Spec() {
    ColumnSpec spec;
    spec.read_only = true;
    return spec;
}

// The spec that Column returns for an out-of-range index; it is static because it is returned by
// reference.
const ColumnSpec &Default_Spec() {
    static const ColumnSpec spec;
    return spec;
}

} // namespace

SharedListItems Make_Number_Items(int first, int last) {
    // One cache serves the whole process and is guarded by the mutex; entries stay for the life of
    // the process.
    static std::mutex mutex;
    static std::map<std::pair<int, int>, SharedListItems> made;
    const std::lock_guard lock(mutex);
    // operator[] inserts a null entry on the first use of a pair of bounds, and the check below
    // fills it.
    SharedListItems &items = made[{first, last}];
    if (!items) {
        auto list = std::make_shared<ListItems>();
        // When last < first the list stays empty. For example, (1, 3) reserves 3 - 1 + 1 = 3
        // entries and holds "1", "2", "3".
        if (last >= first) {
            list->reserve(static_cast<std::size_t>(last - first) + 1);
            for (int n = first; n <= last; ++n)
                list->push_back(std::to_string(n));
        }
        items = std::move(list);
    }
    return items;
}

SharedListItems Make_List_Items(ListItems items) {
    return std::make_shared<const ListItems>(std::move(items));
}

ColumnGrid::ColumnGrid(int data_rows, std::vector<ColumnSpec> data_columns)
    : m_rows(std::max(data_rows, 0) + 1), m_columns(static_cast<int>(data_columns.size()) + 1) {
    m_specs.clear();
    m_specs.reserve(static_cast<std::size_t>(m_columns));
    m_specs.push_back(Row_Number_Spec());
    for (ColumnSpec &spec : data_columns)
        m_specs.push_back(std::move(spec));
    // Only row 0 is stored so far; m_stored_rows stays 0 until Make_Data_Rows or Row_Cells adds
    // data rows.
    m_cells.assign(static_cast<std::size_t>(m_columns), std::string()); // the title row
}

// Column 0 never takes a new-row text, because its numbers come from Make_Data_Rows. Columns past
// the end of m_new_row read as empty: with 2 texts, column 1 gets the second text and column 2
// onward are empty.
const std::string &ColumnGrid::New_Row_Text(int column) const {
    const auto at = static_cast<std::size_t>(column);
    return column > 0 && at < m_new_row.size() ? m_new_row[at] : kNoText;
}

// Const because Cell must be able to store the rows when a row number is read; m_cells and
// m_stored_rows are mutable for this. It stores all unstored rows in one pass, numbering column 0
// and copying each column's new-row text.
void ColumnGrid::Make_Data_Rows() const {
    if (m_stored_rows >= m_rows - 1)
        return;
    m_cells.resize(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns));
    for (int row = m_stored_rows + 1; row < m_rows; ++row) {
        m_cells[Index(row, 0)] = std::to_string(row);
        for (int column = 1; column < m_columns; ++column)
            m_cells[Index(row, column)] = New_Row_Text(column);
    }
    m_stored_rows = m_rows - 1;
}

// The mark's copy is taken before the truncation, so Data_Changed compares with the rows as they
// stood before the reset.
void ColumnGrid::Reset_Data(std::vector<std::string> new_row) {
    Before_Data_Write();
    m_cells.resize(static_cast<std::size_t>(m_columns)); // keeps the titles and the storage
    m_stored_rows = 0;
    m_new_row = std::move(new_row);
}

const std::string &ColumnGrid::Cell(int row, int column) const {
    if (!Contains(row, column))
        return kNoText;
    // A data cell of an unstored row reads as its new-row text without storing anything. Only a
    // read of a row number stores the rows, because those numbers exist only in m_cells.
    if (row > m_stored_rows) {
        if (column > 0)
            return New_Row_Text(column); // a row not stored yet
        Make_Data_Rows();
    }
    return m_cells[Index(row, column)];
}

void ColumnGrid::Set_Cell(int row, int column, std::string text) {
    if (!Contains(row, column))
        return;
    // Row 0 is always stored and Data_Changed ignores it, so writing a title skips both the mark's
    // copy and the storing of rows.
    if (row > 0) {
        // The copy comes before the write, so m_unchanged holds the cell's old text.
        Before_Data_Write();
        Make_Data_Rows();
    }
    m_cells[Index(row, column)] = std::move(text);
}

bool ColumnGrid::Is_Checked(int row, int column) const {
    // An out-of-range column reads with the default spec's tick rule, and an out-of-range cell
    // reads as the empty text.
    return Is_Ticked(Column(column).tick, Cell(row, column));
}

const ColumnSpec &ColumnGrid::Column(int column) const {
    if (column < 0 || column >= m_columns)
        return Default_Spec();
    return m_specs[static_cast<std::size_t>(column)];
}

void ColumnGrid::Set_Column(int column, ColumnSpec spec) {
    // Column 0's spec stays fixed here; Set_Hint is the only setter that may change it.
    if (column >= 1 && column < m_columns)
        m_specs[static_cast<std::size_t>(column)] = std::move(spec);
}

void ColumnGrid::Set_Hidden(int column, bool hidden) {
    if (column >= 1 && column < m_columns)
        m_specs[static_cast<std::size_t>(column)].hidden = hidden;
}

void ColumnGrid::Set_Hint(int column, std::string hint) {
    if (column >= 0 && column < m_columns)
        m_specs[static_cast<std::size_t>(column)].hint = std::move(hint);
}

void ColumnGrid::Set_Items(int column, SharedListItems items) {
    if (column >= 1 && column < m_columns)
        m_specs[static_cast<std::size_t>(column)].items = std::move(items);
}

void ColumnGrid::Clear_Data() {
    // The first Clear_Row call stores every row, and the later calls find them already stored.
    for (int row = 1; row < m_rows; ++row)
        Clear_Row(row);
}

void ColumnGrid::Clear_Row(int row) {
    if (row < 1 || row >= m_rows)
        return;
    Before_Data_Write();
    Make_Data_Rows();
    for (int column = 1; column < m_columns; ++column)
        m_cells[Index(row, column)].clear();
}

void ColumnGrid::Copy_Row(int from, int to) {
    // Row 0 is refused at either end, and so is a copy of a row onto itself.
    if (from < 1 || from >= m_rows || to < 1 || to >= m_rows || from == to)
        return;
    Before_Data_Write();
    Make_Data_Rows();
    for (int column = 1; column < m_columns; ++column)
        m_cells[Index(to, column)] = m_cells[Index(from, column)];
}

std::vector<std::string> ColumnGrid::Row_Texts(int row) const {
    std::vector<std::string> texts;
    // Row 0 is accepted and gives the titles of columns 1 onward. Unstored rows give their new-row
    // texts through Cell without being stored.
    if (row < 0 || row >= m_rows)
        return texts;
    texts.reserve(static_cast<std::size_t>(m_columns - 1));
    for (int column = 1; column < m_columns; ++column)
        texts.push_back(Cell(row, column));
    return texts;
}

std::string *ColumnGrid::Row_Cells(int row) {
    if (row < 1 || row >= m_rows)
        return nullptr;
    // When a mark is pending, this call stores every row, so the else branch below is taken.
    Before_Data_Write();
    // A loader asking for the next unstored row grows the storage by one row only, leaving its
    // data cells empty rather than filled with new-row texts. Reserving the full size first means
    // later one-row growths do not reallocate. Any other row stores all rows as usual.
    if (row == m_stored_rows + 1) {
        m_cells.reserve(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns));
        m_cells.resize(m_cells.size() + static_cast<std::size_t>(m_columns));
        m_cells[Index(row, 0)] = std::to_string(row);
        m_stored_rows = row;
    } else {
        Make_Data_Rows();
    }
    // Points at Column_Count() consecutive strings, column 0 first.
    return &m_cells[Index(row, 0)];
}

void ColumnGrid::Mark_Unchanged() {
    // The copy is deferred: Marked means no copy has been taken yet, and Before_Data_Write takes
    // it and moves the state to Copied.
    m_mark = Mark::Marked;
    m_unchanged.clear();
}

void ColumnGrid::Unmark() {
    m_mark = Mark::None;
    m_unchanged.clear();
}

void ColumnGrid::Before_Data_Write() {
    // The copy is taken only once per mark; after that the state is Copied.
    if (m_mark != Mark::Marked)
        return;
    // Every row is stored first, so the copy holds each data cell and not just the stored ones.
    Make_Data_Rows();
    m_unchanged = m_cells;
    m_unchanged_rows = m_rows;
    m_mark = Mark::Copied;
}

bool ColumnGrid::Data_Changed() const {
    if (m_mark != Mark::Copied)
        return false; // nothing written since the mark
    if (m_unchanged_rows != m_rows)
        return true;
    // Reads go through Cell, so rows unstored again by Reset_Data compare by their new-row texts.
    // Only data cells count, so title edits are not changes.
    for (int row = 1; row < m_rows; ++row)
        for (int column = 1; column < m_columns; ++column)
            if (Cell(row, column) != m_unchanged[Index(row, column)])
                return true;
    return false;
}

} // namespace gx
