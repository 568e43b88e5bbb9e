/*
 * Drives the CAN receive editor window through an unreadable document: the error shown at show,
 * the question asked on OK, and what each answer does to the stored file. The fixture builds the
 * window over ReceiveCANTables inside a configuration folder. Message boxes are answered ahead of
 * time, and their text and icon are recorded.
 */
#include "can/can_frames.h"
#include "common/file_io.h"
#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "tables/ui/rule_table_window.h"
#include "text/text_table.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;

// The CAN receive editor as the program creates it: the generic window over its core.
class FrameWindowTest : public gx::test::ConfFolderWindowTest {
protected:
    void SetUp() override {
        ConfFolderWindowTest::SetUp();
        // The window reads and writes this CAN receive document of the configuration folder.
        path = state.files.path(ProjectFile::CAN_Rec_Frames);
        window =
            new RuleTableWindow(state, std::make_unique<ReceiveCANTables>(), "TFReceiveCAN", &root);
        // Set_Lang applies the current texts to the window before any test shows it.
        window->Set_Lang();
    }
    void TearDown() override { window->hide(); }

    // Returns the stored bytes, or an empty string when the file cannot be read.
    std::string Stored() {
        auto bytes = Read_File_Bytes(path);
        return bytes ? *bytes : std::string();
    }
    void Click_OK() {
        // Finds the OK button by its object name Btn_OK and clicks it.
        QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    }

    fs::path path;
    RuleTableWindow *window = nullptr; // child of root
};

// A document that cannot be read is reported at show and replaced only once the user says so.
TEST_F(FrameWindowTest, UnreadableDocumentIsReplacedOnlyWhenTheUserConfirms) {
    // The XML is cut off before the row closes, so the document cannot be parsed.
    const std::string broken = "<Receive_Frames><row COBID=\"1\"";
    ASSERT_TRUE(Write_File_Atomic(path, broken).ok());
    test::MessageBoxSeen seen;
    // Answers the next message box with Ok and records its text and icon in seen.
    test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(test::Wait_Until([&] { return seen.shown; })) << "the message at show";
    EXPECT_TRUE(seen.text.startsWith(QString::fromStdString(Text(3450))))
        << seen.text.toStdString();
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    // Nothing of the broken document is loaded.
    EXPECT_EQ(window->Tables().Rule_Count(0), 0);

    window->Tables().Set_Cell(0, 1, ReceiveCANTables::kCobId, "100");
    window->Tables().Set_Cell(0, 1, ReceiveCANTables::kDim, "1");
    window->Tables().Set_Cell(0, 1, ReceiveCANTables::kTimeOut, "0");
    // Answering No to the replace question keeps the window open and leaves the broken file on
    // disk.
    test::Answer_Next_Message_Box(QMessageBox::No, &seen);
    Click_OK();
    EXPECT_EQ(seen.text.toStdString(), Text(3451));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Stored(), broken);

    // Yes replaces the file with the edited rule and accepts the dialog; Enable is written first,
    // with Y.
    test::Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Click_OK();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_NE(Stored().find("<Receive_Frames><row Enable=\"Y\" COBID=\"100\""), std::string::npos)
        << Stored();

    // Read again, the document is a sound one: OK asks nothing more.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(window->Tables().Document_Unreadable());
    Click_OK();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace gx
