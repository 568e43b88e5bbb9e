/*
 * Tests several table windows as a user drives them: the SNMP trap access table, the EtherNet/IP
 * EDS connection chooser, importing an EDS connection into the master table, and exporting the
 * SNMP MIB. Modal dialogs are answered ahead of time through the test-support hooks.
 * Choose_File_In_Next_Dialog picks a file and may then arm the handler for the modal that follows
 * it. Grid cells are clicked in grid coordinates, which Click_Cell turns into a view position
 * through the model's Index_Of.
 */
#include "ethernetip/ethernetip_master.h"
#include "ethernetip/ui/ethernetip_eds_window.h"
#include "ethernetip/ui/ethernetip_master_import.h"
#include "snmp/snmp_trap.h"
#include "snmp/ui/snmp_mib_export.h"
#include "tables/ui/rule_table_window.h"

#include "common/file_io.h"
#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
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

fs::path Sample(const std::string &name) {
    // Sample EDS files are read from the ethernetip-eds folder of the test data directory.
    return fs::path(GX_TEST_DATA_DIR) / "ethernetip-eds" / name;
}

// Picks `file` in the next file dialog, then runs `then` (which arms the wait for the dialog
// that follows).
void Choose_File_In_Next_Dialog(const fs::path &file, std::function<void()> then = {}) {
    // The dialog pointer is dropped. `then` runs inside the file dialog's callback, so the handler
    // for the next modal is armed before that modal can open.
    test::Choose_File_In_Next_Dialog(QString::fromStdString(file.string()), [then](QFileDialog *) {
        // Calling an empty std::function would throw, so a missing follow-up is simply skipped.
        if (then)
            then();
    });
}

class TableWindowTest : public gx::test::ConfFolderWindowTest {
protected:
    void SetUp() override { ConfFolderWindowTest::SetUp(); }
    static void Click_Cell(GridView *view, int row, int column) {
        // The view's model is taken to be a GridModel. Index_Of maps grid coordinates to a model
        // index, and the click lands at the centre of that cell.
        auto *model = static_cast<GridModel *>(view->model());
        const QRect rect = view->visualRect(model->Index_Of(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
};

// A click on an Enable box renumbers the objects; the row header shows the numbers.
TEST_F(TableWindowTest, AgentTableObjectIndexFollowsTheEnableBoxes) {
    // Three enabled read rows, community names a, b and c, are written before the window loads the
    // file.
    ASSERT_TRUE(Write_File_Atomic(state.files.path(ProjectFile::SNMP_Trap),
                                  "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" "
                                  "Community_Name=\"a\"/><row Enable=\"Y\" Community_Name=\"b\"/>"
                                  "<row Enable=\"Y\" Community_Name=\"c\"/></SNMP_Trap_Read>"
                                  "</SNMP_Trap>")
                    .ok());
    auto *window =
        new RuleTableWindow(state, std::make_unique<SNMPTrapTables>(), "TFSNMP_Trap_Access", &root);
    window->Set_Lang();
    Show(window);
    EXPECT_EQ(window->windowTitle(), "Set SNMP Trap Access - SWGX114 Configurator");
    GridView *view = window->View(SNMPTrapTables::kRead);
    ASSERT_NE(window->findChild<GridView *>("ACG_SNMP_Write"), nullptr);
    Click_Cell(view, 2, SNMPTrapTables::kReadEnable);
    // Space toggles the check box of the current cell, which the click has just set.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(window->Tables().Cell(0, 2, SNMPTrapTables::kReadEnable), "N");
    QAbstractItemModel *model = view->model();
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), "");
    // With the second row disabled, the vertical header reads 1, "", 2: disabled rows get no
    // object number, and the rows after them close the gap.
    EXPECT_EQ(model->headerData(2, Qt::Vertical).toString(), "2");
    window->hide();
}

TEST_F(TableWindowTest, ChooserListsTheConnectionsOfAFile) {
    auto *chooser = new TFEtherNEtIP_EDS(&root);
    chooser->EDS_FileName = Sample("opener_sample_app.eds");
    Show(chooser);
    EXPECT_EQ(chooser->windowTitle(),
              "EtherNet/IP EDS Decode - Select the Connection to use - SWGX114 Configurator");
    QAbstractItemModel *model = chooser->View()->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Connection");
    EXPECT_EQ(model->headerData(8, Qt::Horizontal).toString(), "Dim Header T > O");
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), "Connection2");
    EXPECT_EQ(model->data(model->index(1, 7)).toString(), "3");
    // The first connection (grid row 1, model row 0) is current as soon as the chooser shows.
    EXPECT_EQ(chooser->View()->Current_Grid_Row(), 1);
    Click_Cell(chooser->View(), 3, 2);
    QTest::mouseClick(chooser->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(chooser->result(), QDialog::Accepted);
    ASSERT_TRUE(chooser->Current_Connection());
    // Clicking grid row 3 and pressing OK accepts the dialog. Field 0 of the chosen connection is
    // its name.
    EXPECT_EQ((*chooser->Current_Connection())[0], "Connection3");
}

// The names and helps read as in an engineering tool, without the file's quotation marks, and
// every column title is whole, in English and in each shipped language's longest titles.
TEST_F(TableWindowTest, ChooserShowsNamesWithoutQuotesAndWholeTitles) {
    const fs::path file = state.Conf_Dir / "quoted.eds";
    ASSERT_TRUE(Write_File_Atomic(file, "[Connection Manager]\r\n"
                                        "  Connection1 = 0x1, 0x0405, , , , , , , , , , , "
                                        "\"Exclusive Owner\", \"Input and output\", "
                                        "\"20 04 24 97 2C 64 2C 96\";\r\n")
                    .ok());
    // The empty name means the default texts. Each other name is a .lng file loaded from the
    // data/LANGUAGE folder two levels above the test data directory.
    for (const char *language : {"", "Deutsch", "Fran\xC3\xA7" "ais"}) {
        SCOPED_TRACE(language);
        // Resets to the default texts before each language, so one language's titles never carry
        // over into the next.
        Texts().Fill_Default_Texts();
        if (*language != '\0')
            Texts().Load_Lng_File(fs::path(GX_TEST_DATA_DIR).parent_path().parent_path() / "data" /
                                  "LANGUAGE" / (std::string(language) + ".lng"));
        auto *chooser = new TFEtherNEtIP_EDS(&root);
        chooser->EDS_FileName = file;
        Show(chooser);
        QAbstractItemModel *model = chooser->View()->model();
        ASSERT_EQ(model->rowCount(), 1);
        EXPECT_EQ(model->data(model->index(0, 1)).toString(), "Exclusive Owner");
        EXPECT_EQ(model->data(model->index(0, 2)).toString(), "Input and output");
        QHeaderView *header = chooser->View()->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                << title.toStdString();
            // A title is whole only when its section is wider than the title's own width in the
            // header's font.
            EXPECT_GT(header->sectionSize(column),
                      header->fontMetrics().horizontalAdvance(title))
                << title.toStdString();
        }
        chooser->reject();
        // Each language needs a fresh chooser, since the titles are read when the chooser is
        // built. The old one is removed first.
        delete chooser;
    }
    // Restores the default texts so later tests compare against the English strings.
    Texts().Fill_Default_Texts();
}

TEST_F(TableWindowTest, ChooserWithoutConnectionsSaysSoAndCancels) {
    const fs::path file = state.Conf_Dir / "none.eds";
    // A file with no Connection Manager section, so the chooser has nothing to list.
    ASSERT_TRUE(Write_File_Atomic(file, "[Device]\nVendName = \"x\";\n").ok());
    auto *chooser = new TFEtherNEtIP_EDS(&root);
    chooser->EDS_FileName = file;
    test::MessageBoxSeen seen;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    // exec() is used because the error box opens while the chooser starts. It is answered with Ok,
    // and the chooser then rejects itself.
    EXPECT_EQ(chooser->exec(), QDialog::Rejected);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Error!! No Valid Connection found");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_FALSE(chooser->Current_Connection());
}

// Import EDS: file dialog, chooser, then the path numbers land in the first free row.
TEST_F(TableWindowTest, ImportEdsFillsTheFirstFreeRow) {
    auto *chooser = new TFEtherNEtIP_EDS(&root);
    // The chooser is made ahead of time and handed to the button action, so the test can drive the
    // same instance once it opens.
    auto *window = new RuleTableWindow(state, std::make_unique<EtherNetIPMasterTables>(),
                                       "TFEtherNetIP_Master_Access", &root);
    window->Set_Lang();
    window->Set_Button_Action("Btn_Import_EDS",
                              [chooser](RuleTableWindow &w) { Btn_Import_EDSClick(w, chooser); });
    Show(window);
    // Filling table row 1 makes it used, so the import has to land in row 2.
    window->Tables().Set_Cell(0, 1, EtherNetIPMasterTables::kIPAddress, "10.0.0.1");
    QPushButton *import = window->Extra_Button("Btn_Import_EDS");
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->text(), "Import EDS");

    Choose_File_In_Next_Dialog(Sample("FusionCoreEnIP.eds"), [chooser] {
        // The chooser opens next: take its second connection.
        test::When_Modal_Shown([chooser](QWidget *) {
            // Grid row 2 is the chooser's second connection.
            chooser->View()->Set_Current_Cell(2, 1);
            QTest::mouseClick(chooser->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
        });
    });
    QTest::mouseClick(import, Qt::LeftButton);
    const RuleTables &tables = window->Tables();
    using C = EtherNetIPMasterTables;
    EXPECT_EQ(tables.Cell(0, 2, C::kInstanceOT), "151");
    EXPECT_EQ(tables.Cell(0, 2, C::kConnPointOT), "152");
    EXPECT_EQ(tables.Cell(0, 2, C::kInstanceTO), "151");
    EXPECT_EQ(tables.Cell(0, 2, C::kConnPointTO), "100");
    EXPECT_EQ(tables.Cell(0, 2, C::kDimHeaderOT), "3");
    EXPECT_EQ(tables.Cell(0, 2, C::kDimHeaderTO), "Default");
    EXPECT_EQ(tables.Cell(0, 1, C::kInstanceOT), "");
    QAbstractItemModel *model = window->View(0)->model();
    // Table row 2 and column kConnPointOT show up in the view's model at row 1 and column
    // kConnPointOT - 1.
    EXPECT_EQ(model->data(model->index(1, C::kConnPointOT - 1)).toString(), "152");
    window->hide();
}

// The MIB command: the save dialog starts in the configuration folder, an existing file is
// replaced only after Yes.
TEST_F(TableWindowTest, MibCommandAsksBeforeReplacingAFile) {
    const fs::path target = state.Conf_Dir / "agent.mib";
    ASSERT_TRUE(Write_File_Atomic(target, "old").ok());
    test::MessageBoxSeen seen;
    Choose_File_In_Next_Dialog(target,
                               [&seen] { test::Answer_Next_Message_Box(QMessageBox::No, &seen); });
    Export_SNMP_MIB(state, &root);
    EXPECT_EQ(seen.text, "File already exists! Do you want to overwrite the file?\n" + QString::fromStdString(target.string()));
    auto bytes = Read_File_Bytes(target);
    // A failed read counts as an empty string, so the comparison with "old" fails instead of
    // dereferencing nothing.
    EXPECT_EQ(bytes ? *bytes : "", "old");

    // Yes replaces it, and the export confirms the file and what it holds.
    test::MessageBoxSeen confirmed;
    test::When_Modal_Shown([&confirmed](QWidget *modal) {
        // The confirmation opens as a result of Yes, so its answer must be armed before Yes is
        // clicked.
        test::Answer_Next_Message_Box(QMessageBox::Ok, &confirmed);
        qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click();
    });
    Export_SNMP_MIB_To(state, &root, QString::fromStdString(target.string()));
    bytes = Read_File_Bytes(target);
    ASSERT_TRUE(bytes);
    // rfind with position 0 succeeds only when the file starts with the module header.
    EXPECT_EQ(bytes->rfind("GATEWAY DEFINITIONS ::= BEGIN", 0), 0u);
    EXPECT_EQ(confirmed.icon, QMessageBox::Information);
    EXPECT_EQ(confirmed.text, "File written: " + QString::fromStdString(target.string()) +
                                  "\nIt holds 0 published objects, each with its notification, "
                                  "and 0 objects a manager may set, besides the fixed buffer "
                                  "objects.");
}

} // namespace
} // namespace gx
