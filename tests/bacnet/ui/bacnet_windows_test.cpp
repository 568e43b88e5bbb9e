/*
 * Drives the BACnet configuration windows through their widgets, as a user would, and checks the
 * cells, messages and files they leave behind. Each test builds its windows on the fixture's root
 * widget, over a configuration folder whose general parameters name the configuration "Plant" and
 * give device instance 1234. Every modal dialog is answered by a callback registered with
 * When_Modal_Shown or Answer_Next_Message_Box before the call that opens it, and that call returns
 * only once the dialog has been answered, so the checks after it see the result. The tests cover
 * the unit chooser of the server tables, the EDE import into the client tables, the report of a
 * missing BACnet type, and the EDE export with its overwrite question.
 */
#include "bacnet/ui/bacnet_windows.h"

#include "bacnet/ui/eng_unit_window.h"
#include "bacnet/ui/import_ede_window.h"
#include "common/file_io.h"
#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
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
using test::Choose_File_In_Next_Dialog;
using test::MessageBoxSeen;
using test::When_Modal_Shown;

// Builds the path of a sample EDE file under the data folder that the build passes in as
// GX_TEST_DATA_DIR.
fs::path Sample(const char *name) {
    return fs::path(GX_TEST_DATA_DIR) / "bacnet-ede" / name;
}

class BACnetWindowTest : public gx::test::ConfFolderWindowTest {
protected:
    // The ParGen document stored here gives BACnet_DEV_IDE 1234, which the export confirmation and
    // the exported object names repeat. MissingBACnetTypeIsReportedAtShow deletes this file to
    // make the type unknown.
    void SetUp() override {
        ConfFolderWindowTest::SetUp();
        state.settings.Conf_Name = "Plant";
        Store(ProjectFile::ParGen, "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type>"
                                   "<BACnet_DEV_IDE>1234</BACnet_DEV_IDE></ParGen>");
    }
    // Fills the default texts again after each test, so the texts the next test compares against
    // do not depend on this one.
    void TearDown() override { Texts().Fill_Default_Texts(); }

    // Finds the cell's rectangle from the model index of the given row and column and
    // double-clicks its centre on the viewport, the widget that receives mouse events in a Qt item
    // view.
    static void Double_Click_Cell(RuleTableWindow &window, int table, int row, int column) {
        GridView *view = window.View(table);
        const QRect rect = view->visualRect(window.Model(table)->Index_Of(row, column));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // A missing child is recorded as a failure that carries the child's name, and the null pointer
    // is still returned to the caller.
    template <typename T = QPushButton> static T *Child(QWidget *parent, const char *name) {
        T *child = parent->findChild<T *>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
};

TEST_F(BACnetWindowTest, UnitChooserPutsTheChosenUnitIntoTheCell) {
    Store(ProjectFile::BACnet_Slave,
          "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
          "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\"T\"/></BACnet_in_Read>"
          "<BACnet_in_Write/></BACnet_to_Modbus>");
    // The chooser is created once and handed to the window by reference, so the modal callback
    // below can assert that the dialog that opens is this very instance.
    auto *chooser = new TFBACnet_Eng_Unit(&root);
    auto *window = new TFBACnetSlaveSetAccess(state, *chooser, &root);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), "BACnet Set Access - SWGX114 Configurator");
    EXPECT_TRUE(window->View(0)->isColumnHidden(BACnetServerTables::kSwap - 1));

    QString description;
    When_Modal_Shown([&](QWidget *modal) {
        ASSERT_EQ(modal, chooser);
        description = Child<QLabel>(modal, "Label5")->text();
        auto *groups = Child<QComboBox>(modal, "CB_Select_Type");
        groups->setCurrentIndex(groups->findText("Other"));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
        // pick of the group would emit it, before the unit list is searched.
        emit groups->activated(groups->currentIndex());
        auto *units = Child<QComboBox>(modal, "CB_Select_Unit");
        units->setCurrentIndex(units->findText("per-mille"));
        // Select puts the unit's number, 207, into E_Selected_EU and its name into Label5. OK then
        // writes that number into the cell.
        QTest::mouseClick(Child(modal, "Btn_Select_Eng_Unit"), Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(modal, "E_Selected_EU")->text(), "207");
        EXPECT_EQ(Child<QLabel>(modal, "Label5")->text(), "-> per-mille");
        QTest::mouseClick(Child(modal, "Btn_OK"), Qt::LeftButton);
    });
    Double_Click_Cell(*window, 0, 1, BACnetServerTables::kEng_Unit);
    EXPECT_EQ(description, "-> degrees-Celsius");
    EXPECT_EQ(window->Tables().Cell(0, 1, BACnetServerTables::kEng_Unit), "207");

    // Cancel leaves the cell alone.
    When_Modal_Shown([](QWidget *modal) {
        // The number is edited by hand and the dialog is then cancelled, so the cell must keep
        // 207.
        Child<QLineEdit>(modal, "E_Selected_EU")->setText("5");
        QTest::mouseClick(Child(modal, "Btn_Cancel"), Qt::LeftButton);
    });
    Double_Click_Cell(*window, 0, 1, BACnetServerTables::kEng_Unit);
    EXPECT_EQ(window->Tables().Cell(0, 1, BACnetServerTables::kEng_Unit), "207");

    // A Data Type chosen in the write table proposes its Length.
    ColumnGridModel *model = window->Model(1);
    // setData on the model acts as an edit of the write table's Data_Type cell, and the window
    // answers by filling in that type's Length of 8.
    model->setData(model->Index_Of(1, BACnetServerTables::kData_Type), "Large Analog Value");
    EXPECT_EQ(window->Tables().Cell(1, 1, BACnetServerTables::kLength), "8");
    window->hide();
}

TEST_F(BACnetWindowTest, ImportAppendsTheChosenObjectsToTheClientTables) {
    auto *import = new TFImportEDEFile(&root);
    // The window gets a factory rather than a dialog. Because this one returns the prepared import
    // dialog, the callback can assert which modal opened.
    auto *window = new TFBACnetAccess(
        state, [import] { return import; }, &root);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), "Set BACnet Access - SWGX114 Configurator");
    ASSERT_NE(window->Extra_Button("Btn_Import_CSV"), nullptr);
    EXPECT_EQ(window->Extra_Button("Btn_Import_CSV")->text(), "Import EDE");
    EXPECT_FALSE(window->findChild<QPushButton *>("Btn_CopyRow")->isVisible());

    // Each MessageBoxSeen records the text of the box it answered, so both errors raised inside
    // the import dialog can be checked after it closes.
    MessageBoxSeen wrong_id;
    MessageBoxSeen write_refused;
    When_Modal_Shown([&](QWidget *modal) {
        ASSERT_EQ(modal, import);
        EXPECT_EQ(modal->windowTitle(), "Import BACnet EDE File - SWGX114 Configurator");
        ColumnGridModel *model =
            qobject_cast<ColumnGridModel *>(Child<GridView>(modal, "ACG")->model());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->data(model->Index_Of(1, EdeImportList::kName)).toString(), "SupplyTemp");
        // Write on an object that is not commandable is refused.
        Answer_Next_Message_Box(QMessageBox::Ok, &write_refused);
        model->setData(model->Index_Of(1, EdeImportList::kWrite), Qt::Checked, Qt::CheckStateRole);
        EXPECT_EQ(import->List().grid().Cell(1, EdeImportList::kWrite), "N");
        // Only the first two objects.
        QTest::mouseClick(Child(modal, "Btn_Unselect_All"), Qt::LeftButton);
        model->setData(model->Index_Of(1, EdeImportList::kImport), Qt::Checked, Qt::CheckStateRole);
        model->setData(model->Index_Of(2, EdeImportList::kImport), Qt::Checked, Qt::CheckStateRole);
        // An address that is not one keeps the window open.
        Answer_Next_Message_Box(QMessageBox::Ok, &wrong_id);
        QTest::keyClicks(Child<QLineEdit>(modal, "E_ID_IP"), "192.168.0");
        QTest::mouseClick(Child(modal, "Btn_OK"), Qt::LeftButton);
        EXPECT_TRUE(modal->isVisible());
        QTest::keyClicks(Child<QLineEdit>(modal, "E_ID_IP"), ".7");
        QTest::mouseClick(Child(modal, "Btn_OK"), Qt::LeftButton);
    });
    // Import_EDE_File returns after the dialog closes. The objects chosen in it are appended to
    // the read table, and the commandable ones are also appended to the write table.
    window->Import_EDE_File(Sample("hall-ede.csv"));
    EXPECT_EQ(write_refused.text, "Error line 1!! The Variable is only in read");
    EXPECT_EQ(wrong_id.text, "Error!! IP Address is not correct");

    using C = BACnetClientTables;
    RuleTables &tables = window->Tables();
    EXPECT_EQ(tables.Rule_Count(C::kRead), 2);
    EXPECT_EQ(tables.Rule_Count(C::kWrite), 1); // the valve is commandable
    EXPECT_EQ(tables.Cell(C::kRead, 1, C::kR_Address), "192.168.0.7");
    EXPECT_EQ(tables.Cell(C::kRead, 2, C::kR_Object_Type), "Analog Output");
    EXPECT_EQ(tables.Cell(C::kRead, 2, C::kR_Position), "4");
    EXPECT_EQ(tables.Cell(C::kWrite, 1, C::kW_Mnemonic), "Valve - Heating valve in loop 2");
    // The instance is read through the view's model, so the value shown in the grid is checked as
    // well as the stored cell.
    EXPECT_EQ(window->Model(C::kRead)
                  ->data(window->Model(C::kRead)->Index_Of(2, C::kR_Instance))
                  .toString(),
              "302");

    // OK saves what was imported; it passes the check.
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    const auto saved = Read_File_Bytes(state.files.path(ProjectFile::BACnet_Master_Access));
    ASSERT_TRUE(saved.ok());
    EXPECT_NE(saved->find("Instance=\"301\""), std::string::npos);
}

TEST_F(BACnetWindowTest, MissingBACnetTypeIsReportedAtShow) {
    fs::remove(state.files.path(ProjectFile::ParGen));
    // No import factory is given; this test opens no import dialog.
    auto *window = new TFBACnetAccess(state, nullptr, &root);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The message comes after the window is exposed rather than during show(), so the test polls
    // until the answer has been given.
    ASSERT_TRUE(test::Wait_Until([&] { return seen.shown; })) << "the message at show";
    EXPECT_EQ(seen.text, "Select the BACnet Type in the \"Set Communication\" section");
    window->hide();
}

TEST_F(BACnetWindowTest, EdeExportAsksForTheFileAndBeforeReplacingIt) {
    Store(ProjectFile::BACnet_Slave,
          "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
          "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\"Temp\"/></BACnet_in_Read>"
          "<BACnet_in_Write/></BACnet_to_Modbus>");
    // chosen is changed later, so the second round picks the existing file by its full name.
    fs::path chosen = state.Conf_Dir / "export";
    // The dialog answer is "export" with no extension, and the file actually written is
    // export.csv.
    const fs::path written = state.Conf_Dir / "export.csv";
    // Registers the file answer for the next dialog and checks that this dialog is SD1 and opens
    // in the configuration folder.
    auto choose = [&] {
        Choose_File_In_Next_Dialog(QString::fromStdString(chosen.filename().string()),
                                   [&](QFileDialog *dialog) {
                                       EXPECT_EQ(dialog->objectName(), "SD1");
                                       EXPECT_EQ(dialog->directory().absolutePath(),
                                                 QString::fromStdString(state.Conf_Dir.string()));
                                   });
    };
    // The export ends with a confirmation of the file written and what it holds.
    const QString confirmation = "File written: " + QString::fromStdString(written.string()) +
                                 "\nIt holds 1 BACnet objects of device instance 1234.";
    MessageBoxSeen confirmed;
    choose();
    Answer_Next_Message_Box(QMessageBox::Ok, &confirmed);
    BACnet_EDE_File(state, &root);
    EXPECT_EQ(confirmed.text, confirmation);
    EXPECT_EQ(confirmed.icon, QMessageBox::Information);
    auto text = Read_File_Bytes(written);
    ASSERT_TRUE(text.ok());
    // The project name line ends with the configuration name Plant that SetUp gave.
    EXPECT_NE(text->find("PROJECT_NAME; Nolvexnet--Plant;"), std::string::npos);
    // The object line begins with a name made of device instance 1234, mnemonic Temp and position
    // 0, followed by the device instance itself.
    EXPECT_NE(text->find("1234_Temp_0;1234;Temp;0;0;Temp;"), std::string::npos);

    // Fills the target file with "kept", so an export that replaces it can be told apart from one
    // that leaves it alone.
    ASSERT_TRUE(Write_File_Atomic(written, "kept").ok());
    chosen = written;
    {
        // The question of every export: Yes and No, No the default.
        MessageBoxSeen seen;
        choose();
        // Answering No ends the export with the file untouched and with no confirmation.
        Answer_Next_Message_Box(QMessageBox::No, &seen);
        BACnet_EDE_File(state, &root);
        EXPECT_EQ(seen.text, "File already exists! Do you want to overwrite the file?\n" + QString::fromStdString(written.string()));
        EXPECT_EQ(*Read_File_Bytes(written), "kept");
    }
    choose();
    MessageBoxSeen replaced;
    // The answer for the confirmation is registered only once the question is on screen.
    // Registered earlier, it would be used up by the question itself.
    When_Modal_Shown([&replaced](QWidget *modal) {
        Answer_Next_Message_Box(QMessageBox::Ok, &replaced); // the confirmation that follows
        qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click();
    });
    BACnet_EDE_File(state, &root);
    EXPECT_EQ(replaced.text, confirmation);
    EXPECT_NE(Read_File_Bytes(written)->find("1234_Temp_0"), std::string::npos);
}

} // namespace
} // namespace gx
