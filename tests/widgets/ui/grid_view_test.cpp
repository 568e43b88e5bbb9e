/*
 * Window tests for GridView showing a ColumnGridModel. Each test builds a grid, wraps it in a
 * model and a view parented to a QWidget, then drives the view with real key presses and mouse
 * clicks through QTest. The checks cover header labels, hidden columns, column widths, row
 * selection, Enter navigation, the cell editors the delegates open, check-box toggling and the
 * message boxes a row paste shows. Set_Options takes two flags: the first makes Enter move to the
 * next cell, and the second lets a title double-click fit its column. Grid rows and columns are
 * 1-based and the view's sections are 0-based, so grid column 2 is section 1.
 */
#include "widgets/grid_view.h"

#include "support/window_test_support.h"
#include "text/text_table.h"
#include "widgets/grid_model.h"
#include "widgets/grid_questions.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gx {
namespace {

// Grid column 4 takes typed text as well as its two items. Column 5 is hidden, so the last visible
// column is 4.
std::vector<ColumnSpec> Columns() {
    std::vector<ColumnSpec> columns(5);
    columns[0].kind = ColumnKind::Check; // 1 Enable
    columns[1].max_length = 4;           // 2 Name
    columns[2].kind = ColumnKind::List;  // 3 Position
    columns[2].items = Make_Number_Items(0, 1999);
    columns[3].kind = ColumnKind::List_Free_Entry; // 4 Topic
    columns[3].items = Make_List_Items({"alpha", "beta"});
    columns[4].hidden = true; // 5 hidden
    return columns;
}

// A rule table of 512 rows shown in a GridView, as an editor window shows it.
class GridViewTest : public ::testing::Test {
protected:
    // Titles run from "C1" to "C5". The model and view are children of window, which deletes them.
    // The window is shown and exposed before any test so that geometry and key events behave as on
    // screen, and the view takes focus so that QTest key clicks reach it.
    GridViewTest() : grid(512, Columns()) {
        for (int column = 1; column <= grid.Last_Column(); ++column)
            grid.Set_Title(column, "C" + std::to_string(column));
        model = new ColumnGridModel(&grid, &window);
        view = new GridView(&window);
        view->Set_Grid_Model(model);
        view->resize(600, 300);
        window.resize(600, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        view->setFocus();
    }

    // Return goes to the view itself, not to any open editor.
    void Press_Enter() { QTest::keyClick(view, Qt::Key_Return); }

    // Grid column 2 maps to header section 1. The point is that section's midpoint in header
    // viewport coordinates.
    QPoint Title_Center(int grid_column) {
        QHeaderView *header = view->horizontalHeader();
        int section = grid_column - 1;
        return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                      header->height() / 2);
    }

    ColumnGrid grid;
    QWidget window;
    ColumnGridModel *model = nullptr; // child of window
    GridView *view = nullptr;         // child of window
};

TEST_F(GridViewTest, ShowsTitlesRowNumbersAndHidesHiddenColumns) {
    // Section 1 is grid column 2, titled "C2". Section 4, grid column 5, is hidden.
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "C2");
    EXPECT_EQ(view->model()->headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_TRUE(view->isColumnHidden(4));
    EXPECT_FALSE(view->isColumnHidden(3));
}

// A list column whose editor wished it narrower than an item of its list is widened so that
// the item shows whole in its cells ("Multi State Input"); a wider wish stays as it is.
TEST(GridViewColumnsTest, AListColumnIsAsWideAsItsLongestItem) {
    std::vector<ColumnSpec> columns(2);
    for (ColumnSpec &column : columns) {
        column.kind = ColumnKind::List;
        column.items = Make_List_Items({"Analog Input", "Multi State Input"});
    }
    // Column 0 asks for 40 pixels, which is too narrow for "Multi State Input", and is widened
    // past that text. Column 1 keeps its 400.
    columns[0].width = 40;
    columns[1].width = 400;
    ColumnGrid grid(4, columns);
    QWidget window;
    auto *model = new ColumnGridModel(&grid, &window);
    auto *view = new GridView(&window);
    view->Set_Grid_Model(model);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_GT(view->columnWidth(0), view->fontMetrics().horizontalAdvance("Multi State Input"));
    EXPECT_EQ(view->columnWidth(1), 400);
}

TEST_F(GridViewTest, ClickOnARowNumberSelectsTheWholeRow) {
    QHeaderView *rows = view->verticalHeader();
    const int section = 6; // grid row 7
    QPoint at(rows->width() / 2,
              rows->sectionViewportPosition(section) + rows->sectionSize(section) / 2);
    // A click in the middle of row header section 6 makes grid row 7 current and selects that row
    // alone.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(view->Current_Grid_Row(), 7);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(section, QModelIndex()));
    EXPECT_FALSE(view->selectionModel()->isRowSelected(section + 1, QModelIndex()));
}

TEST_F(GridViewTest, EnterMovesAlongTheVisibleColumnsWhenTheOptionIsOn) {
    view->Set_Options({true, false});
    // With Enter moving on, (3,1) goes to (3,2). From (3,4) it skips hidden column 5 to (4,1).
    // From (512,4), the last visible cell, it wraps to (1,1).
    view->Set_Current_Cell(3, 1);
    Press_Enter();
    EXPECT_EQ(view->Current_Grid_Row(), 3);
    EXPECT_EQ(view->Current_Grid_Column(), 2);

    view->Set_Current_Cell(3, 4); // the last visible column (5 is hidden)
    Press_Enter();
    EXPECT_EQ(view->Current_Grid_Row(), 4);
    EXPECT_EQ(view->Current_Grid_Column(), 1);

    view->Set_Current_Cell(512, 4);
    Press_Enter();
    EXPECT_EQ(view->Current_Grid_Row(), 1);
    EXPECT_EQ(view->Current_Grid_Column(), 1);
}

TEST_F(GridViewTest, EnterIsLeftToTheGridWhenTheOptionIsOff) {
    // With the option off, the current cell stays at (3,1).
    view->Set_Options({false, false});
    view->Set_Current_Cell(3, 1);
    Press_Enter();
    EXPECT_EQ(view->Current_Grid_Row(), 3);
    EXPECT_EQ(view->Current_Grid_Column(), 1);
}

TEST_F(GridViewTest, EnterInACellEditorCommitsAndMovesOnce) {
    view->Set_Options({true, false});
    view->Set_Current_Cell(2, 2);
    QTest::keyClick(view, 'a'); // typing opens the editor; the column takes 4 characters
    auto *editor = view->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 4);
    // The editor's maxLength of 4 drops "ef". Enter then commits "abcd" and moves the current cell
    // one column only, to column 3.
    QTest::keyClicks(editor, "bcdef");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the deferred commit and editor close run before the checks.
    QApplication::processEvents();
    EXPECT_EQ(grid.Cell(2, 2), "abcd");
    EXPECT_EQ(view->Current_Grid_Row(), 2);
    EXPECT_EQ(view->Current_Grid_Column(), 3);
}

TEST_F(GridViewTest, LeavingAnEditorForAnotherRowDoesNotJump) {
    view->Set_Options({true, false});
    view->Set_Current_Cell(2, 2);
    QTest::keyClick(view, 'a');
    auto *editor = view->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Down); // the editor passes it on: the view moves down
    QApplication::processEvents();
    // Leaving commits "a", and the current cell moves one row down while staying in column 2.
    EXPECT_EQ(grid.Cell(2, 2), "a");
    EXPECT_EQ(view->Current_Grid_Row(), 3);
    EXPECT_EQ(view->Current_Grid_Column(), 2);
}

TEST_F(GridViewTest, EnterInACellEditorStaysWhenTheOptionIsOff) {
    view->Set_Options({false, false});
    view->Set_Current_Cell(2, 2);
    QTest::keyClick(view, 'a');
    auto *editor = view->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "b");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // The text is committed, but the current column stays 2.
    EXPECT_EQ(grid.Cell(2, 2), "ab");
    EXPECT_EQ(view->Current_Grid_Column(), 2);
}

TEST_F(GridViewTest, TitleDoubleClickFitsTheColumnOnlyWhenTheOptionIsOn) {
    grid.Set_Cell(1, 2, "a rather long text that does not fit the column");
    // The text was written straight into the grid, so Rows_Changed tells the view before any
    // sizing. The column then starts at 40 pixels.
    model->Rows_Changed(1, 1);
    view->setColumnWidth(1, 40);

    view->Set_Options({false, false});
    QTest::mouseDClick(view->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Title_Center(2));
    // With the option off, the double click leaves the width as it is.
    EXPECT_EQ(view->columnWidth(1), 40);

    view->Set_Options({false, true});
    QTest::mouseDClick(view->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Title_Center(2));
    // With the option on, the column is fitted to the long text.
    EXPECT_GT(view->columnWidth(1), 150);
}

TEST_F(GridViewTest, DoubleClickOnADataCellDoesNotSizeTheColumn) {
    view->setColumnWidth(1, 40);
    grid.Set_Cell(1, 2, "a rather long text that does not fit the column");
    // With row 1, a data cell, the width stays 40. With row 0 the column is fitted.
    Grid_Auto_Size_Column(*view, true, 1, 2);
    EXPECT_EQ(view->columnWidth(1), 40);
    Grid_Auto_Size_Column(*view, true, 0, 2);
    EXPECT_GT(view->columnWidth(1), 150);
}

TEST_F(GridViewTest, JumpFunctionConsumesOnlyEnter) {
    view->Set_Current_Cell(1, 1);
    int key = Qt::Key_Tab;
    // Tab is not consumed and stays in key.
    EXPECT_FALSE(Grid_Jump_Next_Cell(*view, true, key));
    EXPECT_EQ(key, Qt::Key_Tab);
    key = Qt::Key_Enter;
    // Enter with the option off is also left as it is.
    EXPECT_FALSE(Grid_Jump_Next_Cell(*view, false, key));
    EXPECT_EQ(key, Qt::Key_Enter);
    // Only Enter with the option on is consumed: the function returns true, sets key to 0 and
    // moves from (1,1) to (1,2).
    EXPECT_TRUE(Grid_Jump_Next_Cell(*view, true, key));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(view->Current_Grid_Column(), 2);
}

TEST_F(GridViewTest, SpaceTicksACheckCellAsY) {
    view->Set_Current_Cell(5, 1);
    // Space on the empty check cell writes "Y", and a second Space writes "N".
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(grid.Cell(5, 1), "Y");
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(grid.Cell(5, 1), "N");
}

TEST_F(GridViewTest, ListCellOpensADropDownOnlyWhileEdited) {
    // Combos are created only for an edit, so none exists yet.
    EXPECT_EQ(view->findChild<QComboBox *>(), nullptr);
    grid.Set_Cell(1, 3, "10");
    view->Set_Current_Cell(1, 3);
    view->edit(view->currentIndex());
    auto *combo = view->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    // The fixed list is not editable and holds all 2000 numbers from 0 to 1999, with the cell's
    // "10" preselected.
    EXPECT_EQ(combo->count(), 2000);
    EXPECT_EQ(combo->currentText(), "10");
    QTest::keyClick(combo, Qt::Key_Down); // picks "11"
    // Picking an item writes the grid at once, with no Enter.
    EXPECT_EQ(grid.Cell(1, 3), "11");
}

TEST_F(GridViewTest, FreeEntryListTakesATypedText) {
    view->Set_Current_Cell(1, 4);
    view->edit(view->currentIndex());
    auto *combo = view->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    // The free-entry column's combo is editable, so "gamma", which is not one of its items, is
    // still stored.
    EXPECT_TRUE(combo->isEditable());
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "gamma");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.Cell(1, 4), "gamma");
}

TEST_F(GridViewTest, PickingTheSameItemAgainIsReportedAsAnEdit) {
    grid.Set_Cell(1, 4, "beta");
    QSignalSpy edited(model, &GridModel::Cell_Edited);
    view->Set_Current_Cell(1, 4);
    view->edit(view->currentIndex());
    auto *combo = view->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    emit combo->activated(1); // what the popup does when "beta" is clicked
    // Although "beta" is already stored, the pick counts as one Cell_Edited.
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(GridViewTest, PasteMessagesAreShownAsMessageBoxes) {
    // Loads the texts so that Text(1300) and Text(1302) hold the strings compared below.
    Texts().Fill_Default_Texts();
    MessageBoxRowQuestions questions(&window);
    RowClipboard clipboard;
    grid.Set_Cell(1, 2, "abc");
    grid.Set_Cell(2, 2, "used");
    // Row 1 is copied, and row 2 already holds "used".
    model->Copy_Row(1, clipboard);

    test::MessageBoxSeen seen;
    // The next box is answered with the given button, and what it showed is recorded in seen.
    test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    // With false, pasting onto the filled row is refused with a critical box showing Text(1302).
    EXPECT_FALSE(model->Paste_Row(2, false, questions, clipboard));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, QString::fromStdString(Text(1302)));

    test::MessageBoxSeen asked;
    test::Answer_Next_Message_Box(QMessageBox::No, &asked);
    // With true, a question box showing Text(1300) asks first. Answering No leaves "used".
    EXPECT_FALSE(model->Paste_Row(2, true, questions, clipboard));
    EXPECT_EQ(asked.icon, QMessageBox::Question);
    EXPECT_EQ(asked.text, QString::fromStdString(Text(1300)));
    EXPECT_EQ(grid.Cell(2, 2), "used");

    test::Answer_Next_Message_Box(QMessageBox::Yes, &asked);
    // Answering Yes lets the paste through, so model index (1, 1), grid cell (2, 2), shows "abc".
    EXPECT_TRUE(model->Paste_Row(2, true, questions, clipboard));
    EXPECT_EQ(view->model()->index(1, 1).data().toString(), "abc");
}

TEST(GridViewLargeTest, OpensTwoThousandRowsOfTwentyThreeColumns) {
    std::vector<ColumnSpec> columns(23);
    SharedListItems positions = Make_Number_Items(0, 1999);
    for (int c = 0; c < 23; ++c) {
        // Columns 0, 3, and so on up to 21, eight in all, are lists of 0 to 1999.
        if (c % 3 == 0) {
            columns[c].kind = ColumnKind::List;
            columns[c].items = positions;
        }
    }
    ColumnGrid grid(2000, columns);
    for (int row = 1; row <= 2000; ++row)
        grid.Set_Cell(row, 2, std::to_string(row));
    QWidget window;
    auto *model = new ColumnGridModel(&grid, &window);
    auto *view = new GridView(&window);
    view->Set_Grid_Model(model);
    window.resize(800, 400);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // No editor widget exists until a cell is edited.
    EXPECT_EQ(view->findChildren<QComboBox *>().size(), 0);
    EXPECT_EQ(view->model()->rowCount(), 2000);
    // Jumping to the last row works without any editor having been made.
    view->Set_Current_Cell(2000, 2);
    EXPECT_EQ(view->currentIndex().data().toString(), "2000");
}

} // namespace
} // namespace gx

namespace gx {
namespace {

// A view created for a window that is not shown yet holds no model; showing it, or asking it
// to work on a cell, attaches the model with the row numbers' own header.
TEST(GridViewAttach, TakesItsModelAtTheFirstShowOrCellRequest) {
    // Runs once attaching by show and once by Set_Current_Cell. Both paths must end with the model
    // set, column 5 hidden and row sections of fixed size.
    for (const bool by_show : {true, false}) {
        ColumnGrid grid(1200, Columns());
        QWidget window;
        auto *model = new ColumnGridModel(&grid, &window);
        auto *view = new GridView(&window);
        view->Set_Grid_Model(model);
        // Until the model is attached, model() is null while Grid_Model() already returns it.
        EXPECT_EQ(view->model(), nullptr);
        EXPECT_EQ(view->Grid_Model(), model);
        if (by_show) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        } else {
            view->Set_Current_Cell(3, 2);
            EXPECT_EQ(view->Current_Grid_Row(), 3);
        }
        EXPECT_EQ(view->model(), model);
        EXPECT_TRUE(view->isColumnHidden(4));
        EXPECT_EQ(view->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    }
}

// The row header is as wide as the stock header, which measures the labels one by one.
TEST(GridViewAttach, RowHeaderIsAsWideAsTheWidestRowNumber) {
    // The counts cross the digit widths: 1 and 9 have one digit, 10 has two, 250 has three, and
    // 1024 and 2000 have four. Attach_Model is called directly because the window is never shown.
    for (const int rows : {1, 9, 10, 250, 1024, 2000}) {
        ColumnGrid grid(rows, Columns());
        QWidget window;
        auto *model = new ColumnGridModel(&grid, &window);
        auto *view = new GridView(&window);
        view->Set_Grid_Model(model);
        view->Attach_Model();
        QHeaderView stock(Qt::Vertical);
        stock.setModel(model);
        EXPECT_EQ(view->verticalHeader()->sizeHint().width(), stock.sizeHint().width())
            << rows << " rows";
    }
}

TEST(GridViewAttach, TellsWhenTheCurrentRowChanges) {
    ColumnGrid grid(20, Columns());
    QWidget window;
    auto *model = new ColumnGridModel(&grid, &window);
    auto *view = new GridView(&window);
    view->Set_Grid_Model(model);
    QSignalSpy rows(view, &GridView::Current_Row_Changed);
    view->Set_Current_Cell(4, 1);
    view->Set_Current_Cell(4, 3); // same row: nothing to tell
    view->Set_Current_Cell(7, 3);
    // Only the two row changes are told, each carrying the new 1-based row.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toInt(), 4);
    EXPECT_EQ(rows[1][0].toInt(), 7);
}

} // namespace
} // namespace gx
