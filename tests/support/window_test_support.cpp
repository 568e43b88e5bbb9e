#include "support/window_test_support.h"

#include "widgets/mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace gx::test {

namespace {

// "QFileDialog \"Open\"", with a message box's text: what a failure names.
QString Describe(QWidget *modal) {
    QString text = QString::fromLatin1(modal->metaObject()->className()) + " \"" +
                   modal->windowTitle() + "\"";
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        text += " saying \"" + box->text() + "\"";
    return text;
}

// Closes a modal widget as Esc would, so that the exec() that shows it returns.
void Close_Modal(QWidget *modal) {
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

// A wait armed by When_Modal_Shown or Answer_Next_Message_Box and not yet served.
struct ModalWait {
    QTimer *timer = nullptr; // child of qApp, deleted when the wait ends
    QString awaited;         // "a modal dialog", "a message box"
};
std::vector<std::shared_ptr<ModalWait>> &Pending_Waits() {
    static std::vector<std::shared_ptr<ModalWait>> waits;
    return waits;
}

void End_Wait(const std::shared_ptr<ModalWait> &wait) {
    wait->timer->stop();
    wait->timer->deleteLater();
    auto &waits = Pending_Waits();
    waits.erase(std::remove(waits.begin(), waits.end(), wait), waits.end());
}

// The dialogs whose wait's action is running: the action may spin the event loop with its
// dialog open (a wait for a process, a click that opens the next dialog), and that time is the
// test's own. A dialog opened during the action is watched as any other.
std::vector<QPointer<QWidget>> &Modals_In_Action() {
    static std::vector<QPointer<QWidget>> modals;
    return modals;
}

// Polls every 10 ms until `accept` takes the active modal widget, or the time-out passes.
void Poll_Modal(std::function<bool(QWidget *)> accept, std::function<void(QWidget *)> action,
                int timeout_ms, const QString &awaited) {
    auto wait = std::make_shared<ModalWait>();
    wait->timer = new QTimer(qApp);
    wait->awaited = awaited;
    Pending_Waits().push_back(wait);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    wait->timer->setInterval(10);
    QObject::connect(wait->timer, &QTimer::timeout, wait->timer,
                     [wait, clock, accept, action, timeout_ms] {
                         QWidget *modal = QApplication::activeModalWidget();
                         if (modal == nullptr || !modal->isVisible() || !accept(modal)) {
                             if (clock->elapsed() > timeout_ms) {
                                 ADD_FAILURE() << "The test waited for " << wait->awaited.toStdString()
                                               << " that was not shown within " << timeout_ms
                                               << " ms";
                                 End_Wait(wait);
                             }
                             return;
                         }
                         End_Wait(wait);
                         Modals_In_Action().emplace_back(modal);
                         action(modal);
                         Modals_In_Action().pop_back();
                     });
    wait->timer->start();
}

} // namespace

void When_Modal_Shown(std::function<void(QWidget *)> action, int timeout_ms) {
    // A modal already showing when the wait starts is not the one waited for.
    QPointer<QWidget> already = QApplication::activeModalWidget();
    Poll_Modal([already](QWidget *modal) { return modal != already.data(); }, std::move(action),
               timeout_ms, "a modal dialog");
}

namespace {

// What a message box showed, for the test to check (nothing when `seen` is null).
void Record_Box(const QMessageBox *box, MessageBoxSeen *seen) {
    if (seen == nullptr)
        return;
    seen->shown = true;
    seen->text = box->text();
    seen->icon = box->icon();
    seen->title = box->windowTitle();
    seen->details = box->detailedText();
}

} // namespace

void Answer_Next_Message_Box(QMessageBox::StandardButton button, MessageBoxSeen *seen,
                             int timeout_ms) {
    Poll_Modal([](QWidget *modal) { return qobject_cast<QMessageBox *>(modal) != nullptr; },
               [button, seen](QWidget *modal) {
                   auto *box = qobject_cast<QMessageBox *>(modal);
                   Record_Box(box, seen);
                   if (QAbstractButton *b = box->button(button))
                       b->click();
                   else
                       box->reject();
               },
               timeout_ms, "a message box");
}

void Click_In_Next_Message_Box(const QString &button_text, MessageBoxSeen *seen,
                               int timeout_ms) {
    Poll_Modal([](QWidget *modal) { return qobject_cast<QMessageBox *>(modal) != nullptr; },
               [button_text, seen](QWidget *modal) {
                   auto *box = qobject_cast<QMessageBox *>(modal);
                   Record_Box(box, seen);
                   for (QAbstractButton *candidate : box->buttons()) {
                       if (candidate->text() == button_text) {
                           candidate->click();
                           return;
                       }
                   }
                   ADD_FAILURE() << "The message box has no button \""
                                 << button_text.toStdString() << "\"";
                   box->reject();
               },
               timeout_ms, "a message box");
}

void Choose_File_In_Next_Dialog(const QString &file, std::function<void(QFileDialog *)> before) {
    When_Modal_Shown([file, before](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        auto *name = dialog ? dialog->findChild<QLineEdit *>("fileNameEdit") : nullptr;
        if (name == nullptr) {
            ADD_FAILURE() << "The test waited for a file dialog; " << Describe(modal).toStdString()
                          << " came instead";
            Close_Modal(modal);
            return;
        }
        if (before)
            before(dialog);
        // The user types the file's name into the dialog's name field (selecting it in the
        // list would race the dialog's folder listing).
        name->setText(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

QTimer *Start_Modal_Watchdog(int limit_ms) {
    bool ok = false;
    const int from_environment = qEnvironmentVariableIntValue("GX_TEST_MODAL_LIMIT_MS", &ok);
    if (ok && from_environment > 0)
        limit_ms = from_environment;
    auto *timer = new QTimer(qApp);
    auto watched = std::make_shared<QPointer<QWidget>>();
    auto clock = std::make_shared<QElapsedTimer>();
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [watched, clock, limit_ms] {
        QWidget *modal = QApplication::activeModalWidget();
        const auto &in_action = Modals_In_Action();
        if (modal == nullptr || !modal->isVisible() ||
            std::find(in_action.begin(), in_action.end(), modal) != in_action.end()) {
            *watched = nullptr;
            return;
        }
        if (modal != watched->data()) {
            *watched = modal;
            clock->start();
            return;
        }
        if (clock->elapsed() <= limit_ms)
            return;
        ADD_FAILURE() << Describe(modal).toStdString() << " stayed open for " << limit_ms
                      << " ms with nobody answering it: the watchdog closed it";
        *watched = nullptr;
        Close_Modal(modal);
    });
    timer->start();
    return timer;
}

void Finish_Modal_Waits() {
    // Copied: End_Wait erases from the list.
    const std::vector<std::shared_ptr<ModalWait>> waits = Pending_Waits();
    for (const auto &wait : waits) {
        ADD_FAILURE() << "The test waited for " << wait->awaited.toStdString()
                      << " that was not shown before the test ended";
        End_Wait(wait);
    }
}

bool Wait_Until(const std::function<bool()> &condition, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    // Events are handled as they come (timers, queued signals, process output); the wake-up
    // timer only makes sure that the condition and the deadline are looked at regularly when no
    // other event arrives.
    QTimer wake_up;
    wake_up.start(10);
    while (!condition()) {
        if (clock.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool Modal_Waits_Pending() {
    return !Pending_Waits().empty();
}

void Type_Keys(const QString &keys) {
    for (const QChar key : keys) {
        QWidget *target = QApplication::activePopupWidget();
        if (target == nullptr)
            target = QApplication::focusWidget();
        if (target == nullptr) {
            ADD_FAILURE() << "no widget takes the key " << QString(key).toStdString();
            return;
        }
        if (key == u'\t')
            QTest::keyClick(target, Qt::Key_Tab);
        else
            QTest::keyClick(target, key.toLatin1());
        QApplication::processEvents();
    }
}

QString Caption(const QWidget *control) {
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return Without_Mnemonic(button->text());
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->buddy() != nullptr ? Without_Mnemonic(label->text()) : label->text();
    return {};
}

} // namespace gx::test
