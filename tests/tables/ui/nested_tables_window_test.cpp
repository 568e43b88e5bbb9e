/*
 * Tests the generic nested-tables window on a tank editor whose nodes are the enabled pumps of a
 * pump rule table. PumpTables supplies the node list through the Make_Pumps factory, and
 * TankTables describes one table of levels per node. The Levels value of each pump sets how many
 * level rows that pump's tank gets. The test stores a pump file, builds the window from the
 * TankTables schema, and edits a level through the keyboard helper Type. It then presses OK twice:
 * once with a value the check refuses, once with one it takes.
 */
#include "tables/ui/nested_tables_window.h"

#include "support/conf_folder_window_fixture.h"
#include "support/window_test_support.h"
#include "tables/rule_tables.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gx {
namespace {

using NestedTablesWindowTest = test::ConfFolderWindowTest;

// The pumps of the configuration: a rule table whose enabled rows are the nodes.
class PumpTables : public RuleTables {
public:
    // Numbering starts at 1 because column 0 is the row-number column. kEnable, kNo and kLevels
    // (1, 2, 3) follow the order of the schema's column list.
    enum Column { kEnable = 1, kNo, kLevels };
    PumpTables() : RuleTables(Schema()) {}
    std::optional<CheckFailure> Controllo_dati() const override {
        // Checks table 0 through Check_Enabled_Rules, applying the column rules of No and Levels
        // to each row it hands to the lambda.
        return Check_Enabled_Rules(*this, 0, [](RowCheck &row) { row.Apply({kNo, kLevels}); });
    }

private:
    static RuleDocumentSchema Schema() {
        RuleDocumentSchema schema{.file = ProjectFile::DNETM_Net, .root = "Pumps"};
        // The table has 8 rows, keyed by the No column, with its Enable flag in kEnable.
        RuleTableSchema table{.row_count = 8, .key_column = kNo, .enable_column = kEnable};
        table.columns = {Row_Number_Column(-1),
                         Enable_Column(-1, -1),
                         {.attribute = "No", .check = In_Range(0, 99, 3024)},
                         {.attribute = "Levels", .check = In_Range(0, 4, 3025)}};
        schema.tables.push_back(std::move(table));
        return schema;
    }
};

// Handed to the tank schema as its source, so the nested editor builds its own pump table to read
// the node list from.
std::unique_ptr<RuleTables> Make_Pumps() {
    return std::make_unique<PumpTables>();
}

// A second editor of nested tables: one table of levels per pump, a level "bad" refused.
class TankTables : public NestedTables {
public:
    // Each enabled pump becomes a Tank keyed by its No. The pump's kLevels column gives that
    // tank's level row count. Rows without a stored value show and save "0".
    TankTables()
        : NestedTables({.file = ProjectFile::DNETM_DefOff,
                        .root = "Tanks",
                        .node_element = "Tank",
                        .key_attribute = "No",
                        .caption = 3100,
                        .tables = {{.section = "Levels",
                                    .columns = {{.attribute = "Value",
                                                 .header = 3116,
                                                 .new_row = "0",
                                                 .missing = "0"}},
                                    .tab_text = 3106,
                                    .row_number_header = 3115,
                                    .tab_object = "TS_Levels",
                                    .grid_object = "ACG_Levels"}},
                        .source = {.tables = Make_Pumps,
                                   .key_column = PumpTables::kNo,
                                   .row_columns = {PumpTables::kLevels},
                                   .list = {{PumpTables::kNo, 3111}, {PumpTables::kLevels, 3112}}},
                        .window = {.object = "TFTanks",
                                   .width = 400,
                                   .height = 500,
                                   .ok = 3102,
                                   .cancel = 3103,
                                   .list_object = "ACG_Pumps"}}) {}
    // Column 0 of table 0 is the table's only stored attribute, Value. The first "bad" cell in any
    // node fails the whole document with that message.
    std::optional<CheckFailure> Controllo_dati() const override {
        for (int n = 0; n < Node_Count(); ++n)
            for (int row = 0; row < Row_Count(n, 0); ++row)
                if (Cell(n, 0, row, 0) == "bad")
                    return Document_Failure("a bad level");
        return std::nullopt;
    }
};

// Types into a cell of a view as the user does: F2 opens the editor, Enter closes it.
void Type(GridView *view, int row, int column, const QString &text) {
    // Key clicks only reach the view once its window is active and the view has focus.
    view->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
    view->setFocus();
    view->Set_Current_Cell(row, column);
    QTest::keyClick(view, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    // If no editor took focus, or the view kept it, the helper returns here and the text is never
    // typed.
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, view);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the closed editor's commit reach the tables before the caller reads them back.
    QApplication::processEvents();
}

// The window is built from the schema alone: its objects, the node list from the pumps, a tab
// per table with its rows numbered from 0; OK runs the editor's check and saves only when it
// passes.
TEST_F(NestedTablesWindowTest, ASecondSchemaWithOneTableIsShownEditedCheckedAndSaved) {
    // Two enabled pumps: No 1 with 2 levels and No 2 with 1 level. Pump No 5 is disabled and so is
    // no node.
    Store(ProjectFile::DNETM_Net, "<Pumps><row Enable=\"Y\" No=\"1\" Levels=\"2\"/><row "
                                  "Enable=\"N\" No=\"5\" Levels=\"3\"/><row Enable=\"Y\" "
                                  "No=\"2\" Levels=\"1\"/></Pumps>");
    auto *window = new NestedTablesWindow(state, std::make_unique<TankTables>(), &root);
    Show(window);
    EXPECT_EQ(window->objectName(), "TFTanks");
    EXPECT_EQ(window->findChild<GridView *>("ACG_Pumps"), window->Node_View());
    EXPECT_EQ(window->findChild<GridView *>("ACG_Levels"), window->Table_View(0));
    ASSERT_NE(window->findChild<QWidget *>("TS_Levels"), nullptr);
    EXPECT_EQ(window->Page_Control()->tabText(0), QString::fromStdString(Text(3106)));
    QAbstractItemModel *pumps = window->Node_View()->model();
    // Two rows: pump No 5 is disabled, so it is not listed.
    ASSERT_EQ(pumps->rowCount(), 2); // the disabled pump is none
    EXPECT_EQ(pumps->headerData(0, Qt::Horizontal).toString(), QString::fromStdString(Text(3111)));
    EXPECT_EQ(pumps->data(pumps->index(1, 0)).toString(), "2");
    QAbstractItemModel *levels = window->Table_View(0)->model();
    ASSERT_EQ(levels->rowCount(), 2);
    EXPECT_EQ(levels->headerData(0, Qt::Horizontal).toString(), QString::fromStdString(Text(3115)));
    // With no tank file stored, the first pump gets 2 level rows, numbered 0 and 1, each holding
    // the "0" of `missing`.
    EXPECT_EQ(levels->data(levels->index(1, 0)).toString(), "1");
    EXPECT_EQ(levels->data(levels->index(1, 1)).toString(), "0");

    GridView *list = window->Node_View();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Cell_Rect(list, 2, 1).center());
    // Clicking the second listed pump, No 2 with Levels 1, leaves one level row.
    ASSERT_EQ(levels->rowCount(), 1);
    Type(window->Table_View(0), 1, NestedTables::kFirstStoredColumn, "bad");

    test::MessageBoxSeen told;
    test::Answer_Next_Message_Box(QMessageBox::Ok, &told);
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(told.text, "a bad level");
    EXPECT_TRUE(window->isVisible());
    // Nothing is stored while the check fails, and the window stays open.
    EXPECT_EQ(Stored(ProjectFile::DNETM_DefOff), "");

    Type(window->Table_View(0), 1, NestedTables::kFirstStoredColumn, "7");
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Tank 1 keeps its two untouched "0" rows, and tank 2 holds the typed 7.
    EXPECT_EQ(Stored(ProjectFile::DNETM_DefOff),
              "<Tanks><Tank No=\"1\"><Levels><row Value=\"0\"/><row Value=\"0\"/></Levels></Tank>"
              "<Tank No=\"2\"><Levels><row Value=\"7\"/></Levels></Tank></Tanks>");
}

} // namespace
} // namespace gx
