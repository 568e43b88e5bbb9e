// The boxes the device reads otherwise than the table shows them: OK asks before saving, with
// the cursor on the first of them; No keeps the window open and the document as it was.
#include "tables/ui/rule_table_window.h"

#include "common/file_io.h"
#include "support/conf_folder_window_fixture.h"
#include "support/device_reading_tables.h"
#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/grid_view.h"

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
using T = test::DeviceReadingTables;

class DeviceReadingWindowTest : public gx::test::ConfFolderWindowTest {
protected:
    void SetUp() override { ConfFolderWindowTest::SetUp(); }
    fs::path Document() const { return state.files.path(ProjectFile::CAN_Rec_Frames); }
    std::string Stored() const {
        auto bytes = Read_File_Bytes(Document());
        return bytes ? *bytes : std::string();
    }
    RuleTableWindow *Open() {
        auto *window = new RuleTableWindow(state, std::make_unique<T>(), "TFReading", &root);
        window->Set_Lang();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    static void Click_OK(RuleTableWindow *window) {
        QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    }
};

TEST_F(DeviceReadingWindowTest, OkAsksAboutTheBoxesAndNoKeepsTheWindowOpen) {
    ASSERT_TRUE(
        Write_File_Atomic(Document(), T::Document({{"Y", "a", "Y"}, {"Y", "b", " y"}})).ok());
    // The stored document is told about at show, once.
    test::MessageBoxSeen noted;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &noted);
    RuleTableWindow *window = Open();
    ASSERT_TRUE(test::Wait_Until([&] { return noted.shown; })) << "the note at show";
    EXPECT_EQ(noted.text, "Modbus Read: Row 2, column \"OnTimer\" is not ticked here, but the "
                          "device will take it as ticked.");
    const std::string before = Stored();

    test::MessageBoxSeen asked;
    test::Answer_Next_Message_Box(QMessageBox::No, &asked);
    Click_OK(window);
    ASSERT_TRUE(asked.shown);
    EXPECT_EQ(asked.text, "Modbus Read: Row 2, column \"OnTimer\" is not ticked here, but the "
                          "device will take it as ticked.\n\nSave anyway?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->View(0)->Current_Grid_Row(), 2);
    EXPECT_EQ(window->View(0)->Current_Grid_Column(), T::kTimer);
    EXPECT_EQ(Stored(), before);

    test::MessageBoxSeen accepted;
    test::Answer_Next_Message_Box(QMessageBox::Yes, &accepted);
    Click_OK(window);
    EXPECT_TRUE(accepted.shown);
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(Stored().find("Timer=\" y\""), std::string::npos) << Stored();
}

// Boxes read alike by the device and the table: OK saves without a question.
TEST_F(DeviceReadingWindowTest, NothingToAskWhenTheDeviceReadsAsShown) {
    ASSERT_TRUE(
        Write_File_Atomic(Document(), T::Document({{"Y", "a", "Y"}, {"N", "b", " y"}})).ok());
    RuleTableWindow *window = Open();
    Click_OK(window);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace gx
