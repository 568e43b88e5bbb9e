/*
 * Tests the rule table window over the Modbus TCP master tables, plus one Modbus RTU case, against
 * a document in a temporary configuration folder. The helpers build that document from read and
 * write rows. Each test stores it before Show, because showing is what loads it. Tests then drive
 * buttons, tabs and cells as a user would and check the table cells or the stored bytes. Every
 * message box is answered before the click that raises it, and a MessageBoxSeen records its text
 * and icon.
 */
#include "modbus/modbus_master.h"
#include "tables/ui/rule_table_window.h"

#include "common/file_io.h"
#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;

// Table indices for View, Model, Cell and Set_Cell; Show_Tab asserts the visible table equals the
// tab index, so the same constants serve as tab numbers.
constexpr int R = ModbusMasterTables::kRead;
constexpr int W = ModbusMasterTables::kWrite;

// A complete Modbus_Read row. Only ip, port and name vary, so a test can give an empty key (ip "")
// or an out-of-range port (e.g. "70000") and keep every other attribute valid.
std::string Read_Row(const std::string &ip, const std::string &port, const std::string &name) {
    return "<row Enable=\"Y\" IP_Address=\"" + ip + "\" Port=\"" + port +
           "\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"10\" "
           "PollTime=\"1000\" MaxError=\"0\" Position=\"0\" Bit=\"\" Swap=\"N\" SwapWord=\"N\" "
           "Index_Topic=\"-1\" Mnemonic=\"" +
           name + "\"/>";
}

// A complete Modbus_Write row; unlike read rows it carries OnChange and OnCMD and has no
// Index_Topic, and only the mnemonic varies.
std::string Write_Row(const std::string &name) {
    return "<row Enable=\"Y\" IP_Address=\"10.0.0.9\" Port=\"502\" Slave_ID=\"1\" "
           "Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"0\" OnChange=\"N\" "
           "OnCMD=\"N\" MaxError=\"0\" Position=\"0\" Bit=\"\" Swap=\"N\" SwapWord=\"N\" "
           "Mnemonic=\"" +
           name + "\"/>";
}

// An empty argument leaves that section empty; once saved, an empty write section comes back as
// <Modbus_Write/>, as OkAsksBeforeDroppingRowsAfterTheFirstEmptyKey expects.
std::string Document(const std::string &read_rows, const std::string &write_rows) {
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read_rows +
           "</Modbus_Read><Modbus_Write>" + write_rows +
           "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>";
}

// The Modbus TCP master editor over a temporary configuration folder.
class ModbusWindowTest : public gx::test::ConfFolderWindowTest {
protected:
    // The window is built before any document exists; loading happens at Show, so each test may
    // Store first and Show after.
    void SetUp() override {
        ConfFolderWindowTest::SetUp();
        path = state.files.path(ProjectFile::ModbusTCPM_SetAccess);
        window = new RuleTableWindow(state, std::make_unique<ModbusTCPMasterTables>(),
                                     "TFModbus_TCP_Master_Set_Access", &root);
        window->Set_Lang();
    }
    // Refills the default texts so that a test that sets its own (SetLangTakesTheCurrentTexts)
    // leaves none behind for the next.
    void TearDown() override {
        window->hide();
        Texts().Fill_Default_Texts();
    }

    // The ASSERT inside this void helper only ends the helper, not the test; a failed write shows
    // up as a failure but later steps still run.
    void Store(const std::string &text) { ASSERT_TRUE(Write_File_Atomic(path, text).ok()); }
    // An unreadable or missing file reads as "", so "Stored() == before" comparisons stay
    // meaningful either way.
    std::string Stored() {
        auto bytes = Read_File_Bytes(path);
        return bytes ? *bytes : std::string();
    }

    // Waiting for exposure lets later mouse clicks and visualRect act on laid-out widgets.
    void Show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // EXPECT rather than ASSERT: a missing child is reported with its object name and nullptr is
    // returned to the caller.
    template <typename T = QPushButton> T *Child(const char *name) {
        T *child = window->findChild<T *>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Click(const char *button) { QTest::mouseClick(Child(button), Qt::LeftButton); }
    void Show_Tab(int index) {
        // Clicks the centre of the tab, as a user would, rather than setting the index, so the
        // window's own tab handling is what changes Visible_Table.
        QTabBar *bar = Child<QTabWidget>("PageControl1")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        ASSERT_EQ(window->Visible_Table(), index);
    }
    // Clicks a cell of the visible table (grid coordinates).
    void Click_Cell(int table, int row, int column) {
        GridView *view = window->View(table);
        const QRect rect = view->visualRect(window->Model(table)->Index_Of(row, column));
        // The row check confirms the click landed, since InsRow, DelRow and PasteRow act on the
        // current row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        ASSERT_EQ(view->Current_Grid_Row(), row);
    }
    // Looks the column up by attribute name in the table schema, so tests do not depend on column
    // positions, which differ between read and write tables.
    const std::string &Cell(int table, int row, const char *attribute) {
        RuleTables &tables = window->Tables();
        return tables.Cell(table, row, tables.table_schema(table).Column_Of(attribute));
    }

    fs::path path;
    RuleTableWindow *window = nullptr; // child of root
};

// Table rows are numbered from 1 (Cell(R, 1) is "first") while model()->index row 1 holds the
// second stored row ("second").
TEST_F(ModbusWindowTest, ShowLoadsTheDocumentWithItsTextsAndHiddenTopic) {
    Store(Document(Read_Row("10.0.0.1", "502", "first") + Read_Row("10.0.0.2", "502", "second"),
                   Write_Row("w1")));
    Show();
    EXPECT_EQ(window->objectName(), "TFModbus_TCP_Master_Set_Access");
    EXPECT_EQ(window->windowTitle(), "Set Modbus TCP Master Access - SWGX114 Configurator");
    EXPECT_EQ(Child<QLabel>("L_SW_Code")->text(), "SWGX114");
    auto *tabs = Child<QTabWidget>("PageControl1");
    EXPECT_EQ(tabs->tabText(0), "Modbus Read");
    EXPECT_EQ(tabs->tabText(1), "Modbus Write");
    EXPECT_EQ(tabs->currentIndex(), 0);
    ASSERT_NE(Child<GridView>("ACG_Modbus_Read"), nullptr);
    ASSERT_NE(Child<GridView>("ACG_Modbus_Write"), nullptr);

    GridView *read = window->View(R);
    QAbstractItemModel *model = read->model();
    EXPECT_EQ(model->rowCount(), 512);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Slave IP Address");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Insert the IP Address of Modbus TCP Slave");
    EXPECT_EQ(model->data(model->index(1, 14)).toString(), "second");
    EXPECT_TRUE(read->isColumnHidden(13)); // Topic
    EXPECT_EQ(Cell(W, 1, "Mnemonic"), "w1");

    // Every show starts again from the document: Cancel drops the edits and writes nothing.
    const std::string before = Stored();
    // An edit made straight on the tables, without the grid, still counts as a change Cancel asks
    // about.
    window->Tables().Set_Cell(R, 1, 15, "edited");
    test::MessageBoxSeen seen;
    test::Answer_Next_Message_Box(QMessageBox::No, &seen);
    Click("Btn_Cancel");
    EXPECT_EQ(seen.text, "The changes are not saved. Discard them?");
    EXPECT_TRUE(window->isVisible()); // No keeps the edits
    // Reuses the same record; only its text and shown state matter, and the second Cancel must
    // close.
    test::Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Click("Btn_Cancel");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Stored(), before);
    // The new show reloads from the unchanged file, so the "edited" cell is back to "first".
    Show();
    EXPECT_EQ(Cell(R, 1, "Mnemonic"), "first");
}

// Cancel asks only when a cell differs from what the show loaded: a cell typed and typed back
// again closes at once; each show starts from what it loaded.
TEST_F(ModbusWindowTest, CancelAsksOnlyWhenACellDiffersFromTheShow) {
    Store(Document(Read_Row("10.0.0.1", "502", "first"), Write_Row("w1")));
    // One answer for the whole test: only the last Cancel may ask.
    test::MessageBoxSeen seen;
    // Queued once for all three Cancels: had either of the first two asked, it would have used up
    // the No and kept the window open, which the ASSERTs below catch.
    test::Answer_Next_Message_Box(QMessageBox::No, &seen);
    for (int show = 0; show < 2; ++show) {
        Show();
        ColumnGridModel *model = window->Model(W);
        const QModelIndex mnemonic =
            model->Index_Of(1, window->Tables().table_schema(W).Column_Of("Mnemonic"));
        // Typing a value and then typing the original back leaves no difference, so the comparison
        // is against what the show loaded, not a record of edits.
        ASSERT_TRUE(model->setData(mnemonic, "typed"));
        ASSERT_TRUE(model->setData(mnemonic, "w1"));
        Click("Btn_Cancel");
        ASSERT_FALSE(seen.shown);
        EXPECT_FALSE(window->isVisible());
    }
    Show();
    // A real change to the read table, so this Cancel takes the queued No.
    window->Model(R)->Insert_Row(1, true);
    Click("Btn_Cancel");
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "The changes are not saved. Discard them?");
    EXPECT_TRUE(window->isVisible()); // No keeps the edits
}

TEST_F(ModbusWindowTest, OkChecksThenWritesAndCloses) {
    // Row 2 has port 70000, above the 65535 limit, so OK must refuse and write nothing.
    Store(Document(Read_Row("10.0.0.1", "502", "a") + Read_Row("10.0.0.2", "70000", "b"), ""));
    Show();
    const std::string before = Stored();
    test::MessageBoxSeen seen;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click("Btn_OK");
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, "Error row 2!! [Modbus Read] Port must be between 0 and 65535");
    EXPECT_TRUE(window->isVisible());
    // The cursor is moved to the failing row so the user lands on it.
    EXPECT_EQ(window->View(R)->Current_Grid_Row(), 2);
    EXPECT_EQ(Stored(), before);

    // Correcting the port lets the next OK pass with no box at all; the dialog then reports
    // Accepted.
    window->Tables().Set_Cell(R, 2, 3, "503");
    Click("Btn_OK");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_NE(Stored().find("Port=\"503\""), std::string::npos);
}

// Data below the first empty key is not stored: the user is asked before it is dropped.
TEST_F(ModbusWindowTest, OkAsksBeforeDroppingRowsAfterTheFirstEmptyKey) {
    // The empty IP address in row 2 is the first empty key; row 3 below it is what would be lost.
    Store(Document(Read_Row("10.0.0.1", "502", "a") + Read_Row("", "502", "gap") +
                       Read_Row("10.0.0.3", "502", "lost"),
                   ""));
    Show();
    const std::string before = Stored();
    test::MessageBoxSeen seen;
    test::Answer_Next_Message_Box(QMessageBox::No, &seen);
    Click("Btn_OK");
    EXPECT_EQ(seen.text, "Rows after the first empty row (2) hold data that will not be saved. "
                         "Save anyway?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Stored(), before);

    test::Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Click("Btn_OK");
    EXPECT_FALSE(window->isVisible());
    // After Yes only row 1 is written: the gap row and everything after it are dropped.
    EXPECT_EQ(Stored(), "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" +
                            Read_Row("10.0.0.1", "502", "a") +
                            "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>");
}

TEST_F(ModbusWindowTest, RowCommandsActOnTheVisibleTable) {
    Store(Document(Read_Row("10.0.0.1", "502", "r1") + Read_Row("10.0.0.2", "502", "r2"),
                   Write_Row("w1") + Write_Row("w2") + Write_Row("w3")));
    Show();
    Show_Tab(W);
    // Selects row 2 of the write tab; Insert puts a new row there with Enable "Y" and an empty
    // mnemonic, pushing w2 down to row 3.
    Click_Cell(W, 2, 15);
    Click("Btn_InsRow");
    EXPECT_EQ(Cell(W, 2, "Enable"), "Y");
    EXPECT_EQ(Cell(W, 2, "Mnemonic"), "");
    EXPECT_EQ(Cell(W, 3, "Mnemonic"), "w2");
    EXPECT_EQ(Cell(R, 2, "Mnemonic"), "r2"); // the hidden tab is untouched
    // Model row index 2 is table row 3, hence "w2".
    EXPECT_EQ(window->View(W)->model()->data(window->View(W)->model()->index(2, 15)).toString(),
              "w2");

    // Delete asks first; No keeps the row.
    test::MessageBoxSeen seen;
    test::Answer_Next_Message_Box(QMessageBox::No, &seen);
    Click("Btn_DelRow");
    EXPECT_EQ(seen.text, "Are you sure to delete the Row number 2");
    EXPECT_EQ(Cell(W, 3, "Mnemonic"), "w2");
    test::Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Click("Btn_DelRow");
    EXPECT_EQ(Cell(W, 2, "Mnemonic"), "w2");
    // The delete pulls the rows up and leaves the last of the 512 rows empty; the write table is
    // back to w1, w2, w3.
    EXPECT_EQ(Cell(W, 512, "Enable"), "");
    EXPECT_EQ(window->Tables().Rule_Count(W), 3);
    EXPECT_EQ(window->Tables().Rule_Count(R), 2);
}

TEST_F(ModbusWindowTest, PasteIsRefusedAcrossTables) {
    Store(Document(Read_Row("10.0.0.1", "502", "r1"), Write_Row("w1")));
    Show();
    Click_Cell(R, 1, 15);
    // The copied row remembers its table; pasting into the write table is refused and leaves the
    // target empty.
    Click("Btn_CopyRow");
    Show_Tab(W);
    Click_Cell(W, 5, 15);
    test::MessageBoxSeen seen;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click("Btn_PasteRow");
    EXPECT_EQ(seen.text, "Error!!! Copy a valid row before Paste it");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(Cell(W, 5, "IP_Address"), "");

    // Within the table it was copied from, the paste goes through.
    Show_Tab(R);
    // Row 4 lies below the one stored rule, yet the paste within the read table fills it with the
    // whole copied row.
    Click_Cell(R, 4, 15);
    Click("Btn_PasteRow");
    EXPECT_EQ(Cell(R, 4, "Mnemonic"), "r1");
    EXPECT_EQ(Cell(R, 4, "IP_Address"), "10.0.0.1");
}

TEST_F(ModbusWindowTest, IncompleteDocumentIsReportedOnShow) {
    // A row missing required attributes: loading stops there, so no rules are loaded at all.
    Store(Document("<row IP_Address=\"10.0.0.1\"/>", ""));
    test::MessageBoxSeen seen;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Show();
    // The note arrives after the window appears, hence the wait rather than a direct check.
    ASSERT_TRUE(test::Wait_Until([&] { return seen.shown; })) << "the message at show";
    EXPECT_EQ(seen.text, "Error!! The document is incomplete: row 1 of Modbus_Read lacks the "
                         "attribute Port. That row and the rows after it were not loaded.");
    EXPECT_EQ(window->Tables().Rule_Count(R), 0);
}

TEST_F(ModbusWindowTest, SetLangTakesTheCurrentTexts) {
    Texts().set(2300, "Modbus TCP");
    Texts().set(2310, "Adresse");
    Texts().set(2307, "Schreiben");
    // Texts changed in the shared table take effect only through Set_Lang; the title and header
    // change even before the first show.
    window->Set_Lang();
    EXPECT_EQ(window->windowTitle(), "Modbus TCP - SWGX114 Configurator");
    EXPECT_EQ(window->Model(R)->headerData(1, Qt::Horizontal).toString(), "Adresse");
    // The controls of a window never shown yet take the texts when they appear.
    Show();
    EXPECT_EQ(Child<QTabWidget>("PageControl1")->tabText(1), "Schreiben");
    // A change of language while the window is open.
    Texts().set(2307, "Scrivere");
    window->Set_Lang();
    EXPECT_EQ(Child<QTabWidget>("PageControl1")->tabText(1), "Scrivere");
}

// Builds its own state and root instead of the fixture, so it fills the default texts itself; the
// RTU tables use their own document and a 13-column grid.
TEST(RtuWindow, IsTheSameMachineWithItsOwnDocument) {
    Texts().Fill_Default_Texts();
    QTemporaryDir temp;
    AppState state;
    state.Conf_Dir = fs::path(temp.path().toStdString());
    state.files.Set_Files(state.Conf_Dir);
    QWidget root;
    auto *window =
        new RuleTableWindow(state, std::make_unique<ModbusRTUMasterTables>(), "TFSetAccess", &root);
    window->Set_Lang();
    EXPECT_EQ(window->objectName(), "TFSetAccess");
    EXPECT_EQ(window->windowTitle(), "Set Modbus Access - SWGX114 Configurator");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->View(R)->model()->columnCount(), 13);
    EXPECT_TRUE(window->View(R)->isColumnHidden(11)); // Topic
    // Fills row 1 with values that pass the OK check, so the click saves and closes.
    window->Tables().Set_Cell(R, 1, 2, "5");
    window->Tables().Set_Cell(R, 1, 3, "Holding Register");
    window->Tables().Set_Cell(R, 1, 4, "0");
    window->Tables().Set_Cell(R, 1, 5, "1");
    window->Tables().Set_Cell(R, 1, 6, "1");
    window->Tables().Set_Cell(R, 1, 7, "0");
    window->Tables().Set_Cell(R, 1, 8, "0");
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    auto bytes = Read_File_Bytes(state.files.path(ProjectFile::ModbusM_SetAccess));
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find("Slave_ID=\"5\""), std::string::npos);
    // The saved RTU document ends with its own root tag followed by the version comment.
    EXPECT_TRUE(bytes->ends_with("</EtherNetIP_to_Modbus><!--SW_VERSION = 1.002-->"));
}

} // namespace
} // namespace gx
