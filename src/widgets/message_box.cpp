#include "widgets/message_box.h"

#include <QMessageBox>

namespace gx {

void Show_Error(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok, parent);
    box.exec();
}

void Show_Information(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool Ask_Yes_No(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace gx
