#include "opcua/ui/opcua_server_access_window.h"

#include "common/file_io.h"
#include "common/row_clipboard.h"
#include "opcua/variable_tables.h"
#include "support/conf_folder_window_fixture.h"
#include "support/file_text.h"
#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/qt_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace gx::test {
namespace {

using V = OpcUaVariableTables;

constexpr const char *kHead = "<OPC_UA_Server><OPC_UA_Server_Variables>";
constexpr const char *kTail = "</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->";

std::string Row(const std::string &type, const std::string &position, const std::string &length,
                const std::string &name) {
    return "<row Enable=\"Y\" Type=\"" + type + "\" Position=\"" + position + "\" Length=\"" +
           length + "\" Name=\"" + name + "\" ReadWrite=\"Read/Write\" Mnemonic=\"\"/>";
}

class OpcUaWindowTest : public ConfFolderWindowTest {
protected:
    void SetUp() override {
        ConfFolderWindowTest::SetUp();
        Row_Clipboard().Clear();
        m_window.reset(Make_OPC_UA_Server_Access(state, nullptr));
    }
    void TearDown() override { m_window.reset(); }

    std::filesystem::path Document_Path() const {
        return state.files.path(ProjectFile::OPC_UA_Server);
    }
    void Write_Document(const std::string &rows) {
        Store(ProjectFile::OPC_UA_Server, kHead + rows + kTail);
    }
    std::string Document_Text() const { return File_Text(Document_Path()); }

    void Show() {
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    GridView *View() const { return m_window->View(0); }
    const V &Tables() const { return dynamic_cast<const V &>(m_window->Tables()); }
    const std::string &Text(int row, int column) const { return Tables().Cell(0, row, column); }
    bool Checked(int row) const { return Tables().Is_Ticked(0, row, V::kEnable); }
    // Whether the table lets the user change the cell, as the view asks it.
    bool Editable(int row, int column) const {
        return View()->model()->flags(View()->model()->index(row - 1, column - 1)) &
               Qt::ItemIsEditable;
    }
    QPushButton *Button(const char *name) const { return m_window->findChild<QPushButton *>(name); }
    QPoint Cell_Center(int row, int column) const {
        const QModelIndex index = View()->model()->index(row - 1, column - 1);
        View()->scrollTo(index);
        return View()->visualRect(index).center();
    }
    // The offscreen platform does not give the focus back to the window after a drop-down
    // list closes, as a desktop does.
    void Activate() {
        if (QApplication::activeWindow() != m_window.get()) {
            m_window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        }
    }
    void Click_Cell(int row, int column) {
        Activate();
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, Cell_Center(row, column));
    }
    void Double_Click_Cell(int row, int column) {
        Activate();
        const QPoint at = Cell_Center(row, column);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, at);
    }

    // The editor open on a cell, if any.
    QWidget *Editor_Of(int row, int column) const {
        return View()->indexWidget(View()->model()->index(row - 1, column - 1));
    }

    // Opens the drop-down list of a cell and clicks one of its items, as the user does.
    void Pick(int row, int column, const QString &item) {
        Double_Click_Cell(row, column);
        auto *combo = qobject_cast<QComboBox *>(Editor_Of(row, column));
        ASSERT_NE(combo, nullptr) << "no drop-down list opened "
                                  << (QApplication::focusWidget()
                                          ? QApplication::focusWidget()->metaObject()->className()
                                          : "none")
                                  << " cur " << View()->currentIndex().row() << ","
                                  << View()->currentIndex().column();
        EXPECT_FALSE(combo->isEditable()); // a list, not free text
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        const int found = combo->findText(item);
        ASSERT_GE(found, 0) << item.toStdString();
        const QModelIndex entry = list->model()->index(found, 0);
        list->scrollTo(entry);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
        // Escape in the list's editor closes it; the choice is already in the cell.
        QTest::keyClick(combo, Qt::Key_Escape);
    }

    // Types into a cell: F2 opens its editor, the text replaces the cell's, Enter confirms (the
    // editor hands its text to the table on the next pass of the event loop). A cell that
    // cannot be edited opens no editor and the keys reach the table only.
    void Type_Into(int row, int column, const QString &text) {
        Click_Cell(row, column);
        QTest::keyClick(View(), Qt::Key_F2);
        QWidget *editor = Editor_Of(row, column);
        if (editor == nullptr) {
            QTest::keyClicks(View(), text);
            QTest::keyClick(View(), Qt::Key_Return);
            return;
        }
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    std::unique_ptr<RuleTableWindow> m_window;
};

TEST_F(OpcUaWindowTest, NewConfigurationShowsTheEmptyTableAndTexts) {
    Show();
    EXPECT_EQ(m_window->objectName(), "TFOPC_UA_Server_Access");
    EXPECT_EQ(m_window->windowTitle(),
              "Definition of OPC UA Server Variables - SWGX114 Configurator");
    EXPECT_EQ(m_window->width(), 1200);
    EXPECT_EQ(View()->model()->rowCount(), 250);
    EXPECT_EQ(View()->model()->headerData(5, Qt::Horizontal).toString(), "R/W");
    EXPECT_EQ(Button("Btn_PasteRow")->text(), "Paste Row");
    // The buttons describe this window's table (the original hints named the SNMP Trap List).
    EXPECT_EQ(Button("Btn_OK")->toolTip(), "Confirm and save the OPC UA Server Variables");
    EXPECT_EQ(Button("Btn_Cancel")->toolTip(), "Exit without saving the OPC UA Server Variables");
    for (int row = 1; row <= 250; ++row) {
        EXPECT_TRUE(Checked(row)) << row;
        EXPECT_TRUE(Text(row, V::kType).empty()) << row;
    }
    Button("Btn_OK")->click();
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(Document_Text(),
              "<OPC_UA_Server><OPC_UA_Server_Variables/></OPC_UA_Server><!--SW_VERSION = 1.001-->");
}

TEST_F(OpcUaWindowTest, Int64SetsLength8AndLengthCannotBeEdited) {
    Show();
    Pick(3, V::kType, "Int64");
    EXPECT_EQ(Text(3, V::kType), "Int64");
    EXPECT_EQ(Text(3, V::kLength), "8");
    EXPECT_EQ(Text(3, V::kReadWrite), "Read/Write");
    EXPECT_FALSE(Editable(3, V::kLength));
    Type_Into(3, V::kLength, "99");
    EXPECT_EQ(Text(3, V::kLength), "8");
}

// Typing in the R/W list cell chooses the item the typed text begins (as a list does) without
// opening its drop-down; Tab then takes it and moves on, and the text typed next lands in
// Mnemonic. An open drop-down took the Tab and the following keys, which were lost.
TEST_F(OpcUaWindowTest, TypingInAListCellChoosesAnItemAndTabMovesOn) {
    Write_Document(Row("Int16", "0", "2", "Speed"));
    Show();
    Click_Cell(1, V::kName);
    test::Type_Keys("\tread o\tpump speed\t");
    EXPECT_EQ(Text(1, V::kReadWrite), "Read Only");
    EXPECT_EQ(Text(1, V::kMnemonic), "pump speed");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Back on R/W, from the table: the typed key picks the other item.
    Click_Cell(1, V::kReadWrite);
    test::Type_Keys("read/\tnote\t");
    EXPECT_EQ(Text(1, V::kReadWrite), "Read/Write");
    EXPECT_EQ(Text(1, V::kMnemonic), "note");
}

// The mark of a cell as the view shows it: its reason (the tooltip's first part), empty when
// the cell passes its rule; a marked cell has a background of its own.
std::string Mark_Of(const GridView *view, int row, int column) {
    const QModelIndex index = view->model()->index(row - 1, column - 1);
    const QVariant background = view->model()->data(index, Qt::BackgroundRole);
    const std::string tip = view->model()->data(index, Qt::ToolTipRole).toString().toStdString();
    if (!background.isValid())
        return {};
    return tip.substr(0, tip.find("\n\n"));
}

// Cells that fail their column's rule are marked at show and while the user types, with the
// check's own message; an access the list does not have is told at show and asked at OK, since
// the device would give Read Only.
TEST_F(OpcUaWindowTest, CellsThatFailTheirRuleAreMarkedAsTheUserTypes) {
    Write_Document("<row Enable=\"Y\" Type=\"Int16\" Position=\"0\" Length=\"2\" Name=\"a\" "
                   "ReadWrite=\"Write\" Mnemonic=\"\"/>" +
                   Row("Int16", "3000", "2", "b"));
    MessageBoxSeen noted;
    Answer_Next_Message_Box(QMessageBox::Ok, &noted);
    Show();
    ASSERT_TRUE(Wait_Until([&] { return noted.shown; })) << "the note at show";
    EXPECT_EQ(noted.text.toStdString(), "Row 1, R/W \"Write\" is not one of Read Only, "
                                        "Read/Write; the device takes it as Read Only");
    EXPECT_EQ(
        Mark_Of(View(), 1, V::kReadWrite),
        "R/W \"Write\" is not one of Read Only, Read/Write; the device takes it as Read Only");
    EXPECT_EQ(Mark_Of(View(), 2, V::kPosition),
              "Error row 2!! Position Must be Between 0 and 2000");
    EXPECT_EQ(Mark_Of(View(), 1, V::kPosition), "");
    EXPECT_EQ(Mark_Of(View(), 3, V::kPosition), ""); // an empty row is no variable

    Type_Into(2, V::kPosition, "10");
    EXPECT_EQ(Mark_Of(View(), 2, V::kPosition), "");
    Type_Into(1, V::kPosition, "abc");
    EXPECT_EQ(Mark_Of(View(), 1, V::kPosition),
              "Error row 1!! Position Must be Between 0 and 2000");
    // A character the device's 8-bit text cannot hold (committed as the cell editor does: the
    // test keyboard types ASCII only).
    View()->model()->setData(View()->model()->index(0, V::kName - 1),
                             QString::fromUtf8("x\xc4\x80"));
    EXPECT_EQ(Mark_Of(View(), 1, V::kName), gx::Text_Format(1456, {1}));
    Type_Into(1, V::kName, "a");
    Type_Into(1, V::kPosition, "0");
    EXPECT_EQ(Mark_Of(View(), 1, V::kPosition), "");
    EXPECT_EQ(Mark_Of(View(), 1, V::kName), "");

    // OK asks about the access the device reads otherwise; No keeps the window open.
    MessageBoxSeen asked;
    Answer_Next_Message_Box(QMessageBox::No, &asked);
    Button("Btn_OK")->click();
    ASSERT_TRUE(asked.shown);
    EXPECT_TRUE(asked.text.startsWith("Row 1, R/W \"Write\"")) << asked.text.toStdString();
    EXPECT_TRUE(m_window->isVisible());

    Pick(1, V::kReadWrite, "Read Only");
    EXPECT_EQ(Mark_Of(View(), 1, V::kReadWrite), "");
    Button("Btn_OK")->click();
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_NE(Document_Text().find("ReadWrite=\"Read Only\""), std::string::npos);
}

// Tab and Shift+Tab, in a cell editor or in the table, pass over a Length that the row's type
// fixes (a name typed after Tab lands in Name, not in the Length that would drop it), and stop
// on the Length of a string type.
struct TabCase {
    const char *type;
    int after_tab; // the column Tab from Position goes to
};

void PrintTo(const TabCase &c, std::ostream *out) {
    *out << c.type;
}

class OpcUaTabTest : public OpcUaWindowTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(OpcUaTabTest, TabAndShiftTabSkipAFixedLength) {
    const TabCase &c = GetParam();
    Show();
    Pick(1, V::kType, c.type);
    Click_Cell(1, V::kPosition);
    QTest::keyClick(View(), Qt::Key_F2);
    QWidget *editor = Editor_Of(1, V::kPosition);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "16");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(Text(1, V::kPosition), "16");
    EXPECT_EQ(View()->Current_Grid_Row(), 1);
    EXPECT_EQ(View()->Current_Grid_Column(), c.after_tab);
    // The editor of the cell Tab went to is open: what the user types goes there.
    QWidget *next = Editor_Of(1, c.after_tab);
    ASSERT_NE(next, nullptr);
    QTest::keyClicks(next, "Speed");
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Text(1, c.after_tab), "Speed");
    EXPECT_EQ(View()->Current_Grid_Column(), V::kPosition); // Shift+Tab back over Length
    if (QWidget *back = Editor_Of(1, V::kPosition))
        QTest::keyClick(back, Qt::Key_Escape);

    // Without an editor open, Tab in the table moves the same way.
    Click_Cell(1, V::kPosition);
    QTest::keyClick(View(), Qt::Key_Tab);
    EXPECT_EQ(View()->Current_Grid_Column(), c.after_tab);
    QTest::keyClick(View(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(View()->Current_Grid_Column(), V::kPosition);
    EXPECT_TRUE(m_window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Types, OpcUaTabTest,
                         ::testing::Values(TabCase{"Int64", V::kName}, TabCase{"Boolean", V::kName},
                                           TabCase{"String", V::kLength}));

// At the end of a row Tab goes on to the first cell of the next row that can be changed (the
// Enable box); Shift+Tab from there comes back to the row's last cell.
TEST_F(OpcUaWindowTest, TabWrapsToTheNextRowsFirstChangeableCell) {
    Show();
    Click_Cell(1, V::kMnemonic);
    QTest::keyClick(View(), Qt::Key_Tab);
    EXPECT_EQ(View()->Current_Grid_Row(), 2);
    EXPECT_EQ(View()->Current_Grid_Column(), V::kEnable);
    QTest::keyClick(View(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(View()->Current_Grid_Row(), 1);
    EXPECT_EQ(View()->Current_Grid_Column(), V::kMnemonic);
}

TEST_F(OpcUaWindowTest, ChoosingStringAgainResetsATypedLengthTo10) {
    Show();
    Pick(1, V::kType, "String");
    EXPECT_EQ(Text(1, V::kLength), "10");
    Type_Into(1, V::kLength, "32");
    EXPECT_EQ(Text(1, V::kLength), "32");
    Pick(1, V::kType, "String");
    EXPECT_EQ(Text(1, V::kLength), "10");
    EXPECT_FALSE(!Editable(1, V::kLength));
    // The access list offers the two names only.
    Pick(1, V::kReadWrite, "Read Only");
    EXPECT_EQ(Text(1, V::kReadWrite), "Read Only");
}

TEST_F(OpcUaWindowTest, LoadedStringKeepsItsStoredLength) {
    Write_Document(Row("String", "0", "32", "s") + Row("Int16", "4", "2", "t"));
    Show();
    EXPECT_EQ(Text(1, V::kLength), "32");
    EXPECT_FALSE(!Editable(1, V::kLength));
    EXPECT_TRUE(!Editable(2, V::kLength));
}

TEST_F(OpcUaWindowTest, DeleteAsksWithTheRowNumber) {
    Write_Document(Row("Byte", "1", "1", "r1") + Row("Byte", "2", "1", "r2") +
                   Row("Byte", "3", "1", "r3"));
    Show();
    Click_Cell(2, V::kName);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    Button("Btn_DelRow")->click();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Are you sure to delete the Row number 2");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(Text(2, V::kName), "r2");

    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Button("Btn_DelRow")->click();
    EXPECT_EQ(Text(2, V::kName), "r3");
    EXPECT_TRUE(Text(3, V::kType).empty());
    EXPECT_TRUE(Checked(250));
}

TEST_F(OpcUaWindowTest, InsertOpensAnEmptyEnabledRow) {
    Write_Document(Row("Byte", "1", "1", "r1") + Row("Int32", "2", "4", "r2"));
    Show();
    Click_Cell(1, V::kName);
    Button("Btn_InsRow")->click();
    EXPECT_TRUE(Text(1, V::kType).empty());
    EXPECT_TRUE(Checked(1));
    EXPECT_EQ(Text(2, V::kName), "r1");
    EXPECT_EQ(Text(3, V::kName), "r2");
    EXPECT_TRUE(!Editable(3, V::kLength)); // moved with its row
}

// A block pasted from a spreadsheet goes through the rules of typing: the type sets the Length,
// which the block then cannot overwrite, and the access its default. One undo step.
TEST_F(OpcUaWindowTest, APastedBlockFollowsTheTypeRule) {
    Show();
    Click_Cell(1, V::kType);
    QApplication::clipboard()->setText("Int64\t16\t99\tSpeed\n");
    // The Length that the type fixes does not take the pasted 99, and the user is told.
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.contains(
        "Row 1, column Length: \"99\" was not taken: the cell cannot be changed."))
        << seen.text.toStdString();
    EXPECT_EQ(Text(1, V::kType), "Int64");
    EXPECT_EQ(Text(1, V::kPosition), "16");
    EXPECT_EQ(Text(1, V::kLength), "8");
    EXPECT_EQ(Text(1, V::kName), "Speed");
    EXPECT_EQ(Text(1, V::kReadWrite), "Read/Write");
    EXPECT_FALSE(Editable(1, V::kLength));

    Activate(); // back from the message
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    for (int column : {V::kType, V::kPosition, V::kLength, V::kName, V::kReadWrite})
        EXPECT_EQ(Text(1, column), "") << column;
    EXPECT_TRUE(Editable(1, V::kLength));
}

// A CSV file: every bad line is named before anything changes; the good rows come in with the
// access default where the file has none, and the type's rule for their Length.
TEST_F(OpcUaWindowTest, ImportedRowsAreCheckedAndFollowTheTypeRule) {
    m_window->Set_Tables_Factory([] { return std::make_unique<V>(); });
    Show();
    const std::filesystem::path file = state.Conf_Dir / "variables.csv";
    ASSERT_TRUE(Write_File_Atomic(file, "Type;Position;Length;Name\r\n"
                                        "String;0;32;Label\r\n"
                                        "Int32;1999;4;Far\r\n"
                                        "UInt16;40;2;Count\r\n")
                    .ok());
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    ASSERT_TRUE(m_window->Import_Csv_File(0, file));
    // The line would have become row 2, after the one good line before it.
    EXPECT_TRUE(seen.text.contains("Line 3: Error row 2!! Position 1999 plus Length 4"))
        << seen.text.toStdString();
    EXPECT_EQ(Text(1, V::kLength), "32");
    EXPECT_TRUE(Editable(1, V::kLength));
    EXPECT_EQ(Text(2, V::kName), "Count");
    EXPECT_FALSE(Editable(2, V::kLength));
    EXPECT_TRUE(Checked(2));
    for (int row : {1, 2})
        EXPECT_EQ(Text(row, V::kReadWrite), "Read/Write") << row;
    EXPECT_EQ(Text(3, V::kType), "");
}

// An import takes list values as a paste does: another case or blanks name the item; a type
// that names none is refused by the table's check, told before anything changes, and its line
// is not imported.
TEST_F(OpcUaWindowTest, ImportedListValuesAreMatchedIgnoringCaseAndBlanks) {
    m_window->Set_Tables_Factory([] { return std::make_unique<V>(); });
    Show();
    const std::filesystem::path file = state.Conf_Dir / "variables.csv";
    ASSERT_TRUE(Write_File_Atomic(file, "Type;Position;Length;Name;ReadWrite\r\n"
                                        "int16;0;2;a;read only\r\n"
                                        "Int17;4;2;b;Read Only\r\n"
                                        " DOUBLE ;8;8;c;READ/WRITE\r\n")
                    .ok());
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    ASSERT_TRUE(m_window->Import_Csv_File(0, file));
    EXPECT_TRUE(seen.text.contains("Line 3: ")) << seen.text.toStdString();
    EXPECT_FALSE(seen.text.contains("Line 2: ")) << seen.text.toStdString();
    EXPECT_FALSE(seen.text.contains("Line 4: ")) << seen.text.toStdString();
    EXPECT_EQ(Tables().grid(0).Row_Texts(1),
              (std::vector<std::string>{"", "Int16", "0", "2", "a", "Read Only", ""}));
    EXPECT_EQ(Tables().grid(0).Row_Texts(2),
              (std::vector<std::string>{"", "Double", "8", "8", "c", "Read/Write", ""}));
    EXPECT_TRUE(Checked(1) && Checked(2)); // no Enable in the file: enabled
    EXPECT_EQ(Text(3, V::kType), "");
}

TEST_F(OpcUaWindowTest, PasteIntoAUsedRowAsksAndNoChangesNothing) {
    Write_Document(Row("String", "1", "32", "src") + Row("Int16", "2", "2", "used"));
    Show();

    // Nothing copied in this showing yet: refused.
    Click_Cell(2, V::kName);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Button("Btn_PasteRow")->click();
    EXPECT_EQ(seen.text, "Error!!! Copy a valid row before Paste it");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);

    Click_Cell(1, V::kName);
    Button("Btn_CopyRow")->click();
    Click_Cell(2, V::kName);
    const std::vector<std::string> before = Tables().grid(0).Row_Texts(2);
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    Button("Btn_PasteRow")->click();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Row Already used. Do you want to overwrite the values?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(Tables().grid(0).Row_Texts(2), before);
    EXPECT_FALSE(Editable(2, V::kLength));

    // Yes takes the row over, with the pasted Length and the String type's editable Length.
    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Button("Btn_PasteRow")->click();
    EXPECT_EQ(Text(2, V::kName), "src");
    EXPECT_EQ(Text(2, V::kLength), "32");
    EXPECT_FALSE(!Editable(2, V::kLength));
}

TEST_F(OpcUaWindowTest, PositionErrorKeepsTheWindowOpenAndWritesNothing) {
    Write_Document(Row("Byte", "1", "1", "a"));
    const std::string original = Document_Text();
    Show();
    Pick(7, V::kType, "Byte");
    Type_Into(7, V::kPosition, "2000");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Button("Btn_OK")->click();
    EXPECT_EQ(seen.text, "Error row 7!! Position Must be Between 0 and 2000");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Document_Text(), original);
    EXPECT_EQ(View()->Current_Grid_Row(), 7);
    EXPECT_EQ(View()->Current_Grid_Column(), V::kPosition);
    EXPECT_EQ(m_window->focusWidget(), View()); // the keyboard is back in the table

    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Button("Btn_Cancel")->click();
    EXPECT_EQ(seen.text, "The changes are not saved. Discard them?");
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    EXPECT_EQ(Document_Text(), original);
}

// The new checks name their cell: the cursor lands on it, the keyboard in the table.
TEST_F(OpcUaWindowTest, AnImageCheckErrorPutsTheCursorOnItsCell) {
    Write_Document(Row("Int32", "1999", "4", "a") + Row("Byte", "0", "1", "a"));
    Show();
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Button("Btn_OK")->click();
    EXPECT_EQ(seen.text, "Error row 1!! Position 1999 plus Length 4 runs past the end of the "
                         "data array (2000 bytes)");
    EXPECT_EQ(View()->Current_Grid_Row(), 1);
    EXPECT_EQ(View()->Current_Grid_Column(), V::kLength);
    EXPECT_EQ(m_window->focusWidget(), View()); // the keyboard is back in the table

    Type_Into(1, V::kPosition, "0");
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Button("Btn_OK")->click();
    EXPECT_EQ(seen.text, "Error row 2!! The Name is already used by row 1");
    EXPECT_EQ(View()->Current_Grid_Row(), 2);
    EXPECT_EQ(View()->Current_Grid_Column(), V::kName);
    EXPECT_TRUE(m_window->isVisible());
}

// Rows that share bytes may be meant: a question, and the user may go on.
TEST_F(OpcUaWindowTest, OverlappingRowsAskBeforeSaving) {
    Write_Document(Row("Int32", "0", "4", "a") + Row("Int16", "2", "2", "b"));
    const std::string original = Document_Text();
    Show();
    Type_Into(1, V::kMnemonic, "edited");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    Button("Btn_OK")->click();
    EXPECT_EQ(seen.text, "Rows 1 and 2 share the bytes 2 to 3 of the data array. Save anyway?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Document_Text(), original);
    EXPECT_EQ(View()->Current_Grid_Row(), 2);

    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Button("Btn_OK")->click();
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_NE(Document_Text().find("edited"), std::string::npos);
}

// No question without a change; after one, Escape, Cancel and the title bar's button ask,
// and No keeps the window with the edits.
TEST_F(OpcUaWindowTest, ClosingAfterEditsAsksWhetherToDiscardThem) {
    Write_Document(Row("Byte", "1", "1", "a"));
    Show();
    QTest::keyClick(View(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible()); // nothing changed: no question

    Show();
    Type_Into(1, V::kName, "b");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    QTest::keyClick(View(), Qt::Key_Escape);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Text(1, V::kName), "b");

    seen = {};
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    m_window->close(); // the title bar's button
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(m_window->isVisible());

    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Button("Btn_Cancel")->click();
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
}

// The keyboard's clipboard keys run the row commands; Delete clears the selected cells that
// can be edited.
TEST_F(OpcUaWindowTest, CopyPasteAndDeleteFromTheKeyboard) {
    Write_Document(Row("Int16", "4", "2", "a"));
    Show();
    Click_Cell(1, V::kName);
    QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
    Click_Cell(3, V::kName);
    QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(3, V::kType), "Int16");
    EXPECT_EQ(Text(3, V::kName), "a");
    EXPECT_EQ(Text(3, V::kPosition), "4");

    // Position and Name of row 3 selected: cleared; the read-only Length stays.
    Click_Cell(3, V::kPosition);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      Cell_Center(3, V::kName));
    QTest::keyClick(View(), Qt::Key_Delete);
    EXPECT_EQ(Text(3, V::kPosition), "");
    EXPECT_EQ(Text(3, V::kName), "");
    EXPECT_EQ(Text(3, V::kLength), "2");
    EXPECT_EQ(Text(3, V::kType), "Int16");
}

// The window may be enlarged to show many more rows.
TEST_F(OpcUaWindowTest, TheWindowCanBeResized) {
    Show();
    EXPECT_EQ(m_window->width(), 1200);
    EXPECT_LT(m_window->minimumSize().height(), 337);
    EXPECT_GT(m_window->maximumSize().height(), 2000);
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowMaximizeButtonHint);
    const int rows_before = View()->rowAt(View()->viewport()->height() - 1);
    const int taller = m_window->height() + 30 * View()->verticalHeader()->defaultSectionSize();
    m_window->resize(1200, taller);
    QApplication::processEvents();
    EXPECT_GT(View()->rowAt(View()->viewport()->height() - 1), rows_before + 20);
    // The buttons stay at the bottom edge, inside the window's margin.
    ASSERT_NE(m_window->layout(), nullptr);
    EXPECT_EQ(Button("Btn_OK")->geometry().bottom(),
              taller - 1 - m_window->layout()->contentsMargins().bottom());
}

// The export writes the table as shown, unsaved edits included, after the same check as OK.
TEST_F(OpcUaWindowTest, ExportNodeSetWritesTheShownTableAfterTheCheck) {
    Write_Document(Row("Byte", "1", "1", "Level"));
    const std::string original = Document_Text();
    Show();
    EXPECT_EQ(Button("Btn_ExportNodeSet")->text(), "Export NodeSet");
    Pick(2, V::kType, "Int16");
    Type_Into(2, V::kPosition, "4");
    Type_Into(2, V::kName, "Speed");
    const std::filesystem::path target = state.Conf_Dir / "model.xml";
    const auto answer_dialog = [&] {
        When_Modal_Shown([&](QWidget *modal) {
            auto *files = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(files, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(files->objectName(), "SaveNodeSet");
            EXPECT_EQ(files->windowTitle(), "Export the OPC UA NodeSet2 File");
            // As typed into the name field (choosing a file that exists in the list needs the
            // folder's contents, which the dialog reads in the background).
            files->findChild<QLineEdit *>("fileNameEdit")
                ->setText(QString::fromStdString(target.string()));
            static_cast<QDialog *>(files)->accept();
        });
    };
    answer_dialog();
    MessageBoxSeen confirmed;
    Answer_Next_Message_Box(QMessageBox::Ok, &confirmed);
    Button("Btn_ExportNodeSet")->click();
    // The export confirms the file written and how many variables it holds.
    EXPECT_EQ(confirmed.icon, QMessageBox::Information);
    EXPECT_EQ(confirmed.text, "File written: " + QString::fromStdString(target.string()) +
                                  "\nIt holds 2 OPC UA variables.");
    const std::string exported = *Read_File_Bytes(target);
    EXPECT_NE(exported.find("BrowseName=\"1:Level\""), std::string::npos);
    EXPECT_NE(exported.find("BrowseName=\"1:Speed\" ParentNodeId=\"ns=1;s=GX114\" "
                            "DataType=\"Int16\""),
              std::string::npos)
        << exported;
    EXPECT_EQ(Document_Text(), original); // nothing saved

    // An existing file is replaced only after asking.
    answer_dialog();
    MessageBoxSeen question;
    Answer_Next_Message_Box(QMessageBox::No, &question);
    Button("Btn_ExportNodeSet")->click();
    EXPECT_EQ(question.text, "File already exists! Do you want to overwrite the file?\n" +
                                 QString::fromStdString(target.string()));
    EXPECT_EQ(*Read_File_Bytes(target), exported);

    // A table that fails the check is not exported: no dialog, the message of OK.
    Type_Into(2, V::kPosition, "2000");
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Button("Btn_ExportNodeSet")->click();
    EXPECT_EQ(seen.text, "Error row 2!! Position Must be Between 0 and 2000");
    EXPECT_EQ(*Read_File_Bytes(target), exported);
}

TEST_F(OpcUaWindowTest, DataAfterTheFirstEmptyRowIsNotDroppedWithoutAsking) {
    Write_Document(Row("Byte", "1", "1", "a") + Row("Byte", "2", "1", "b"));
    const std::string original = Document_Text();
    Show();
    Pick(4, V::kType, "Int16");
    Type_Into(4, V::kPosition, "8");

    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    Button("Btn_OK")->click();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text,
              "Rows after the first empty row (3) hold data that will not be saved. Save anyway?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Document_Text(), original);
    EXPECT_EQ(Text(4, V::kType), "Int16"); // the edits are still there

    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Button("Btn_OK")->click();
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(Document_Text(), original); // rows 1 and 2, as the user agreed
}

TEST_F(OpcUaWindowTest, RowsBeyondTheTableAreAnnouncedAndKeptOnlyByChoice) {
    std::string rows;
    for (int i = 1; i <= 252; ++i)
        rows += Row("Byte", std::to_string(i), "1", "v" + std::to_string(i));
    Write_Document(rows);
    const std::string original = Document_Text();

    MessageBoxSeen loaded;
    Answer_Next_Message_Box(QMessageBox::Ok, &loaded);
    Show();
    ASSERT_TRUE(Wait_Until([&] { return loaded.shown; })) << "the message at show";
    EXPECT_EQ(loaded.text, "The document holds 252 variable rows, but the table shows only the "
                           "first 250. The rows after row 250 cannot be edited here.");
    EXPECT_EQ(loaded.icon, QMessageBox::Information);
    EXPECT_EQ(Text(250, V::kName), "v250");

    MessageBoxSeen keep;
    Answer_Next_Message_Box(QMessageBox::Yes, &keep);
    Button("Btn_OK")->click();
    ASSERT_TRUE(keep.shown);
    EXPECT_EQ(keep.text, "The document holds 2 rows after row 250 that the table cannot show. "
                         "Keep them at the end of the document? (No removes them)");
    EXPECT_EQ(Document_Text(), original);

    // Shown again: announced again; this time the user drops them.
    Answer_Next_Message_Box(QMessageBox::Ok, &loaded);
    loaded.shown = false;
    Show();
    ASSERT_TRUE(Wait_Until([&] { return loaded.shown; })) << "the message at the second show";
    Answer_Next_Message_Box(QMessageBox::No, &keep);
    Button("Btn_OK")->click();
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(Document_Text().find("v251"), std::string::npos);
    EXPECT_NE(Document_Text().find("v250"), std::string::npos);
}

// What stands under the document's name, and the reason the message must give.
struct UnreadableCase {
    std::function<void(const std::filesystem::path &)> make;
    const char *reason;
};

class OpcUaUnreadableTest : public OpcUaWindowTest,
                            public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(OpcUaUnreadableTest, DocumentIsReportedWithTheReasonNotShownAsDefaults) {
    GetParam().make(Document_Path());
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Show();
    ASSERT_TRUE(Wait_Until([&] { return seen.shown; })) << "the message at show";
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text.section('\n', 0, 0),
              "Error! The variable document cannot be read: the table is shown empty, "
              "and OK replaces the document.");
    EXPECT_TRUE(seen.text.contains(QString("cannot be read: ") + GetParam().reason))
        << seen.text.toStdString();
    EXPECT_TRUE(Text(1, V::kType).empty());

    // OK replaces the document only when the user says so.
    MessageBoxSeen asked;
    Answer_Next_Message_Box(QMessageBox::No, &asked);
    Button("Btn_OK")->click();
    ASSERT_TRUE(asked.shown);
    EXPECT_EQ(asked.text.toStdString(), gx::Text(3451));
    EXPECT_EQ(asked.icon, QMessageBox::Question);
    EXPECT_TRUE(m_window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Names, OpcUaUnreadableTest,
    ::testing::Values(
        UnreadableCase{
            [](const auto &path) { ASSERT_TRUE(Write_File_Atomic(path, "<OPC_UA_Server><row")); },
            "Malformed XML"},
        UnreadableCase{[](const auto &path) { std::filesystem::create_directory(path); },
                       "Is a directory"},
        UnreadableCase{
            [](const auto &path) { std::filesystem::create_symlink(path.filename(), path); },
            "Too many levels of symbolic links"}));

TEST_F(OpcUaWindowTest, ShowingAgainDropsUnsavedEditsAndTheCopyFlag) {
    Write_Document(Row("Byte", "1", "1", "a"));
    Show();
    Click_Cell(1, V::kName);
    Button("Btn_CopyRow")->click();
    Pick(2, V::kType, "Float");
    Answer_Next_Message_Box(QMessageBox::Yes, nullptr);
    Button("Btn_Cancel")->click();

    Show();
    EXPECT_TRUE(Text(2, V::kType).empty());
    Click_Cell(3, V::kName);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Button("Btn_PasteRow")->click();
    EXPECT_EQ(seen.text, "Error!!! Copy a valid row before Paste it");
}

// A block that runs past row 250: the rows that fit are pasted as one undo step, and a message
// lists every pasted line that fell beyond the table.
TEST_F(OpcUaWindowTest, PastingBeyondTheLastRowTellsWhatDidNotFit) {
    Show();
    QString block;
    for (int line = 1; line <= 16; ++line)
        block += QString("Int16\t%1\t2\tv%1\n").arg(line * 2);
    QApplication::clipboard()->setText(block);
    Click_Cell(245, V::kType);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    const QString expected_start =
        "Not everything pasted went into the table. What fits is pasted; Undo (Ctrl+Z) takes "
        "back the whole paste.\n\n10 pasted lines lie beyond row 250, the last row of the table, "
        "and were not pasted:\nPasted line 7: Int16 | 14 | 2 | v14\n";
    EXPECT_TRUE(seen.text.startsWith(expected_start)) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.endsWith("Pasted line 16: Int16 | 32 | 2 | v32"))
        << seen.text.toStdString();
    for (int row = 245; row <= 250; ++row) {
        EXPECT_EQ(Text(row, V::kType), "Int16") << row;
        EXPECT_EQ(Text(row, V::kName), "v" + std::to_string((row - 244) * 2)) << row;
    }
    // One step: a single undo takes back every pasted row.
    Activate();
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    for (int row = 245; row <= 250; ++row)
        EXPECT_EQ(Text(row, V::kType), "") << row;
    EXPECT_FALSE(m_window->Model(0)->Can_Undo());
}

// Pasted list values that name an item in another case or with blanks around it are taken as
// that item; a value that names no item is reported, and its cell keeps its value.
TEST_F(OpcUaWindowTest, PastedListValuesAreMatchedIgnoringCaseAndBlanks) {
    Show();
    QApplication::clipboard()->setText("int16\t0\t2\ta\tread only\n"
                                       " DOUBLE \t2\t8\tb\tREAD/WRITE\n"
                                       "Int17\t10\t4\tc\tRead Only\n");
    Click_Cell(1, V::kType);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.endsWith(
        "Row 3, column Type: \"Int17\" is not an item of the list: the cell keeps its value."))
        << seen.text.toStdString();
    EXPECT_EQ(seen.text.count("Row "), 1) << seen.text.toStdString(); // nothing else refused
    const std::vector<std::vector<std::string>> expected = {
        {"Y", "Int16", "0", "2", "a", "Read Only", ""},
        {"Y", "Double", "2", "8", "b", "Read/Write", ""},
        {"Y", "", "10", "4", "c", "Read Only", ""},
    };
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(Tables().grid(0).Row_Texts(row), expected[static_cast<std::size_t>(row - 1)])
            << row;
    }
    EXPECT_FALSE(Editable(2, V::kLength)); // Double fixes its Length, as when picked
}

// Insert Row on a table whose last row holds data asks first; No keeps the table as it is. An
// empty last row goes without a question.
TEST_F(OpcUaWindowTest, InsertRowAsksBeforeItPushesDataOutOfTheTable) {
    std::string rows;
    for (int i = 1; i <= 250; ++i)
        rows += Row("Byte", std::to_string(i), "1", "v" + std::to_string(i));
    Write_Document(rows);
    Show();
    const ColumnGrid before = Tables().grid(0);
    Click_Cell(10, V::kName);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    Button("Btn_InsRow")->click();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Row 250, the last row of the table, holds data: Insert Row moves it out "
                         "of the table and it is lost. Insert the row anyway?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    for (int row = 1; row <= 250; ++row)
        EXPECT_EQ(Tables().grid(0).Row_Texts(row), before.Row_Texts(row)) << row;
    EXPECT_FALSE(m_window->Model(0)->Can_Undo());

    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Button("Btn_InsRow")->click();
    EXPECT_EQ(Text(10, V::kName), "");
    EXPECT_EQ(Text(11, V::kName), "v10");
    EXPECT_EQ(Text(250, V::kName), "v249");

    // Now row 250 holds v249: deleting row 1 leaves the last row empty, and Insert asks nothing.
    Answer_Next_Message_Box(QMessageBox::Yes, &seen);
    Click_Cell(1, V::kName);
    Button("Btn_DelRow")->click();
    ASSERT_EQ(Text(250, V::kType), "");
    Click_Cell(1, V::kName);
    Button("Btn_InsRow")->click();
    EXPECT_EQ(Text(1, V::kName), "");
    EXPECT_EQ(Text(250, V::kName), "v249");
}

// The filter keeps every shown row's own number on screen, also when it hides the first and
// the last row; Escape in the find line clears the filter and leaves the window open, edits
// and all.
TEST_F(OpcUaWindowTest, TheFilterKeepsRowNumbersAndEscapeClearsIt) {
    std::string rows;
    for (int i = 1; i <= 250; ++i)
        rows += Row("Byte", std::to_string(i), "1", i == 120 || i == 130 ? "Pump" : "v");
    Write_Document(rows);
    Show();
    const int header_width = View()->verticalHeader()->width();
    ASSERT_GT(header_width, 0);
    Type_Into(5, V::kMnemonic, "edited"); // Escape to the window would now ask
    auto *find = m_window->findChild<QLineEdit *>("E_Find_1");
    ASSERT_NE(find, nullptr);
    Activate();
    QTest::keyClick(View(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(find->hasFocus());
    QTest::keyClicks(find, "pump");
    QApplication::processEvents();
    std::vector<int> shown;
    for (int row = 0; row < 250; ++row)
        if (!View()->isRowHidden(row))
            shown.push_back(row + 1);
    EXPECT_EQ(shown, (std::vector<int>{120, 130}));
    EXPECT_TRUE(View()->verticalHeader()->isVisible());
    EXPECT_EQ(View()->verticalHeader()->width(), header_width);
    EXPECT_EQ(View()->model()->headerData(129, Qt::Vertical).toString(), "130");
    // Each shown row's number stands beside it, in the header's visible part.
    const QRect labels = View()->verticalHeader()->rect();
    const int y = View()->verticalHeader()->sectionViewportPosition(129);
    EXPECT_TRUE(labels.contains(QPoint(labels.center().x(), y + 1)));

    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(find->text().isEmpty());
    EXPECT_FALSE(View()->isRowHidden(0));
    EXPECT_TRUE(View()->hasFocus());
    EXPECT_EQ(Text(5, V::kMnemonic), "edited");
    // Escape in the empty line leaves the window open too.
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_TRUE(m_window->isVisible());
}

// One user action is one undo step: Delete over a block, and a picked type with the Length and
// access it sets.
TEST_F(OpcUaWindowTest, DeleteOverABlockAndAPickedTypeAreOneUndoStepEach) {
    Write_Document(Row("String", "0", "12", "a") + Row("String", "20", "14", "b"));
    Show();
    const ColumnGrid shown = Tables().grid(0);
    Click_Cell(1, V::kPosition);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      Cell_Center(2, V::kName));
    QTest::keyClick(View(), Qt::Key_Delete);
    for (int row : {1, 2})
        for (int column : {V::kPosition, V::kLength, V::kName})
            EXPECT_EQ(Text(row, column), "") << row << "," << column;
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    for (int row : {1, 2})
        EXPECT_EQ(Tables().grid(0).Row_Texts(row), shown.Row_Texts(row)) << row;
    EXPECT_FALSE(m_window->Model(0)->Can_Undo());

    Pick(5, V::kType, "Int32");
    ASSERT_EQ(Text(5, V::kLength), "4");
    Activate();
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    for (int column : {V::kType, V::kLength, V::kReadWrite})
        EXPECT_EQ(Text(5, column), "") << column;
    EXPECT_TRUE(Editable(5, V::kLength));
}

// After a failed check the failing cell is current, in view and has the keyboard, even when
// OK was clicked with the mouse and the row lay outside the table's visible part or was hidden
// by the filter: what the user types next goes into that cell.
TEST_F(OpcUaWindowTest, AfterAFailedCheckTheKeyboardIsOnTheFailingCell) {
    std::string rows;
    for (int i = 1; i <= 200; ++i)
        rows += Row("Byte", i == 200 ? "" : std::to_string(i), "1", "v" + std::to_string(i));
    Write_Document(rows);
    const std::string original = Document_Text();
    Show();
    auto *find = m_window->findChild<QLineEdit *>("E_Find_1");
    ASSERT_NE(find, nullptr);
    QTest::keyClicks(find, "v1"); // v1, v10 ... v199: row 200 hidden
    ASSERT_TRUE(View()->isRowHidden(199));
    Click_Cell(1, V::kName);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    QTest::mouseClick(Button("Btn_OK"), Qt::LeftButton);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Error row 200!! Position Must be Between 0 and 2000");
    EXPECT_FALSE(View()->isRowHidden(199));
    EXPECT_TRUE(find->text().isEmpty());
    Activate(); // the window is active again once the message is gone (on a desktop, at once)
    ASSERT_EQ(QApplication::focusWidget(), View())
        << "the keyboard in the table, not in "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "nothing");
    EXPECT_EQ(View()->Current_Grid_Row(), 200);
    EXPECT_EQ(View()->Current_Grid_Column(), V::kPosition);
    const QRect cell = View()->visualRect(View()->currentIndex());
    EXPECT_TRUE(View()->viewport()->rect().contains(cell)) << "the cell in view";

    QTest::keyClicks(QApplication::focusWidget(), "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Text(200, V::kPosition), "7");
    // Enter in the table does not run OK again behind the user's back.
    QTest::keyClick(View(), Qt::Key_Return);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Document_Text(), original);
}

// The window opens tall enough for 20 rows where the screen allows it, keeps the size the user
// gives it from one show to the next, and keeps its controls in their places when resized.
TEST_F(OpcUaWindowTest, OpensShowingTwentyRowsRemembersItsSizeAndKeepsItsControls) {
    Show();
    const int row_height = View()->verticalHeader()->defaultSectionSize();
    const int rows_shown = View()->viewport()->height() / row_height;
    const QRect room = m_window->screen()->availableGeometry();
    // 20 rows, or as tall as a small screen allows (Table_Window_Height's own test covers a
    // 1080-pixel screen).
    EXPECT_TRUE(rows_shown >= RuleTableWindow::kRowsShown ||
                m_window->height() >= room.height() - 40)
        << rows_shown << " rows in " << m_window->height() << " of " << room.height();
    EXPECT_GE(m_window->frameGeometry().top(), room.top());
    EXPECT_LE(m_window->frameGeometry().bottom(), room.bottom());

    m_window->resize(1300, 800);
    QApplication::processEvents();
    QPushButton *nodeset = Button("Btn_ExportNodeSet");
    ASSERT_NE(nodeset, nullptr);
    // The buttons stay in the row at the bottom edge, below the table, never over its cells.
    const QRect table = View()->geometry();
    const QRect button = nodeset->geometry().translated(
        nodeset->parentWidget()->mapTo(m_window.get(), QPoint(0, 0)));
    const QRect table_in_window =
        table.translated(View()->parentWidget()->mapTo(m_window.get(), QPoint(0, 0)));
    EXPECT_GT(button.top(), table_in_window.bottom());
    EXPECT_EQ(nodeset->geometry().bottom(), Button("Btn_OK")->geometry().bottom());
    EXPECT_EQ(Button("Btn_OK")->geometry().bottom(),
              800 - 1 - m_window->layout()->contentsMargins().bottom());

    Button("Btn_Cancel")->click();
    Show();
    EXPECT_EQ(m_window->size(), QSize(1300, 800));
}

// Another hand (a second window, gx114 table import) replaces the document while the window is
// open: the window offers to reload at once, and at OK it asks before it overwrites the newer
// document, offering to reload instead. Nothing the other hand wrote is lost unasked.
TEST_F(OpcUaWindowTest, ADocumentChangedOnDiskIsNeverOverwrittenUnasked) {
    Write_Document(Row("Byte", "0", "1", "Loaded"));
    Show();
    const auto other_hand = [this](const std::string &name) {
        ASSERT_TRUE(
            Write_File_Atomic(Document_Path(), kHead + Row("Int16", "4", "2", name) + kTail));
    };

    // At once: the window tells of the change; No keeps the window's rows.
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    other_hand("Imported");
    ASSERT_TRUE(Wait_Until([&] { return seen.shown; })) << "no question when the file changed";
    EXPECT_EQ(seen.text.toStdString(), Fill_Words(gx::Text(1624), {"OPC_UA_Server.xml"}));
    EXPECT_EQ(Text(1, V::kName), "Loaded");

    // At OK: Cancel writes nothing and keeps the window open.
    const std::string imported = Document_Text();
    const QString asked = QUtf8(Fill_Words(gx::Text(1621), {"OPC_UA_Server.xml"}));
    MessageBoxSeen question;
    Click_In_Next_Message_Box(QApplication::translate("QPlatformTheme", "Cancel"), &question);
    Button("Btn_OK")->click();
    EXPECT_EQ(question.text, asked);
    EXPECT_EQ(question.icon, QMessageBox::Warning);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Document_Text(), imported);

    // Reload shows what the other hand wrote; the next OK saves without a question.
    Click_In_Next_Message_Box(QText(1623), &question);
    Button("Btn_OK")->click();
    EXPECT_EQ(question.text, asked);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Text(1, V::kName), "Imported");
    EXPECT_EQ(Document_Text(), imported);
    Type_Into(2, V::kName, "Added");
    Pick(2, V::kType, "Byte");
    Type_Into(2, V::kPosition, "10");
    Button("Btn_OK")->click();
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_NE(Document_Text().find("Name=\"Imported\""), std::string::npos) << Document_Text();
    EXPECT_NE(Document_Text().find("Name=\"Added\""), std::string::npos) << Document_Text();

    // Overwrite, when the user chooses it, writes the window's rows over the newer document.
    Show();
    Answer_Next_Message_Box(QMessageBox::No, &seen);
    seen.shown = false;
    other_hand("Second");
    ASSERT_TRUE(Wait_Until([&] { return seen.shown; }));
    // GX_SCREENSHOT_DIR=docs/screenshots keeps a picture of the question for the documentation.
    if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty()) {
        When_Modal_Shown([dir](QWidget *box) {
            box->grab().save(dir + "/document-changed-on-disk.png");
            box->close();
        });
        Button("Btn_OK")->click();
    }
    Click_In_Next_Message_Box(QText(1622), &question);
    Button("Btn_OK")->click();
    EXPECT_EQ(question.text, asked);
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_NE(Document_Text().find("Name=\"Added\""), std::string::npos) << Document_Text();
    EXPECT_EQ(Document_Text().find("Name=\"Second\""), std::string::npos) << Document_Text();
}

} // namespace
} // namespace gx::test

namespace gx::test {
namespace {

// Keys as the user presses them: to the widget that has the keyboard.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the keyboard";
    QTest::keyClick(focus, key, modifiers);
}

QString Focus_Name() {
    const QWidget *focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QStringLiteral("<none>");
}

// Ctrl+Tab leaves the table for the controls after it, Tab goes on through every button from
// left to right (the NodeSet export before OK and Cancel) and back through the find line to
// the table; Shift+Ctrl+Tab leaves it backwards. From a cell editor Ctrl+Tab keeps the typed
// text.
TEST_F(OpcUaWindowTest, CtrlTabLeavesTheTableAndTabReachesEveryButtonInReadingOrder) {
    Show();
    ASSERT_EQ(QApplication::focusWidget(), View());
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QStringList order;
    for (int k = 0; k < 12 && QApplication::focusWidget() != View(); ++k) {
        order << Focus_Name();
        Press(Qt::Key_Tab);
    }
    EXPECT_EQ(order, QStringList({"Btn_InsRow", "Btn_DelRow", "Btn_CopyRow", "Btn_PasteRow",
                                  "Btn_ExportNodeSet", "Btn_OK", "Btn_Cancel", "E_Find_1"}));
    EXPECT_EQ(QApplication::focusWidget(), View());

    Press(Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Focus_Name(), "E_Find_1");
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), View());

    // Out of an open cell editor: the text typed stays in its cell, the cell stays current.
    View()->Set_Current_Cell(1, V::kName);
    Press(Qt::Key_F2);
    ASSERT_NE(Editor_Of(1, V::kName), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "level");
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Focus_Name(), "Btn_InsRow");
    EXPECT_EQ(Text(1, V::kName), "level");
    EXPECT_EQ(View()->Current_Grid_Column(), V::kName);
    Press(Qt::Key_Backtab, Qt::ShiftModifier); // back from the buttons as from any control
    EXPECT_EQ(QApplication::focusWidget(), View());
    Press(Qt::Key_F2);
    Press(Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Focus_Name(), "E_Find_1");
}

// Enter presses the button that has the keyboard, as Space does: a row command on the current
// row, OK (check and save), Cancel.
TEST_F(OpcUaWindowTest, EnterPressesTheFocusedButton) {
    Write_Document(Row("Byte", "1", "1", "r1"));
    Show();
    Button("Btn_Cancel")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->result(), QDialog::Rejected);

    Show();
    View()->Set_Current_Cell(1, V::kName);
    Button("Btn_InsRow")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    EXPECT_TRUE(Text(1, V::kType).empty());
    EXPECT_EQ(Text(2, V::kName), "r1");
    EXPECT_TRUE(m_window->isVisible());
    Button("Btn_DelRow")->setFocus(Qt::TabFocusReason);
    Answer_Next_Message_Box(QMessageBox::Yes, nullptr);
    Press(Qt::Key_Return);
    EXPECT_EQ(Text(1, V::kName), "r1");

    // The keypad's Enter too.
    Activate(); // the offscreen platform does not give the focus back after a message box
    Button("Btn_OK")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
}

// Shift+F10 opens the table's menu at the current cell, as the Menu key does: the CSV export
// and import are reached from any keyboard.
TEST_F(OpcUaWindowTest, ShiftF10OpensTheTablesMenuWithTheCsvCommands) {
    Show();
    View()->Set_Current_Cell(3, V::kName);
    QStringList items;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        opened = menu != nullptr;
        if (menu == nullptr)
            return;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                items << action->text();
        menu->close();
    });
    Press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(items.contains(QText(1322)));
    EXPECT_TRUE(items.contains(QText(1323)));
}

} // namespace
} // namespace gx::test
