#pragma once

#include "common/grid_history.h"
#include "common/row_operations.h"
#include "common/text_grid.h"

#include <QAbstractTableModel>

#include <functional>

namespace gx {

// A Qt table model over one of the core grids. The grid keeps its own indexing (row 0 the
// titles, column 0 the row numbers, data from 1); the model shows the data cells only:
//   model row    = grid row - 1      (rows 1..Last_Row())
//   model column = grid column - 1   (columns 1..Last_Column(), hidden ones included)
// Titles and row numbers are the header data (horizontal and vertical), column hints the
// header tooltips. Check cells are checkable items (Qt::CheckStateRole); read-only columns and
// cells are not editable.
//
// The model does not own its grid: the editor window that owns the grid keeps it alive as long
// as the model. When the editor changes cells directly (load, reset, a row operation of its
// own), it tells the model with Rows_Changed / All_Changed / Titles_Changed. The row commands
// below do that themselves.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Grid coordinates of a model index and back.
    static int Grid_Row(const QModelIndex &index) { return index.row() + 1; }
    static int Grid_Column(const QModelIndex &index) { return index.column() + 1; }
    QModelIndex Index_Of(int grid_row, int grid_column) const {
        return index(grid_row - 1, grid_column - 1);
    }

    // The descriptor of a grid column (column 0 = the row numbers).
    virtual const ColumnSpec &Column_Spec(int grid_column) const = 0;
    virtual int Grid_Last_Row() const = 0;
    virtual int Grid_Last_Column() const = 0;

    // Tells the views that cells of grid rows first..last have changed.
    void Rows_Changed(int first_grid_row, int last_grid_row);
    // Tells the views that every cell may have changed (after a load or reset).
    void All_Changed();
    // Tells the views that the row-number column changed (tables that number their rows
    // their own way, e.g. a running index of the enabled rows).
    void Row_Numbers_Changed();
    // Tells the views that the grid has another number of rows or columns.
    void Shape_Changed();
    // Tells the views that titles or hints have changed (after a change of language).
    void Titles_Changed();

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Undo and redo. A cell typed through a view is one step, together with the cells its
    // editor changes with it (Cell_Edited); the changes made between
    // Begin_Change and End_Change (a row command, a pasted block, an import) are one step.
    // Nested pairs make one step.
    void Begin_Change();
    void End_Change();
    bool Undo();
    bool Redo();
    virtual bool Can_Undo() const = 0;
    virtual bool Can_Redo() const = 0;
    // Forgets every step (a new show of the editor).
    virtual void Clear_History() = 0;

    // The text a cell is copied as: its text, or "Y"/"N" for a check box.
    std::string Cell_Copy_Text(int grid_row, int grid_column) const;
    // Pastes a block of texts with its first cell at (grid_row, grid_column), filling to the
    // right over the columns that are not hidden and down the rows. Each cell goes through the
    // rules of typing: a check box takes what Pasted_Tick reads ("Y"/"N", "1"/"0", ...), a fixed
    // list only one of its items, a read-only cell nothing. One undo step. Returns the number of
    // cells written.
    int Paste_Block(int grid_row, int grid_column,
                    const std::vector<std::vector<std::string>> &block,
                    const std::vector<bool> &column_hidden);

signals:
    // The undo or redo steps changed (to enable the actions).
    void History_Changed();
    // A cell was changed by the user through a view (typing, a list choice, a check box);
    // not emitted for changes made by the row commands or by the editor itself.
    void Cell_Edited(int grid_row, int grid_column);

protected:
    virtual QString Title_Text(int grid_column) const = 0;
    virtual QString Row_Number_Text(int grid_row) const = 0;
    // The text typed by the user, cut to the column's length limit.
    std::string Limited_Text(int grid_column, const QVariant &value) const;
    void Notify_Edited(const QModelIndex &index);
    // True while a Begin_Change/End_Change pair is open: typed cells are not steps of their own.
    bool In_Change() const { return m_change_depth > 0; }

    // The grid's history, implemented by each model over its grid.
    virtual void History_Begin() = 0;
    virtual bool History_Commit() = 0;
    virtual bool History_Undo() = 0;
    virtual bool History_Redo() = 0;

private:
    int m_change_depth = 0;
};

// Model of a rule table (ColumnGrid). Check columns hold "Y"/"N": a ticked box writes "Y",
// an unticked one "N"; a cell shows ticked as its column's reading (ColumnSpec::tick) says.
class ColumnGridModel : public GridModel {
    Q_OBJECT

public:
    // `grid` is not owned and must outlive the model.
    ColumnGridModel(ColumnGrid *grid, QObject *parent);

    ColumnGrid &Grid() { return *m_grid; }
    const ColumnGrid &Grid() const { return *m_grid; }
    // Shows another grid (of any shape) in place of the current one; not owned.
    void Set_Grid(ColumnGrid *grid);
    // The tooltip of a data cell (grid coordinates); none set: cells have no tooltip.
    using CellHint = std::function<std::string(int grid_row, int grid_column)>;
    void Set_Cell_Hint(CellHint hint) { m_cell_hint = std::move(hint); }
    // Whether the user may change a data cell (grid coordinates), beyond the column's
    // read-only flag; none set: every cell of a column that is not read-only.
    using CellEditable = std::function<bool(int grid_row, int grid_column)>;
    void Set_Cell_Editable(CellEditable editable) { m_cell_editable = std::move(editable); }
    // Why a data cell fails its column's rule (grid coordinates), empty when it passes; none
    // set: no cell is marked. A failing cell is drawn in the palette's mark colour
    // (Invalid_Cell_Brush) with the reason as its tooltip, before the cell's hint.
    using CellProblem = std::function<std::string(int grid_row, int grid_column)>;
    void Set_Cell_Problem(CellProblem problem) { m_cell_problem = std::move(problem); }

    const ColumnSpec &Column_Spec(int grid_column) const override {
        return m_grid->Column(grid_column);
    }
    int Grid_Last_Row() const override { return m_grid->Last_Row(); }
    int Grid_Last_Column() const override { return m_grid->Last_Column(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The row commands on grid row `row`, followed by the view update.
    void Copy_Row(int row, RowClipboard &clipboard = Row_Clipboard());
    bool Paste_Row(int row, bool copied, RowQuestions &questions,
                   const RowClipboard &clipboard = Row_Clipboard());
    void Insert_Row(int row, bool enable);
    void Delete_Row(int row);

    bool Can_Undo() const override { return m_history.Can_Undo(); }
    bool Can_Redo() const override { return m_history.Can_Redo(); }
    void Clear_History() override;

protected:
    QString Title_Text(int grid_column) const override;
    QString Row_Number_Text(int grid_row) const override;
    void History_Begin() override { m_history.Begin(*m_grid); }
    bool History_Commit() override { return m_history.Commit(*m_grid); }
    bool History_Undo() override { return m_history.Undo(*m_grid); }
    bool History_Redo() override { return m_history.Redo(*m_grid); }

private:
    // The column's read-only flag and the per-cell rule together.
    bool Editable(int grid_row, int grid_column) const;

    ColumnGrid *m_grid; // not owned
    CellHint m_cell_hint;
    CellEditable m_cell_editable;
    CellProblem m_cell_problem;
    ColumnGridHistory m_history;
};

} // namespace gx
