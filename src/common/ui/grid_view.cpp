#include "common/ui/grid_view.h"

#include "common/row_operations.h"
#include "common/ui/grid_delegates.h"
#include "common/ui/grid_model.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>

#include <vector>

namespace gx {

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
    if (target.isValid() && target != current) {
        view.setCurrentIndex(target);
        view.scrollTo(target);
    }
    return true;
}

void Grid_Auto_Size_Column(QTableView &view, bool enabled, int grid_row, int grid_column) {
    if (!enabled || grid_row != 0 || grid_column < 1)
        return;
    view.resizeColumnToContents(grid_column - 1);
}

GridView::GridView(QWidget *parent) : QTableView(parent) {
    m_text_delegate = new TextCellDelegate(this);
    m_list_delegate = new ListCellDelegate(false, this);
    m_free_list_delegate = new ListCellDelegate(true, this);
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

    QHeaderView *rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setSectionsClickable(true);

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

void GridView::Set_Grid_Model(GridModel *model) {
    m_model = model;
    setModel(model);
    Apply_Columns();
}

void GridView::Apply_Columns() {
    if (m_model == nullptr)
        return;
    for (int column = 0; column < m_model->columnCount(); ++column) {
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
    if (model() == nullptr)
        return;
    const QModelIndex target = model()->index(grid_row - 1, grid_column - 1);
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
    // The row clipboard from the keyboard: the same commands as the window's buttons, with
    // their questions and refusals.
    if (event->matches(QKeySequence::Copy) && Click_Window_Button("Btn_CopyRow")) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && Click_Window_Button("Btn_PasteRow")) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        Clear_Selected_Cells();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool GridView::Click_Window_Button(const char *name) {
    auto *button = window()->findChild<QAbstractButton *>(name);
    if (button == nullptr || !button->isVisibleTo(window()) || !button->isEnabled())
        return false;
    button->click();
    return true;
}

void GridView::Clear_Selected_Cells() {
    if (model() == nullptr || selectionModel() == nullptr)
        return;
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    for (const QModelIndex &cell : cells) {
        // Check cells keep their state; read-only cells and columns stay as they are.
        const Qt::ItemFlags flags = model()->flags(cell);
        if ((flags & Qt::ItemIsEditable) && !(flags & Qt::ItemIsUserCheckable))
            model()->setData(cell, QString(), Qt::EditRole);
    }
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter ends an edit with SubmitModelCache; some Qt versions use the same hint when the
    // current cell moves to another row while editing, which must not jump.
    const bool enter = m_enter_pending;
    m_enter_pending = false;
    QTableView::closeEditor(editor, hint);
    if (enter && hint == QAbstractItemDelegate::SubmitModelCache) {
        int key = Qt::Key_Return;
        Grid_Jump_Next_Cell(*this, m_options.jump_next_cell, key);
    }
}

void GridView::Header_Double_Clicked(int section) {
    Grid_Auto_Size_Column(*this, m_options.auto_size_column, 0, section + 1);
}

} // namespace gx
