#include "widgets/grid_view.h"

#include "common/row_operations.h"
#include "widgets/grid_delegates.h"
#include "widgets/grid_model.h"
#include "widgets/row_header.h"

#include "common/csv.h"
#include "widgets/qt_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>

#include <algorithm>
#include <vector>

namespace gx {

namespace {

// Lists of words, not of numbers: measuring them costs nothing at a show.
constexpr std::size_t kMeasuredItems = 64;

// The width a list column needs to show each of its items whole in its cells; 0 for a column
// without a short list of items.
int Widest_Item_Width(const QWidget &view, const ColumnSpec &spec) {
    if ((spec.kind != ColumnKind::List && spec.kind != ColumnKind::List_Free_Entry) ||
        spec.items == nullptr || spec.items->size() > kMeasuredItems)
        return 0;
    const QFontMetrics metrics = view.fontMetrics();
    int widest = 0;
    for (const std::string &item : *spec.items)
        widest = std::max(widest, metrics.horizontalAdvance(QUtf8(item)));
    constexpr int kCellMargins = 12; // the cell's padding and grid line on both sides
    return widest + kCellMargins;
}

} // namespace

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
                                       static_cast<GridCellDelegate *>(m_free_list_delegate)}) {
        connect(delegate, &GridCellDelegate::Enter_Pressed, this,
                [this] { m_enter_pending = true; });
        connect(delegate, &GridCellDelegate::Leave_Grid, this, &GridView::Leave_Grid);
    }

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

    // The table commands of every grid, with the usual shortcuts while the grid has the focus.
    auto make_action = [this](std::initializer_list<QKeySequence> keys) {
        auto *action = new QAction(this);
        action->setShortcuts(QList<QKeySequence>(keys));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    m_undo = make_action({QKeySequence::Undo});
    m_redo = make_action(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_copy_cells = make_action({QKeySequence::Copy});
    m_paste_cells = make_action({QKeySequence::Paste});
    m_find = make_action({QKeySequence::Find});
    connect(m_undo, &QAction::triggered, this, [this] {
        if (m_model != nullptr)
            m_model->Undo();
    });
    connect(m_redo, &QAction::triggered, this, [this] {
        if (m_model != nullptr)
            m_model->Redo();
    });
    connect(m_copy_cells, &QAction::triggered, this, [this] { Copy_Key(); });
    connect(m_paste_cells, &QAction::triggered, this, [this] { Paste_Key(); });
    connect(m_find, &QAction::triggered, this, [this] {
        if (m_find_bar != nullptr) {
            m_find_bar->setFocus(Qt::ShortcutFocusReason);
            m_find_bar->selectAll();
        }
    });
    Set_Lang();
    Update_History_Actions();
}

void GridView::Set_Lang() {
    m_undo->setText(QText(1317));
    m_redo->setText(QText(1318));
    m_copy_cells->setText(QText(1319));
    m_paste_cells->setText(QText(1320));
    m_find->setText(QText(1331));
}

void GridView::Update_History_Actions() {
    m_undo->setEnabled(m_model != nullptr && m_model->Can_Undo());
    m_redo->setEnabled(m_model != nullptr && m_model->Can_Redo());
}

void GridView::Add_Menu_Action(QAction *action) {
    m_menu_actions.push_back(action);
}

void GridView::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    Update_History_Actions();
    menu.addAction(m_undo);
    menu.addAction(m_redo);
    menu.addSeparator();
    menu.addAction(m_copy_cells);
    menu.addAction(m_paste_cells);
    if (m_find_bar != nullptr)
        menu.addAction(m_find);
    if (!m_menu_actions.empty()) {
        menu.addSeparator();
        for (QAction *action : m_menu_actions)
            menu.addAction(action);
    }
    menu.exec(event->globalPos());
}

QString GridView::Copy_Selection() {
    if (m_model == nullptr)
        return {};
    Attach_Model();
    QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty() && currentIndex().isValid())
        selected.push_back(currentIndex());
    if (selected.isEmpty())
        return {};
    int top = selected.front().row(), bottom = top;
    int left = selected.front().column(), right = left;
    for (const QModelIndex &index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    std::string text;
    for (int row = top; row <= bottom; ++row) {
        if (isRowHidden(row))
            continue;
        std::vector<std::string> fields;
        for (int column = left; column <= right; ++column)
            if (!isColumnHidden(column))
                fields.push_back(m_model->Cell_Copy_Text(row + 1, column + 1));
        text += Tsv_Line(fields);
    }
    const QString copied = QUtf8(text);
    QApplication::clipboard()->setText(copied);
    return copied;
}

int GridView::Paste_Block(const QString &text) {
    Attach_Model();
    const QModelIndex current = currentIndex();
    if (m_model == nullptr || !current.isValid() || text.isEmpty())
        return 0;
    const Result<CsvTable> block = Read_Csv(Utf8(text), '\t');
    if (!block)
        return 0;
    std::vector<std::vector<std::string>> cells;
    for (const CsvRecord &record : block->records)
        cells.push_back(record.fields);
    std::vector<bool> hidden(static_cast<std::size_t>(m_model->Grid_Last_Column() + 1), false);
    for (int column = 0; column < m_model->columnCount(); ++column)
        hidden[static_cast<std::size_t>(column + 1)] = isColumnHidden(column);
    const int written =
        m_block_paster
            ? m_block_paster(current.row() + 1, current.column() + 1, cells)
            : m_model->Paste_Block(current.row() + 1, current.column() + 1, cells, hidden);
    Update_History_Actions();
    return written;
}

// Ctrl+C copies the selected cells to the clipboard, for spreadsheets, and runs the window's
// Copy Row on the current row, for the row clipboard.
void GridView::Copy_Key() {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    int rows = 0;
    int last_row = -1;
    for (const QModelIndex &index : selected)
        if (index.row() != last_row) {
            ++rows;
            last_row = index.row();
        }
    m_last_copy = Copy_Selection();
    // One cell or one row copied: Ctrl+V pastes it as a row; a block pastes as a block.
    m_last_copy_is_row = rows <= 1;
    Click_Window_Button("Btn_CopyRow");
}

// Ctrl+V pastes a row copied with Ctrl+C through the window's Paste Row (with its questions
// and refusals); anything else on the clipboard (a spreadsheet's cells, a copied block) is
// pasted as a block from the current cell.
void GridView::Paste_Key() {
    const QString text = QApplication::clipboard()->text();
    if (m_last_copy_is_row && !m_last_copy.isEmpty() && text == m_last_copy &&
        Click_Window_Button("Btn_PasteRow"))
        return;
    Paste_Block(text);
}

int GridView::Set_Filter(const QString &text) {
    if (m_model == nullptr)
        return 0;
    Attach_Model();
    const QString needle = text.trimmed();
    int shown = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        bool match = needle.isEmpty();
        for (int column = 0; !match && column < m_model->columnCount(); ++column) {
            if (isColumnHidden(column))
                continue;
            const QString cell = m_model->data(m_model->index(row, column)).toString();
            match = cell.contains(needle, Qt::CaseInsensitive);
        }
        setRowHidden(row, !match);
        shown += match;
    }
    return shown;
}

bool GridView::Find_Next(const QString &text) {
    if (m_model == nullptr || text.trimmed().isEmpty())
        return false;
    Attach_Model();
    const QString needle = text.trimmed();
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    const QModelIndex current = currentIndex();
    const int start = current.isValid() ? current.row() * columns + current.column() : -1;
    for (int step = 1; step <= rows * columns; ++step) {
        const int at = (start + step) % (rows * columns);
        const int row = at / columns;
        const int column = at % columns;
        if (isRowHidden(row) || isColumnHidden(column))
            continue;
        if (m_model->data(m_model->index(row, column))
                .toString()
                .contains(needle, Qt::CaseInsensitive)) {
            Set_Current_Cell(row + 1, column + 1);
            return true;
        }
    }
    return false;
}

void GridView::Set_Row_Header(QHeaderView *rows) {
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setSectionsClickable(true);
}

void GridView::Set_Grid_Model(GridModel *model) {
    if (m_model != nullptr)
        disconnect(m_model, &GridModel::History_Changed, this, nullptr);
    m_model = model;
    m_attached = false;
    if (model != nullptr)
        connect(model, &GridModel::History_Changed, this, &GridView::Update_History_Actions);
    Update_History_Actions();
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
        // A widget created under a view already shown stays hidden unless shown: keep the
        // row numbers as visible as the header they replace.
        const bool shown = !verticalHeader()->isHidden();
        auto *rows = new RowHeader(this);
        setVerticalHeader(rows);
        Set_Row_Header(rows);
        rows->setVisible(shown);
    }
    setModel(m_model);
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
        Attach_Model(); // applies the columns
        return;
    }
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const ColumnSpec &spec = m_model->Column_Spec(column + 1);
        setColumnHidden(column, spec.hidden);
        QAbstractItemDelegate *delegate = m_text_delegate;
        switch (spec.kind) {
        case ColumnKind::List:
            delegate = m_list_delegate;
            break;
        case ColumnKind::List_Free_Entry:
            delegate = m_free_list_delegate;
            break;
        case ColumnKind::Text:
        case ColumnKind::Check:
            // Check cells have no editor; a check-box grid may mix texts into such a column.
            break;
        }
        // Setting a delegate schedules a layout of the whole view even when it is the same one,
        // and every show applies the columns.
        if (itemDelegateForColumn(column) != delegate)
            setItemDelegateForColumn(column, delegate);
        // The editor's width, or more where an item of the column's list would be cut.
        if (spec.width > 0)
            setColumnWidth(column, std::max(spec.width, Widest_Item_Width(*this, spec)));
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
    Attach_Model();
    if (model() == nullptr)
        return;
    const QModelIndex target = model()->index(grid_row - 1, grid_column - 1);
    if (!target.isValid())
        return;
    setCurrentIndex(target);
    scrollTo(target);
}

void GridView::Leave_Grid(bool forward) {
    // The window's Tab order from the grid, passing over the view's own Tab (the cells).
    QWidget::focusNextPrevChild(forward);
}

void GridView::Open_Context_Menu_At_Current_Cell() {
    const QModelIndex current = currentIndex();
    QRect cell = current.isValid() ? visualRect(current) : QRect();
    if (!cell.isValid() || !viewport()->rect().intersects(cell))
        cell = QRect(QPoint(0, 0), QSize(1, 1));
    const QPoint at = cell.center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
    contextMenuEvent(&menu);
}

void GridView::keyPressEvent(QKeyEvent *event) {
    int key = event->key();
    if (const int direction = Leave_Grid_Direction(*event); direction != 0) {
        event->accept();
        Leave_Grid(direction > 0);
        return;
    }
    if (key == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        event->accept();
        Open_Context_Menu_At_Current_Cell();
        return;
    }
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
    // The whole selection is one step of the undo history.
    if (m_model != nullptr)
        m_model->Begin_Change();
    for (const QModelIndex &cell : cells) {
        // Check cells keep their state; read-only cells and columns stay as they are.
        const Qt::ItemFlags flags = model()->flags(cell);
        if ((flags & Qt::ItemIsEditable) && !(flags & Qt::ItemIsUserCheckable))
            model()->setData(cell, QString(), Qt::EditRole);
    }
    if (m_model != nullptr)
        m_model->End_Change();
    Update_History_Actions();
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex stock = QTableView::moveCursor(action, modifiers);
    QAbstractItemModel *cells = model();
    if ((action != MoveNext && action != MovePrevious) || cells == nullptr)
        return stock;
    // The shown cells in reading order (visual order of the headers), from the current one on,
    // around the end of the table to its start.
    std::vector<int> rows, columns;
    for (int visual = 0; visual < verticalHeader()->count(); ++visual)
        if (const int row = verticalHeader()->logicalIndex(visual); !isRowHidden(row))
            rows.push_back(row);
    for (int visual = 0; visual < horizontalHeader()->count(); ++visual)
        if (const int column = horizontalHeader()->logicalIndex(visual); !isColumnHidden(column))
            columns.push_back(column);
    if (rows.empty() || columns.empty())
        return stock;
    const QModelIndex current = currentIndex();
    const auto row_at = std::find(rows.begin(), rows.end(), current.row());
    const auto column_at = std::find(columns.begin(), columns.end(), current.column());
    if (!current.isValid() || row_at == rows.end() || column_at == columns.end())
        return stock;
    const long long count = static_cast<long long>(rows.size() * columns.size());
    const long long start = (row_at - rows.begin()) * static_cast<long long>(columns.size()) +
                            (column_at - columns.begin());
    const long long step = action == MoveNext ? 1 : -1;
    for (long long k = 1; k < count; ++k) {
        const long long at = ((start + step * k) % count + count) % count;
        const QModelIndex cell =
            cells->index(rows[static_cast<std::size_t>(at) / columns.size()],
                         columns[static_cast<std::size_t>(at) % columns.size()]);
        if (cells->flags(cell) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))
            return cell;
    }
    return stock;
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

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    if (current.row() != previous.row() || current.isValid() != previous.isValid())
        emit Current_Row_Changed(current.isValid() ? current.row() + 1 : 0);
}

void GridView::Header_Double_Clicked(int section) {
    Grid_Auto_Size_Column(*this, m_options.auto_size_column, 0, section + 1);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (m_model != nullptr && index.isValid() &&
        m_model->Column_Spec(GridModel::Grid_Column(index)).opens_chooser) {
        setCurrentIndex(index);
        emit Chooser_Requested(GridModel::Grid_Row(index), GridModel::Grid_Column(index));
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace gx
