// The window tests' guard against dialogs: a wait for a dialog that never comes, and a dialog
// that nobody closes, fail the test in a moment instead of hanging the suite.
#include "support/window_test_support.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace gx::test {
namespace {

TEST(ModalWatchdog, AWaitForADialogThatNeverComesFailsAtItsTimeOut) {
    EXPECT_NONFATAL_FAILURE(
        {
            When_Modal_Shown([](QWidget *) {}, 100);
            Wait_Until([] { return !Modal_Waits_Pending(); });
        },
        "a modal dialog that was not shown within 100 ms");
}

TEST(ModalWatchdog, AWaitStillOpenWhenTheTestEndsFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            Answer_Next_Message_Box(QMessageBox::Ok, nullptr, 60000);
            Finish_Modal_Waits();
        },
        "a message box that was not shown before the test ended");
}

// A dialog left open, whether no wait answered it or the answer did not close it: the watchdog
// fails the test and closes the dialog, so that the exec() returns.
QTimer *g_fast_watchdog = nullptr;

TEST(ModalWatchdog, ADialogNobodyClosesIsClosedAndFailsTheTest) {
    g_fast_watchdog = Start_Modal_Watchdog(300);
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog stuck;
            stuck.setWindowTitle("Stuck");
            EXPECT_EQ(stuck.exec(), QDialog::Rejected);
        },
        "QDialog \"Stuck\" stayed open for 300 ms");
    EXPECT_NONFATAL_FAILURE(
        {
            When_Modal_Shown([](QWidget *) {}); // looks at the dialog, closes nothing
            QDialog answered;
            answered.setWindowTitle("Answered");
            answered.exec();
        },
        "QDialog \"Answered\" stayed open for 300 ms");
    delete g_fast_watchdog;
}

} // namespace
} // namespace gx::test
