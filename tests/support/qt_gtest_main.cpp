// Entry of the window tests: a QApplication on the offscreen platform, the watchdog over modal
// dialogs, then GoogleTest.
#include "support/window_test_support.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Ends every test's waits for dialogs with the test, so that a dialog that never came fails the
// test that waited for it and no wait spills into the next test.
class ModalWaitListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override { gx::test::Finish_Modal_Waits(); }
};

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModalWaitListener);
    gx::test::Start_Modal_Watchdog();
    return RUN_ALL_TESTS();
}
