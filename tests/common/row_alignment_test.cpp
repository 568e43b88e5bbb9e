#include "common/row_alignment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace gx {
namespace {

using Rows = std::vector<AlignedRow>;
using Pairs = std::vector<RowPairing>;

// A row of four cells: a name and three values; `changed` alters one value (a quarter of the
// row, so the row may stay paired with its old version).
AlignedRow R(const std::string &name, bool changed = false) {
    return {name, name + "-1", name + "-2", changed ? name + "-changed" : name + "-3"};
}
AlignedRow Unrelated(const std::string &name) {
    return {name, "x", "y", "z"};
}

struct AlignCase {
    const char *name;
    Rows old_rows;
    Rows new_rows;
    Pairs expected;
};

std::vector<AlignCase> Cases() {
    const AlignedRow a = R("A"), b = R("B"), c = R("C"), d = R("D"), e = R("E");
    return {
        {"Equal", {a, b, c}, {a, b, c}, {{0, 0}, {1, 1}, {2, 2}}},
        {"BothEmpty", {}, {}, {}},
        {"AllAdded", {}, {a, b}, {{-1, 0}, {-1, 1}}},
        {"AllRemoved", {a, b}, {}, {{0, -1}, {1, -1}}},
        {"ChangedRowStaysPaired", {a, b, c}, {a, R("B", true), c}, {{0, 0}, {1, 1}, {2, 2}}},
        // A row with nothing in common is a removal and an addition, removal first.
        {"UnrelatedRowReplaces",
         {a, b, c},
         {a, Unrelated("Q"), c},
         {{0, 0}, {1, -1}, {-1, 1}, {2, 2}}},
        // Changed rows keep their pairing around rows inserted and deleted near them.
        {"ChangedRowsAroundInsertedAndDeleted",
         {a, b, c, d, e},
         {R("A", true), Unrelated("X"), b, R("D", true), e},
         {{0, 0}, {-1, 1}, {1, 2}, {2, -1}, {3, 3}, {4, 4}}},
        {"ChangedRowsBesideAnInsertedOne",
         {a, b, c, d, e},
         {a, R("B", true), Unrelated("X"), c, R("D", true), e},
         {{0, 0}, {1, 1}, {-1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        // A row moved to the end is removed where it was and added where it is now.
        {"MovedRow", {a, b, c, d}, {b, c, d, a}, {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {-1, 3}}},
        {"MovedAndChangedRow",
         {a, b, c, d},
         {b, c, d, R("A", true)},
         {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {-1, 3}}},
        // Repeated rows: the first ones pair, the last one left is removed.
        {"RepeatedRows", {a, a, a}, {a, a}, {{0, 0}, {1, 1}, {2, -1}}},
        {"RepeatedRowsAroundAChange",
         {a, a, b, a, a},
         {a, a, R("B", true), a},
         {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {4, 3}}},
    };
}

class AlignRowsCase : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignRowsCase, PairsRowsAsAReaderOfTheTablesWould) {
    const AlignCase &c = GetParam();
    EXPECT_EQ(Align_Rows(c.old_rows, c.new_rows, 4), c.expected);
}

INSTANTIATE_TEST_SUITE_P(RowAlignment, AlignRowsCase, ::testing::ValuesIn(Cases()),
                         [](const auto &info) { return std::string(info.param.name); });

// A long table whose every row changed holds no equal row to pair first: it is weighed as one
// run, and the rows inserted and deleted in it still leave every other row paired with its
// old version (a pairing by number would pair each row below the first insertion with another).
TEST(RowAlignment, EveryRowChangedWithRowsInsertedAndDeletedAmongThem) {
    Rows old_rows;
    for (int i = 0; i < 1000; ++i)
        old_rows.push_back(R("row" + std::to_string(i)));
    const std::vector<int> deleted = {0, 100, 101, 640, 999};
    const std::vector<int> inserted_before = {300, 700, 700, 700}; // the old row they precede
    Rows new_rows;
    Pairs expected;
    int added = 0;
    for (int i = 0; i < 1000; ++i) {
        for (int before : inserted_before)
            if (before == i) {
                expected.push_back({-1, static_cast<int>(new_rows.size())});
                new_rows.push_back(Unrelated("new" + std::to_string(added++)));
            }
        if (std::find(deleted.begin(), deleted.end(), i) != deleted.end()) {
            expected.push_back({i, -1});
            continue;
        }
        expected.push_back({i, static_cast<int>(new_rows.size())});
        new_rows.push_back(R("row" + std::to_string(i), true));
    }
    EXPECT_EQ(Align_Rows(old_rows, new_rows, 4), expected);
    // 40 rows added at the top: the run's difference in length widens what is weighed.
    Rows shifted;
    Pairs expected_shifted;
    for (int i = 0; i < 40; ++i) {
        expected_shifted.push_back({-1, i});
        shifted.push_back(Unrelated("top" + std::to_string(i)));
    }
    for (int i = 0; i < 1000; ++i) {
        expected_shifted.push_back({i, static_cast<int>(shifted.size())});
        shifted.push_back(R("row" + std::to_string(i), true));
    }
    EXPECT_EQ(Align_Rows(old_rows, shifted, 4), expected_shifted);
}

TEST(RowAlignment, OnlyTheComparedColumnsCount) {
    // The fourth cells differ, but only three columns are compared: the rows are equal.
    EXPECT_EQ(Align_Rows({R("A"), R("B")}, {R("A", true), R("B", true)}, 3),
              (Pairs{{0, 0}, {1, 1}}));
}

TEST(RowAlignment, PairsByNumberWithTheLongerSidesLastRowsAlone) {
    EXPECT_EQ(Pair_Rows_By_Number(3, 1), (Pairs{{0, 0}, {1, -1}, {2, -1}}));
    EXPECT_EQ(Pair_Rows_By_Number(0, 2), (Pairs{{-1, 0}, {-1, 1}}));
    EXPECT_EQ(Pair_Rows_By_Number(0, 0), Pairs{});
}

} // namespace
} // namespace gx
