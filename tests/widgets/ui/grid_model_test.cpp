/*
 * Tests for ColumnGridModel, which shows a ColumnGrid's 1-based rows and columns as a Qt table
 * model with 0-based indexes. Each test builds a 512-row grid from Rule_Columns, wraps it in the
 * model and attaches a QAbstractItemModelTester in fatal mode, so any signal or index that breaks
 * Qt's model contract aborts the test at once. Cells are changed either straight through the grid
 * or through setData and the row commands. The checks then read back the grid's stored strings as
 * well as the model's roles, flags and signals.
 */
#include "widgets/grid_model.h"

#include "widgets/grid_delegates.h"

#include <QAbstractItemModelTester>
#include <QWidget>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gx {
namespace {

// Answers a row command's questions without a dialog: it records each error's text number and
// answers every confirmation with yes.
class ScriptedQuestions : public RowQuestions {
public:
    void error(int text_number) override { errors.push_back(text_number); }
    bool confirm(int) override { return true; }
    std::vector<int> errors;
};

// Grid columns 1 to 5 are a check box with a hint, text of at most 5 characters, a list of the
// numbers 0 to 1999, a hidden column and a read-only column.
std::vector<ColumnSpec> Rule_Columns() {
    std::vector<ColumnSpec> columns(5);
    columns[0].kind = ColumnKind::Check;
    columns[0].hint = "Enable the rule";
    columns[1].max_length = 5;
    columns[2].kind = ColumnKind::List;
    columns[2].items = Make_Number_Items(0, 1999);
    columns[3].hidden = true;
    columns[4].read_only = true;
    return columns;
}

class ColumnGridModelTest : public ::testing::Test {
protected:
    // The model gets no parent, so the fixture owns it. Titles are set only for columns 1 and 2.
    // The tester is created last because it takes the finished model.
    ColumnGridModelTest() : grid(512, Rule_Columns()), model(&grid, nullptr) {
        grid.Set_Title(1, "Enable");
        grid.Set_Title(2, "Name");
        tester = std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    ColumnGrid grid;
    ColumnGridModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(ColumnGridModelTest, ShowsDataCellsWithTitlesRowNumbersAndHints) {
    EXPECT_EQ(model.rowCount(), 512);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Enable");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), "Enable the rule");
    // Column 2 has no hint, so its tooltip is an invalid QVariant rather than an empty string.
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // Row headers count from 1: section 0 shows "1" and section 511 shows "512". Section 512 is
    // past the end and gives nothing.
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_EQ(model.headerData(511, Qt::Vertical).toString(), "512");
    EXPECT_FALSE(model.headerData(512, Qt::Vertical).isValid());

    grid.Set_Cell(3, 2, "abc");
    EXPECT_EQ(model.Index_Of(3, 2).data().toString(), "abc");
    // Index_Of takes grid coordinates, and Grid_Row and Grid_Column turn an index back, so (3, 2)
    // comes back unchanged.
    EXPECT_EQ(GridModel::Grid_Row(model.Index_Of(3, 2)), 3);
    EXPECT_EQ(GridModel::Grid_Column(model.Index_Of(3, 2)), 2);
}

TEST_F(ColumnGridModelTest, CheckColumnStoresYAndN) {
    const QModelIndex enable = model.Index_Of(4, 1);
    EXPECT_TRUE(model.flags(enable) & Qt::ItemIsUserCheckable);
    // A check cell offers a check box instead of an editor and shows no text of its own.
    EXPECT_FALSE(model.flags(enable) & Qt::ItemIsEditable);
    EXPECT_EQ(enable.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(enable.data(Qt::DisplayRole).isValid());

    EXPECT_TRUE(model.setData(enable, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(grid.Cell(4, 1), "Y");
    EXPECT_TRUE(model.setData(enable, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(grid.Cell(4, 1), "N");
    // Only the check-state role writes a check cell; an edit-role "Y" is refused.
    EXPECT_FALSE(model.setData(enable, "Y", Qt::EditRole));

    // Reading ignores spaces around the value, so " Y " counts as checked.
    grid.Set_Cell(5, 1, " Y ");
    EXPECT_EQ(model.Index_Of(5, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(ColumnGridModelTest, TextIsCutToTheLengthLimitAndReadOnlyColumnsRefuse) {
    QSignalSpy edited(&model, &GridModel::Cell_Edited);
    // The limit counts characters, not UTF-8 bytes: "àbcdefg" keeps its first five characters
    // although "à" takes two bytes.
    EXPECT_TRUE(model.setData(model.Index_Of(2, 2), QString::fromUtf8("àbcdefg")));
    EXPECT_EQ(grid.Cell(2, 2), "àbcde");
    ASSERT_EQ(edited.count(), 1);
    // Cell_Edited carries the grid row and column, both 1-based.
    EXPECT_EQ(edited.at(0).at(0).toInt(), 2);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 2);

    // Grid column 5 is the read-only one. Refusing it leaves the cell empty and emits no further
    // Cell_Edited.
    const QModelIndex locked = model.Index_Of(2, 5);
    EXPECT_FALSE(model.flags(locked) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(locked, "x"));
    EXPECT_EQ(grid.Cell(2, 5), "");
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(ColumnGridModelTest, RowCommandsUpdateTheViewsOfTheMovedRows) {
    for (int row = 1; row <= 512; ++row)
        grid.Set_Cell(row, 2, std::to_string(row));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy edited(&model, &GridModel::Cell_Edited);

    // Inserting at row 10 shifts the rows below it, so a single dataChanged covers model rows 9 to
    // 511 across all five columns. The old row 10 now sits at row 11, and the new row's check box
    // is ticked.
    model.Insert_Row(10, true);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model.index(9, 0));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model.index(511, 4));
    EXPECT_EQ(model.Index_Of(10, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.Index_Of(11, 2).data().toString(), "10");

    // Deleting row 10 moves the rows back up and leaves row 512 empty.
    model.Delete_Row(10);
    EXPECT_EQ(model.Index_Of(10, 2).data().toString(), "10");
    EXPECT_EQ(model.Index_Of(512, 2).data().toString(), "");

    ScriptedQuestions questions;
    RowClipboard clipboard;
    // Row 512 is empty here, so pasting the copy of row 3 with true succeeds. A second paste with
    // false onto the now-filled row fails and reports kTextCopyBeforePaste through the questions
    // object.
    model.Copy_Row(3, clipboard);
    EXPECT_TRUE(model.Paste_Row(512, true, questions, clipboard));
    EXPECT_EQ(model.Index_Of(512, 2).data().toString(), "3");
    EXPECT_FALSE(model.Paste_Row(512, false, questions, clipboard));
    EXPECT_EQ(questions.errors, (std::vector<int>{kTextCopyBeforePaste}));
    // There are three dataChanged in all, one each for the insert, the delete and the successful
    // paste. The row commands emit no Cell_Edited.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(edited.count(), 0);
}

TEST_F(ColumnGridModelTest, ReplacingTheGridResetsTheModel) {
    ColumnGrid other(3, std::vector<ColumnSpec>(2));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Set_Grid swaps the source with a single modelReset, after which the counts follow the new 3
    // by 2 grid.
    model.Set_Grid(&other);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    // Both notifications run under the fatal tester, so they must stay within the smaller grid's
    // bounds.
    model.All_Changed();
    model.Titles_Changed();
}

// A per-cell rule (a length that the row's type fixes) decides beside the column's flag:
// the flags, typing, check boxes, pasted blocks and the cell editors all follow it.
TEST_F(ColumnGridModelTest, APerCellRuleDecidesWhichCellsMayChange) {
    // Column 2 may change while column 3 of its row is empty; row 7's check box never.
    model.Set_Cell_Editable([this](int row, int column) {
        // Worked case: row 4 has "8" in column 3, so (4, 2) is fixed, while (5, 2), whose column 3
        // is empty, stays free.
        if (column == 2)
            return grid.Cell(row, 3).empty();
        return !(row == 7 && column == 1);
    });
    grid.Set_Cell(4, 3, "8");
    const QModelIndex fixed = model.Index_Of(4, 2);
    const QModelIndex free = model.Index_Of(5, 2);
    EXPECT_FALSE(model.flags(fixed) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(fixed, "x"));
    EXPECT_TRUE(model.flags(free) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.Index_Of(7, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.setData(model.Index_Of(7, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.flags(model.Index_Of(8, 1)) & Qt::ItemIsUserCheckable);
    // A read-only column stays read-only whatever the rule says.
    EXPECT_FALSE(model.flags(model.Index_Of(5, 5)) & Qt::ItemIsEditable);

    // A pasted block passes over the cells that may not change.
    EXPECT_EQ(model.Paste_Block(4, 1, {{"Y", "a"}, {"Y", "b"}}, std::vector<bool>(6, false)), 3);
    // The 2 by 2 block starts at (4, 1). Cells (4, 1), (5, 1) and (5, 2) are written and (4, 2) is
    // skipped, hence the count of 3.
    EXPECT_EQ(grid.Cell(4, 1), "Y");
    EXPECT_EQ(grid.Cell(4, 2), "");
    EXPECT_EQ(grid.Cell(5, 2), "b");

    // No cell editor opens on a cell that may not change.
    QWidget parent;
    TextCellDelegate text(nullptr);
    ListCellDelegate list(false, nullptr);
    // Both delegates, made without a parent, refuse an editor on (4, 2) and open one on (5, 2).
    EXPECT_EQ(text.createEditor(&parent, {}, fixed), nullptr);
    EXPECT_EQ(list.createEditor(&parent, {}, fixed), nullptr);
    EXPECT_NE(text.createEditor(&parent, {}, free), nullptr);
    EXPECT_NE(list.createEditor(&parent, {}, free), nullptr);
}

} // namespace
} // namespace gx
