#include "support/window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

namespace gx::test {

void When_Modal_Shown(std::function<void(QWidget *)> action, int timeout_ms) {
    auto *timer = new QTimer(qApp);
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action, timeout_ms] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            if (clock->elapsed() > timeout_ms) {
                timer->stop();
                timer->deleteLater();
                delete clock;
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        delete clock;
        action(modal);
    });
    timer->start();
}

void Answer_Next_Message_Box(QMessageBox::StandardButton button, MessageBoxSeen *seen) {
    When_Modal_Shown([button, seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box == nullptr)
            return;
        if (seen != nullptr) {
            seen->shown = true;
            seen->text = box->text();
            seen->icon = box->icon();
        }
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
    });
}

} // namespace gx::test
