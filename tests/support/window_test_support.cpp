#include "support/window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <memory>

namespace gx::test {

namespace {

// Polls every 10 ms until `accept` takes the active modal widget, or the time-out passes.
void Poll_Modal(std::function<bool(QWidget *)> accept, std::function<void(QWidget *)> action,
                int timeout_ms) {
    auto *timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, accept, action, timeout_ms] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || !accept(modal)) {
            if (clock->elapsed() > timeout_ms) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

} // namespace

void When_Modal_Shown(std::function<void(QWidget *)> action, int timeout_ms) {
    // A modal already showing when the wait starts is not the one waited for.
    QPointer<QWidget> already = QApplication::activeModalWidget();
    Poll_Modal([already](QWidget *modal) { return modal != already.data(); }, std::move(action),
               timeout_ms);
}

void Answer_Next_Message_Box(QMessageBox::StandardButton button, MessageBoxSeen *seen,
                             int timeout_ms) {
    Poll_Modal([](QWidget *modal) { return qobject_cast<QMessageBox *>(modal) != nullptr; },
               [button, seen](QWidget *modal) {
                   auto *box = qobject_cast<QMessageBox *>(modal);
                   if (seen != nullptr) {
                       seen->shown = true;
                       seen->text = box->text();
                       seen->icon = box->icon();
                   }
                   if (QAbstractButton *b = box->button(button))
                       b->click();
                   else
                       box->reject();
               },
               timeout_ms);
}

} // namespace gx::test
