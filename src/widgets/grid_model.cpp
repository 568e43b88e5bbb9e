/*
 * Implements the Qt table model over the core grids. GridModel shifts every model index by one to
 * reach grid coordinates, turns grid changes into view notifications, and fills the headers. It
 * groups edits into undo steps with a depth counter, so each Begin_Change needs a matching
 * End_Change. It also copies and pastes cell texts through the rules of typing. ColumnGridModel
 * serves cells, flags and edits from a ColumnGrid it does not own, with optional callbacks for
 * hints, editability and problems, and wraps the grid's row operations in one change followed by a
 * view refresh.
 */
#include "widgets/grid_model.h"

#include "common/text_util.h"
#include "common/tick_rule.h"
#include "common/utf8.h"
#include "widgets/invalid_mark.h"
#include "widgets/qt_text.h"

#include <algorithm>
#include <optional>

namespace gx {

namespace {
constexpr int kTextTicked = 2477;    // "ticked"
constexpr int kTextNotTicked = 2478; // "not ticked"
} // namespace

// ---- GridModel -----------------------------------------------------------------------------

void GridModel::Rows_Changed(int first_grid_row, int last_grid_row) {
    // Grid rows become model rows (minus one), clamped to the existing rows; for example, grid
    // rows 0..5 with 3 model rows give model rows 0..2, and an empty range or a grid without
    // columns emits nothing.
    int first = std::max(first_grid_row - 1, 0);
    int last = std::min(last_grid_row - 1, rowCount() - 1);
    if (first > last || columnCount() == 0)
        return;
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void GridModel::All_Changed() {
    // Grid rows 1..rowCount() are model rows 0..rowCount()-1; with zero rows, first 0 exceeds last
    // -1, so nothing is emitted.
    Rows_Changed(1, rowCount());
}

void GridModel::Row_Numbers_Changed() {
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void GridModel::Shape_Changed() {
    // Nothing changes between the two calls: the reset only makes views drop their indices and
    // read counts and cells anew.
    beginResetModel();
    endResetModel();
}

void GridModel::Titles_Changed() {
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A horizontal section is a model column, so section + 1 is its grid column; grid column 0
    // holds the row numbers.
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return Title_Text(section + 1);
        if (role == Qt::ToolTipRole) {
            const std::string &hint = Column_Spec(section + 1).hint;
            return hint.empty() ? QVariant() : QVariant(QUtf8(hint));
        }
        return {};
    }
    // A vertical section is a model row; its text is the grid row's row-number cell,
    // right-aligned.
    if (section < 0 || section >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return Row_Number_Text(section + 1);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

// A limit of 0 or less means no limit; with limit 5, "abcdefg" is stored as "abcde".
std::string GridModel::Limited_Text(int grid_column, const QVariant &value) const {
    std::string text = Utf8(value.toString());
    int limit = Column_Spec(grid_column).max_length;
    if (limit > 0 && Utf8_Length(text) > static_cast<std::size_t>(limit))
        text = Utf8_Left(text, static_cast<std::size_t>(limit));
    return text;
}

void GridModel::Notify_Edited(const QModelIndex &index) {
    // The views repaint first; Cell_Edited handlers may then change more cells inside the change
    // that setData holds open.
    emit dataChanged(index, index);
    emit Cell_Edited(Grid_Row(index), Grid_Column(index));
}

void GridModel::Begin_Change() {
    // Only the outermost Begin_Change starts a history step; nested calls only raise the depth.
    if (m_change_depth++ == 0)
        History_Begin();
}

void GridModel::End_Change() {
    // An End_Change without a matching Begin_Change is ignored; only the one that closes the
    // outermost pair commits, and History_Changed is emitted only when the commit reports a step.
    if (m_change_depth == 0 || --m_change_depth > 0)
        return;
    if (History_Commit())
        emit History_Changed();
}

bool GridModel::Undo() {
    // Refused while a change is open or when the history has no step; after a step, any cell and
    // any row number may differ, so all of them are announced.
    if (In_Change() || !History_Undo())
        return false;
    All_Changed();
    Row_Numbers_Changed();
    emit History_Changed();
    return true;
}

bool GridModel::Redo() {
    if (In_Change() || !History_Redo())
        return false;
    All_Changed();
    Row_Numbers_Changed();
    emit History_Changed();
    return true;
}

std::string GridModel::Cell_Copy_Text(int grid_row, int grid_column) const {
    const QModelIndex cell = Index_Of(grid_row, grid_column);
    if (!cell.isValid())
        return {};
    // A check cell is copied as "Y" or "N" from its check state, not from its stored text.
    const QVariant check = data(cell, Qt::CheckStateRole);
    if (check.isValid())
        return check.toInt() == Qt::Checked ? "Y" : "N";
    return Utf8(data(cell, Qt::EditRole).toString());
}

int GridModel::Paste_Block(int grid_row, int grid_column,
                           const std::vector<std::vector<std::string>> &block,
                           const std::vector<bool> &column_hidden) {
    int written = 0;
    Begin_Change();
    // Rows past the grid's last row are dropped: the block is cut, and the grid never grows.
    for (std::size_t r = 0; r < block.size(); ++r) {
        const int row = grid_row + static_cast<int>(r);
        if (row > Grid_Last_Row())
            break;
        int column = grid_column;
        for (const std::string &text : block[r]) {
            // column_hidden is indexed by grid column, and columns beyond its size count as shown;
            // starting at column 2 with column 3 hidden, texts go to columns 2, 4, 5.
            while (column <= Grid_Last_Column() &&
                   column < static_cast<int>(column_hidden.size()) &&
                   column_hidden[static_cast<std::size_t>(column)])
                ++column;
            if (column > Grid_Last_Column())
                break;
            const QModelIndex cell = Index_Of(row, column++);
            const Qt::ItemFlags cell_flags = flags(cell);
            if (cell_flags & Qt::ItemIsUserCheckable) {
                // A text that Pasted_Tick cannot read leaves the box unchanged and is not counted.
                if (const std::optional<bool> checked = Pasted_Tick(text))
                    written +=
                        setData(cell, *checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
                continue;
            }
            if (!(cell_flags & Qt::ItemIsEditable))
                continue;
            const ColumnSpec &spec = Column_Spec(GridModel::Grid_Column(cell));
            // A list column with items takes only a text that exactly equals one of them.
            if (spec.kind == ColumnKind::List && spec.items &&
                std::find(spec.items->begin(), spec.items->end(), text) == spec.items->end())
                continue;
            // Each setData opens a nested change, so the whole block stays one undo step; a
            // refused cell adds 0.
            written += setData(cell, QUtf8(text), Qt::EditRole);
        }
    }
    End_Change();
    return written;
}

namespace {

// Rejects indices of other models and indices beyond the current counts, such as ones left over
// after the grid shrank.
bool Valid_Cell(const QAbstractItemModel &model, const QModelIndex &index) {
    return index.isValid() && index.model() == &model && index.row() < model.rowCount() &&
           index.column() < model.columnCount();
}

Qt::CheckState Check_State(bool checked) {
    return checked ? Qt::Checked : Qt::Unchecked;
}

bool Is_Checked_Value(const QVariant &value) {
    return static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
}

} // namespace

// ---- ColumnGridModel -----------------------------------------------------------------------

ColumnGridModel::ColumnGridModel(ColumnGrid *grid, QObject *parent)
    : GridModel(parent), m_grid(grid) {}

void ColumnGridModel::Set_Grid(ColumnGrid *grid) {
    beginResetModel();
    m_grid = grid;
    endResetModel();
}

int ColumnGridModel::rowCount(const QModelIndex &parent) const {
    // The grid's last row number equals the number of data rows because grid row 0 holds the
    // titles; a valid parent has no children, so the table stays flat.
    return parent.isValid() ? 0 : m_grid->Last_Row();
}

int ColumnGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_grid->Last_Column();
}

QVariant ColumnGridModel::data(const QModelIndex &index, int role) const {
    if (!Valid_Cell(*this, index))
        return {};
    const int row = Grid_Row(index);
    const int column = Grid_Column(index);
    // A check cell shows no text, only its box, while EditRole always gives the stored text.
    const bool check = m_grid->Column(column).kind == ColumnKind::Check;
    switch (role) {
    case Qt::DisplayRole:
        return check ? QVariant() : QVariant(QUtf8(m_grid->Cell(row, column)));
    case Qt::EditRole:
        return QUtf8(m_grid->Cell(row, column));
    case Qt::CheckStateRole:
        return check ? QVariant(Check_State(m_grid->Is_Checked(row, column))) : QVariant();
    case Qt::AccessibleTextRole:
        // A check cell shows no text: a screen reader says whether it is ticked, both ways.
        if (!check)
            return {};
        return QText(m_grid->Is_Checked(row, column) ? kTextTicked : kTextNotTicked);
    case Qt::BackgroundRole:
        // A cell is marked only when a problem callback is set and reports a reason for it.
        if (!m_cell_problem || m_cell_problem(row, column).empty())
            return {};
        return Invalid_Cell_Brush();
    case Qt::ToolTipRole: {
        // The problem comes first and the hint after a blank line: "Too long" and "Name" give "Too
        // long\n\nName".
        std::string tip = m_cell_problem ? m_cell_problem(row, column) : std::string();
        const std::string hint = m_cell_hint ? m_cell_hint(row, column) : std::string();
        if (!hint.empty())
            tip += (tip.empty() ? "" : "\n\n") + hint;
        return tip.empty() ? QVariant() : QVariant(QUtf8(tip));
    }
    default:
        return {};
    }
}

bool ColumnGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!Valid_Cell(*this, index))
        return false;
    const int row = Grid_Row(index);
    const int column = Grid_Column(index);
    // Check columns accept only CheckStateRole and other columns only EditRole; any other
    // combination is refused without a change.
    if (!Editable(row, column))
        return false;
    const ColumnSpec &spec = m_grid->Column(column);
    if (role != (spec.kind == ColumnKind::Check ? Qt::CheckStateRole : Qt::EditRole))
        return false;
    // The cell and whatever its editor changes with it (Cell_Edited: a Length that the picked
    // type sets) are one step of the undo history.
    Begin_Change();
    if (spec.kind == ColumnKind::Check)
        m_grid->Set_Cell(row, column, Is_Checked_Value(value) ? "Y" : "N");
    else
        m_grid->Set_Cell(row, column, Limited_Text(column, value));
    Notify_Edited(index);
    End_Change();
    return true;
}

Qt::ItemFlags ColumnGridModel::flags(const QModelIndex &index) const {
    if (!Valid_Cell(*this, index))
        return Qt::NoItemFlags;
    // A cell that may not be changed stays enabled and selectable; it only lacks the editable or
    // checkable flag.
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int column = Grid_Column(index);
    if (!Editable(Grid_Row(index), column))
        return result;
    return result | (m_grid->Column(column).kind == ColumnKind::Check ? Qt::ItemIsUserCheckable
                                                                      : Qt::ItemIsEditable);
}

bool ColumnGridModel::Editable(int grid_row, int grid_column) const {
    // The column's read-only flag wins over the per-cell callback.
    if (m_grid->Column(grid_column).read_only)
        return false;
    return !m_cell_editable || m_cell_editable(grid_row, grid_column);
}

void ColumnGridModel::Copy_Row(int row, RowClipboard &clipboard) {
    Grid_Copy_Row(*m_grid, row, clipboard);
}

bool ColumnGridModel::Paste_Row(int row, bool copied, RowQuestions &questions,
                                const RowClipboard &clipboard) {
    Begin_Change();
    const bool pasted = Grid_Paste_Row(*m_grid, row, copied, questions, clipboard);
    // The change is closed even when the paste fails, so the depth never stays raised; views are
    // refreshed only after a paste.
    End_Change();
    if (!pasted)
        return false;
    Rows_Changed(row, row);
    return true;
}

void ColumnGridModel::Insert_Row(int row, bool enable) {
    Begin_Change();
    Grid_Insert_Row(row, *m_grid, enable);
    // Every row from the inserted one down may hold other data now, so all of them are announced
    // inside the same change.
    Rows_Changed(row, m_grid->Last_Row());
    End_Change();
}

void ColumnGridModel::Delete_Row(int row) {
    Begin_Change();
    Grid_Delete_Row(row, *m_grid);
    Rows_Changed(row, m_grid->Last_Row());
    End_Change();
}

QString ColumnGridModel::Title_Text(int grid_column) const {
    return QUtf8(m_grid->Title(grid_column));
}

QString ColumnGridModel::Row_Number_Text(int grid_row) const {
    // The row-number text is the grid's column 0 of that row.
    return QUtf8(m_grid->Cell(grid_row, 0));
}

void ColumnGridModel::Clear_History() {
    // The depth counter is untouched; History_Changed lets the undo and redo actions update.
    m_history.Clear();
    emit History_Changed();
}

} // namespace gx
