/*
 * A table view over a GridModel whose grid coordinates are 1-based: model index (r, c) is grid
 * cell (r+1, c+1). The model is attached lazily, at the first show, when a cell is chosen, or when
 * it replaces another model. Attaching installs the row header and applies each column's hidden
 * state, delegate and width. With the jump option on, Enter outside editing moves to the next cell
 * at once. While editing, the delegate signals Enter_Pressed and keyPressEvent swallows the key,
 * then closeEditor makes the jump after the editor has closed. Header double clicks size columns
 * when enabled, and cell double clicks on chooser columns emit Chooser_Requested.
 */
#include "common/ui/grid_view.h"

#include "common/row_operations.h"
#include "common/ui/grid_delegates.h"
#include "common/ui/grid_model.h"
#include "common/ui/row_header.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>

#include <vector>

namespace gx {

// Converts to 1-based grid coordinates for Next_Jump_Cell and back again. Slot 0 of hidden stands
// for the row-number column and stays false, so slot c+1 matches model column c. The function
// returns true whenever it handles Enter and clears key, even when there is no current cell, so
// the caller does not pass the key on.
bool Grid_Jump_Next_Cell(QTableView &view, bool enabled, int &key) {
    if (!enabled || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    key = 0;
    QAbstractItemModel *model = view.model();
    const QModelIndex current = view.currentIndex();
    if (model == nullptr || !current.isValid())
        return true;
    std::vector<bool> hidden(static_cast<std::size_t>(model->columnCount()) + 1, false);
    for (int column = 0; column < model->columnCount(); ++column)
        hidden[static_cast<std::size_t>(column) + 1] = view.isColumnHidden(column);
    GridCell next =
        Next_Jump_Cell({current.row() + 1, current.column() + 1}, model->rowCount(), hidden);
    const QModelIndex target = model->index(next.row - 1, next.column - 1);
    // Nothing moves when the computed cell is the current one or lies outside the model.
    if (target.isValid() && target != current) {
        view.setCurrentIndex(target);
        view.scrollTo(target);
    }
    return true;
}

void Grid_Auto_Size_Column(QTableView &view, bool enabled, int grid_row, int grid_column) {
    // Only a header click (grid row 0) on a data column sizes that column.
    if (!enabled || grid_row != 0 || grid_column < 1)
        return;
    view.resizeColumnToContents(grid_column - 1);
}

GridView::GridView(QWidget *parent) : QTableView(parent) {
    m_text_delegate = new TextCellDelegate(this);
    m_list_delegate = new ListCellDelegate(false, this);
    m_free_list_delegate = new ListCellDelegate(true, this);
    // Each delegate reports Enter before its editor closes; the flag tells closeEditor that the
    // close came from Enter.
    for (GridCellDelegate *delegate : {static_cast<GridCellDelegate *>(m_text_delegate),
                                       static_cast<GridCellDelegate *>(m_list_delegate),
                                       static_cast<GridCellDelegate *>(m_free_list_delegate)})
        connect(delegate, &GridCellDelegate::Enter_Pressed, this,
                [this] { m_enter_pending = true; });

    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);

    Set_Row_Header(verticalHeader());

    // A double-click on a title (or on the border between two titles) sizes the column only
    // when the option asks for it; the view's own border double-click is replaced.
    QHeaderView *titles = horizontalHeader();
    titles->setHighlightSections(true);
    disconnect(titles, &QHeaderView::sectionHandleDoubleClicked, this,
               &QTableView::resizeColumnToContents);
    connect(titles, &QHeaderView::sectionDoubleClicked, this, &GridView::Header_Double_Clicked);
    connect(titles, &QHeaderView::sectionHandleDoubleClicked, this,
            &GridView::Header_Double_Clicked);
}

void GridView::Set_Row_Header(QHeaderView *rows) {
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has the same fixed height: the font height plus 6 pixels.
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setSectionsClickable(true);
}

void GridView::Set_Grid_Model(GridModel *model) {
    m_model = model;
    // A new model must be attached again, even if an earlier one was attached.
    m_attached = false;
    if (isVisible() || this->model() != nullptr) // shown, or showing another model
        Attach_Model();
}

void GridView::Attach_Model() {
    if (m_attached || m_model == nullptr)
        return;
    m_attached = true;
    // The row numbers' own header replaces the stock one before the first model: the stock
    // header measures up to 200 labels at every change of its size.
    if (qobject_cast<RowHeader *>(verticalHeader()) == nullptr) {
        auto *rows = new RowHeader(this);
        setVerticalHeader(rows);
        Set_Row_Header(rows);
    }
    setModel(m_model);
    // The columns are applied after setModel because they address the model's columns.
    Apply_Columns();
}

void GridView::showEvent(QShowEvent *event) {
    Attach_Model();
    QTableView::showEvent(event);
}

void GridView::Apply_Columns() {
    if (m_model == nullptr)
        return;
    if (!m_attached) {
        // Attach_Model calls back into this function once m_attached is set.
        Attach_Model(); // applies the columns
        return;
    }
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // Grid columns are the model's columns plus one, so the row-number column has no model
        // column.
        const ColumnSpec &spec = m_model->Column_Spec(column + 1);
        setColumnHidden(column, spec.hidden);
        switch (spec.kind) {
        case ColumnKind::List:
            setItemDelegateForColumn(column, m_list_delegate);
            break;
        case ColumnKind::List_Free_Entry:
            setItemDelegateForColumn(column, m_free_list_delegate);
            break;
        case ColumnKind::Text:
        case ColumnKind::Check:
            // Check cells have no editor; a check-box grid may mix texts into such a column.
            setItemDelegateForColumn(column, m_text_delegate);
            break;
        }
        // A width of 0 keeps the view's default width.
        if (spec.width > 0)
            setColumnWidth(column, spec.width);
    }
}

int GridView::Current_Grid_Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int GridView::Current_Grid_Column() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

void GridView::Set_Current_Cell(int grid_row, int grid_column) {
    // Attaching first lets a caller choose a cell before the view has been shown.
    Attach_Model();
    if (model() == nullptr)
        return;
    const QModelIndex target = model()->index(grid_row - 1, grid_column - 1);
    // An out-of-range grid cell leaves the current cell unchanged.
    if (!target.isValid())
        return;
    setCurrentIndex(target);
    scrollTo(target);
}

void GridView::keyPressEvent(QKeyEvent *event) {
    int key = event->key();
    if (m_options.jump_next_cell && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
        state() == QAbstractItemView::EditingState) {
        // The cell editor passes Enter on after it has asked to close; the move happens when
        // it closes (closeEditor), so the key is only swallowed here.
        event->accept();
        return;
    }
    if (Grid_Jump_Next_Cell(*this, m_options.jump_next_cell, key)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter ends an edit with SubmitModelCache; some Qt versions use the same hint when the
    // current cell moves to another row while editing, which must not jump.
    const bool enter = m_enter_pending;
    // The flag is read and cleared before the base close, so a close not caused by Enter never
    // jumps, and the jump runs only after the editor is gone.
    m_enter_pending = false;
    QTableView::closeEditor(editor, hint);
    if (enter && hint == QAbstractItemDelegate::SubmitModelCache) {
        int key = Qt::Key_Return;
        Grid_Jump_Next_Cell(*this, m_options.jump_next_cell, key);
    }
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // Only a row change, or gaining or losing a current cell, is signalled; a column move within
    // the same row is not. Grid row 0 means there is no current cell.
    if (current.row() != previous.row() || current.isValid() != previous.isValid())
        emit Current_Row_Changed(current.isValid() ? current.row() + 1 : 0);
}

void GridView::Header_Double_Clicked(int section) {
    // Header sections are model columns, so adding 1 gives the grid column.
    Grid_Auto_Size_Column(*this, m_options.auto_size_column, 0, section + 1);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // On a chooser column the double click emits Chooser_Requested instead of opening an editor,
    // and the base handler is skipped.
    if (m_model != nullptr && index.isValid() &&
        m_model->Column_Spec(GridModel::Grid_Column(index)).opens_chooser) {
        setCurrentIndex(index);
        emit Chooser_Requested(GridModel::Grid_Row(index), GridModel::Grid_Column(index));
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace gx
