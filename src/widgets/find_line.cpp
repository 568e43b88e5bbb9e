/*
 * A line edit with a clear button whose plain Escape empties it and emits Escape_Pressed instead
 * of passing on.
 */
#include "widgets/find_line.h"

#include <QKeyEvent>

namespace gx {

FindLine::FindLine(QWidget *parent) : QLineEdit(parent) {
    setClearButtonEnabled(true);
}

void FindLine::Set_Texts(const QString &caption, const QString &hint) {
    setPlaceholderText(caption);
    setAccessibleName(caption);
    setToolTip(hint);
    setAccessibleDescription(hint);
}

void FindLine::keyPressEvent(QKeyEvent *event) {
    // Only unmodified Escape; with Shift or Ctrl the key goes to QLineEdit.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clear();
        event->accept();
        emit Escape_Pressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace gx
