/*
 * Tests the OPC UA variable table model on its own: Reset, the VarSetLength type rule, the
 * Controllo_dati check, Find_Overlap and the row-gap search. The fixture resets a table and offers
 * Typed, which sets a row's type, applies the rule and then writes the position. Controllo_dati
 * returns a Status, and when it fails, an optional OpcUaCheckPlace receives the row and field of
 * the first failure. Error texts are compared word for word. Each parameterized suite lists its
 * cases with the expected outcome, so a new case is one more value.
 */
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
        // Every test starts from the same table: all rows reset and default texts filled.
        gx::Reset(m_table);
    }
    // Position is written last, after the rule has run. The row is returned so a caller can set
    // one more field in the same statement, as in Typed(...).Name = ....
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
    // Rows 7 and 250 get values opposite to Reset's defaults, so the loop below can only pass if
    // Reset rewrites each of them.
    m_table.row(7).Type = "Int16";
    m_table.row(7).Enable = false;
    m_table.row(7).Length_Read_Only = true;
    m_table.row(250).Mnemonic = "x";
    gx::Reset(m_table);
    for (int number = 1; number <= gx::kOpcUaVariableRows; ++number) {
        const OpcUaVariable &row = m_table.row(number);
        EXPECT_TRUE(row.Enable) << number;
        EXPECT_FALSE(row.Length_Read_Only) << number;
        // Is_Empty and Holds_Data are checked separately, so a reset row must pass both.
        EXPECT_TRUE(row.Is_Empty()) << number;
        EXPECT_FALSE(row.Holds_Data()) << number;
    }
}

struct TypeCase {
    const char *type;
    // The length text the rule must leave in the row.
    const char *length;
    // Whether the rule must make Length read-only.
    bool read_only;
};

class VarSetLengthTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(VarSetLengthTest, SetsLengthEditabilityAndAccess) {
    const TypeCase &c = GetParam();
    OpcUaVariable row;
    row.Length = "32";
    // The row starts with the opposite flag, so each case shows that the rule sets the flag both
    // ways and does not only turn it on.
    row.Length_Read_Only = !c.read_only; // the rule must overwrite whatever was there
    gx::VarSetLength(row, c.type);
    EXPECT_EQ(row.Length, c.length);
    EXPECT_EQ(row.Length_Read_Only, c.read_only);
    // A row whose access was never chosen gets "Read/Write" from the rule.
    EXPECT_EQ(row.ReadWrite, "Read/Write");
    // VarSetLength takes the type as an argument and leaves the Type field to the caller.
    EXPECT_TRUE(row.Type.empty()); // the Type cell is the caller's
}

// The eleven fixed-size types each get their byte size and a read-only Length. String and
// ByteString get an editable default of 10, which replaces the row's 32.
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
    // Type names match exactly, so an empty name, a lowercase name and a trailing space are all
    // unknown. Each one leaves the Length text and its read-only flag alone, yet still fills the
    // access.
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

// An access that was already chosen stays, so applying the rule again after a type change keeps
// the user's choice.
TEST(VarSetLengthRules, KeepsAChosenAccess) {
    OpcUaVariable row;
    row.ReadWrite = "Read Only";
    gx::VarSetLength(row, "Float");
    EXPECT_EQ(row.ReadWrite, "Read Only");
}

// Position check: one row set up per case, everything else empty.
struct PositionCase {
    const char *position;
    bool enabled;
    const char *type;
    // True means Controllo_dati must return an ok status.
    bool accepted;
};

class PositionCheckTest : public OpcUaTableTest,
                          public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionCheckTest, RowSeven) {
    const PositionCase &c = GetParam();
    // Row 7 is the only row set up, so any failure must point at row 7's Position.
    OpcUaVariable &row = m_table.row(7);
    row.Type = c.type;
    gx::VarSetLength(row, c.type);
    row.Position = c.position;
    row.Enable = c.enabled;
    gx::OpcUaCheckPlace place;
    // The test reads place only when the check fails.
    const gx::Status status = gx::Controllo_dati(m_table, &place);
    EXPECT_EQ(status.ok(), c.accepted);
    if (!c.accepted) {
        EXPECT_EQ(status.error(), "Error row 7!! Position Must be Between 0 and 2000");
        EXPECT_EQ(place.row, 7);
        EXPECT_EQ(place.field, gx::OpcUaField::Position);
    }
}

// Valid positions run from 0 to 1999, and 2000 already fails. A leading space passes but a
// trailing space fails. A $-prefixed form is accepted. Empty, non-numeric, negative and oversized
// values fail.
INSTANTIATE_TEST_SUITE_P(
    Bounds, PositionCheckTest,
    ::testing::Values(
        PositionCase{"0", true, "Int16", true}, PositionCase{"1999", true, "Byte", true},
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

// The check reports the first failure in row order, so row 4 wins over row 9. The empty row 3
// neither fails nor ends the scan.
TEST_F(OpcUaTableTest, CheckScansPastEmptyRowsAndReportsTheFirstFailure) {
    Typed(1, "Int16", "0");
    Typed(2, "Int16", "2");
    // row 3 empty
    Typed(4, "Int16", "2000");
    Typed(9, "Int16", "-5");
    gx::OpcUaCheckPlace place;
    const gx::Status status = gx::Controllo_dati(m_table, &place);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(place.row, 4);
    EXPECT_EQ(status.error(), "Error row 4!! Position Must be Between 0 and 2000");

    Typed(4, "Int16", "10");
    Typed(250, "Byte", "1999");
    // Row 9's Position is fixed directly, so its type and rule stay as Typed left them.
    m_table.row(9).Position = "3";
    EXPECT_TRUE(gx::Controllo_dati(m_table).ok());
    // Row 250 fails only after this change, which shows that the scan reaches the last row.
    m_table.row(250).Position = "2000";
    EXPECT_FALSE(gx::Controllo_dati(m_table, &place).ok());
    EXPECT_EQ(place.row, 250);
}

// Row 2's Length is not a number, but row 8's Position error is reported instead. Positions are
// therefore checked for every row before the later checks of any row.
TEST_F(OpcUaTableTest, PositionErrorsComeBeforeTheNewChecksOfEarlierRows) {
    Typed(2, "String", "0").Length = "abc";
    Typed(8, "Int16", "2000");
    EXPECT_EQ(gx::Controllo_dati(m_table).error(),
              "Error row 8!! Position Must be Between 0 and 2000");
}

// What passes the check is what the device image holds: every case below used to pass and
// compile to something else than the row shows.
struct ImageCheckCase {
    const char *label;
    const char *type, *position, *length, *name;
    const char *message; // empty: accepted
    // The field the failure place must name; it is not read when message is empty.
    gx::OpcUaField field;
};

class ImageCheckTest : public OpcUaTableTest,
                       public ::testing::WithParamInterface<ImageCheckCase> {};

TEST_P(ImageCheckTest, RowFive) {
    const ImageCheckCase &c = GetParam();
    // Row 2 is an earlier enabled row named "Pump" for the duplicate-name cases. Its one byte at
    // 1900 is clear of every byte range row 5 uses.
    OpcUaVariable &other = Typed(2, "Byte", "1900");
    other.Name = "Pump";
    // Row 5 is set field by field without VarSetLength, so the check sees the Length exactly as
    // written, for example 7 for an Int32.
    OpcUaVariable &row = m_table.row(5);
    row.Type = c.type;
    row.Position = c.position;
    row.Length = c.length;
    row.Name = c.name;
    gx::OpcUaCheckPlace place;
    const gx::Status status = gx::Controllo_dati(m_table, &place);
    // An empty message means the case must pass; if it fails, its error text is printed.
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(status.ok()) << status.error();
        return;
    }
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), c.message);
    EXPECT_EQ(place.row, 5);
    EXPECT_EQ(place.field, c.field);
}

using gx::OpcUaField;
// String and ByteString lengths must lie between 1 and 2000. Position plus Length may reach 2000
// but not go past it: 1996 + 4 = 2000 passes, while 1999 + 4 = 2003 and 1990 + 11 = 2001 fail on
// Length. Fixed types need exactly their size, although a leading space is tolerated. Names are
// compared with earlier rows case by case, and an empty name always passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageCheckTest,
    ::testing::Values(
        ImageCheckCase{"StringLengthNotANumber", "String", "0", "abc", "a",
                       "Error row 5!! Length must be between 1 and 2000", OpcUaField::Length},
        ImageCheckCase{"StringLengthEmpty", "String", "0", "", "a",
                       "Error row 5!! Length must be between 1 and 2000", OpcUaField::Length},
        ImageCheckCase{"StringLengthZero", "String", "0", "0", "a",
                       "Error row 5!! Length must be between 1 and 2000", OpcUaField::Length},
        ImageCheckCase{"ByteStringLengthBeyond16Bits", "ByteString", "0", "70000", "a",
                       "Error row 5!! Length must be between 1 and 2000", OpcUaField::Length},
        ImageCheckCase{"StringFillsTheArray", "String", "0", "2000", "a", "", OpcUaField::Length},
        ImageCheckCase{"StringPastTheEnd", "String", "1990", "11", "a",
                       "Error row 5!! Position 1990 plus Length 11 runs past the end of the data "
                       "array (2000 bytes)",
                       OpcUaField::Length},
        ImageCheckCase{"Int32AtTheLastByte", "Int32", "1999", "4", "a",
                       "Error row 5!! Position 1999 plus Length 4 runs past the end of the data "
                       "array (2000 bytes)",
                       OpcUaField::Length},
        ImageCheckCase{"Int32EndingAtTheEnd", "Int32", "1996", "4", "a", "", OpcUaField::Length},
        ImageCheckCase{"FixedLengthChanged", "Int32", "0", "7", "a",
                       "Error row 5!! Length of this Type must be 4", OpcUaField::Length},
        ImageCheckCase{"FixedLengthLenient", "Int32", "0", " 4", "a", "", OpcUaField::Length},
        ImageCheckCase{"UnknownType", "Int17", "0", "4", "a",
                       "Error row 5!! Type must be one of the types of the list", OpcUaField::Type},
        ImageCheckCase{"TypeInOtherCase", "int16", "0", "2", "a",
                       "Error row 5!! Type must be one of the types of the list", OpcUaField::Type},
        ImageCheckCase{"NameInLatin1", "Byte", "0", "1", "Temp\xC3\xA9rature \xC3\xBF", "",
                       OpcUaField::Name},
        ImageCheckCase{"NameBeyondLatin1", "Byte", "0", "1", "Druck \xE2\x82\xAC",
                       "Error row 5!! The Name holds a character the device cannot store "
                       "(character codes up to 255 only)",
                       OpcUaField::Name},
        ImageCheckCase{"NameMalformedUtf8", "Byte", "0", "1", "x\xFF",
                       "Error row 5!! The Name holds a character the device cannot store "
                       "(character codes up to 255 only)",
                       OpcUaField::Name},
        ImageCheckCase{"NameOfAnEarlierRow", "Byte", "0", "1", "Pump",
                       "Error row 5!! The Name is already used by row 2", OpcUaField::Name},
        ImageCheckCase{"NamesDifferInCase", "Byte", "0", "1", "pump", "", OpcUaField::Name},
        ImageCheckCase{"NoName", "Byte", "0", "1", "", "", OpcUaField::Name}),
    [](const ::testing::TestParamInfo<ImageCheckCase> &info) { return info.param.label; });

// Disabled row 2 repeats row 1's name, holds a non-numeric Length and starts at 1999. Neither the
// check nor Find_Overlap counts any of this, because a disabled row takes no name and no bytes.
TEST_F(OpcUaTableTest, DisabledRowsNeitherFailNorTakeANameOrBytes) {
    Typed(1, "Byte", "0").Name = "Pump";
    OpcUaVariable &off = Typed(2, "String", "1999");
    off.Name = "Pump";
    off.Length = "abc";
    off.Enable = false;
    EXPECT_TRUE(gx::Controllo_dati(m_table).ok());
    EXPECT_FALSE(gx::Find_Overlap(m_table));
}

TEST_F(OpcUaTableTest, OverlapsAndEmptyNamesAreAcceptedAndTheFirstOverlapIsFound) {
    // Rows 1 and 2 both have empty names, and empty names are not reported as duplicates.
    Typed(1, "Int32", "10").Name = "";
    Typed(2, "Int32", "14").Name = "";
    EXPECT_TRUE(gx::Controllo_dati(m_table).ok());
    EXPECT_FALSE(gx::Find_Overlap(m_table)); // 10..13 and 14..17 only touch
    Typed(4, "String", "0").Length = "12";   // 0..11 shares 10..11 with row 1
    Typed(5, "Int16", "16");                 // 16..17 shares with row 2
    EXPECT_TRUE(gx::Controllo_dati(m_table).ok());
    // Both new rows overlap, but the pair of rows 1 and 4 is the one returned. Its from and to are
    // inclusive byte numbers, 10 and 11.
    const auto overlap = gx::Find_Overlap(m_table);
    ASSERT_TRUE(overlap);
    EXPECT_EQ(overlap->first_row, 1);
    EXPECT_EQ(overlap->second_row, 4);
    EXPECT_EQ(overlap->from, 10);
    EXPECT_EQ(overlap->to, 11);
}

struct GapCase {
    const char *name;
    std::vector<int> typed;      // rows given a type
    std::vector<int> named_only; // rows with only a Name
    std::vector<int> unchecked;  // rows with Enable cleared and nothing else
    // The first row without a type. A row holding only a Name still counts.
    int first_empty;
    // The first later row holding any data, such as a type or just a Name, or 0 when there is
    // none.
    int first_lost;
};

class RowGapTest : public OpcUaTableTest, public ::testing::WithParamInterface<GapCase> {};

// A Name alone counts as data, but an unticked Enable alone does not.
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
    // Data_After_Gap is true exactly when a lost-data row was found.
    EXPECT_EQ(gap.Data_After_Gap(), c.first_lost != 0);
}

std::vector<int> All_Rows() {
    std::vector<int> rows;
    for (int number = 1; number <= gx::kOpcUaVariableRows; ++number)
        rows.push_back(number);
    return rows;
}

// In NameInTheGapRowItself, row 3 has only a Name, so it is still the first empty row, and its own
// Name is not lost data. In Full there is no empty row, so both numbers are 0.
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
    // The first predicate marks empty rows and the second marks rows holding data. Row 3 is the
    // gap, and row 10 holds data after it.
    const auto gap = gx::Find_Row_Gap(
        10, [](int row) { return row == 3; }, [](int row) { return row == 10; });
    EXPECT_EQ(gap.first_empty_row, 3);
    EXPECT_EQ(gap.first_lost_data_row, 10);
    // Only rows 1 and 2 come before the gap, so 2 rows are stored out of 10.
    EXPECT_EQ(gap.Stored_Rows(10), 2);
    const auto full = gx::Find_Row_Gap(
        4, [](int) { return false; }, [](int) { return true; });
    // No row is empty, so all 4 rows are stored and no data lies past a gap.
    EXPECT_EQ(full.Stored_Rows(4), 4);
    EXPECT_FALSE(full.Data_After_Gap());
}

} // namespace
