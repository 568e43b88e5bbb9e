#include "common/text_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gx {
namespace {

// Checks every cell of a 3-row grid against the rows' expected texts (column 0 first).
void Expect_Rows(const ColumnGrid &grid, const std::vector<std::vector<std::string>> &rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            EXPECT_EQ(grid.Cell(static_cast<int>(r) + 1, static_cast<int>(c)), rows[r][c])
                << "row " << r + 1 << " column " << c;
}

// A reset grid reads as its new-row texts before any row is stored, and a written cell
// stores every row with those texts around it; titles survive both.
TEST(ColumnGridReset, NewRowTextsBeforeAndAfterTheFirstWrite) {
    ColumnGrid grid(3, std::vector<ColumnSpec>(3));
    grid.Set_Title(2, "Name");
    Expect_Rows(grid, {{"1", "", "", ""}, {"2", "", "", ""}, {"3", "", "", ""}});

    grid.Reset_Data({"", "N", "", "0"});
    Expect_Rows(grid, {{"1", "N", "", "0"}, {"2", "N", "", "0"}, {"3", "N", "", "0"}});
    EXPECT_EQ(grid.Row_Texts(2), (std::vector<std::string>{"N", "", "0"}));

    grid.Set_Cell(2, 2, "x");
    Expect_Rows(grid, {{"1", "N", "", "0"}, {"2", "N", "x", "0"}, {"3", "N", "", "0"}});
    EXPECT_EQ(grid.Title(2), "Name");

    // A second reset drops what was written.
    grid.Reset_Data({"", "Y"});
    Expect_Rows(grid, {{"1", "Y", "", ""}, {"2", "Y", "", ""}, {"3", "Y", "", ""}});
    EXPECT_EQ(grid.Title(2), "Name");
}

TEST(ColumnGridReset, RowCommandsOnRowsNotStoredYet) {
    ColumnGrid grid(3, std::vector<ColumnSpec>(2));
    grid.Reset_Data({"", "N", "5"});
    grid.Clear_Row(1);
    Expect_Rows(grid, {{"1", "", ""}, {"2", "N", "5"}, {"3", "N", "5"}});
    grid.Copy_Row(1, 3);
    Expect_Rows(grid, {{"1", "", ""}, {"2", "N", "5"}, {"3", "", ""}});

    ColumnGrid cleared(2, std::vector<ColumnSpec>(2));
    cleared.Reset_Data({"", "N", "5"});
    cleared.Clear_Data();
    Expect_Rows(cleared, {{"1", "", ""}, {"2", "", ""}});
}

// A loader that asks for the rows in order stores them one by one; the rows it does not reach
// keep their new-row texts, also once every row is stored. A row out of order stores them all.
TEST(ColumnGridReset, RowsLoadedInOrder) {
    ColumnGrid grid(3, std::vector<ColumnSpec>(2));
    grid.Reset_Data({"", "N", "5"});
    for (int row = 1; row <= 2; ++row) {
        std::string *cells = grid.Row_Cells(row);
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells[0], std::to_string(row));
        cells[1] = "Y";
        cells[2] = "r" + std::to_string(row);
    }
    Expect_Rows(grid, {{"1", "Y", "r1"}, {"2", "Y", "r2"}, {"3", "N", "5"}});
    grid.Set_Cell(1, 2, "x");
    Expect_Rows(grid, {{"1", "Y", "x"}, {"2", "Y", "r2"}, {"3", "N", "5"}});

    grid.Reset_Data({"", "N", "5"});
    grid.Row_Cells(2)[2] = "two";
    Expect_Rows(grid, {{"1", "N", "5"}, {"2", "N", "two"}, {"3", "N", "5"}});
}

// The change mark: nothing written, or cells written back to what they were, is no change;
// any data cell that differs (row commands and resets included) is one; titles are not data.
TEST(ColumnGridMark, TellsWhetherADataCellDiffersFromTheMark) {
    ColumnGrid grid(3, std::vector<ColumnSpec>(2));
    grid.Reset_Data({"", "N", "5"});
    grid.Set_Cell(2, 2, "x");
    EXPECT_FALSE(grid.Data_Changed()); // no mark yet
    grid.Mark_Unchanged();
    EXPECT_FALSE(grid.Data_Changed());
    grid.Set_Title(1, "Title");
    grid.Set_Cell(1, 0, "one");
    EXPECT_FALSE(grid.Data_Changed());
    grid.Set_Cell(2, 2, "y");
    EXPECT_TRUE(grid.Data_Changed());
    grid.Set_Cell(2, 2, "x");
    EXPECT_FALSE(grid.Data_Changed());

    grid.Copy_Row(1, 3);
    EXPECT_FALSE(grid.Data_Changed()); // row 1 and row 3 hold the same texts
    grid.Clear_Row(3);
    EXPECT_TRUE(grid.Data_Changed());
    grid.Mark_Unchanged();
    grid.Row_Cells(1)[1] = "Y";
    EXPECT_TRUE(grid.Data_Changed());
    grid.Mark_Unchanged();
    grid.Reset_Data({"", "N", "5"});
    EXPECT_TRUE(grid.Data_Changed());
    grid.Unmark();
    EXPECT_FALSE(grid.Data_Changed());
    EXPECT_EQ(grid.Row_Cells(0), nullptr);
    EXPECT_EQ(grid.Row_Cells(4), nullptr);
}

} // namespace
} // namespace gx
