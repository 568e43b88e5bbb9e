// What every table window offers beyond the row commands: undo and redo, cell blocks from and
// to the clipboard, find and filter, CSV import. Shown on the Modbus TCP master editor; every
// rule-table window gets the same through the generic window.
#include "modbus/modbus_master.h"
#include "tables/ui/rule_table_window.h"

#include "common/file_io.h"
#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::Answer_Next_Message_Box;
using test::MessageBoxSeen;

constexpr int R = ModbusMasterTables::kRead;

class TableEditingTest : public gx::test::ConfFolderWindowTest {
protected:
    void SetUp() override {
        ConfFolderWindowTest::SetUp();
        window = new RuleTableWindow(state, std::make_unique<ModbusTCPMasterTables>(),
                                     "TFModbus_TCP_Master_Set_Access", &root);
        window->Set_Lang();
        window->Set_Tables_Factory([] { return std::make_unique<ModbusTCPMasterTables>(); });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override { window->hide(); }

    int Column(const char *attribute) {
        return window->Tables().table_schema(R).Column_Of(attribute);
    }
    const std::string &Cell(int row, const char *attribute) {
        return window->Tables().Cell(R, row, Column(attribute));
    }
    GridView *View() { return window->View(R); }
    // A key of the table's commands, pressed with the keyboard in the table (as after a click
    // in it).
    void Press(const QKeySequence &keys) {
        window->activateWindow(); // back from a message box
        QTest::qWaitForWindowActive(window);
        View()->setFocus();
        QTest::keySequence(View(), keys);
    }
    void Select(int row, const char *attribute) {
        View()->setFocus();
        View()->Set_Current_Cell(row, Column(attribute));
    }
    // Types into a cell as the user does: F2 opens the cell's editor, Enter closes it.
    void Type(int row, const char *attribute, const QString &text) {
        Select(row, attribute);
        QTest::keyClick(View(), Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, View());
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    RuleTableWindow *window = nullptr; // child of root
};

TEST_F(TableEditingTest, UndoAndRedoEveryKindOfEdit) {
    Type(1, "IP_Address", "10.0.0.1");
    ASSERT_EQ(Cell(1, "IP_Address"), "10.0.0.1");
    Type(2, "IP_Address", "10.0.0.2");
    // A row command is one step: Insert Row at row 1 moves both rules down.
    Select(1, "IP_Address");
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_InsRow"), Qt::LeftButton);
    ASSERT_EQ(Cell(3, "IP_Address"), "10.0.0.2");

    Press(QKeySequence::Undo);
    EXPECT_EQ(Cell(1, "IP_Address"), "10.0.0.1");
    EXPECT_EQ(Cell(2, "IP_Address"), "10.0.0.2");
    EXPECT_EQ(Cell(3, "IP_Address"), "");
    Press(QKeySequence::Undo);
    EXPECT_EQ(Cell(2, "IP_Address"), "");
    Press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(Cell(2, "IP_Address"), "10.0.0.2");
    Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(Cell(3, "IP_Address"), "10.0.0.2");

    // A new show starts a new history.
    window->hide();
    window->show();
    EXPECT_FALSE(window->Model(R)->Can_Undo());
}

TEST_F(TableEditingTest, ABlockFromASpreadsheetGoesThroughTheCellRules) {
    // Three columns from IP_Address on, two rows: a port, an unknown list item that the
    // Type list refuses, and a list item it takes.
    QApplication::clipboard()->setText("10.0.0.1\t502\t1\tNo Such Type\n"
                                       "10.0.0.2\t503\t2\tInput Register\n");
    Select(1, "IP_Address");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Press(QKeySequence::Paste);
    ASSERT_TRUE(seen.shown); // the refused item is named
    EXPECT_TRUE(seen.text.endsWith("Row 1, column Type: \"No Such Type\" is not an item of the "
                                   "list: the cell keeps its value."))
        << seen.text.toStdString();
    EXPECT_EQ(Cell(1, "IP_Address"), "10.0.0.1");
    EXPECT_EQ(Cell(2, "Port"), "503");
    EXPECT_EQ(Cell(2, "Slave_ID"), "2");
    EXPECT_EQ(Cell(1, "Type"), ""); // not an item of the list: left as it was, and said
    EXPECT_EQ(Cell(2, "Type"), "Input Register");
    // The whole block is one undo step.
    Press(QKeySequence::Undo);
    EXPECT_EQ(Cell(1, "IP_Address"), "");
    EXPECT_EQ(Cell(2, "Type"), "");

    // Check boxes take Y and N; the copied cells read back as they were pasted.
    QApplication::clipboard()->setText("N\t10.0.0.9\n");
    Select(3, "Enable");
    Press(QKeySequence::Paste);
    EXPECT_EQ(Cell(3, "Enable"), "N");
    EXPECT_EQ(Cell(3, "IP_Address"), "10.0.0.9");
}

TEST_F(TableEditingTest, TheFilterShowsTheMatchingRowsWithTheirNumbers) {
    Type(1, "IP_Address", "10.0.0.1");
    Type(2, "IP_Address", "10.0.0.2");
    Type(3, "IP_Address", "192.168.0.3");
    auto *find = window->findChild<QLineEdit *>("E_Find_1");
    ASSERT_NE(find, nullptr);
    Press(QKeySequence::Find);
    EXPECT_TRUE(find->hasFocus());
    QTest::keyClicks(find, "10.0.0");
    EXPECT_FALSE(View()->isRowHidden(0));
    EXPECT_FALSE(View()->isRowHidden(1));
    EXPECT_TRUE(View()->isRowHidden(2));
    // The row numbers stay on screen, and the second shown row keeps its number 2.
    EXPECT_TRUE(View()->verticalHeader()->isVisible());
    EXPECT_EQ(window->Model(R)->headerData(1, Qt::Vertical).toString(), "2");
    find->clear();
    EXPECT_FALSE(View()->isRowHidden(2));
}

TEST_F(TableEditingTest, ACsvImportNamesItsBadLinesAndImportsTheGoodRowsOnlyWhenAsked) {
    const fs::path file = state.Conf_Dir / "rules.csv";
    ASSERT_TRUE(Write_File_Atomic(file, "\xEF\xBB\xBFIP_Address;Port;Slave_ID;Type;Address;NPoint;"
                                        "PollTime;MaxError;Position;Bit;Mnemonic\r\n"
                                        "10.0.0.1;502;1;Holding Register;0;1;1000;0;0;;\"a;b\"\r\n"
                                        "10.0.0.2;70000;1;Holding Register;0;1;1000;0;0;;bad\r\n")
                    .ok());
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    EXPECT_FALSE(window->Import_Csv_File(R, file));
    EXPECT_TRUE(seen.shown);
    EXPECT_NE(seen.text.toStdString().find(Text_Format(1312, {3})), std::string::npos)
        << seen.text.toStdString();
    EXPECT_EQ(Cell(1, "IP_Address"), ""); // No: nothing imported

    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    EXPECT_TRUE(window->Import_Csv_File(R, file));
    EXPECT_EQ(Cell(1, "Mnemonic"), "a;b");
    EXPECT_EQ(Cell(2, "IP_Address"), "");
    EXPECT_TRUE(window->Model(R)->Can_Undo());
    Press(QKeySequence::Undo);
    EXPECT_EQ(Cell(1, "IP_Address"), "");
}

} // namespace
} // namespace gx
