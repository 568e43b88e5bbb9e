// The CSV menu of every table window, driven as a user does: a right click on the table, the
// menu item, the file dialog, the message that follows. Shown on the Modbus TCP master editor;
// every rule-table window gets the same through the generic window.
#include "modbus/modbus_master.h"
#include "tables/ui/rule_table_window.h"

#include "common/file_io.h"
#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/grid_view.h"
#include "widgets/qt_text.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::Answer_Next_Message_Box;
using test::Choose_File_In_Next_Dialog;
using test::MessageBoxSeen;

constexpr int R = ModbusMasterTables::kRead;

class TableCsvWindowTest : public gx::test::ConfFolderWindowTest {
protected:
    void SetUp() override {
        ConfFolderWindowTest::SetUp();
        state.settings.Conf_Name = "Plant";
        window = new RuleTableWindow(state, std::make_unique<ModbusTCPMasterTables>(),
                                     "TFModbus_TCP_Master_Set_Access", &root);
        window->Set_Lang();
        window->Set_Tables_Factory([] { return std::make_unique<ModbusTCPMasterTables>(); });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override { window->hide(); }

    GridView *View() { return window->View(R); }
    const std::string &Cell(int row, const char *attribute) {
        return window->Tables().Cell(R, row, window->Tables().table_schema(R).Column_Of(attribute));
    }

    // A right click on the table, then the menu item `text` chosen with the keyboard. The
    // choice runs inside the menu's own event loop, once the menu shows.
    void Choose_From_Table_Menu(const QString &text) {
        QTimer::singleShot(0, View(), [text] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu came";
            for (QAction *action : menu->actions()) {
                if (action->text() != text)
                    continue;
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
            menu->close();
            ADD_FAILURE() << "the menu has no item " << text.toStdString();
        });
        const QPoint at = View()->visualRect(View()->model()->index(0, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, View()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(View()->viewport(), &event);
    }

    RuleTableWindow *window = nullptr; // child of root
};

// Export: the dialog opens in the configuration's folder with "<configuration>-<table>.csv";
// the file has a byte-order mark and one caption line, or the attribute line too when the
// user chooses the export with attribute names; the message says how many rows were written.
TEST_F(TableCsvWindowTest, ExportStartsInTheConfigurationFolderWithASuggestedName) {
    window->Tables().Set_Cell(R, 1, window->Tables().table_schema(R).Column_Of("IP_Address"),
                              "10.0.0.1");
    window->Refresh_Table(R);
    struct Export {
        QString item;
        bool names;
    };
    for (const Export &e : {Export{"Export CSV...", false},
                            Export{"Export CSV with attribute names...", true}}) {
        SCOPED_TRACE(e.item.toStdString());
        fs::remove(state.Conf_Dir / "Plant-Modbus_Read.csv");
        QString folder, suggested;
        MessageBoxSeen seen;
        Choose_File_In_Next_Dialog("Plant-Modbus_Read.csv", [&](QFileDialog *dialog) {
            folder = dialog->directory().absolutePath();
            suggested = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
            Answer_Next_Message_Box(QMessageBox::Ok, &seen);
        });
        Choose_From_Table_Menu(e.item);
        ASSERT_TRUE(test::Wait_Until([&] { return seen.shown; })) << "no message after export";
        EXPECT_EQ(folder, QDir(temp.path()).absolutePath());
        EXPECT_EQ(suggested, "Plant-Modbus_Read.csv");
        // The confirmation names the file written.
        EXPECT_EQ(seen.text, "File written: " +
                                 QString::fromStdString((state.Conf_Dir / "Plant-Modbus_Read.csv")
                                                            .string()) +
                                 "\n1 rows exported.");
        const Result<std::string> csv = Read_File_Bytes(state.Conf_Dir / "Plant-Modbus_Read.csv");
        ASSERT_TRUE(csv.ok()) << csv.error();
        ASSERT_TRUE(csv->starts_with("\xEF\xBB\xBF" "Enable,Slave IP Address,")) << *csv;
        const std::size_t second = csv->find("\r\n") + 2;
        EXPECT_EQ(csv->substr(second).starts_with("Enable,IP_Address,"), e.names) << *csv;
        EXPECT_NE(csv->find("Y,10.0.0.1,"), std::string::npos) << *csv;
    }
    // A file that exists is replaced only after Yes to the question of every export.
    const fs::path existing = state.Conf_Dir / "Plant-Modbus_Read.csv";
    ASSERT_TRUE(Write_File_Atomic(existing, "kept").ok());
    MessageBoxSeen question;
    Choose_File_In_Next_Dialog("Plant-Modbus_Read.csv", [&](QFileDialog *) {
        Answer_Next_Message_Box(QMessageBox::No, &question);
    });
    Choose_From_Table_Menu("Export CSV...");
    ASSERT_TRUE(test::Wait_Until([&] { return question.shown; })) << "no overwrite question";
    EXPECT_EQ(question.text, "File already exists! Do you want to overwrite the file?\n" +
                                 QString::fromStdString(existing.string()));
    EXPECT_EQ(*Read_File_Bytes(existing), "kept");
}

// Import from the menu: the question lists every refused line with its line in the file and
// the table row it would have become; Yes takes the good rows in file order.
TEST_F(TableCsvWindowTest, ImportNamesTheLineAndTheRowOfEveryRefusedLine) {
    const fs::path file = state.Conf_Dir / "rules.csv";
    const std::string good = ";502;1;Holding Register;0;1;1000;0;0;;";
    ASSERT_TRUE(Write_File_Atomic(file, "IP_Address;Port;Slave_ID;Type;Address;NPoint;PollTime;"
                                        "MaxError;Position;Bit;Mnemonic\r\n"
                                        "10.0.0.1" + good + "first\r\n"
                                        "10.0.0.2;502;999;Holding Register;0;1;1000;0;0;;\r\n" +
                                        good + "no key\r\n"
                                        "10.0.0.3" + good + "second\r\n")
                    .ok());
    MessageBoxSeen seen;
    Choose_File_In_Next_Dialog(QString::fromStdString(file.string()), [&](QFileDialog *) {
        Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    });
    Choose_From_Table_Menu("Import CSV...");
    ASSERT_TRUE(test::Wait_Until([&] { return seen.shown; })) << "no question after import";
    EXPECT_TRUE(seen.text.contains("Line 3: Error row 2!! ")) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains("Line 4, table row 2: the key column is empty"))
        << seen.text.toStdString();
    EXPECT_FALSE(seen.text.contains("row 1!!")) << seen.text.toStdString();
    EXPECT_EQ(Cell(1, "Mnemonic"), "first");
    EXPECT_EQ(Cell(2, "Mnemonic"), "second");
    EXPECT_EQ(Cell(3, "IP_Address"), "");
}

// A file of many refused lines: the question shows the first ten and the count of all, and
// every listed line (with how many more were refused) is behind the details button, so the
// box stays within the screen.
TEST_F(TableCsvWindowTest, ManyRefusedLinesAreBehindTheDetailsButton) {
    const fs::path file = state.Conf_Dir / "many.csv";
    std::string csv = "IP_Address;Port;Slave_ID;Type;Address;NPoint;PollTime;MaxError;Position;"
                      "Bit;Mnemonic\r\n10.0.0.1;502;1;Holding Register;0;1;1000;0;0;;first\r\n";
    for (int i = 0; i < 150; ++i)
        csv += ";502;1;Holding Register;0;1;1000;0;0;;no key\r\n";
    ASSERT_TRUE(Write_File_Atomic(file, csv).ok());
    MessageBoxSeen seen;
    Choose_File_In_Next_Dialog(QString::fromStdString(file.string()), [&](QFileDialog *) {
        Answer_Next_Message_Box(QMessageBox::No, &seen);
    });
    Choose_From_Table_Menu("Import CSV...");
    ASSERT_TRUE(test::Wait_Until([&] { return seen.shown; })) << "no question after import";
    const std::string text = seen.text.toStdString();
    EXPECT_TRUE(seen.text.startsWith(QText_Format(1325, {150}))) << text;
    EXPECT_TRUE(seen.text.contains("Line 12, table row 2: ")) << text;
    EXPECT_FALSE(seen.text.contains("Line 13, table row 2: ")) << text;
    EXPECT_TRUE(seen.details.contains("Line 102, table row 2: ")) << seen.details.toStdString();
    EXPECT_FALSE(seen.details.contains("Line 103, table row 2: ")) << seen.details.toStdString();
    EXPECT_TRUE(seen.details.contains(QText_Format(1277, {50, 100}))) << seen.details.toStdString();
    EXPECT_NE(Cell(1, "Mnemonic"), "first"); // No: the table is as it was
}

} // namespace
} // namespace gx
