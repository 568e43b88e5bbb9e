/*
 * Drives the DeviceNet offset window on project files stored through the fixture. At show it reads
 * the slave network and the stored offsets and reports problems in a message box; at OK it writes
 * the offsets back, asking first when that would drop data. Each message box is answered by arming
 * test::Answer_Next_Message_Box before the action that raises it, and its text is checked through
 * the MessageBoxSeen it fills.
 */
#include "devicenet/dnet_network.h"
#include "devicenet/ui/define_offset_window.h"

#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "tables/ui/rule_table_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using DefineOffsetWindowTest = test::ConfFolderWindowTest;
// Wraps slave rows in the network root and appends a version comment.
std::string Network(const std::string &rows) {
    return "<DNET_Net>" + rows + "</DNET_Net><!--SW_VERSION = 1.000-->";
}
// One slave row; Slave_Row(4, 2, 1) gives ID="4" NB_IN="2" NB_OUT="1" Mnemonic="s4".
std::string Slave_Row(int id, int in, int out) {
    return "<row ID=\"" + std::to_string(id) + "\" NB_IN=\"" + std::to_string(in) + "\" NB_OUT=\"" +
           std::to_string(out) + "\" Mnemonic=\"s" + std::to_string(id) + "\"/>";
}

TEST_F(DefineOffsetWindowTest, OffsetWindowShowsTheSelectedSlaveAndAsksBeforeDroppingLostOffsets) {
    Store(ProjectFile::DNETM_Net, Network(Slave_Row(4, 2, 1) + Slave_Row(8, 1, 3)));
    // Offsets are stored for slave 8 (one input byte at offset 5) and for node 30, which the
    // network does not list; slave 4 has none.
    Store(ProjectFile::DNETM_DefOff,
          "<Define_Offset><Nodo_DNET ID=\"8\"><ByteIN><row Offset=\"5\" Mnemonic=\"in\"/>"
          "</ByteIN><ByteOUT/></Nodo_DNET><Nodo_DNET ID=\"30\"><ByteIN/><ByteOUT/></Nodo_DNET>"
          "</Define_Offset>");
    auto *window = new TFDefOffset(state, &root);
    test::MessageBoxSeen told;
    // Armed before Show since the message is raised while the window is shown; the wait below
    // lasts until the hook has recorded it.
    test::Answer_Next_Message_Box(QMessageBox::Ok, &told);
    Show(window);
    ASSERT_TRUE(test::Wait_Until([&] { return told.shown; })) << "the message at show";
    // Message 4130 formatted with 1; node 30 is the one stored node that the network lacks.
    EXPECT_EQ(told.text, QString::fromStdString(Text_Format(4130, {1})));
    EXPECT_EQ(window->windowTitle(), "Define Offset - SWGX114 Configurator");
    EXPECT_EQ(window->Node_View()->model()->rowCount(), 2);
    // The first slave, 4, is selected at show: its two ByteIN rows match its NB_IN of 2.
    EXPECT_EQ(window->Table_View(DeviceNetOffsets::kByteIn)->model()->rowCount(), 2);

    // Click slave 8: its stored offsets, not those of the slave before it.
    GridView *slaves = window->Node_View();
    // Row 2 of the node grid is slave 8; its ByteIN table then has one row (NB_IN 1) holding the
    // stored offset 5 in column 1, and ByteOUT has three (NB_OUT 3).
    QTest::mouseClick(slaves->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Cell_Rect(slaves, 2, 1).center());
    QAbstractItemModel *in = window->Table_View(DeviceNetOffsets::kByteIn)->model();
    ASSERT_EQ(in->rowCount(), 1);
    EXPECT_EQ(in->data(in->index(0, 1)).toString(), "5");
    EXPECT_EQ(window->Table_View(DeviceNetOffsets::kByteOut)->model()->rowCount(), 3);

    // OK asks about the lost offsets; No drops them.
    test::MessageBoxSeen asked;
    test::Answer_Next_Message_Box(QMessageBox::No, &asked);
    // Answering No still saves and closes: node 30 is gone from the saved document while slave 8's
    // offset survives.
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(asked.text, QString::fromStdString(Text_Format(4131, {1})));
    EXPECT_FALSE(window->isVisible());
    const std::string saved = Stored(ProjectFile::DNETM_DefOff);
    EXPECT_EQ(saved.find("ID=\"30\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Nodo_DNET ID=\"8\"><ByteIN><row Offset=\"5\" Mnemonic=\"in\"/>"),
              std::string::npos)
        << saved;
}

// A document that could not be read is not replaced by what the window shows unless asked.
TEST_F(DefineOffsetWindowTest, UnreadableOffsetDocumentIsReplacedOnlyWhenTheUserSaysSo) {
    Store(ProjectFile::DNETM_Net, Network(Slave_Row(4, 1, 1)));
    // A truncated document that cannot be parsed; the window reports it at show and still opens.
    Store(ProjectFile::DNETM_DefOff, "<Define_Offset><Nodo_DNET ID=\"4\">");
    auto *window = new TFDefOffset(state, &root);
    test::MessageBoxSeen told;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &told);
    Show(window);
    ASSERT_TRUE(test::Wait_Until([&] { return told.shown; })) << "the message at show";
    EXPECT_TRUE(told.text.startsWith("Malformed XML")) << told.text.toStdString();

    test::MessageBoxSeen asked;
    test::Answer_Next_Message_Box(QMessageBox::No, &asked);
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(asked.text, QString::fromStdString(Text(4134)));
    // No keeps the window open and leaves the unreadable document untouched.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Stored(ProjectFile::DNETM_DefOff), "<Define_Offset><Nodo_DNET ID=\"4\">");

    // Yes to the same prompt writes what the window holds, a node 4 with a ByteIN row, and closes.
    test::Answer_Next_Message_Box(QMessageBox::Yes, &asked);
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(Stored(ProjectFile::DNETM_DefOff).find("<Nodo_DNET ID=\"4\"><ByteIN><row "),
              std::string::npos);
}

} // namespace
} // namespace gx
