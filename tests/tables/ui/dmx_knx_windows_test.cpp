#include "dmx/dmx_default_values.h"
#include "knx/knx_access.h"
#include "tables/ui/rule_table_window.h"

#include "common/file_io.h"
#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/grid_model.h"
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

// The folder fixture, and a count of the places where a text holds a part.
class DmxKnxWindowTest : public test::ConfFolderWindowTest {
protected:
    static int Count(const std::string &text, const std::string &part) {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

// Rows beyond the channel count are told at show and dropped only when the user says so at OK.
TEST_F(DmxKnxWindowTest, DmxTellsAboutRowsBeyondTheChannelsAndAsksAtOk) {
    Store(ProjectFile::ParGen, "<Par_Gen><DMX_Num_Channels>4</DMX_Num_Channels></Par_Gen>");
    std::string rows;
    for (int k = 0; k < 6; ++k)
        rows += "<Row Default_Value=\"" + std::to_string(k) + "\" Mnemonic=\"\"/>";
    Store(ProjectFile::DMX_Default_Values, "<DMX_Default_Values>" + rows + "</DMX_Default_Values>");
    auto *window =
        new RuleTableWindow(state, std::make_unique<DMXDefaultValueTables>(), "TFDMXDefVal", &root);
    window->Set_Lang();
    test::MessageBoxSeen told;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &told);
    Show(window);
    ASSERT_TRUE(test::Wait_Until([&] { return told.shown; })) << "the message at show";
    EXPECT_EQ(told.text, QString::fromStdString(Text_Format(1310, {2, 4})));
    EXPECT_EQ(window->windowTitle(), "DMX Default Value - SWGX114 Configurator");
    EXPECT_EQ(window->View(0)->model()->rowCount(), 4);
    EXPECT_FALSE(window->findChild<QPushButton *>("Btn_InsRow")->isVisible());
    EXPECT_FALSE(window->findChild<QPushButton *>("Btn_PasteRow")->isVisible());

    test::MessageBoxSeen asked;
    test::Answer_Next_Message_Box(QMessageBox::No, &asked);
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(asked.text, QString::fromStdString(Text_Format(1311, {2, 4})));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Count(Stored(ProjectFile::DMX_Default_Values), "<Row "), 4);
}

TEST_F(DmxKnxWindowTest, KnxRefusesABadAddressAndPutsTheCursorOnIt) {
    Store(ProjectFile::KNX_SetAccess,
          "<BACnet_to_KNX><KNX_in_Write><row Enable=\"Y\" Source_Address=\"1.1.1\" "
          "Destination_Address=\"32/1\" APCI=\"Read\" Priority=\"Low\" Format=\"None\" "
          "Extended=\"N\" ReTest=\"N\" On_Change=\"N\" Poll_Time=\"\" Position=\"0\" "
          "Bit_Mode=\"No\" Length=\"1\" Mnemonic=\"\"/></KNX_in_Write></BACnet_to_KNX>");
    auto *window =
        new RuleTableWindow(state, std::make_unique<KNXAccessTables>(), "TFKNXAccess", &root);
    window->Set_Lang();
    Show(window);
    EXPECT_EQ(window->windowTitle(), "KNX Set Access - SWGX114 Configurator");
    EXPECT_EQ(window->View(0)->model()->rowCount(), 1024);
    const std::string before = Stored(ProjectFile::KNX_SetAccess);
    test::MessageBoxSeen seen;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(seen.text, "Error row 1!! [KNX in Write] Destination Address must be a valid KNX "
                         "Address (Ex. 230.240)");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->View(0)->Current_Grid_Column(), KNXAccessTables::kDestination);
    EXPECT_EQ(Stored(ProjectFile::KNX_SetAccess), before);
    window->hide();
}

// A lower-case "y" in OnTimer is ticked for the KNX table (the grid shows the box ticked) and
// so the check asks for a Poll Time; once the box is cleared the row is saved.
TEST_F(DmxKnxWindowTest, KnxGridAndCheckReadTheTimerBoxAlike) {
    Store(ProjectFile::KNX_SetAccess,
          "<BACnet_to_KNX><KNX_in_Write><row Enable=\"Y\" Source_Address=\"1.1.1\" "
          "Destination_Address=\"1/1/1\" APCI=\"Read\" Priority=\"Low\" Format=\"None\" "
          "Extended=\"N\" ReTest=\"N\" On_Change=\"N\" On_Timer=\"y\" Poll_Time=\"0\" "
          "Position=\"0\" Bit_Mode=\"No\" Length=\"1\" Mnemonic=\"\"/></KNX_in_Write>"
          "</BACnet_to_KNX>");
    auto *window =
        new RuleTableWindow(state, std::make_unique<KNXAccessTables>(), "TFKNXAccess", &root);
    window->Set_Lang();
    Show(window);
    GridView *view = window->View(0);
    auto *model = static_cast<GridModel *>(view->model());
    EXPECT_EQ(model->data(model->Index_Of(1, KNXAccessTables::kOnTimer), Qt::CheckStateRole),
              QVariant(Qt::Checked));

    test::MessageBoxSeen seen;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(seen.text, "Error row 1!! [KNX in Write] Poll Time must be between 1 and 100000000");
    EXPECT_EQ(view->Current_Grid_Column(), KNXAccessTables::kPollTime);
    EXPECT_TRUE(window->isVisible());

    view->setFocus();
    view->Set_Current_Cell(1, KNXAccessTables::kOnTimer);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(model->data(model->Index_Of(1, KNXAccessTables::kOnTimer), Qt::CheckStateRole),
              QVariant(Qt::Unchecked));
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Count(Stored(ProjectFile::KNX_SetAccess), "On_Timer=\"N\""), 1);
}

// Typing over a free-entry list cell replaces its text, as in every other cell: the typed key
// opens the editor with the old text selected, not after it ("Toggle" + "Write" was
// "ToggleWrite"). Tab then takes the text and moves on, and the next typing lands there.
TEST_F(DmxKnxWindowTest, TypingOverAFreeEntryListCellReplacesItsText) {
    Store(ProjectFile::KNX_SetAccess,
          "<BACnet_to_KNX><KNX_in_Write><row Enable=\"Y\" Source_Address=\"1.1.1\" "
          "Destination_Address=\"1/1/1\" APCI=\"Toggle\" Priority=\"Low\" Format=\"None\" "
          "Extended=\"N\" ReTest=\"N\" On_Change=\"N\" Poll_Time=\"1000\" Position=\"0\" "
          "Bit_Mode=\"No\" Length=\"1\" Mnemonic=\"\"/></KNX_in_Write></BACnet_to_KNX>");
    auto *window =
        new RuleTableWindow(state, std::make_unique<KNXAccessTables>(), "TFKNXAccess", &root);
    window->Set_Lang();
    Show(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    GridView *view = window->View(0);
    const auto cell = [&](int column) { return window->Tables().Cell(0, 1, column); };
    // By the keyboard from the cell before, as a user fills a row.
    view->setFocus();
    view->Set_Current_Cell(1, KNXAccessTables::kDestination);
    QTest::keyClick(view, Qt::Key_Tab);
    ASSERT_EQ(view->Current_Grid_Column(), KNXAccessTables::kApci);
    test::Type_Keys("Write\t");
    EXPECT_EQ(cell(KNXAccessTables::kApci), "Write");
    EXPECT_EQ(view->Current_Grid_Column(), KNXAccessTables::kPriority);
    // The same by F2, as every other cell: the old text is selected and typing replaces it.
    view->Set_Current_Cell(1, KNXAccessTables::kApci);
    QTest::keyClick(view, Qt::Key_F2);
    test::Type_Keys("Read\t");
    EXPECT_EQ(cell(KNXAccessTables::kApci), "Read");
    window->hide();
}

} // namespace
} // namespace gx
