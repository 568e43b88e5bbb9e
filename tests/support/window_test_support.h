#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace gx::test {

// Runs `action` once the next modal dialog or message box is shown (a modal exec() blocks the
// test otherwise). The action gets the active modal widget.
void When_Modal_Shown(std::function<void(QWidget *)> action, int timeout_ms = 5000);

// Answers the next message box with `button` and records its text and icon. (`seen` must
// outlive the answer.)
struct MessageBoxSeen {
    bool shown = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
void Answer_Next_Message_Box(QMessageBox::StandardButton button, MessageBoxSeen *seen,
                             int timeout_ms = 5000);

} // namespace gx::test
