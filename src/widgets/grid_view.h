#pragma once

#include <QTableView>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;

namespace gx {

class GridModel;
class ListCellDelegate;
class TextCellDelegate;

// The two table conveniences of the software options. The editor copies them from the
// application settings (Enable_Jump_Field_Tables, Double_Click_Auto_Size) each time it is shown.
struct GridOptions {
    bool jump_next_cell = false;   // Enter moves to the next cell (Grid_Jump_Next_Cell)
    bool auto_size_column = false; // a double-click on a column title fits the column
};

// The grid every table editor shows: a QTableView over a GridModel with
// - the column titles as the horizontal header (hints as tooltips) and the row numbers as the
//   vertical header; a click on a row number selects the whole row;
// - one cell editor per column kind (text with length limit, list, list with free entry;
//   check cells toggle in place), created only while a cell is edited;
// - the hidden columns and wished widths of the column descriptors;
// - Enter and header double-click handled according to GridOptions;
// - Ctrl+C copies the selected cells to the clipboard as tab-separated text and runs the
//   window's Copy Row ("Btn_CopyRow", when shown and enabled) on the current row; Ctrl+V pastes
//   that row through the window's Paste Row, or a block of cells (from a spreadsheet, or a
//   copied block) from the current cell; Delete clears the selected cells that can be edited
//   (one undo step);
//   Ctrl+Z / Ctrl+Y undo and redo; Ctrl+F goes to the find line; the same in a context menu,
//   which Shift+F10 opens at the current cell as the Menu key does;
// - Tab and Shift+Tab move between cells; Ctrl+Tab and Shift+Ctrl+Tab (also from a cell editor)
//   leave the grid for the next and the previous control of the window.
// Nothing is sized to its contents when a model is set, so a grid of thousands of rows opens
// at once.
class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(QWidget *parent);

    // Shows `model` (not owned: give it a parent, e.g. the editor window) and applies its
    // column descriptors. The view takes the model (QTableView::setModel) only when it is
    // first shown or asked to work on its cells (Attach_Model): most windows are created at
    // start and never shown, and attaching costs more than creating the view.
    void Set_Grid_Model(GridModel *model);
    // Attaches the model given to Set_Grid_Model now, when not done yet.
    void Attach_Model();
    GridModel *Grid_Model() const { return m_model; }

    void Set_Options(const GridOptions &options) { m_options = options; }
    const GridOptions &Options() const { return m_options; }

    // Applies the column descriptors again (hidden columns, cell editors, widths); call after
    // changing them in the grid.
    void Apply_Columns();

    // Grid row (1..) and column (1..) of the current cell; 0 when there is none.
    int Current_Grid_Row() const;
    int Current_Grid_Column() const;
    // Makes a cell (grid coordinates) current and selected, and scrolls it into view.
    void Set_Current_Cell(int grid_row, int grid_column);

    // The cells of the selection (its bounding rectangle, visible columns) as tab-separated
    // lines, as spreadsheets put cells on the clipboard; also puts them on the clipboard.
    QString Copy_Selection();
    // Pastes a tab-separated block (from a spreadsheet, or Copy_Selection) with its first
    // cell at the current cell: one undo step; every cell through the rules of typing.
    int Paste_Block(const QString &text);
    // Pastes blocks otherwise than through the model's Paste_Block: an editor with rules of its
    // own (the rule-table window, through its core) takes the block and its first cell (grid
    // coordinates) and returns the cells written.
    using BlockPaster = std::function<int(int grid_row, int grid_column,
                                          const std::vector<std::vector<std::string>> &block)>;
    void Set_Block_Paster(BlockPaster paster) { m_block_paster = std::move(paster); }
    // Shows only the rows that hold `text` in a visible column (case-insensitive); the row
    // numbers stay those of the grid. The empty text shows every row. Returns the rows shown.
    int Set_Filter(const QString &text);
    // Makes the next cell after the current one that holds `text` current; false when none.
    bool Find_Next(const QString &text);
    // The line that Ctrl+F focuses (not owned); a view without one has no find.
    void Set_Find_Bar(QLineEdit *find_bar) { m_find_bar = find_bar; }
    // Puts `action` in the cell context menu after the view's own (export, import, ...).
    void Add_Menu_Action(QAction *action);
    // The captions of the view's actions from the text table (after a change of language).
    void Set_Lang();

signals:
    // A double click on a cell of a column that opens a chooser (grid coordinates); the cell
    // editor is not opened.
    void Chooser_Requested(int grid_row, int grid_column);
    // The current cell moved to another row (grid coordinates), or to no cell (0).
    void Current_Row_Changed(int grid_row);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // Tab and Shift+Tab (in the table and in a cell editor) pass over the cells the user cannot
    // change: a Length that the row's type fixes, a read-only column.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void Header_Double_Clicked(int section);
    // Hands the keyboard to the control after (before) the grid in the window's Tab order.
    void Leave_Grid(bool forward);
    void Open_Context_Menu_At_Current_Cell();
    bool Click_Window_Button(const char *name);
    void Clear_Selected_Cells();

    void Update_History_Actions();
    void Copy_Key();
    void Paste_Key();

    GridModel *m_model = nullptr;    // not owned
    bool m_attached = false;         // m_model is the view's model
    QLineEdit *m_find_bar = nullptr; // not owned
    QAction *m_undo = nullptr;       // children of this view
    QAction *m_redo = nullptr;
    QAction *m_copy_cells = nullptr;
    QAction *m_paste_cells = nullptr;
    QAction *m_find = nullptr;
    std::vector<QAction *> m_menu_actions; // not owned
    QString m_last_copy;                   // what Ctrl+C last put on the clipboard
    bool m_last_copy_is_row = false;       // it was one cell or one row
    void Set_Row_Header(QHeaderView *rows);
    GridOptions m_options;
    BlockPaster m_block_paster;
    bool m_enter_pending = false; // Enter was pressed in the cell editor being closed
    TextCellDelegate *m_text_delegate = nullptr;      // child of this view
    ListCellDelegate *m_list_delegate = nullptr;      // child of this view
    ListCellDelegate *m_free_list_delegate = nullptr; // child of this view
};

// The Enter-key move. Does nothing unless `enabled` and `key` is Qt::Key_Return or
// Qt::Key_Enter. Then the key is consumed (set to 0) and the current cell moves to the next
// visible column of its row, or from the last visible column to the first visible column of
// the next row (of the first row from the last row). Returns true when the key was consumed.
bool Grid_Jump_Next_Cell(QTableView &view, bool enabled, int &key);

// The header double-click: when `enabled` and the double-clicked cell is in the title row
// (grid row 0), fits the width of grid column `grid_column` to its content; otherwise nothing.
void Grid_Auto_Size_Column(QTableView &view, bool enabled, int grid_row, int grid_column);

} // namespace gx
