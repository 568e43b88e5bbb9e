/*
 * Modal message boxes titled after their parent window; each one runs its own event loop through
 * exec and returns only once the user closes it.
 */
#include "widgets/message_box.h"

#include "widgets/window_title.h"

#include <QMessageBox>

namespace gx {

void Show_Error(QWidget *parent, const QString &text, const QString &details) {
    QMessageBox box(QMessageBox::Critical, Message_Box_Title(parent), text, QMessageBox::Ok, parent);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

void Show_Information(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Information, Message_Box_Title(parent), text, QMessageBox::Ok, parent);
    box.exec();
}

bool Ask_Yes_No(QWidget *parent, const QString &text, const QString &details) {
    QMessageBox box(QMessageBox::Question, Message_Box_Title(parent), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    // No is the default, so Enter declines; any answer but Yes, closing the box included, gives
    // false.
    box.setDefaultButton(QMessageBox::No);
    if (!details.isEmpty())
        box.setDetailedText(details);
    return box.exec() == QMessageBox::Yes;
}

} // namespace gx
