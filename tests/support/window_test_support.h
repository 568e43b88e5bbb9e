#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace gx::test {

// Runs `action` once the next modal dialog or message box is shown (a modal exec() blocks the
// test otherwise). The action gets the active modal widget.
//
// A wait never hangs the suite. The test fails with a message naming the dialog when
// - the dialog does not come within `timeout_ms` (or by the end of the test),
// - the dialog is still open `timeout_ms` after the action answered it (it is then closed), or
// - any modal dialog stays open longer than the modal watchdog allows, awaited or not (it is
//   closed too). Start_Modal_Watchdog (called by the window tests' main) arms that watchdog.
void When_Modal_Shown(std::function<void(QWidget *)> action, int timeout_ms = 5000);

// Types `file` (a path, or a name relative to the dialog's folder) into the name field of the
// next file dialog and accepts it, as a user does. `before` sees the dialog first, e.g. to check
// its folder or to arm the wait for the dialog that follows.
void Choose_File_In_Next_Dialog(const QString &file,
                                std::function<void(QFileDialog *)> before = {});

// The watchdog over every modal dialog of the window tests: one left open for longer than
// `limit_ms` fails the running test with its class and title, and is closed so that the test
// goes on. GX_TEST_MODAL_LIMIT_MS overrides the limit (e.g. for a slow sanitizer build).
// Returns the watchdog's timer (a child of the application); deleting it stops the watchdog.
QTimer *Start_Modal_Watchdog(int limit_ms = 5000);

// Called at the end of each test: a wait whose dialog never came fails the test, and no wait
// outlives it.
void Finish_Modal_Waits();

// Whether a wait armed by When_Modal_Shown or Answer_Next_Message_Box has not ended yet.
bool Modal_Waits_Pending();

// Answers the next message box with `button` and records its text and icon. (`seen` must
// outlive the answer.)
struct MessageBoxSeen {
    bool shown = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString details; // the text behind the box's details button
};
void Answer_Next_Message_Box(QMessageBox::StandardButton button, MessageBoxSeen *seen,
                             int timeout_ms = 5000);

// The same for a box of buttons of its own ("Overwrite", "Reload"): clicks the one whose text is
// `button_text` (a box without it fails the test and is closed).
void Click_In_Next_Message_Box(const QString &button_text, MessageBoxSeen *seen,
                               int timeout_ms = 5000);

// Processes events in short steps until `condition` holds or `timeout_ms` have passed, and says
// whether it held. For GoogleTest bodies, where a QTRY_ macro that times out only returns and
// the test passes: use it as ASSERT_TRUE(Wait_Until(...)) << "what was awaited". A condition
// that already holds costs no wait; the time-out only bounds a failing test, so it may be
// generous.
bool Wait_Until(const std::function<bool()> &condition, int timeout_ms = 5000);

// The caption of a button or label as the user reads it: without the mark of its keyboard
// mnemonic, which the program adds to the captions of its windows ("&Open" reads "Open").
QString Caption(const QWidget *control);

// Types `keys` as a user does at the keyboard: each key goes where the system sends it at that
// moment, to an open drop-down list (a popup) or else to the widget that has the focus (the
// first key typed in a table cell opens its editor, which takes the next ones). "\t" is Tab.
void Type_Keys(const QString &keys);

} // namespace gx::test
