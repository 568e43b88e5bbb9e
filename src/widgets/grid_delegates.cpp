#include "widgets/grid_delegates.h"

#include "common/text_grid.h"
#include "widgets/grid_model.h"
#include "widgets/qt_text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace gx {

const ColumnSpec *Column_Spec_Of(const QModelIndex &index) {
    const auto *model = qobject_cast<const GridModel *>(index.model());
    if (model == nullptr || !index.isValid())
        return nullptr;
    return &model->Column_Spec(GridModel::Grid_Column(index));
}

bool Cell_Editable(const QModelIndex &index) {
    return index.isValid() && index.flags().testFlag(Qt::ItemIsEditable);
}

int Leave_Grid_Direction(const QKeyEvent &event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    // Shift+Tab arrives as Backtab on most platforms, as Tab with Shift on some.
    if (event.key() == Qt::Key_Backtab ||
        (event.key() == Qt::Key_Tab && (modifiers & Qt::ShiftModifier)))
        return -1;
    return event.key() == Qt::Key_Tab ? 1 : 0;
}

bool GridCellDelegate::eventFilter(QObject *object, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto &key_event = *static_cast<QKeyEvent *>(event);
        const int key = key_event.key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            emit Enter_Pressed();
        // The editor's own handling would take Ctrl+Tab as Tab: the next cell.
        auto *editor = qobject_cast<QWidget *>(object);
        if (const int direction = Leave_Grid_Direction(key_event); direction != 0 && editor) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit Leave_Grid(direction > 0);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

namespace {

// A cell editor is named by its column's title: a screen reader says which cell has the focus.
void Name_Cell_Editor(QWidget *editor, const QModelIndex &index) {
    if (editor != nullptr)
        editor->setAccessibleName(
            index.model()->headerData(index.column(), Qt::Horizontal).toString());
}

} // namespace

QWidget *TextCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
    if (!Cell_Editable(index))
        return nullptr;
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    const ColumnSpec *spec = Column_Spec_Of(index);
    if (auto *line = qobject_cast<QLineEdit *>(editor); line != nullptr && spec != nullptr) {
        if (spec->max_length > 0)
            line->setMaxLength(spec->max_length);
    }
    Name_Cell_Editor(editor, index);
    return editor;
}

ListCellDelegate::ListCellDelegate(bool free_entry, QObject *parent)
    : GridCellDelegate(parent), m_free_entry(free_entry) {}

QWidget *ListCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const {
    if (!Cell_Editable(index))
        return nullptr;
    auto *combo = new QComboBox(parent);
    combo->setEditable(m_free_entry);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(20);
    const ColumnSpec *spec = Column_Spec_Of(index);
    if (spec != nullptr && spec->items) {
        QStringList items;
        items.reserve(static_cast<qsizetype>(spec->items->size()));
        for (const std::string &item : *spec->items)
            items.push_back(QUtf8(item));
        combo->addItems(items);
    }
    if (m_free_entry && spec != nullptr && spec->max_length > 0 && combo->lineEdit() != nullptr)
        combo->lineEdit()->setMaxLength(spec->max_length);
    // A pick is written at once, even when it is the item the cell already holds: choosing a
    // type again is how the user asks its editor to apply the type's defaults again.
    auto *model = const_cast<QAbstractItemModel *>(index.model());
    QPersistentModelIndex target(index);
    connect(combo, &QComboBox::activated, combo, [model, target, combo](int item) {
        if (target.isValid() && item >= 0)
            model->setData(target, combo->itemText(item), Qt::EditRole);
    });
    Name_Cell_Editor(combo, index);
    return combo;
}

void ListCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (combo == nullptr)
        return;
    const QString text = index.data(Qt::EditRole).toString();
    const int found = combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(found);
    if (m_free_entry && combo->lineEdit() != nullptr) {
        combo->setEditText(text);
        combo->lineEdit()->selectAll(); // as a text cell opens: what is typed replaces it
    }
}

bool ListCellDelegate::eventFilter(QObject *object, QEvent *event) {
    // A blank typed in a fixed list would open its drop-down (the combo box's own key), which
    // then takes every key, Tab included, until it is closed: the blank searches like any
    // other typed character instead ("Read O" chooses "Read Only").
    auto *combo = qobject_cast<QComboBox *>(object);
    if (!m_free_entry && combo != nullptr && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && !(key->modifiers() & ~Qt::KeypadModifier)) {
            QAbstractItemView *list = combo->view();
            list->setCurrentIndex(list->model()->index(combo->currentIndex(), 0));
            list->keyboardSearch(key->text());
            if (list->currentIndex().row() != combo->currentIndex())
                combo->setCurrentIndex(list->currentIndex().row());
            return true;
        }
    }
    return GridCellDelegate::eventFilter(object, event);
}

void ListCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const {
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (combo == nullptr)
        return;
    // A fixed list keeps the cell's text unless an item was chosen (the cell may hold a text
    // loaded from a document that is not in the list).
    if (!m_free_entry && combo->currentIndex() < 0)
        return;
    const QString text = combo->currentText();
    if (model->data(index, Qt::EditRole).toString() == text)
        return;
    model->setData(index, text, Qt::EditRole);
}

} // namespace gx
