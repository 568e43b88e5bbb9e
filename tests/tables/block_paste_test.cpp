// How values from outside a table (a pasted block, the lines of a CSV file) go into its cells,
// and what the user is told about what the table did not take.
#include "tables/block_paste.h"
#include "tables/entered_value.h"
#include "tables/table_csv.h"

#include "text/text_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gx {
namespace {

const SharedListItems kTypes = Make_List_Items({"Coil Status", "Holding Register", "Read Only"});

// Key, a fixed list, a free-entry list, a hidden column, a check box, a read-only column and a
// text of at most 4 characters: every rule a pasted cell meets.
class PasteTables : public RuleTables {
public:
    enum Column { kEnable = 1, kKey, kType, kFree, kHidden, kFlag, kFixed, kShort };

    PasteTables() : RuleTables(Schema()) {}

    static RuleDocumentSchema Schema() {
        RuleDocumentSchema schema{.root = "Sample", .error_row_text = 1944};
        RuleTableSchema table{.row_count = 3, .key_column = kKey, .enable_column = kEnable};
        table.columns = {
            Row_Number_Column(1908),
            Enable_Column(1909, -1),
            {.attribute = "Key", .header = 1910},
            {.attribute = "Type",
             .header = 2313,
             .cell = {.kind = ColumnKind::List, .items = kTypes},
             .missing = ""},
            {.attribute = "Free",
             .header = 2311,
             .cell = {.kind = ColumnKind::List_Free_Entry, .items = kTypes},
             .missing = ""},
            {.attribute = "Hidden", .header = 1912, .cell = {.hidden = true}, .missing = ""},
            Check_Column("Flag", 2014, -1, "N"),
            {.attribute = "Fixed", .header = 1913, .cell = {.read_only = true}, .missing = ""},
            {.attribute = "Short", .header = 2312, .cell = {.max_length = 4}, .missing = ""},
        };
        schema.tables.push_back(std::move(table));
        return schema;
    }

    std::optional<CheckFailure> Controllo_dati() const override { return std::nullopt; }
};

class BlockPasteTest : public ::testing::Test {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
    PasteTables tables;
};

struct EnteredCase {
    ColumnKind kind;
    const char *value;
    std::optional<std::string> taken;
};

class EnteredValueTest : public ::testing::TestWithParam<EnteredCase> {};

TEST_P(EnteredValueTest, ListItemsAreMatchedIgnoringCaseAndBlanks) {
    const EnteredCase &c = GetParam();
    const ColumnEditing column{.kind = c.kind, .items = kTypes};
    EXPECT_EQ(Entered_Value(column, c.value), c.taken) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnteredValueTest,
    ::testing::Values(
        EnteredCase{ColumnKind::List, "Holding Register", "Holding Register"},
        EnteredCase{ColumnKind::List, "holding register", "Holding Register"},
        EnteredCase{ColumnKind::List, "  READ ONLY\t", "Read Only"},
        EnteredCase{ColumnKind::List, "", ""},    // empties the cell
        EnteredCase{ColumnKind::List, "   ", ""}, // so do blanks only
        EnteredCase{ColumnKind::List, "HoldingRegister", std::nullopt},
        EnteredCase{ColumnKind::List, "Read", std::nullopt},
        EnteredCase{ColumnKind::List_Free_Entry, " free text ", " free text "},
        EnteredCase{ColumnKind::Text, " read only ", " read only "}));

TEST(EnteredValue, AListWithoutItemsTakesTheValueAsItIs) {
    EXPECT_EQ(Entered_Value(ColumnEditing{.kind = ColumnKind::List}, " x "), " x ");
}

TEST_F(BlockPasteTest, EachCellGoesThroughItsRuleAndTheReportSaysWhatWasNotTaken) {
    using P = PasteTables;
    // From Key on: Key, Type, Free, (Hidden is passed over) Flag, Fixed, Short, one more.
    const std::vector<std::vector<std::string>> block = {
        {"k1", "coil status", "anything", "1", "", "abc", "extra"},
        {"k2", "Coil", "x", "maybe", "9", "abcdef"},
        {"k3", " read only ", "", "N", "", ""},
        {"k4", "Read Only"},
        {"k5"},
    };
    const PasteReport report = Paste_Block(tables, 0, 1, P::kKey, block);
    const std::vector<std::vector<std::string>> expected = {
        {"Y", "k1", "Coil Status", "anything", "", "Y", "", "abc"},
        {"Y", "k2", "", "x", "", "", "", "abcd"}, // the box keeps its state (unset)
        {"Y", "k3", "Read Only", "", "", "N", "", ""},
    };
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(tables.grid(0).Row_Texts(row), expected[static_cast<std::size_t>(row - 1)])
            << row;
    EXPECT_EQ(report.cells_beyond, 1); // "extra"
    ASSERT_EQ(report.lines_beyond.size(), 2u);
    EXPECT_EQ(report.first_line_beyond, 4);
    EXPECT_EQ(report.lines_beyond[1], std::vector<std::string>{"k5"});
    using R = PasteReport::NotTaken::Reason;
    ASSERT_EQ(report.not_taken.size(), 4u);
    const std::vector<std::pair<int, R>> refused = {
        {P::kType, R::Not_An_Item}, {P::kFlag, R::Not_A_Tick}, {P::kFixed, R::Read_Only},
        {P::kShort, R::Cut}};
    for (std::size_t i = 0; i < refused.size(); ++i) {
        EXPECT_EQ(report.not_taken[i].row, 2) << i;
        EXPECT_EQ(report.not_taken[i].column, refused[i].first) << i;
        EXPECT_EQ(report.not_taken[i].reason, refused[i].second) << i;
    }
    EXPECT_EQ(Paste_Report_Text(tables, 0, report),
              "Not everything pasted went into the table. What fits is pasted; Undo (Ctrl+Z) "
              "takes back the whole paste.\n\n"
              "2 pasted lines lie beyond row 3, the last row of the table, and were not pasted:\n"
              "Pasted line 4: k4 | Read Only\n"
              "Pasted line 5: k5\n\n"
              "1 pasted cells lie beyond the last column of the table and were not pasted.\n\n"
              "Row 2, column Type: \"Coil\" is not an item of the list: the cell keeps its value.\n"
              "Row 2, column OnTimer: \"maybe\" is neither Y nor N: the check box keeps its "
              "state.\n"
              "Row 2, column TimeOut: \"9\" was not taken: the cell cannot be changed.\n"
              "Row 2, column Slave ID: \"abcdef\" was cut to 4 characters.");
}

TEST_F(BlockPasteTest, AFittingBlockReportsNothing) {
    const PasteReport report =
        Paste_Block(tables, 0, 3, PasteTables::kKey, {{"k", "Coil Status"}, {}});
    EXPECT_TRUE(report.Complete()); // an empty last line (a spreadsheet's line end) is no loss
    EXPECT_EQ(report.cells_written, 2);
    EXPECT_EQ(Paste_Report_Text(tables, 0, report), "");
}

// Insert Row drops the last row: asked about only when that row holds data (a check box alone
// is no data).
struct InsertCase {
    int at;
    const char *last_key;
    const char *last_flag;
    bool asks;
};

class InsertDropsDataTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertDropsDataTest, OnlyWhenTheLastRowHoldsData) {
    const InsertCase &c = GetParam();
    PasteTables tables;
    tables.Set_Cell(0, 3, PasteTables::kKey, c.last_key);
    tables.Set_Cell(0, 3, PasteTables::kFlag, c.last_flag);
    EXPECT_EQ(tables.Insert_Drops_Data(0, c.at), c.asks);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertDropsDataTest,
                         ::testing::Values(InsertCase{1, "k", "N", true},
                                           InsertCase{3, "k", "N", true}, // blanks the last row
                                           InsertCase{1, "", "Y", false},
                                           InsertCase{1, "  ", "N", false},
                                           InsertCase{0, "k", "N", false},   // no such row
                                           InsertCase{4, "k", "N", false})); // no such row

// An import takes list values as a paste does; a value no item names is taken as it stands,
// as a document holds it, so that what an export writes an import reads back.
TEST_F(BlockPasteTest, CsvImportMatchesListItemsAndKeepsOtherValuesAsTheyStand) {
    const Result<CsvImport> import =
        Read_Table_Csv("Key;Type;Free\r\nk1; holding REGISTER ;x\r\nk2;Holding;y\r\nk3;;z\r\n",
                       tables, 0, nullptr);
    ASSERT_TRUE(import.ok()) << import.error();
    EXPECT_TRUE(import->bad.empty());
    ASSERT_EQ(import->good.size(), 3u);
    EXPECT_EQ(import->good[0].cells[PasteTables::kType], "Holding Register");
    EXPECT_EQ(import->good[1].cells[PasteTables::kType], "Holding");
    EXPECT_EQ(import->good[2].cells[PasteTables::kType], "");
    EXPECT_EQ(import->good[0].cells[PasteTables::kFree], "x"); // a free entry as it stands
}

} // namespace
} // namespace gx
