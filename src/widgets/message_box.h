#pragma once

#include <QString>

class QWidget;

namespace gx {

// The program's two kinds of message: a failure (error icon, OK) and a question
// (confirmation icon, Yes and No). Tests answer them through the shown QMessageBox. Their
// caption is the title of the window they belong to, which names the model and the window.
// `details`, when given, is behind the box's button that shows the details (a long list).
void Show_Error(QWidget *parent, const QString &text, const QString &details = QString());
void Show_Information(QWidget *parent, const QString &text);
bool Ask_Yes_No(QWidget *parent, const QString &text, const QString &details = QString());

} // namespace gx
