#include "tables/rule_tables.h"

#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/xml_doc.h"
#include "support/device_reading_tables.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;

// A small table with every kind of column check, used to exercise the engine itself.
// Column texts are entries of the text table that exist in every language ("Error row ",
// range messages), so messages can be compared whole.
class SampleTables : public RuleTables {
public:
    enum Column { kEnable = 1, kKey, kCount, kBig, kTime, kTimer };

    explicit SampleTables(RuleWalk walk = RuleWalk::Up_To_Empty_Key, int rows = 4)
        : RuleTables(Schema(walk, rows)) {}

    static RuleDocumentSchema Schema(RuleWalk walk, int rows) {
        RuleDocumentSchema schema{.file = ProjectFile::CAN_Rec_Frames,
                                  .root = "Sample",
                                  .version = "1.001",
                                  .error_row_text = 1944};
        RuleTableSchema table{
            .row_count = rows, .key_column = kKey, .enable_column = kEnable, .walk = walk};
        table.columns = {
            Row_Number_Column(1908),
            Enable_Column(1909, 1929, "Y", TickRule::Upper_Case_Y),
            {.attribute = "Key", .header = 1910, .check = Not_Empty(1945)},
            {.attribute = "Count", .header = 1912, .missing = "", .check = In_Range(1, 8, 1947)},
            {.attribute = "Big",
             .header = 1913,
             .missing = "",
             .check = In_Range_With_Limit(0, 4294967295LL, 1949, 1950)},
            {.attribute = "Time", .header = 1913, .missing = ""},
            Check_Column("Timer", 2014, -1, "N"),
        };
        schema.tables.push_back(std::move(table));
        return schema;
    }

    std::optional<CheckFailure> Controllo_dati() const override {
        return Check_Enabled_Rules(*this, 0, [](RowCheck &row) { row.Apply({kCount, kBig}); });
    }

    int parameter_rows = 0;

protected:
    void On_Show(const ProjectContext &context) override {
        parameter_rows = context.Parameter_Int("Rows", 0);
        if (parameter_rows > 0)
            Set_Row_Count(0, parameter_rows);
    }
    // "Time" defaults to "0" only in rows whose timer is on.
    void On_Row_Loaded(int table, int row, const pugi::xml_node &element) override {
        if (!Attribute_Text(element, "Time") && Cell(table, row, kTimer) == "Y")
            Set_Cell(table, row, kTime, "0");
    }
};

class RuleEngineTest : public ::testing::Test {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
    fs::path Write(const std::string &name, const std::string &text) {
        const fs::path path = dir / name;
        EXPECT_TRUE(Write_File_Atomic(path, text).ok());
        return path;
    }
    void Fill(SampleTables &t, int row, const std::string &key, const std::string &count,
              const std::string &big = "0", const std::string &enable = "Y") {
        t.Set_Cell(0, row, SampleTables::kEnable, enable);
        t.Set_Cell(0, row, SampleTables::kKey, key);
        t.Set_Cell(0, row, SampleTables::kCount, count);
        t.Set_Cell(0, row, SampleTables::kBig, big);
    }

    const test::TempDir m_temp{"gx_rule_engine"};
    const fs::path dir = m_temp.path();
};

TEST_F(RuleEngineTest, DeclaredChecksGiveTheirMessagesWithLimitAndSuffix) {
    SampleTables t;
    Fill(t, 1, "a", "3", "4294967295");
    Fill(t, 2, "b", "9");
    auto failure = t.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->row, 2);
    EXPECT_EQ(failure->column, SampleTables::kCount);
    EXPECT_EQ(failure->message, Text(1944) + "2" + Text(1947));

    Fill(t, 2, "b", "8", "4294967296"); // 64-bit reading: one above the limit
    failure = t.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, Text(1944) + "2" + Text(1949) + "4294967295" + Text(1950));
}

TEST_F(RuleEngineTest, HiddenColumnsAreNotChecked) {
    SampleTables t;
    Fill(t, 1, "a", "99");
    t.Set_Column_Shown(0, SampleTables::kCount, false);
    EXPECT_FALSE(t.Controllo_dati());
}

struct WalkCase {
    RuleWalk walk;
    std::vector<int> rows;
    std::vector<int> rows_3_to_4; // when the walk covers rows 3 and 4 only (an imported line)
    std::vector<int> row_2;       // when it covers row 2 only
};

class RuleWalkTest : public RuleEngineTest, public ::testing::WithParamInterface<WalkCase> {};

// Rows: 1 enabled, 2 disabled with an empty key, 3 enabled, 4 enabled with an empty key.
TEST_P(RuleWalkTest, VisitsTheRowsOfItsRule) {
    SampleTables t(GetParam().walk);
    Fill(t, 1, "a", "1");
    Fill(t, 2, "", "1", "0", "N");
    Fill(t, 3, "c", "1");
    Fill(t, 4, "", "1");
    EXPECT_EQ(Checked_Rows(t, 0), GetParam().rows);
    t.Walk_Only_Rows(3, 4);
    EXPECT_EQ(Checked_Rows(t, 0), GetParam().rows_3_to_4);
    t.Walk_Only_Rows(2, 2);
    EXPECT_EQ(Checked_Rows(t, 0), GetParam().row_2);
    t.Walk_All_Rows();

    // The check visits the same rows in the same order, and stops at the first that fails.
    std::vector<int> visited;
    const auto failure = Check_Enabled_Rules(t, 0, [&](RowCheck &row) {
        visited.push_back(row.row());
        row.Fail_If(row.row() == GetParam().rows.front(), 1945);
    });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->row, GetParam().rows.front());
    EXPECT_EQ(visited, std::vector<int>{GetParam().rows.front()});
    visited.clear();
    EXPECT_FALSE(Check_Enabled_Rules(t, 0, [&](RowCheck &row) { visited.push_back(row.row()); }));
    EXPECT_EQ(visited, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, RuleWalkTest,
    ::testing::Values(WalkCase{RuleWalk::Up_To_Empty_Key, {1}, {3}, {}},
                      WalkCase{RuleWalk::Skip_Disabled_Before_Key, {1, 3}, {3}, {}},
                      WalkCase{RuleWalk::Every_Row, {1, 3, 4}, {3, 4}, {}}));

TEST_F(RuleEngineTest, DuplicateRowsAndComposedMessages) {
    SampleTables t(RuleWalk::Up_To_Empty_Key);
    Fill(t, 1, "a", "1");
    Fill(t, 2, "b", "1");
    Fill(t, 3, "a", "1");
    const auto pair =
        Find_Duplicate_Rows(t, 0, [&](int row) { return t.Cell(0, row, SampleTables::kKey); });
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, 1);
    EXPECT_EQ(pair->second, 3);
    EXPECT_EQ(Compose_Message({{.text = 1944},
                               MessagePiece::Number(1),
                               MessagePiece::Literal(" / "),
                               MessagePiece::Number(3)}),
              Text(1944) + "1 / 3");
}

// The pair reported is that of the first checked row whose key comes again, with the next row
// of the same key; empty keys and rows the walk skips are not compared.
TEST_F(RuleEngineTest, TheFirstRowWithARepeatedKeyNamesThePair) {
    struct Case {
        std::vector<std::string> keys; // the compared keys of rows 1 to 4; "-": a disabled row
        std::optional<std::pair<int, int>> pair;
    };
    const std::vector<Case> cases = {
        {{"a", "b", "b", "a"}, std::pair{1, 4}}, {{"a", "b", "a", "a"}, std::pair{1, 3}},
        {{"x", "a", "b", "a"}, std::pair{2, 4}}, {{"x", "b", "b", "b"}, std::pair{2, 3}},
        {{"", "", "a", ""}, std::nullopt},       {{"a", "b", "c", "d"}, std::nullopt},
        {{"-", "b", "-", "b"}, std::pair{2, 4}}, {{"-", "-", "a", "-"}, std::nullopt},
    };
    for (const Case &c : cases) {
        SampleTables t(RuleWalk::Up_To_Empty_Key);
        for (int row = 1; row <= 4; ++row) {
            const std::string &key = c.keys[static_cast<std::size_t>(row - 1)];
            Fill(t, row, "k", "1", "0", key == "-" ? "N" : "Y");
            t.Set_Cell(0, row, SampleTables::kTime, key == "-" ? "b" : key);
        }
        const auto pair =
            Find_Duplicate_Rows(t, 0, [&](int row) { return t.Cell(0, row, SampleTables::kTime); });
        ASSERT_EQ(pair.has_value(), c.pair.has_value()) << ::testing::PrintToString(c.keys);
        if (pair) {
            EXPECT_EQ(pair->first, c.pair->first) << ::testing::PrintToString(c.keys);
            EXPECT_EQ(pair->second, c.pair->second) << ::testing::PrintToString(c.keys);
        }
    }
}

TEST_F(RuleEngineTest, RowsBeyondTheTableAreKeptUnlessDropped) {
    const fs::path path =
        Write("doc.xml", "<Sample><row Key=\"1\"/><row Key=\"2\"/><row Key=\"3\"/>"
                         "<row Key=\"4\"/><row Key=\"5\" Extra=\"x\"/><row Key=\"6\"/></Sample>");
    SampleTables t;
    ASSERT_TRUE(t.Load(path).ok());
    EXPECT_EQ(t.Surplus_Rows(0), 2);
    EXPECT_EQ(t.Cell(0, 4, SampleTables::kKey), "4");
    const std::string saved = t.Document_Text();
    EXPECT_NE(saved.find("<row Key=\"5\" Extra=\"x\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<row Key=\"6\"/>"), std::string::npos) << saved;

    // With fewer rules than rows (an import of two rows), the kept rows stay beyond the table
    // instead of coming back as rules 3 and 4.
    for (int row = 3; row <= 4; ++row)
        t.Set_Cell(0, row, SampleTables::kKey, "");
    ASSERT_EQ(t.Rule_Count(0), 2);
    ASSERT_TRUE(t.Save(path).ok());
    SampleTables again;
    ASSERT_TRUE(again.Load(path).ok());
    EXPECT_EQ(again.Rule_Count(0), 2);
    EXPECT_EQ(again.Surplus_Rows(0), 2);
    EXPECT_EQ(again.Document_Text(), t.Document_Text());

    t.Drop_Surplus_Rows();
    EXPECT_EQ(t.Document_Text().find("Key=\"5\""), std::string::npos);
    EXPECT_EQ(t.Document_Text().find("Key=\"\""), std::string::npos);
}

// The text written straight from the cells is a well-formed document that the XML writer
// writes again byte for byte: every byte a cell may hold (escaped or not), cells cut at a NUL,
// empty sections, kept rows.
TEST_F(RuleEngineTest, DocumentTextIsWhatTheXmlWriterWrites) {
    auto expect_same = [](const RuleTables &tables) {
        const std::string text = tables.Document_Text();
        auto doc = Load_Xml_Text(text);
        ASSERT_TRUE(doc.ok()) << text;
        EXPECT_EQ(text, Xml_To_String(**doc));
    };
    SampleTables t(RuleWalk::Up_To_Empty_Key, 3);
    expect_same(t); // no rules

    std::string every_byte;
    for (int c = 1; c < 256; ++c)
        every_byte += static_cast<char>(c);
    t.Set_Cell(0, 1, SampleTables::kKey, every_byte);
    t.Set_Cell(0, 1, SampleTables::kCount, std::string("a\0b", 3));
    t.Set_Cell(0, 2, SampleTables::kKey, "k");
    t.Set_Cell(0, 2, SampleTables::kTime, "<&\"'>\t\r\n");
    expect_same(t);

    const fs::path path =
        Write("kept.xml", "<Sample><row Key=\"1\"/><row Key=\"2\"/><row Key=\"3\"/>"
                          "<row Key=\"&lt;4&gt;\" Extra=\"x\"><sub>t</sub></row>"
                          "</Sample>");
    ASSERT_TRUE(t.Load(path).ok());
    EXPECT_EQ(t.Surplus_Rows(0), 1);
    expect_same(t);

    // Tables in sections, one of them empty.
    RuleDocumentSchema schema = SampleTables::Schema(RuleWalk::Up_To_Empty_Key, 2);
    schema.tables[0].section = "First";
    schema.tables.push_back(schema.tables[0]);
    schema.tables[1].section = "Second";
    class TwoSections : public RuleTables {
    public:
        using RuleTables::RuleTables;
        std::optional<CheckFailure> Controllo_dati() const override { return std::nullopt; }
    } sections(schema);
    expect_same(sections);
    sections.Set_Cell(1, 1, SampleTables::kKey, "x");
    expect_same(sections);
}

// An editor that stores other texts than its cells (a list item as its index, a box as the
// editor reads it) gives them per cell: each value is its own cell's, however many of a row it
// rewrites, and the rows written after the rules (kept rows beyond the table) hold new rows.
TEST_F(RuleEngineTest, TextsAnEditorStoresAreWrittenForTheirOwnCells) {
    class Rewriting : public SampleTables {
    protected:
        std::string_view Save_Cell(int table, int row, int column, const std::string &cell,
                                   std::string &scratch) const override {
            if (column != kCount && column != kTime)
                return SampleTables::Save_Cell(table, row, column, cell, scratch);
            scratch = (column == kCount ? "<c" : "t") + cell + "&";
            return scratch;
        }
    } t;
    Fill(t, 1, "a", "1");
    t.Set_Cell(0, 1, SampleTables::kTime, "x");
    Fill(t, 2, "b", "2");
    EXPECT_EQ(t.Document_Text(),
              "<Sample><row Enable=\"Y\" Key=\"a\" Count=\"&lt;c1&amp;\" Big=\"0\" "
              "Time=\"tx&amp;\" Timer=\"\"/><row Enable=\"Y\" Key=\"b\" Count=\"&lt;c2&amp;\" "
              "Big=\"0\" Time=\"t&amp;\" Timer=\"\"/></Sample><!--SW_VERSION = 1.001-->");

    const fs::path path =
        Write("kept.xml", "<Sample><row Key=\"1\"/><row Key=\"2\"/><row Key=\"3\"/>"
                          "<row Key=\"4\"/><row Key=\"5\"/></Sample>");
    ASSERT_TRUE(t.Load(path).ok());
    ASSERT_EQ(t.Surplus_Rows(0), 1);
    t.Set_Cell(0, 2, SampleTables::kKey, ""); // one rule, then new rows, then the kept row
    const std::string text = t.Document_Text();
    EXPECT_NE(text.find("<row Enable=\"Y\" Key=\"1\" Count=\"&lt;c&amp;\""), std::string::npos);
    EXPECT_EQ(text.find("Key=\"2\""), std::string::npos);
    EXPECT_EQ(text.find("Key=\"3\""), std::string::npos);
    EXPECT_NE(text.find("<row Key=\"5\"/></Sample>"), std::string::npos);
}

// Attributes in any order, repeated or unknown: each column takes the first of its name.
TEST_F(RuleEngineTest, AttributesAreFoundInAnyOrder) {
    const fs::path path = Write(
        "order.xml", "<Sample><row Timer=\"Y\" Count=\"2\" Key=\"a\" Other=\"o\" Key=\"b\"/>"
                     "<row Key=\"c\" Count=\"3\" Big=\"4\" Time=\"5\" Timer=\"Y\" Enable=\"Y\"/>"
                     "<row Big=\"1\"/></Sample>");
    SampleTables t;
    const Status loaded = t.Load(path);
    EXPECT_FALSE(loaded.ok()); // the third row has no Key
    EXPECT_EQ(t.Cell(0, 1, SampleTables::kKey), "a");
    EXPECT_EQ(t.Cell(0, 1, SampleTables::kCount), "2");
    EXPECT_EQ(t.Cell(0, 1, SampleTables::kTimer), "Y");
    EXPECT_EQ(t.Cell(0, 1, SampleTables::kBig), ""); // missing: its default
    EXPECT_EQ(t.Cell(0, 2, SampleTables::kTime), "5");
    EXPECT_EQ(t.Cell(0, 2, SampleTables::kEnable), "Y");
    EXPECT_EQ(t.Cell(0, 3, SampleTables::kBig), ""); // the row that stopped the load: reset
    EXPECT_EQ(t.Cell(0, 3, SampleTables::kTimer), "");
    EXPECT_EQ(t.Cell(0, 2, SampleTables::kTimer), "Y");
}

TEST_F(RuleEngineTest, ShowReadsTheParameterDocumentAndRowHookSeesTheElement) {
    Write("ParGen.xml", "<ParGen><Rows>2</Rows></ParGen>");
    Write("CAN_Rec_Frames.xml", "<Sample><row Key=\"a\" Count=\"1\" Big=\"0\" Timer=\"Y\"/>"
                                "<row Key=\"b\" Count=\"1\" Big=\"0\"/><row Key=\"c\"/></Sample>");
    SampleTables t;
    ASSERT_TRUE(t.Load(ProjectContext(dir)).ok());
    EXPECT_EQ(t.Row_Count(0), 2);
    EXPECT_EQ(t.Surplus_Rows(0), 1);
    EXPECT_EQ(t.Cell(0, 1, SampleTables::kTime), "0"); // timer on: Time defaults to 0
    EXPECT_EQ(t.Cell(0, 2, SampleTables::kTime), "");  // timer off: stays empty
    EXPECT_EQ(t.Cell(0, 2, SampleTables::kTimer), "N");

    // The command-line check reads the same configuration folder.
    SampleTables again;
    EXPECT_FALSE(Check_Rule_Document(again, dir / "CAN_Rec_Frames.xml"));
    EXPECT_EQ(again.Row_Count(0), 2);
}

TEST_F(RuleEngineTest, RowCommandsRespectTheTablesRule) {
    class OnlyRules : public SampleTables {
    public:
        bool Row_Command_Allowed(RowCommand command, int table, int row) const override {
            return command != RowCommand::Delete || row <= Rule_Count(table);
        }
    } t;
    Fill(t, 1, "a", "1");
    Fill(t, 3, "c", "1");
    t.Delete_Row(0, 3); // not a rule row: refused
    EXPECT_EQ(t.Cell(0, 3, SampleTables::kKey), "c");
    t.Delete_Row(0, 1);
    EXPECT_EQ(t.Cell(0, 1, SampleTables::kKey), "");
    EXPECT_EQ(t.Cell(0, 2, SampleTables::kKey), "c");
}

struct Int64Case {
    const char *text;
    long long expected;
};

class LenientInt64Test : public ::testing::TestWithParam<Int64Case> {};

TEST_P(LenientInt64Test, ReadsAs64Bits) {
    EXPECT_EQ(Lenient_Int64(GetParam().text, -1), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LenientInt64Test,
    ::testing::Values(Int64Case{"4294967295", 4294967295LL}, Int64Case{"0x1FFFFFFF", 536870911},
                      Int64Case{" -12", -12}, Int64Case{"9223372036854775807", INT64_MAX},
                      Int64Case{"-9223372036854775808", INT64_MIN},
                      Int64Case{"9223372036854775808", -1}, Int64Case{"12a", -1}, Int64Case{"", -1},
                      Int64Case{"$ff", 255}));

// A table of the additions: an Enable cell read trimmed and upper-cased, a byte-position
// column that may be left unset ("None" or empty), a step failing at a named cell.
class UnsetTables : public RuleTables {
public:
    enum Column { kEnable = 1, kKey, kByte };
    UnsetTables() : RuleTables(Schema()) {}
    static RuleDocumentSchema Schema() {
        RuleDocumentSchema schema{.root = "Unset", .error_row_text = 1944};
        RuleTableSchema table{.row_count = 3, .key_column = kKey, .enable_column = kEnable};
        table.columns = {
            Row_Number_Column(1908),
            Enable_Column(1909, 1929, "Y", TickRule::Trimmed_Upper_Case_Y),
            {.attribute = "Key", .header = 1910},
            {.attribute = "Byte",
             .header = 1914,
             .check = Or_Unset(In_Range_With_Limit(0, 1999, 1949, 1950), "None")},
        };
        schema.tables.push_back(std::move(table));
        return schema;
    }
    std::optional<CheckFailure> Controllo_dati() const override {
        return Check_Enabled_Rules(*this, 0, [](RowCheck &row) {
            row.Apply(kByte).Fail_At(kKey, row.Cell(kKey) == "bad", 1945);
        });
    }
};

TEST_F(RuleEngineTest, TrimmedUpperCaseEnableUnsetCellsAndFailuresAtACell) {
    UnsetTables t;
    t.Set_Cell(0, 1, UnsetTables::kKey, "a");
    t.Set_Cell(0, 1, UnsetTables::kEnable, " y ");
    EXPECT_TRUE(t.Is_Enabled(0, 1));
    t.Set_Cell(0, 1, UnsetTables::kEnable, "n");
    EXPECT_FALSE(t.Is_Enabled(0, 1));
    t.Set_Cell(0, 1, UnsetTables::kEnable, "Y");
    for (const char *unset : {"", "  ", "None", " None "}) {
        t.Set_Cell(0, 1, UnsetTables::kByte, unset);
        EXPECT_FALSE(t.Controllo_dati()) << unset;
    }
    for (const char *bad : {"none", "2000", "-1", "x"}) {
        t.Set_Cell(0, 1, UnsetTables::kByte, bad);
        const auto failure = t.Controllo_dati();
        ASSERT_TRUE(failure) << bad;
        EXPECT_EQ(failure->message, Text(1944) + "1" + Text(1949) + "1999" + Text(1950));
        EXPECT_EQ(failure->column, UnsetTables::kByte);
    }
    t.Set_Cell(0, 1, UnsetTables::kByte, "1999");
    t.Set_Cell(0, 1, UnsetTables::kKey, "bad");
    const auto failure = t.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->column, UnsetTables::kKey);
    EXPECT_EQ(failure->message, Text(1944) + "1" + Text(1945));
}

TEST_F(RuleEngineTest, AnUnreadableDocumentIsMarkedUntilTheNextLoad) {
    SampleTables t;
    EXPECT_FALSE(t.Load(Write("bad.xml", "<Sample><row")).ok());
    EXPECT_TRUE(t.Document_Unreadable());
    EXPECT_TRUE(t.Load(Write("good.xml", "<Sample/>")).ok());
    EXPECT_FALSE(t.Document_Unreadable());
    EXPECT_TRUE(t.Load(dir / "missing.xml").ok());
    EXPECT_FALSE(t.Document_Unreadable());
}

} // namespace
} // namespace gx

namespace gx {
namespace {

// Show notes: what a table could not use of the configuration, cleared at every show.
TEST_F(RuleEngineTest, ShowNotesLiveForOneShow) {
    class Noting : public SampleTables {
    protected:
        void On_Show(const ProjectContext &context) override {
            if (context.Parameter_Int("Rows", 0) < 0)
                Add_Show_Note("rows below zero");
        }
    } t;
    Write("ParGen.xml", "<ParGen><Rows>-3</Rows></ParGen>");
    ASSERT_TRUE(t.Load(ProjectContext(dir)).ok());
    ASSERT_EQ(t.Show_Notes().size(), 1u);
    EXPECT_EQ(t.Show_Notes()[0], "rows below zero");
    Write("ParGen.xml", "<ParGen><Rows>3</Rows></ParGen>");
    ASSERT_TRUE(t.Load(ProjectContext(dir)).ok());
    EXPECT_TRUE(t.Show_Notes().empty());
}

// A step about one cell names its column, so the window can put the cursor there.
TEST_F(RuleEngineTest, FailIfAtNamesTheColumn) {
    SampleTables t;
    Fill(t, 1, "a", "1");
    RowCheck row(t, 0, 1);
    row.Fail_At(SampleTables::kTime, false, 1947).Fail_At(SampleTables::kBig, true, 1949, 7);
    ASSERT_TRUE(row.failed());
    EXPECT_EQ(row.failure()->column, SampleTables::kBig);
    EXPECT_EQ(row.failure()->message, Text(1944) + "1" + Text(1949) + "7");
}

// A column whose value must be one of a few numbers, in any number form.
TEST_F(RuleEngineTest, OneOfAcceptsOnlyTheListedNumbers) {
    class Sizes : public RuleTables {
    public:
        Sizes() : RuleTables(Schema()) {}
        static RuleDocumentSchema Schema() {
            RuleDocumentSchema schema{.root = "Sizes", .error_row_text = 1944};
            RuleTableSchema table{.row_count = 2, .key_column = 1};
            table.columns = {
                Row_Number_Column(1908),
                {.attribute = "Size", .header = 1912, .check = One_Of({1, 2, 4}, 1947)}};
            schema.tables.push_back(std::move(table));
            return schema;
        }
        std::optional<CheckFailure> Controllo_dati() const override {
            return Check_Enabled_Rules(*this, 0, [](RowCheck &row) { row.Apply(1); });
        }
    } t;
    for (const char *good : {"1", "2", "4", "0x4", " $2"}) {
        t.Set_Cell(0, 1, 1, good);
        EXPECT_FALSE(t.Controllo_dati()) << good;
    }
    for (const char *bad : {"3", "0", "8", "x", "-4"}) {
        t.Set_Cell(0, 1, 1, "1");
        t.Set_Cell(0, 2, 1, bad);
        const auto failure = t.Controllo_dati();
        ASSERT_TRUE(failure) << bad;
        EXPECT_EQ(failure->column, 1);
        EXPECT_EQ(failure->message, Text(1944) + "2" + Text(1947)) << bad;
    }
}

// A dotted IPv4 address read part by part (blanks around the parts allowed), a message chosen
// in code that names its cell, and a column's typing limit handed to the grid.
TEST_F(RuleEngineTest, IpPartsCheckCellFailureAndTypingLimit) {
    class IpTables : public SampleTables {
    public:
        IpTables() {}
        std::optional<CheckFailure> Controllo_dati() const override {
            return Check_Enabled_Rules(*this, 0, [](RowCheck &row) {
                row.Fail_At(kTime, row.Cell(kTime) == "bad", 1948);
            });
        }
    } t;
    RuleTableSchema table = t.table_schema(0);
    table.columns[SampleTables::kKey].check = Valid_IP_Parts(1945);
    table.columns[SampleTables::kKey].cell.max_length = 15;
    EXPECT_EQ(Grid_Columns(table)[SampleTables::kKey - 1].max_length, 15);

    // Valid_IP_Parts through RowCheck::Apply on a table whose key column carries it.
    RuleDocumentSchema schema = SampleTables::Schema(RuleWalk::Up_To_Empty_Key, 4);
    schema.tables[0].columns[SampleTables::kKey].check = Valid_IP_Parts(1945);
    class KeyTables : public RuleTables {
    public:
        explicit KeyTables(RuleDocumentSchema s) : RuleTables(std::move(s)) {}
        std::optional<CheckFailure> Controllo_dati() const override {
            return Check_Enabled_Rules(*this, 0,
                                       [](RowCheck &row) { row.Apply(SampleTables::kKey); });
        }
    } k(schema);
    k.Reset();
    k.Set_Cell(0, 1, SampleTables::kKey, " 10 . 0 . 0 . 1 ");
    EXPECT_FALSE(k.Controllo_dati());
    k.Set_Cell(0, 1, SampleTables::kKey, "10.0.0");
    const auto ip = k.Controllo_dati();
    ASSERT_TRUE(ip);
    EXPECT_EQ(ip->column, SampleTables::kKey);
    EXPECT_EQ(ip->text, 1945);

    t.Reset();
    Fill(t, 1, "a", "1");
    t.Set_Cell(0, 1, SampleTables::kTime, "bad");
    const auto failure = t.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->column, SampleTables::kTime);
    EXPECT_EQ(failure->text, 1948);
    EXPECT_EQ(failure->message, Row_Error_Message(1944, 1, 1948));
}

// Appending after the rows in use: the first row with an empty key, and positions that run on
// from the largest Position + size of the rows in use (rows past a gap count too).
TEST_F(RuleEngineTest, FreeRowAndRunningPosition) {
    SampleTables t(RuleWalk::Up_To_Empty_Key, 4);
    EXPECT_EQ(First_Free_Row(t, 0), 1);
    EXPECT_EQ(Next_Free_Position(t, 0, SampleTables::kCount, SampleTables::kBig), 0);
    Fill(t, 1, "a", "4", "2");  // position 4, size 2
    Fill(t, 3, "c", "10", "x"); // a size that is no number is passed over
    Fill(t, 4, "d", "0", "8");
    EXPECT_EQ(First_Free_Row(t, 0), 2);
    EXPECT_EQ(Next_Free_Position(t, 0, SampleTables::kCount, SampleTables::kBig), 8);
    Fill(t, 2, "b", "7", "3");
    EXPECT_EQ(First_Free_Row(t, 0), 0);
    EXPECT_EQ(Next_Free_Position(t, 0, SampleTables::kCount, SampleTables::kBig), 10);
}

// A box the device reads otherwise than the editor is a warning of its row and column, worded
// for the user: the rules only, and the other boxes only of the rows the device takes.
TEST_F(RuleEngineTest, WarningsNameTheBoxesTheDeviceReadsOtherwise) {
    using T = test::DeviceReadingTables;
    const fs::path path = Write("reading.xml", T::Document({{"Y", "a", "Y"},
                                                            {" Y", "b", " y"},
                                                            {"Y", "c", " y "},
                                                            {"N", "d", " y"},
                                                            {"Y", "", "Y"},
                                                            {" Y", "f", "N"}}));
    T t;
    ASSERT_TRUE(Load_Rule_Document(t, path).ok());
    EXPECT_EQ(Checked_Rows(t, 0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Checked_Rows(t, 0, TickReader::Device), (std::vector<int>{1, 3}));
    EXPECT_TRUE(t.Is_Enabled(0, 2));
    EXPECT_FALSE(t.Is_Enabled(0, 2, TickReader::Device));

    const std::vector<CheckFailure> warnings = t.Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].table, 0);
    EXPECT_EQ(warnings[0].row, 2);
    EXPECT_EQ(warnings[0].column, T::kEnable);
    EXPECT_EQ(warnings[0].text, 1334);
    EXPECT_EQ(warnings[0].message, "Modbus Read: Row 2, column \"Enable\" is ticked here, but the "
                                   "device will take it as not ticked.");
    EXPECT_EQ(warnings[1].row, 3);
    EXPECT_EQ(warnings[1].column, T::kTimer);
    EXPECT_EQ(warnings[1].text, 1335);
    EXPECT_EQ(warnings[1].message, "Modbus Read: Row 3, column \"OnTimer\" is not ticked here, but "
                                   "the device will take it as ticked.");

    // Once the device takes row 2, its Timer counts too.
    t.Set_Cell(0, 2, T::kEnable, "Y");
    const std::vector<CheckFailure> taken = t.Warnings();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].row, 2);
    EXPECT_EQ(taken[0].column, T::kTimer);

    // Every box read alike by both: nothing to tell.
    t.Set_Cell(0, 2, T::kTimer, "Y");
    t.Set_Cell(0, 3, T::kTimer, "N");
    EXPECT_TRUE(t.Warnings().empty());
}

// Without a device reading of its own a column is read alike, and a table without an Enable
// column enables every row.
TEST_F(RuleEngineTest, TheEditorsReadingIsTheDevicesByDefault) {
    UnsetTables t;
    t.Set_Cell(0, 1, UnsetTables::kKey, "a");
    t.Set_Cell(0, 1, UnsetTables::kEnable, " y");
    EXPECT_TRUE(t.Is_Enabled(0, 1, TickReader::Device));
    EXPECT_TRUE(t.Warnings().empty());

    RuleDocumentSchema plain{.root = "Plain"};
    RuleTableSchema table{.row_count = 2};
    table.columns = {Row_Number_Column(1908), Check_Column("Box", 2014, -1)};
    plain.tables.push_back(std::move(table));
    class PlainTables : public RuleTables {
    public:
        using RuleTables::RuleTables;
        std::optional<CheckFailure> Controllo_dati() const override { return std::nullopt; }
    } p(std::move(plain));
    p.Set_Cell(0, 1, 1, "N");
    EXPECT_TRUE(p.Is_Enabled(0, 1));
    EXPECT_EQ(Checked_Rows(p, 0, TickReader::Device), (std::vector<int>{1, 2}));
}

// The standard text block: the captions run on from the caption over the buttons the window
// offers, the hints follow them or start where the schema says, or are left out.
TEST(StandardWindowTexts, NumbersTheOfferedButtonsInOneRun) {
    struct Case {
        const char *what;
        WindowTextBlock block;
        std::vector<int> captions; // caption, description, OK, Cancel, Delete, Insert, Copy, Paste
        std::vector<int> hints;    // OK, Cancel, Delete, Insert, Copy, Paste
    };
    const Case cases[] = {
        {"every button, hints after the captions",
         {.first = 3500, .delete_question = 3560, .width = 1205},
         {3500, 3501, 3502, 3503, 3504, 3505, 3506, 3507},
         {3508, 3509, 3510, 3511, 3512, 3513}},
        {"hints from their own number",
         {.first = 1900, .first_hint = 1923},
         {1900, 1901, 1902, 1903, 1904, 1905, 1906, 1907},
         {1923, 1924, 1925, 1926, 1927, 1928}},
        {"Delete and Insert only, no hints",
         {.first = 2100, .first_hint = -1, .commands = {.copy = false, .paste = false}},
         {2100, 2101, 2102, 2103, 2104, 2105, -1, -1},
         {-1, -1, -1, -1, -1, -1}},
        {"no row commands",
         {.first = 3200,
          .commands = {.insert = false, .del = false, .copy = false, .paste = false}},
         {3200, 3201, 3202, 3203, -1, -1, -1, -1},
         {3204, 3205, -1, -1, -1, -1}},
    };
    for (const Case &c : cases) {
        const RuleWindowTexts w = Standard_Window_Texts(c.block);
        EXPECT_EQ((std::vector<int>{w.caption, w.description, w.ok, w.cancel, w.del_row, w.ins_row,
                                    w.copy_row, w.paste_row}),
                  c.captions)
            << c.what;
        EXPECT_EQ((std::vector<int>{w.ok_hint, w.cancel_hint, w.del_row_hint, w.ins_row_hint,
                                    w.copy_row_hint, w.paste_row_hint}),
                  c.hints)
            << c.what;
        EXPECT_EQ(w.delete_question, c.block.delete_question) << c.what;
        EXPECT_EQ(w.width, c.block.width) << c.what;
        EXPECT_EQ(w.height, 337) << c.what;
        EXPECT_EQ(w.commands.copy, c.block.commands.copy) << c.what;
    }
}

// A table with two lists, one of them read by the device, and a text of limited length.
class ListTables : public RuleTables {
public:
    enum Column { kEnable = 1, kKey, kMode, kKind, kName, kCount };

    ListTables() : RuleTables(Schema()) {}

    static RuleDocumentSchema Schema() {
        RuleDocumentSchema schema{.root = "Lists", .error_row_text = 1944};
        RuleTableSchema table{.row_count = 4, .key_column = kKey, .enable_column = kEnable};
        table.columns = {
            Row_Number_Column(1908),
            Enable_Column(1909, -1),
            {.attribute = "Key", .header = 1910},
            {.attribute = "Mode",
             .header = 1912,
             .cell = {.kind = ColumnKind::List, .items = Make_List_Items({"Off", "On"})},
             .unlisted = UnlistedReading{.taken_as = "Off"}},
            {.attribute = "Kind",
             .header = 1913,
             .cell = {.kind = ColumnKind::List, .items = Make_List_Items({"A", "B"})}},
            {.attribute = "Name", .header = 1910, .cell = {.max_length = 4}},
            {.attribute = "Count", .header = 1912, .check = In_Range(1, 8, 1947)},
        };
        schema.tables.push_back(std::move(table));
        return schema;
    }

    std::optional<CheckFailure> Controllo_dati() const override {
        return Check_Enabled_Rules(*this, 0, [](RowCheck &row) { row.Apply(kCount); });
    }
};

// Each cell judged by its column's own rule, as the window marks it while the user types:
// the range with the check's message, a list value the list does not have, a text beyond its
// length in characters. Rows that are no rule, or not enabled, are not judged.
TEST_F(RuleEngineTest, CellProblemsFollowTheColumnsOwnRules) {
    ListTables t;
    t.Set_Cell(0, 1, ListTables::kKey, "k");
    t.Set_Cell(0, 1, ListTables::kCount, "9");
    t.Set_Cell(0, 1, ListTables::kMode, "on");
    t.Set_Cell(0, 1, ListTables::kKind, "C");
    t.Set_Cell(0, 1, ListTables::kName, "ééééé");
    EXPECT_EQ(t.Cell_Problem(0, 1, ListTables::kCount),
              "Error row 1!! Dimension must be between 1 and 8");
    EXPECT_EQ(t.Cell_Problem(0, 1, ListTables::kMode),
              "Dimension \"on\" is not one of Off, On; the device takes it as Off");
    EXPECT_EQ(t.Cell_Problem(0, 1, ListTables::kKind), "TimeOut \"C\" is not one of A, B");
    EXPECT_EQ(t.Cell_Problem(0, 1, ListTables::kName), "CobID must have at most 4 characters");

    t.Set_Cell(0, 1, ListTables::kCount, "8");
    t.Set_Cell(0, 1, ListTables::kMode, "On");
    t.Set_Cell(0, 1, ListTables::kKind, " B ");  // the editor does not count the blanks
    t.Set_Cell(0, 1, ListTables::kName, "éééé"); // four characters, eight bytes
    for (int c = 1; c <= ListTables::kCount; ++c)
        EXPECT_EQ(t.Cell_Problem(0, 1, c), "") << c;

    t.Set_Cell(0, 1, ListTables::kCount, "0");
    t.Set_Cell(0, 1, ListTables::kEnable, "N");
    EXPECT_EQ(t.Cell_Problem(0, 1, ListTables::kCount), ""); // not enabled
    t.Set_Cell(0, 2, ListTables::kCount, "0");
    EXPECT_EQ(t.Cell_Problem(0, 2, ListTables::kCount), ""); // no key: no rule
    EXPECT_EQ(t.Cell_Problem(0, 5, ListTables::kCount), ""); // beyond the table
    EXPECT_EQ(t.Cell_Problem(0, 1, 0), "");
}

// A list value the device reads otherwise is a warning of the rules the device takes; a list no
// reader takes is no warning (the marks show it).
TEST_F(RuleEngineTest, ListValuesTheDeviceTakesAsAnotherItemAreWarnings) {
    ListTables t;
    const char *modes[] = {"Write", "On", "", "Write"};
    for (int row = 1; row <= 4; ++row) {
        t.Set_Cell(0, row, ListTables::kKey, "k");
        t.Set_Cell(0, row, ListTables::kMode, modes[row - 1]);
        t.Set_Cell(0, row, ListTables::kKind, "Z");
        t.Set_Cell(0, row, ListTables::kCount, "1");
    }
    t.Set_Cell(0, 4, ListTables::kEnable, "N");
    const std::vector<CheckFailure> warnings = t.Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].row, 1);
    EXPECT_EQ(warnings[0].column, ListTables::kMode);
    EXPECT_EQ(warnings[0].message,
              "Row 1, Dimension \"Write\" is not one of Off, On; the device takes it as Off");
    EXPECT_EQ(warnings[1].message,
              "Row 3, Dimension \"\" is not one of Off, On; the device takes it as Off");
    EXPECT_EQ(t.Warnings(RuleTables::WarningsOf::Saved).size(), 2u);
    EXPECT_FALSE(t.Controllo_dati().has_value()); // warnings, not failures
}

} // namespace
} // namespace gx
