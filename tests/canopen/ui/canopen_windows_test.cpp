/*
 * Drives the three CANopen table editors and the EDS export command through the running program's
 * widgets, after a configuration named Plant1 has been created. Each test starts from
 * Start_With_Configuration. It reaches an editor either by its step button or by name from the
 * dialog registry. It then acts as a user would: it types into grid cells, clicks OK, and answers
 * message boxes and file dialogs through handlers set up before the action that shows them.
 * Results are checked on the widgets' texts and on the files the program leaves in the
 * configuration folder, read back as bytes.
 */
#include "app/ui/app_fixture.h"
#include "canopen/pdo_tables.h"
#include "common/file_io.h"
#include "tables/ui/rule_table_window.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <string>

namespace gx::test {
namespace {

namespace fs = std::filesystem;

// The CANopen editors and the data sheet command, reached from the main window of a program
// started over a temporary workspace with a configuration open.
class CANopenWindowsTest : public AppWindowTest {
protected:
    // Creates the configuration through the same new-project dialog a user sees. The handler that
    // types the name and presses Return is set before the click on Btn_New, because it answers the
    // modal that this click shows.
    void Start_With_Configuration() {
        Start();
        When_Modal_Shown([](QWidget *modal) {
            auto *edit = modal->findChildren<QLineEdit *>("E_New_Proj").front();
            QTest::keyClicks(edit, "Plant1");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        m_main->Button("Btn_New")->click();
        ASSERT_TRUE(m_state.Configuration_Open());
    }
    fs::path Conf_File(const char *name) { return m_state.Conf_Dir / name; }
    // A file that cannot be read gives an empty string, so a test expecting "" cannot tell an
    // empty file from a missing one.
    std::string Stored(const char *name) {
        auto bytes = Read_File_Bytes(Conf_File(name));
        return bytes ? *bytes : std::string();
    }
    // Null when the registry gives no widget, or gives one that is not a RuleTableWindow; the
    // callers check this with ASSERT_NE.
    RuleTableWindow *Window(const char *name) {
        return qobject_cast<RuleTableWindow *>(m_registry.Dialog(name));
    }
};

// Each step button must show the editor whose object name is paired with it; the button name
// labels a failing pair.
TEST_F(CANopenWindowsTest, StepButtonsOpenTheThreeEditors) {
    Start_With_Configuration();
    for (const auto &[button, window] :
         {std::pair{"Btn_PDO_CANopen", "TFSet_PDO_Access"},
          std::pair{"Btn_SDO_Client_CANopen", "TFSet_SDO_Client_Access"},
          std::pair{"Btn_SDO_Server_CANopen", "TFSet_SDO_Server_Access"}})
        EXPECT_EQ(Window_Shown_By(button), window) << button;
}

// Expected look of one editor: object name, width and least height, title before the program
// suffix, the two tab texts, and the row count and first column header shared by both of its
// grids.
struct WindowLayout {
    const char *name;
    QSize size;
    const char *caption;
    const char *tabs[2];
    int rows;
    const char *first_header;
};

TEST_F(CANopenWindowsTest, WindowsShowTheirTextsTabsAndTables) {
    Start_With_Configuration();
    const WindowLayout layouts[] = {
        {"TFSet_PDO_Access",
         {798, 337},
         "Set PDO Access",
         {"Receive PDO", "Transmit PDO"},
         30,
         "COB-ID"},
        {"TFSet_SDO_Client_Access",
         {798, 337},
         "Set SDO Client Access",
         {"SDO Read", "SDO Write"},
         256,
         "ID Device"},
        {"TFSet_SDO_Server_Access",
         {749, 337},
         "Set SDO Server Access",
         {"SDO in Read", "SDO in Write"},
         500,
         "Index"},
    };
    for (const WindowLayout &layout : layouts) {
        RuleTableWindow *window = Window(layout.name);
        ASSERT_NE(window, nullptr) << layout.name;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The width as listed; the height grown to show 20 rows where the screen allows.
        EXPECT_EQ(window->width(), layout.size.width()) << layout.name;
        EXPECT_GE(window->height(), layout.size.height()) << layout.name;
        EXPECT_EQ(window->windowTitle(), QString(layout.caption) + " - SWGX114 Configurator");
        EXPECT_EQ(window->findChild<QLabel *>("L_SW_Code")->text(), "SWGX114");
        auto *tabs = window->findChild<QTabWidget *>("PageControl1");
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->tabText(0), layout.tabs[0]);
        EXPECT_EQ(tabs->tabText(1), layout.tabs[1]);
        // Both tabs' grids, sga and sgb, must have the same length and first header, e.g. 30 rows
        // headed COB-ID in each PDO table.
        for (const char *grid : {"sga", "sgb"}) {
            auto *view = window->findChild<GridView *>(grid);
            ASSERT_NE(view, nullptr) << grid;
            EXPECT_EQ(view->model()->rowCount(), layout.rows);
            EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), layout.first_header);
        }
        // Closed by reject rather than through Btn_OK before the next editor is checked.
        window->reject();
    }
}

// The user types a Dimension of 9: OK shows the message and keeps the window open; with 2 the
// document is written.
TEST_F(CANopenWindowsTest, PDOOkChecksThenWrites) {
    Start_With_Configuration();
    RuleTableWindow *window = Window("TFSet_PDO_Access");
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Cells are typed into the Receive PDO grid only; the Transmit table stays empty, which the
    // stored document later shows as <Transmit_PDO/>.
    GridView *view = window->View(PDOTables::kReceive);
    // Go to the cell (the window active, the view with the focus, as after a click) and type:
    // the first key opens the cell editor, Return commits.
    auto type_cell = [&](int row, int column, const QString &text) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        view->setFocus();
        view->Set_Current_Cell(row, column);
        // Only the first character goes through the view, where it opens the editor. The selectAll
        // below then makes the full text replace it, so "0x181" ends as 0x181 and not 00x181.
        QTest::keyClick(view, text.at(0).toLatin1());
        auto *editor = view->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets the committed value reach the table before the next cell is chosen or the table is
        // read.
        QApplication::processEvents();
    };
    type_cell(1, PDOTables::kCobId, "0x181");
    type_cell(1, PDOTables::kDimension, "9");
    type_cell(1, PDOTables::kAddressB1, "0");
    type_cell(1, PDOTables::kTimeOut, "0");
    // Proves the typed text reached the stored table and not only the cell editor.
    ASSERT_EQ(window->Tables().Cell(0, 1, PDOTables::kCobId), "0x181");

    // The answer is set before the click that shows the box; seen records the box's text.
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(seen.text, "Error row 1!! [Receive PDO] Dimension must be between 1 and 8");
    // A refused OK leaves the window open and no PDO_CANopen.xml in the configuration folder.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(fs::exists(Conf_File("PDO_CANopen.xml")));

    // With Dimension 1, inside 1..8, the same OK passes, closes the window and writes the
    // document.
    type_cell(1, PDOTables::kDimension, "1");
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Every column is written as an attribute even when empty, the untouched Transmit table as an
    // empty element, and a version comment follows the root.
    EXPECT_EQ(Stored("PDO_CANopen.xml"),
              "<PDO_CANopen><Receive_PDO><row COB-ID=\"0x181\" Dimension=\"1\" Address_B1=\"0\" "
              "Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" "
              "Address_B7=\"\" Address_B8=\"\" TimeOut=\"0\" Mnemonic=\"\"/></Receive_PDO>"
              "<Transmit_PDO/></PDO_CANopen><!--SW_VERSION = 1.000-->");
}

// Btn_CANopen_EDS: with no table ever saved it says so before asking for a file; then the save
// dialog starts in the configuration folder and adds ".eds", and an existing file is replaced
// only after Yes to the question of every export (No the default: Enter keeps the file).
TEST_F(CANopenWindowsTest, EDSCommandWritesTheChosenFile) {
    Start_With_Configuration();
    // The missing-tables error comes before any file dialog, so only a message box answer is set.
    MessageBoxSeen nothing;
    Answer_Next_Message_Box(QMessageBox::Ok, &nothing); // no file dialog comes before it
    m_main->Button("Btn_CANopen_EDS")->click();
    EXPECT_EQ(nothing.icon, QMessageBox::Critical);
    EXPECT_EQ(nothing.text, "Error! The configuration has no PDO and no SDO server object to "
                            "describe: define them with \"Set PDO Access\" or \"Set SDO Server\" "
                            "and confirm with OK. Nothing was written.");
    // A saved PDO document with one receive row is enough to make the export go on to the file
    // dialog.
    ASSERT_TRUE(
        Write_File_Atomic(Conf_File("PDO_CANopen.xml"),
                          "<PDO_CANopen><Receive_PDO><row COB-ID=\"0x201\" Dimension=\"1\" "
                          "Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" "
                          "Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" "
                          "TimeOut=\"0\" Mnemonic=\"\"/></Receive_PDO></PDO_CANopen>")
            .ok());
    QString directory, filter;
    // Records where the save dialog starts and its filter, then enters a bare name so the added
    // extension can be seen.
    When_Modal_Shown([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "SaveEDS");
        directory = dialog->directory().absolutePath();
        filter = dialog->nameFilters().join(";");
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, "gateway");
        QTest::keyClick(name, Qt::Key_Return);
    });
    MessageBoxSeen confirmed;
    Answer_Next_Message_Box(QMessageBox::Ok, &confirmed);
    m_main->Button("Btn_CANopen_EDS")->click();
    EXPECT_EQ(fs::path(directory.toStdString()), m_state.Conf_Dir);
    EXPECT_EQ(filter, "Electronic Data Sheet (*.eds)");
    // The export confirms the file written and what it describes.
    EXPECT_EQ(confirmed.icon, QMessageBox::Information);
    // The bare name gateway became gateway.eds in the configuration folder, and the one row
    // written above is counted as 1 receive PDO.
    EXPECT_EQ(confirmed.text, "File written: " + QString::fromStdString(Conf_File("gateway.eds").string()) +
                                  "\nIt holds 1 receive PDOs, 0 transmit PDOs and 0 SDO server "
                                  "objects, besides the objects every CANopen device has.");
    const auto eds = Read_File_Bytes(Conf_File("gateway.eds"));
    ASSERT_TRUE(eds);
    // The data sheet uses CRLF line ends. [1400sub1] is the COB-ID entry of the first receive
    // PDO's communication parameters in the CANopen object dictionary.
    EXPECT_NE(eds->find("NrOfRXPDO=1\r\n"), std::string::npos);
    EXPECT_NE(eds->find("[1400sub1]"), std::string::npos);

    // Known content, so that a replaced file would show.
    ASSERT_TRUE(Write_File_Atomic(Conf_File("gateway.eds"), "kept").ok());
    MessageBoxSeen question;
    // The overwrite question comes after the file dialog accepts. Its handler is therefore set
    // from inside the file dialog's handler, before the Return that accepts it.
    When_Modal_Shown([&](QWidget *modal) {
        When_Modal_Shown([&](QWidget *box) {
            auto *message = qobject_cast<QMessageBox *>(box);
            ASSERT_NE(message, nullptr);
            question.text = message->text();
            EXPECT_EQ(message->defaultButton(), message->button(QMessageBox::No));
            // Return presses the default button, which must be No, so the file keeps its content.
            QTest::keyClick(message, Qt::Key_Return);
        });
        auto *name = modal->findChild<QLineEdit *>("fileNameEdit");
        QTest::keyClicks(name, "gateway");
        QTest::keyClick(name, Qt::Key_Return);
    });
    m_main->Button("Btn_CANopen_EDS")->click();
    EXPECT_EQ(question.text, "File already exists! Do you want to overwrite the file?\n" +
                                 QString::fromStdString(Conf_File("gateway.eds").string()));
    EXPECT_EQ(*Read_File_Bytes(Conf_File("gateway.eds")), "kept");

    // Cancel writes nothing.
    When_Modal_Shown([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    // Removed first, so its absence afterwards shows that the cancelled export wrote nothing.
    fs::remove(Conf_File("gateway.eds"));
    m_main->Button("Btn_CANopen_EDS")->click();
    EXPECT_FALSE(fs::exists(Conf_File("gateway.eds")));
}

// An SDO server row with NByte 3 is refused at export time. The message names the document and
// repeats the editor's own row error, and no file is made.
TEST_F(CANopenWindowsTest, EDSCommandReportsADocumentItCannotDescribe) {
    Start_With_Configuration();
    ASSERT_TRUE(Write_File_Atomic(Conf_File("SDO_Server_CANopen.xml"),
                                  "<SDO_Server_CANopen><SDO_Read><row Index=\"0x2000\" "
                                  "SubIndex=\"1\" NByte=\"3\" Address_B1=\"0\" Address_B2=\"\" "
                                  "Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/></SDO_Read>"
                                  "</SDO_Server_CANopen>")
                    .ok());
    MessageBoxSeen seen;
    When_Modal_Shown([&seen](QWidget *modal) {
        // Set while the file dialog is up, so it answers the box that follows the file name; the
        // name typed here already ends in .eds.
        Answer_Next_Message_Box(QMessageBox::Ok, &seen);
        auto *name = modal->findChild<QLineEdit *>("fileNameEdit");
        QTest::keyClicks(name, "gateway.eds");
        QTest::keyClick(name, Qt::Key_Return);
    });
    m_main->Button("Btn_CANopen_EDS")->click();
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, "Error!! The EDS file was not written, document SDO_Server_CANopen.xml: "
                         "Error row 1!! [SDO in Read] N Byte must be 1 or 2 or 4");
    EXPECT_FALSE(fs::exists(Conf_File("gateway.eds")));
}

} // namespace
} // namespace gx::test
