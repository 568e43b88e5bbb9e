#include "common/tick_rule.h"

#include "common/text_grid.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gx {
namespace {

// One stored text and whether each reading counts it as ticked, in the order Exactly_Y,
// Trimmed_Y, Upper_Case_Y, Trimmed_Upper_Case_Y, Not_N.
struct TickCase {
    const char *text;
    bool exactly_y, trimmed_y, upper_case_y, trimmed_upper_case_y, not_n;
};

void PrintTo(const TickCase &c, std::ostream *os) {
    *os << '"' << c.text << '"';
}

class TickRuleTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickRuleTest, EachReadingOfOneText) {
    const TickCase &c = GetParam();
    EXPECT_EQ(Is_Ticked(TickRule::Exactly_Y, c.text), c.exactly_y);
    EXPECT_EQ(Is_Ticked(TickRule::Trimmed_Y, c.text), c.trimmed_y);
    EXPECT_EQ(Is_Ticked(TickRule::Upper_Case_Y, c.text), c.upper_case_y);
    EXPECT_EQ(Is_Ticked(TickRule::Trimmed_Upper_Case_Y, c.text), c.trimmed_upper_case_y);
    EXPECT_EQ(Is_Ticked(TickRule::Not_N, c.text), c.not_n);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, TickRuleTest, ::testing::Values(
    //        text    exact  trim   upper  t+u    not N
    TickCase{"Y",     true,  true,  true,  true,  true},
    TickCase{"y",     false, false, true,  true,  true},
    TickCase{" Y ",   false, true,  false, true,  true},
    TickCase{"\ty",   false, false, false, true,  true},
    TickCase{"N",     false, false, false, false, false},
    TickCase{"n",     false, false, false, false, true},
    TickCase{" N",    false, false, false, false, true},
    TickCase{"",      false, false, false, false, true},
    TickCase{"YES",   false, false, false, false, true},
    TickCase{"1",     false, false, false, false, true}));
// clang-format on

// What a pasted text means for a box, whatever the column's reading: the paste stores "Y" or
// "N", which every reading takes alike.
TEST(PastedTick, TheWordsOfABoxAndNothingForOtherText) {
    for (const char *ticked : {"Y", "y", " 1 ", "X", "x", "TRUE", "True"})
        EXPECT_EQ(Pasted_Tick(ticked), std::optional<bool>(true)) << ticked;
    for (const char *cleared : {"N", "n", "0", "", "  ", "FALSE", "false"})
        EXPECT_EQ(Pasted_Tick(cleared), std::optional<bool>(false)) << cleared;
    for (const char *other : {"yes", "2", "-1", "ok", "Y Y"})
        EXPECT_EQ(Pasted_Tick(other), std::nullopt) << other;
}

// The grid shows a box as its column reads it.
TEST(TickRuleGrid, ShowsEachColumnByItsRule) {
    std::vector<ColumnSpec> columns(2);
    columns[0].kind = ColumnKind::Check;
    columns[0].tick = TickRule::Exactly_Y;
    columns[1].kind = ColumnKind::Check;
    columns[1].tick = TickRule::Upper_Case_Y;
    ColumnGrid grid(1, columns);
    grid.Set_Cell(1, 1, "y");
    grid.Set_Cell(1, 2, "y");
    EXPECT_FALSE(grid.Is_Checked(1, 1));
    EXPECT_TRUE(grid.Is_Checked(1, 2));
}

} // namespace
} // namespace gx
