#include "opcua/variable_table.h"

#include "text/text_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gx::OpcUaVariable;
using gx::OpcUaVariableTable;

class OpcUaTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        gx::Texts().Fill_Default_Texts();
        gx::Reset(m_table);
    }
    OpcUaVariable &Typed(int number, const std::string &type, const std::string &position) {
        OpcUaVariable &row = m_table.row(number);
        row.Type = type;
        gx::VarSetLength(row, type);
        row.Position = position;
        return row;
    }
    OpcUaVariableTable m_table;
};

TEST_F(OpcUaTableTest, ResetGivesEmptyEnabledEditableRows) {
    m_table.row(7).Type = "Int16";
    m_table.row(7).Enable = false;
    m_table.row(7).Length_Read_Only = true;
    m_table.row(250).Mnemonic = "x";
    gx::Reset(m_table);
    for (int number = 1; number <= gx::kOpcUaVariableRows; ++number) {
        const OpcUaVariable &row = m_table.row(number);
        EXPECT_TRUE(row.Enable) << number;
        EXPECT_FALSE(row.Length_Read_Only) << number;
        EXPECT_TRUE(row.Is_Empty()) << number;
        EXPECT_FALSE(row.Holds_Data()) << number;
    }
}

struct TypeCase {
    const char *type;
    const char *length;
    bool read_only;
};

class VarSetLengthTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(VarSetLengthTest, SetsLengthEditabilityAndAccess) {
    const TypeCase &c = GetParam();
    OpcUaVariable row;
    row.Length = "32";
    row.Length_Read_Only = !c.read_only; // the rule must overwrite whatever was there
    gx::VarSetLength(row, c.type);
    EXPECT_EQ(row.Length, c.length);
    EXPECT_EQ(row.Length_Read_Only, c.read_only);
    EXPECT_EQ(row.ReadWrite, "Read/Write");
    EXPECT_TRUE(row.Type.empty()); // the Type cell is the caller's
}

INSTANTIATE_TEST_SUITE_P(
    AllTypes, VarSetLengthTest,
    ::testing::Values(TypeCase{"Boolean", "1", true}, TypeCase{"Signed Byte", "1", true},
                      TypeCase{"Byte", "1", true}, TypeCase{"Int16", "2", true},
                      TypeCase{"UInt16", "2", true}, TypeCase{"Int32", "4", true},
                      TypeCase{"UInt32", "4", true}, TypeCase{"Int64", "8", true},
                      TypeCase{"UInt64", "8", true}, TypeCase{"Float", "4", true},
                      TypeCase{"Double", "8", true}, TypeCase{"String", "10", false},
                      TypeCase{"ByteString", "10", false}));

TEST(VarSetLengthRules, UnknownTypeKeepsLengthButFillsAccess) {
    for (const char *type : {"", "int16", "Int16 ", "Text"}) {
        OpcUaVariable row;
        row.Length = "32";
        row.Length_Read_Only = true;
        gx::VarSetLength(row, type);
        EXPECT_EQ(row.Length, "32") << type;
        EXPECT_TRUE(row.Length_Read_Only) << type;
        EXPECT_EQ(row.ReadWrite, "Read/Write") << type;
    }
}

TEST(VarSetLengthRules, KeepsAChosenAccess) {
    OpcUaVariable row;
    row.ReadWrite = "Read Only";
    gx::VarSetLength(row, "Float");
    EXPECT_EQ(row.ReadWrite, "Read Only");
}

TEST(OpcUaTypeNames, ListOrderAndRulesAgree) {
    ASSERT_EQ(gx::kOpcUaTypeNames.size(), 13u);
    for (auto name : gx::kOpcUaTypeNames) {
        const gx::OpcUaTypeRule *rule = gx::Find_OPC_UA_Type(name);
        ASSERT_NE(rule, nullptr) << name;
        EXPECT_EQ(rule->name, name);
    }
    EXPECT_EQ(gx::kOpcUaTypeNames.front(), "Boolean");
    EXPECT_EQ(gx::kOpcUaTypeNames.back(), "ByteString");
}

// Position check: one row set up per case, everything else empty.
struct PositionCase {
    const char *position;
    bool enabled;
    const char *type;
    bool accepted;
};

class PositionCheckTest : public OpcUaTableTest,
                          public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionCheckTest, RowSeven) {
    const PositionCase &c = GetParam();
    OpcUaVariable &row = m_table.row(7);
    row.Type = c.type;
    row.Position = c.position;
    row.Enable = c.enabled;
    int error_row = 0;
    const gx::Status status = gx::Controllo_dati(m_table, &error_row);
    EXPECT_EQ(status.ok(), c.accepted);
    if (!c.accepted) {
        EXPECT_EQ(status.error(), "Error row 7!! Position Must be Between 0 and 2000");
        EXPECT_EQ(error_row, 7);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, PositionCheckTest,
    ::testing::Values(
        PositionCase{"0", true, "Int16", true}, PositionCase{"1999", true, "Int16", true},
        PositionCase{" 12", true, "Byte", true}, PositionCase{"$7CF", true, "Byte", true},
        PositionCase{"2000", true, "Int16", false}, PositionCase{"-1", true, "Int16", false},
        PositionCase{"", true, "Int16", false}, PositionCase{"abc", true, "Int16", false},
        PositionCase{"12 ", true, "Int16", false},
        PositionCase{"99999999999", true, "Int16", false},
        // an unknown type name is still a type: the row is checked
        PositionCase{"2000", true, "Anything", false},
        // disabled rows and rows without a type are not checked
        PositionCase{"2000", false, "Int16", true}, PositionCase{"abc", false, "Int16", true},
        PositionCase{"-1", true, "", true}, PositionCase{"abc", true, "  ", true}));

TEST_F(OpcUaTableTest, CheckScansPastEmptyRowsAndReportsTheFirstFailure) {
    Typed(1, "Int16", "0");
    Typed(2, "Int16", "2");
    // row 3 empty
    Typed(4, "Int16", "2000");
    Typed(9, "Int16", "-5");
    int error_row = 0;
    const gx::Status status = gx::Controllo_dati(m_table, &error_row);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(error_row, 4);
    EXPECT_EQ(status.error(), "Error row 4!! Position Must be Between 0 and 2000");

    Typed(4, "Int16", "10");
    Typed(250, "Double", "1999");
    m_table.row(9).Position = "3";
    EXPECT_TRUE(gx::Controllo_dati(m_table).ok());
    m_table.row(250).Position = "2000";
    EXPECT_FALSE(gx::Controllo_dati(m_table, &error_row).ok());
    EXPECT_EQ(error_row, 250);
}

TEST_F(OpcUaTableTest, OverlapsAndEmptyNamesAreAccepted) {
    Typed(1, "Int32", "10").Name = "";
    Typed(2, "Int32", "10").Name = "";
    Typed(3, "String", "12").Length = "99999";
    EXPECT_TRUE(gx::Controllo_dati(m_table).ok());
}

struct GapCase {
    const char *name;
    std::vector<int> typed;      // rows given a type
    std::vector<int> named_only; // rows with only a Name
    std::vector<int> unchecked;  // rows with Enable cleared and nothing else
    int first_empty;
    int first_lost;
};

class RowGapTest : public OpcUaTableTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(RowGapTest, FindsDataAfterTheFirstEmptyRow) {
    const GapCase &c = GetParam();
    for (int number : c.typed)
        Typed(number, "Byte", "1");
    for (int number : c.named_only)
        m_table.row(number).Name = "n";
    for (int number : c.unchecked)
        m_table.row(number).Enable = false;
    const gx::RowGap gap = gx::Find_Unsaved_Rows(m_table);
    EXPECT_EQ(gap.first_empty_row, c.first_empty);
    EXPECT_EQ(gap.first_lost_data_row, c.first_lost);
    EXPECT_EQ(gap.Data_After_Gap(), c.first_lost != 0);
}

std::vector<int> All_Rows() {
    std::vector<int> rows;
    for (int number = 1; number <= gx::kOpcUaVariableRows; ++number)
        rows.push_back(number);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Cases, RowGapTest,
                         ::testing::Values(GapCase{"EmptyTable", {}, {}, {}, 1, 0},
                                           GapCase{"Contiguous", {1, 2}, {}, {}, 3, 0},
                                           GapCase{"TypedAfterGap", {1, 2, 4}, {}, {}, 3, 4},
                                           GapCase{"NameOnlyAfterGap", {1}, {5}, {}, 2, 5},
                                           GapCase{"NameInTheGapRowItself", {1, 2}, {3}, {}, 3, 0},
                                           GapCase{"UncheckedBoxIsNoData", {1}, {}, {4}, 2, 0},
                                           GapCase{"LastRowAfterGap", {1, 250}, {}, {}, 2, 250},
                                           GapCase{"Full", All_Rows(), {}, {}, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RowGapGeneric, StoredRowsAndLastRow) {
    const auto gap = gx::Find_Row_Gap(
        10, [](int row) { return row == 3; }, [](int row) { return row == 10; });
    EXPECT_EQ(gap.first_empty_row, 3);
    EXPECT_EQ(gap.first_lost_data_row, 10);
    EXPECT_EQ(gap.Stored_Rows(10), 2);
    const auto full = gx::Find_Row_Gap(
        4, [](int) { return false; }, [](int) { return true; });
    EXPECT_EQ(full.Stored_Rows(4), 4);
    EXPECT_FALSE(full.Data_After_Gap());
}

} // namespace
