/*
 * Tests the same OPC UA variable rules through OpcUaVariableTables, an editor model whose cells
 * are text addressed by table, row and column. Cells are written with Set_Cell, and the type rule
 * runs only when On_Cell_Edited reports an edit of the Type column. Controllo_dati returns an
 * optional CheckFailure with message, table, row and column. Save_Question turns shared bytes into
 * a question instead of a failure. Rule_Count and Unsaved_Data_Row describe what a save writes,
 * and the last test runs pasted and CSV-imported rows through the same type rule.
 */
#include "opcua/variable_tables.h"

#include "common/row_gap.h"
#include "tables/table_csv.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = gx::OpcUaVariableTables;

class OpcUaTableTest : public ::testing::Test {
protected:
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }

    void Set(int row, int column, const std::string &text) {
        // Every helper works on table 0, the only table these tests touch.
        m_tables.Set_Cell(0, row, column, text);
    }
    const std::string &Cell(int row, int column) const { return m_tables.Cell(0, row, column); }
    // A type chosen in the Type column, then a Position typed.
    void Typed(int row, const std::string &type, const std::string &position) {
        Set(row, V::kType, type);
        m_tables.On_Cell_Edited(0, row, V::kType);
        Set(row, V::kPosition, position);
    }
    // Editability belongs to each cell, and only the Length cell's is asked here.
    bool Length_Editable(int row) const { return m_tables.Cell_Editable(0, row, V::kLength); }

    V m_tables;
};

TEST_F(OpcUaTableTest, ResetGivesEmptyEnabledEditableRows) {
    Typed(7, "Int16", "0");
    // An Enable cell holding "N" is read as unticked.
    Set(7, V::kEnable, "N");
    Set(250, V::kMnemonic, "x");
    m_tables.Reset();
    EXPECT_EQ(m_tables.Row_Count(0), V::kRows);
    // No row holds a type after Reset, so a save would write 0 rows.
    EXPECT_EQ(m_tables.Rule_Count(0), 0);
    for (int row = 1; row <= V::kRows; ++row) {
        EXPECT_TRUE(m_tables.Is_Ticked(0, row, V::kEnable)) << row;
        EXPECT_TRUE(Length_Editable(row)) << row;
        EXPECT_FALSE(m_tables.Row_Has_Data(0, row)) << row;
    }
}

struct TypeCase {
    const char *type;
    const char *length;
    bool editable;
};

class VarSetLengthTest : public OpcUaTableTest, public ::testing::WithParamInterface<TypeCase> {};

// Picking a type in the Type column applies its rule to the row.
TEST_P(VarSetLengthTest, SetsLengthEditabilityAndAccess) {
    const TypeCase &c = GetParam();
    // Length holds 32 before the type is picked. Every known type then replaces it, and the two
    // string types get 10.
    Set(3, V::kLength, "32");
    Set(3, V::kType, c.type);
    // True tells the caller to redraw the row.
    EXPECT_TRUE(m_tables.On_Cell_Edited(0, 3, V::kType)); // the row is shown again
    EXPECT_EQ(Cell(3, V::kLength), c.length);
    EXPECT_EQ(Length_Editable(3), c.editable);
    EXPECT_EQ(Cell(3, V::kReadWrite), "Read/Write");
    EXPECT_EQ(Cell(3, V::kType), c.type);
    // Editability is the Length cell's only: the row's other cells stay editable.
    for (int column : {V::kEnable, V::kType, V::kPosition, V::kName, V::kReadWrite, V::kMnemonic})
        EXPECT_TRUE(m_tables.Cell_Editable(0, 3, column)) << column;
}

INSTANTIATE_TEST_SUITE_P(
    AllTypes, VarSetLengthTest,
    ::testing::Values(TypeCase{"Boolean", "1", false}, TypeCase{"Signed Byte", "1", false},
                      TypeCase{"Byte", "1", false}, TypeCase{"Int16", "2", false},
                      TypeCase{"UInt16", "2", false}, TypeCase{"Int32", "4", false},
                      TypeCase{"UInt32", "4", false}, TypeCase{"Int64", "8", false},
                      TypeCase{"UInt64", "8", false}, TypeCase{"Float", "4", false},
                      TypeCase{"Double", "8", false}, TypeCase{"String", "10", true},
                      TypeCase{"ByteString", "10", true}));

TEST_F(OpcUaTableTest, UnknownTypeKeepsAnEditableLengthButFillsAccess) {
    // Called directly with an unknown name, VarSetLength keeps the Length text and its editability
    // but fills the empty R/W cell.
    for (const char *type : {"", "int16", "Int16 ", "Text"}) {
        Set(1, V::kType, type);
        Set(1, V::kLength, "32");
        Set(1, V::kReadWrite, "");
        m_tables.VarSetLength(1, type);
        EXPECT_EQ(Cell(1, V::kLength), "32") << type;
        EXPECT_TRUE(Length_Editable(1)) << type;
        EXPECT_EQ(Cell(1, V::kReadWrite), "Read/Write") << type;
    }
    // Only the Type column applies the rule.
    Set(2, V::kName, "Int64");
    // An edit in any other column returns false and applies nothing, even when the text is a type
    // name.
    EXPECT_FALSE(m_tables.On_Cell_Edited(0, 2, V::kName));
    EXPECT_EQ(Cell(2, V::kReadWrite), "");
}

TEST_F(OpcUaTableTest, KeepsAChosenAccess) {
    Set(1, V::kReadWrite, "Read Only");
    m_tables.VarSetLength(1, "Float");
    EXPECT_EQ(Cell(1, V::kReadWrite), "Read Only");
}

// Position check: one row set up per case, everything else empty.
struct PositionCase {
    const char *position;
    // Enable is cell text: "N" unticks it, and any other text counts as ticked.
    const char *enable;
    const char *type;
    bool accepted;
};

class PositionCheckTest : public OpcUaTableTest,
                          public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionCheckTest, RowSeven) {
    const PositionCase &c = GetParam();
    Typed(7, c.type, c.position);
    Set(7, V::kEnable, c.enable);
    // No value means the table was accepted.
    const std::optional<gx::CheckFailure> failure = m_tables.Controllo_dati();
    EXPECT_EQ(!failure, c.accepted);
    // The added test of failure avoids dereferencing when a case that should fail passes, because
    // the expectation above already reports that.
    if (!c.accepted && failure) {
        EXPECT_EQ(failure->message, "Error row 7!! Position Must be Between 0 and 2000");
        EXPECT_EQ(failure->table, 0);
        EXPECT_EQ(failure->row, 7);
        EXPECT_EQ(failure->column, V::kPosition);
    }
}

// These match the model's bounds, and they add that "y", an empty cell and " N" all count as
// ticked, so those rows are checked.
INSTANTIATE_TEST_SUITE_P(
    Bounds, PositionCheckTest,
    ::testing::Values(
        PositionCase{"0", "Y", "Int16", true}, PositionCase{"1999", "Y", "Byte", true},
        PositionCase{" 12", "Y", "Byte", true}, PositionCase{"$7CF", "Y", "Byte", true},
        PositionCase{"2000", "Y", "Int16", false}, PositionCase{"-1", "Y", "Int16", false},
        PositionCase{"", "Y", "Int16", false}, PositionCase{"abc", "Y", "Int16", false},
        PositionCase{"12 ", "Y", "Int16", false}, PositionCase{"99999999999", "Y", "Int16", false},
        // an unknown type name is still a type: the row is checked
        PositionCase{"2000", "Y", "Anything", false},
        // the editor reads every Enable but "N" as ticked
        PositionCase{"2000", "y", "Int16", false}, PositionCase{"2000", "", "Int16", false},
        PositionCase{"2000", " N", "Int16", false},
        // disabled rows and rows without a type are not checked
        PositionCase{"2000", "N", "Int16", true}, PositionCase{"abc", "N", "Int16", true},
        PositionCase{"-1", "Y", "", true}, PositionCase{"abc", "Y", "  ", true}));

TEST_F(OpcUaTableTest, CheckScansPastEmptyRowsAndReportsTheFirstFailure) {
    Typed(1, "Int16", "0");
    Typed(2, "Int16", "2");
    // row 3 empty
    Typed(4, "Int16", "2000");
    Typed(9, "Int16", "-5");
    std::optional<gx::CheckFailure> failure = m_tables.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->row, 4);
    EXPECT_EQ(failure->message, "Error row 4!! Position Must be Between 0 and 2000");

    Typed(4, "Int16", "10");
    Typed(250, "Byte", "1999");
    // Set is used instead of Typed, so row 9's type and rule stay as they were.
    Set(9, V::kPosition, "3");
    EXPECT_FALSE(m_tables.Controllo_dati());
    Set(250, V::kPosition, "2000");
    failure = m_tables.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->row, 250);
}

TEST_F(OpcUaTableTest, PositionErrorsComeBeforeTheNewChecksOfEarlierRows) {
    Typed(2, "String", "0");
    // A bad String Length on row 2 still loses to row 8's Position error, because Positions are
    // checked first for every row.
    Set(2, V::kLength, "abc");
    Typed(8, "Int16", "2000");
    EXPECT_EQ(m_tables.Controllo_dati()->message,
              "Error row 8!! Position Must be Between 0 and 2000");
}

// What passes the check is what the device image holds: every case below used to pass and
// compile to something else than the row shows.
struct ImageCheckCase {
    const char *label;
    const char *type, *position, *length, *name;
    const char *message; // empty: accepted
    // The column the failure must name, such as V::kLength.
    int column;
};

class ImageCheckTest : public OpcUaTableTest,
                       public ::testing::WithParamInterface<ImageCheckCase> {};

TEST_P(ImageCheckTest, RowFive) {
    const ImageCheckCase &c = GetParam();
    // Row 2 is an enabled earlier row named "Pump". Row 5 is written cell by cell without
    // On_Cell_Edited, so the check sees the Length exactly as typed.
    Typed(2, "Byte", "1900");
    Set(2, V::kName, "Pump");
    Set(5, V::kType, c.type);
    Set(5, V::kPosition, c.position);
    Set(5, V::kLength, c.length);
    Set(5, V::kName, c.name);
    const std::optional<gx::CheckFailure> failure = m_tables.Controllo_dati();
    if (std::string(c.message).empty()) {
        // The message is streamed only when the expectation fails, and at that point failure holds
        // a value.
        EXPECT_FALSE(failure) << failure->message;
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, c.message);
    EXPECT_EQ(failure->row, 5);
    EXPECT_EQ(failure->column, c.column);
}

// These are the model's cases, with the failing column given as an editor column.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageCheckTest,
    ::testing::Values(
        ImageCheckCase{"StringLengthNotANumber", "String", "0", "abc", "a",
                       "Error row 5!! Length must be between 1 and 2000", V::kLength},
        ImageCheckCase{"StringLengthEmpty", "String", "0", "", "a",
                       "Error row 5!! Length must be between 1 and 2000", V::kLength},
        ImageCheckCase{"StringLengthZero", "String", "0", "0", "a",
                       "Error row 5!! Length must be between 1 and 2000", V::kLength},
        ImageCheckCase{"ByteStringLengthBeyond16Bits", "ByteString", "0", "70000", "a",
                       "Error row 5!! Length must be between 1 and 2000", V::kLength},
        ImageCheckCase{"StringFillsTheArray", "String", "0", "2000", "a", "", V::kLength},
        ImageCheckCase{"StringPastTheEnd", "String", "1990", "11", "a",
                       "Error row 5!! Position 1990 plus Length 11 runs past the end of the data "
                       "array (2000 bytes)",
                       V::kLength},
        ImageCheckCase{"Int32AtTheLastByte", "Int32", "1999", "4", "a",
                       "Error row 5!! Position 1999 plus Length 4 runs past the end of the data "
                       "array (2000 bytes)",
                       V::kLength},
        ImageCheckCase{"Int32EndingAtTheEnd", "Int32", "1996", "4", "a", "", V::kLength},
        ImageCheckCase{"FixedLengthChanged", "Int32", "0", "7", "a",
                       "Error row 5!! Length of this Type must be 4", V::kLength},
        ImageCheckCase{"FixedLengthLenient", "Int32", "0", " 4", "a", "", V::kLength},
        ImageCheckCase{"UnknownType", "Int17", "0", "4", "a",
                       "Error row 5!! Type must be one of the types of the list", V::kType},
        ImageCheckCase{"TypeInOtherCase", "int16", "0", "2", "a",
                       "Error row 5!! Type must be one of the types of the list", V::kType},
        ImageCheckCase{"NameInLatin1", "Byte", "0", "1", "Temp\xC3\xA9rature \xC3\xBF", "",
                       V::kName},
        ImageCheckCase{"NameBeyondLatin1", "Byte", "0", "1", "Druck \xE2\x82\xAC",
                       "Error row 5!! The Name holds a character the device cannot store "
                       "(character codes up to 255 only)",
                       V::kName},
        ImageCheckCase{"NameMalformedUtf8", "Byte", "0", "1", "x\xFF",
                       "Error row 5!! The Name holds a character the device cannot store "
                       "(character codes up to 255 only)",
                       V::kName},
        ImageCheckCase{"NameOfAnEarlierRow", "Byte", "0", "1", "Pump",
                       "Error row 5!! The Name is already used by row 2", V::kName},
        ImageCheckCase{"NamesDifferInCase", "Byte", "0", "1", "pump", "", V::kName},
        ImageCheckCase{"NoName", "Byte", "0", "1", "", "", V::kName}),
    [](const ::testing::TestParamInfo<ImageCheckCase> &info) { return info.param.label; });

TEST_F(OpcUaTableTest, DisabledRowsNeitherFailNorTakeANameOrBytes) {
    Typed(1, "Byte", "0");
    Set(1, V::kName, "Pump");
    Typed(2, "String", "1999");
    Set(2, V::kName, "Pump");
    Set(2, V::kLength, "abc");
    Set(2, V::kEnable, "N");
    EXPECT_FALSE(m_tables.Controllo_dati());
    EXPECT_FALSE(gx::Find_Overlap(m_tables));
    // Disabled row 2 takes no bytes, so there is no overlap to ask about.
    EXPECT_FALSE(m_tables.Save_Question());
}

// Rows that share bytes may be meant (one area read as two types): a question, never a refusal.
TEST_F(OpcUaTableTest, OverlapsAndEmptyNamesAreAcceptedAndTheFirstOverlapIsAsked) {
    Typed(1, "Int32", "10");
    Typed(2, "Int32", "14");
    EXPECT_FALSE(m_tables.Controllo_dati());
    EXPECT_FALSE(m_tables.Save_Question()); // 10..13 and 14..17 only touch
    Typed(4, "String", "0");
    Set(4, V::kLength, "12"); // 0..11 shares 10..11 with row 1
    Typed(5, "Int16", "16");  // 16..17 shares with row 2
    EXPECT_FALSE(m_tables.Controllo_dati());
    const auto overlap = gx::Find_Overlap(m_tables);
    ASSERT_TRUE(overlap);
    EXPECT_EQ(overlap->first_row, 1);
    EXPECT_EQ(overlap->second_row, 4);
    EXPECT_EQ(overlap->from, 10);
    EXPECT_EQ(overlap->to, 11);
    // The question points at row 4's Position, the later row of the pair, and names the inclusive
    // bytes 10 to 11.
    const std::optional<gx::CheckFailure> question = m_tables.Save_Question();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->message,
              "Rows 1 and 4 share the bytes 10 to 11 of the data array. Save anyway?");
    EXPECT_EQ(question->row, 4);
    EXPECT_EQ(question->column, V::kPosition);
}

struct GapCase {
    const char *name;
    std::vector<int> typed;      // rows given a type
    std::vector<int> named_only; // rows with only a Name
    std::vector<int> unchecked;  // rows with Enable cleared and nothing else
    int stored;                  // rows a save writes
    int first_lost;              // first empty row when rows after it hold data; 0: none
};

class RowGapTest : public OpcUaTableTest, public ::testing::WithParamInterface<GapCase> {};

// Unsaved_Data_Row gives the first empty row when data follows it. In TypedAfterGap that is row 3,
// while the model's RowGap reports row 4 for the same rows.
TEST_P(RowGapTest, FindsDataAfterTheFirstEmptyRow) {
    const GapCase &c = GetParam();
    for (int row : c.typed)
        Typed(row, "Byte", "1");
    for (int row : c.named_only)
        Set(row, V::kName, "n");
    for (int row : c.unchecked)
        Set(row, V::kEnable, "N");
    EXPECT_EQ(m_tables.Rule_Count(0), c.stored);
    EXPECT_EQ(m_tables.Unsaved_Data_Row(0), c.first_lost);
}

std::vector<int> All_Rows() {
    std::vector<int> rows;
    for (int row = 1; row <= V::kRows; ++row)
        rows.push_back(row);
    return rows;
}

// Rule_Count counts only the typed rows before the first gap: row 250 in LastRowAfterGap is lost,
// so 1 row is stored.
INSTANTIATE_TEST_SUITE_P(Cases, RowGapTest,
                         ::testing::Values(GapCase{"EmptyTable", {}, {}, {}, 0, 0},
                                           GapCase{"Contiguous", {1, 2}, {}, {}, 2, 0},
                                           GapCase{"TypedAfterGap", {1, 2, 4}, {}, {}, 2, 3},
                                           GapCase{"NameOnlyAfterGap", {1}, {5}, {}, 1, 2},
                                           GapCase{"NameInTheGapRowItself", {1, 2}, {3}, {}, 2, 0},
                                           GapCase{"UncheckedBoxIsNoData", {1}, {}, {4}, 1, 0},
                                           GapCase{"LastRowAfterGap", {1, 250}, {}, {}, 1, 2},
                                           GapCase{"Full", All_Rows(), {}, {}, 250, 0}),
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

// Rows written whole (Paste Row, a CSV import) get "Read/Write" when their R/W cell is empty,
// and keep the Length they bring; its editability follows their type.
TEST_F(OpcUaTableTest, PastedAndImportedRowsFollowTheTypeRule) {
    // Every question is answered yes and every error is ignored, so no answer can stop the paste.
    struct Answers : gx::RowQuestions {
        void error(int) override {}
        bool confirm(int) override { return true; }
    } answers;
    Typed(1, "Int16", "4");
    Set(1, V::kLength, "99"); // as a document may hold it
    // The R/W cell is emptied so the paste is seen filling it with "Read/Write".
    Set(1, V::kReadWrite, "");
    m_tables.Copy_Row(0, 1);
    ASSERT_TRUE(m_tables.Paste_Row(0, 3, answers));
    EXPECT_EQ(Cell(3, V::kLength), "99");
    // Int16 makes the pasted Length read-only, yet the 99 it brings stays.
    EXPECT_FALSE(Length_Editable(3));
    EXPECT_EQ(Cell(3, V::kReadWrite), "Read/Write");

    // The CSV has no R/W column, so both imported rows get "Read/Write". The String row is
    // unticked and keeps its editable 32.
    const std::string csv = "Enable,Type,Position,Length,Name\n"
                            "N,String,0,32,label\n"
                            "Y,Float,40,4,temp\n";
    const gx::Result<gx::CsvImport> import = gx::Read_Table_Csv(csv, m_tables, 0, nullptr);
    ASSERT_TRUE(import.ok()) << import.error();
    // The good rows are written from row 1 on, replacing the pasted row, and the Float row's
    // Length becomes read-only.
    gx::Apply_Table_Csv(m_tables, 0, import->good);
    EXPECT_EQ(Cell(1, V::kLength), "32");
    EXPECT_TRUE(Length_Editable(1));
    EXPECT_FALSE(m_tables.Is_Ticked(0, 1, V::kEnable));
    EXPECT_FALSE(Length_Editable(2));
    for (int row : {1, 2})
        EXPECT_EQ(Cell(row, V::kReadWrite), "Read/Write") << row;
    EXPECT_EQ(Cell(3, V::kReadWrite), ""); // the rows after the imported ones are reset
}

} // namespace
