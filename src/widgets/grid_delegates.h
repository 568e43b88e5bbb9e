#pragma once

#include <QStyledItemDelegate>

class QKeyEvent;

namespace gx {

struct ColumnSpec;

// Cell editors of the grids, one delegate per column kind. Each is created only while a cell is
// edited (never a widget per cell). They read the column's descriptor (length limit, list
// items) from the GridModel of the edited index. Check cells need no editor: the model makes
// them checkable items and the standard delegate toggles them.

// Common base of the cell editors: tells the view when Enter ends an edit, so that the view
// can tell an Enter from other ways of leaving a cell (a click elsewhere also submits).
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

signals:
    void Enter_Pressed();
    // Ctrl+Tab (forward) or Shift+Ctrl+Tab in the cell editor: the edit is committed and the
    // editor closed; the view hands the keyboard to the control after (before) the grid.
    void Leave_Grid(bool forward);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

// Plain text: a line edit limited to the column's max_length (when it has one).
class TextCellDelegate : public GridCellDelegate {
    Q_OBJECT

public:
    using GridCellDelegate::GridCellDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

// Drop-down list filled from the column's shared items. With free entry the text may also be
// typed. Picking an item writes it at once (even the item the cell already holds), so the editor
// window sees the choice through GridModel::Cell_Edited immediately. Typing works as in every
// other cell: in a fixed list the typed text (blanks included) chooses the item it begins,
// without opening the drop-down, which would take Tab and the keys after it (F4 or Alt+Down
// opens it); a free-entry cell opens with its text selected, so that typing replaces it.
class ListCellDelegate : public GridCellDelegate {
    Q_OBJECT

public:
    ListCellDelegate(bool free_entry, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool m_free_entry;
};

// Ctrl+Tab leaves a grid for the next control, Shift+Ctrl+Tab for the previous one (Tab moves
// between cells): 1 and -1 for these keys, 0 for any other.
int Leave_Grid_Direction(const QKeyEvent &event);

// The descriptor of the column of `index` when its model is a GridModel, else null.
const ColumnSpec *Column_Spec_Of(const QModelIndex &index);
// Whether the model lets the user change the cell now (its editability may depend on its row):
// the delegates open no editor on any other cell.
bool Cell_Editable(const QModelIndex &index);

} // namespace gx
