/*
 * Tests row editing on a fixed-size ColumnGrid: inserting, deleting, copying and pasting whole
 * rows, and the cell the Enter key moves to. Row 0 and column 0 are headers, so a grid made with
 * 512 rows and six ColumnSpecs reports 513 rows and 7 columns, and spec i describes grid column i
 * + 1. Paste reaches the user only through RowQuestions, which ScriptedQuestions replaces to
 * record the text numbers shown and give a fixed answer. Copy and paste use a RowClipboard passed
 * in, or the program-wide one when none is given.
 */
#include "common/row_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gx {
namespace {

// Records the messages the row operations show and answers their questions.
class ScriptedQuestions : public RowQuestions {
public:
    explicit ScriptedQuestions(bool answer = true) : m_answer(answer) {}
    void error(int text_number) override { errors.push_back(text_number); }
    // Records the question's text number and gives the same answer every time, so a test checks
    // both what was asked and the outcome of yes or no.
    bool confirm(int text_number) override {
        questions.push_back(text_number);
        return m_answer;
    }

    std::vector<int> errors;
    std::vector<int> questions;

private:
    bool m_answer;
};

// Every cell gets a text naming its own row and column, so any shift of rows shows as a mismatched
// mark.
std::string Mark(int row, int column) {
    return "r" + std::to_string(row) + "c" + std::to_string(column);
}

// A rule table as the editors build it: 512 rows, a check column first, a hidden column.
class ColumnGridTest : public ::testing::Test {
protected:
    // Column 0 is left alone because the grid supplies the row numbers itself.
    ColumnGridTest() : grid(512, Columns()) {
        for (int row = 1; row <= grid.Last_Row(); ++row) {
            for (int column = 1; column <= grid.Last_Column(); ++column)
                grid.Set_Cell(row, column, Mark(row, column));
        }
        grid.Set_Title(1, "Enable");
    }

    // Indexes are spec positions, one less than the grid column: spec 0 is check column 1, spec 2
    // is list column 3, and spec 4 is hidden column 5.
    static std::vector<ColumnSpec> Columns() {
        std::vector<ColumnSpec> columns(6);
        columns[0].kind = ColumnKind::Check;
        columns[2].kind = ColumnKind::List;
        columns[2].items = Make_Number_Items(0, 1499);
        columns[3].kind = ColumnKind::Check;
        columns[4].hidden = true;
        return columns;
    }

    ColumnGrid grid;
    RowClipboard clipboard;
};

// Reads outside the grid give an empty text, and Column(-1) gives a default Text spec. The writes
// to row 600 and column 7 are only required to return normally.
TEST_F(ColumnGridTest, NumbersRowsAndKeepsCellsOutsideHarmless) {
    EXPECT_EQ(grid.Row_Count(), 513);
    EXPECT_EQ(grid.Column_Count(), 7);
    EXPECT_EQ(grid.Cell(1, 0), "1");
    EXPECT_EQ(grid.Cell(512, 0), "512");
    EXPECT_EQ(grid.Cell(0, 0), "");
    EXPECT_EQ(grid.Cell(513, 1), "");
    EXPECT_EQ(grid.Cell(-1, 1), "");
    grid.Set_Cell(600, 1, "x");
    grid.Set_Cell(1, 7, "x");
    EXPECT_EQ(grid.Column(-1).kind, ColumnKind::Text);
    EXPECT_TRUE(grid.Column(0).read_only);
    EXPECT_TRUE(grid.Column(5).hidden);
}

TEST_F(ColumnGridTest, ListItemsAreSharedNotCopied) {
    // A copied grid points at the same item list, so sharing is checked by pointer rather than by
    // content.
    ColumnGrid copy = grid;
    EXPECT_EQ(copy.Column(3).items.get(), grid.Column(3).items.get());
    ASSERT_EQ(grid.Column(3).items->size(), 1500u);
    EXPECT_EQ(grid.Column(3).items->front(), "0");
    EXPECT_EQ(grid.Column(3).items->back(), "1499");
}

TEST_F(ColumnGridTest, CheckCellIsTickedWhenItHoldsYWithBlanksAround) {
    // Only an upper-case Y counts, and surrounding blanks are ignored; the lower-case y in row 4
    // stays unticked.
    grid.Set_Cell(1, 1, " Y ");
    grid.Set_Cell(2, 1, "N");
    grid.Set_Cell(3, 1, "");
    grid.Set_Cell(4, 1, "y");
    EXPECT_TRUE(grid.Is_Checked(1, 1));
    EXPECT_FALSE(grid.Is_Checked(2, 1));
    EXPECT_FALSE(grid.Is_Checked(3, 1));
    EXPECT_FALSE(grid.Is_Checked(4, 1));
}

TEST_F(ColumnGridTest, InsertAtRowOneMovesEveryRowDownAndLosesTheLast) {
    // The grid keeps its 512 rows, so old row 512 falls off the end. The row numbers in column 0
    // and the column titles do not move with the data.
    Grid_Insert_Row(1, grid, false);
    for (int column = 1; column <= grid.Last_Column(); ++column)
        EXPECT_EQ(grid.Cell(1, column), "") << column;
    for (int row = 2; row <= 512; ++row) {
        for (int column = 1; column <= grid.Last_Column(); ++column)
            ASSERT_EQ(grid.Cell(row, column), Mark(row - 1, column)) << row << "," << column;
        ASSERT_EQ(grid.Cell(row, 0), std::to_string(row));
    }
    EXPECT_EQ(grid.Title(1), "Enable");
}

TEST_F(ColumnGridTest, InsertWithEnablePutsYInColumnOneOfTheNewRowOnly) {
    Grid_Insert_Row(10, grid, true);
    EXPECT_EQ(grid.Row_Texts(10), (std::vector<std::string>{"Y", "", "", "", "", ""}));
    EXPECT_EQ(grid.Cell(9, 1), Mark(9, 1));
    EXPECT_EQ(grid.Cell(11, 1), Mark(10, 1));
}

TEST_F(ColumnGridTest, InsertAtTheLastRowOnlyEmptiesIt) {
    // Nothing can move down from the last row, so only that row is emptied.
    Grid_Insert_Row(512, grid, false);
    EXPECT_EQ(grid.Row_Texts(512), std::vector<std::string>(6));
    EXPECT_EQ(grid.Cell(511, 2), Mark(511, 2));
}

TEST_F(ColumnGridTest, DeleteMovesRowsUpAndEmptiesTheLastRow) {
    // Rows above 5 stay put, each row from 6 on moves up one, and the freed last row is left with
    // six empty texts.
    Grid_Delete_Row(5, grid);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(grid.Cell(row, 2), Mark(row, 2));
    for (int row = 5; row <= 511; ++row) {
        for (int column = 1; column <= grid.Last_Column(); ++column)
            ASSERT_EQ(grid.Cell(row, column), Mark(row + 1, column)) << row << "," << column;
        ASSERT_EQ(grid.Cell(row, 0), std::to_string(row));
    }
    EXPECT_EQ(grid.Row_Texts(512), std::vector<std::string>(6));
}

TEST_F(ColumnGridTest, RowOperationsOutsideTheDataRowsChangeNothing) {
    // The snapshot is taken first so that every row, headers included, can be compared afterwards.
    ColumnGrid before = grid;
    ScriptedQuestions questions;
    for (int row : {0, -1, 513}) {
        Grid_Insert_Row(row, grid, true);
        Grid_Delete_Row(row, grid);
        // A paste outside the data rows is refused without a question or an error, even with the
        // copy flag set.
        EXPECT_FALSE(Grid_Paste_Row(grid, row, true, questions, clipboard));
    }
    for (int row = 0; row <= 512; ++row)
        ASSERT_EQ(grid.Row_Texts(row), before.Row_Texts(row)) << row;
    EXPECT_TRUE(questions.errors.empty());
}

TEST_F(ColumnGridTest, CopyTakesEveryDataColumnIncludingHidden) {
    // The clipboard holds all six data columns, hidden column 5 included, but not the row number.
    Grid_Copy_Row(grid, 7, clipboard);
    EXPECT_EQ(clipboard.texts, grid.Row_Texts(7));
    EXPECT_EQ(clipboard.texts.size(), 6u);
}

TEST_F(ColumnGridTest, PasteIntoAnEmptyRowAsksNothing) {
    Grid_Copy_Row(grid, 7, clipboard);
    grid.Clear_Row(20);
    // Blank texts and a ticked check column still leave the row unused, so the no answer is never
    // consulted.
    grid.Set_Cell(20, 1, "Y"); // a check cell does not make the row used
    grid.Set_Cell(20, 2, "  ");
    ScriptedQuestions questions(false);
    EXPECT_TRUE(Grid_Paste_Row(grid, 20, true, questions, clipboard));
    EXPECT_TRUE(questions.questions.empty());
    EXPECT_TRUE(questions.errors.empty());
    EXPECT_EQ(grid.Row_Texts(20), grid.Row_Texts(7));
}

TEST_F(ColumnGridTest, PasteIntoAUsedRowAsksAndNoLeavesIt) {
    Grid_Copy_Row(grid, 7, clipboard);
    ScriptedQuestions no(false);
    EXPECT_FALSE(Grid_Paste_Row(grid, 8, true, no, clipboard));
    // With the answer no, the question is asked once and the target row keeps its old texts.
    EXPECT_EQ(no.questions, (std::vector<int>{kTextRowAlreadyUsed}));
    EXPECT_EQ(grid.Cell(8, 2), Mark(8, 2));

    ScriptedQuestions yes(true);
    EXPECT_TRUE(Grid_Paste_Row(grid, 8, true, yes, clipboard));
    EXPECT_EQ(yes.questions, (std::vector<int>{kTextRowAlreadyUsed}));
    EXPECT_EQ(grid.Row_Texts(8), grid.Row_Texts(7));
}

TEST_F(ColumnGridTest, PasteWithoutCopyIsRefusedWith1302) {
    Grid_Copy_Row(grid, 7, clipboard);
    ScriptedQuestions questions;
    // False as the third argument means no copy was made. This error comes before the used-row
    // question, even though row 8 is in use.
    EXPECT_FALSE(Grid_Paste_Row(grid, 8, false, questions, clipboard));
    EXPECT_EQ(questions.errors, (std::vector<int>{kTextCopyBeforePaste}));
    EXPECT_TRUE(questions.questions.empty());
    EXPECT_EQ(grid.Cell(8, 2), Mark(8, 2));
}

TEST_F(ColumnGridTest, PasteOfARowOfAnotherShapeIsRefusedWith1301) {
    // A five-column row pasted into the six-column grid fails the shape check, so the cleared
    // target row stays empty.
    ColumnGrid narrow(512, std::vector<ColumnSpec>(5));
    narrow.Set_Cell(3, 1, "other");
    Grid_Copy_Row(narrow, 3, clipboard);
    grid.Clear_Row(8);
    ScriptedQuestions questions;
    EXPECT_FALSE(Grid_Paste_Row(grid, 8, true, questions, clipboard));
    EXPECT_EQ(questions.errors, (std::vector<int>{kTextCopyValuesError}));
    EXPECT_EQ(grid.Row_Texts(8), std::vector<std::string>(6));

    RowClipboard empty;
    // An empty clipboard fails the same shape check and reports the same text number.
    EXPECT_FALSE(Grid_Paste_Row(grid, 8, true, questions, empty));
    EXPECT_EQ(questions.errors.back(), kTextCopyValuesError);
}

TEST(RowClipboardTest, ProgramWideClipboardIsTheDefault) {
    ColumnGrid grid(3, std::vector<ColumnSpec>(2));
    grid.Set_Cell(2, 1, "a");
    grid.Set_Cell(2, 2, "b");
    // Without a clipboard argument, copy and paste use Row_Clipboard(), which outlives the test.
    Grid_Copy_Row(grid, 2);
    EXPECT_EQ(Row_Clipboard().texts, (std::vector<std::string>{"a", "b"}));
    ScriptedQuestions questions;
    EXPECT_TRUE(Grid_Paste_Row(grid, 3, true, questions));
    EXPECT_EQ(grid.Row_Texts(3), (std::vector<std::string>{"a", "b"}));
    // Cleared so its texts do not reach tests that run after this one.
    Row_Clipboard().Clear();
}

// ---- Enter-key move ----------------------------------------------------------------------

struct JumpCase {
    GridCell from;
    // One flag per grid column, with entry 0 for the number column; true makes the move skip that
    // column.
    std::vector<bool> hidden;
    GridCell to;
};

class NextJumpCellTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(NextJumpCellTest, MovesAlongVisibleColumnsAndWraps) {
    const JumpCase &c = GetParam();
    GridCell to = Next_Jump_Cell(c.from, 512, c.hidden);
    EXPECT_EQ(to.row, c.to.row);
    EXPECT_EQ(to.column, c.to.column);
}

const std::vector<bool> kAllShown{false, false, false, false};
const std::vector<bool> kThirdHidden{false, false, false, true};
const std::vector<bool> kFirstHidden{false, true, false, false};

// The move goes to the next visible column, otherwise to the first visible column of the next row,
// and from row 512 back to row 1. Cells in row 0, in column 0, or past the last row are returned
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextJumpCellTest,
    ::testing::Values(JumpCase{{1, 1}, kAllShown, {1, 2}}, JumpCase{{1, 3}, kAllShown, {2, 1}},
                      JumpCase{{512, 3}, kAllShown, {1, 1}}, JumpCase{{5, 2}, kThirdHidden, {6, 1}},
                      JumpCase{{512, 2}, kThirdHidden, {1, 1}},
                      JumpCase{{7, 3}, kFirstHidden, {8, 2}}, JumpCase{{0, 2}, kAllShown, {0, 2}},
                      JumpCase{{4, 0}, kAllShown, {4, 0}},
                      JumpCase{{513, 1}, kAllShown, {513, 1}}));

} // namespace
} // namespace gx
