#include "app/editor_registry.h"
#include "ethernetip/ethernetip_master.h"
#include "tables/entered_value.h"
#include "tables/table_csv.h"
#include "text/language_tables.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace gx {
namespace {

// A cell text that a CSV line must carry unchanged.
std::string Awkward_Text(int table, int row, int column) {
    static const char *kinds[] = {"plain",      "comma, here", "semi;colon", "quote \" inside",
                                  "two\nlines", " padded ",    "ünïcödé",    ""};
    return std::string(kinds[(row + column) % 8]) + std::to_string(table * 1000 + row);
}

// Every table of every rule-table editor: export, import, and every cell is back.
TEST(TableCsv, EveryTableRoundTripsEveryCell) {
    Texts().Fill_Default_Texts();
    int tables_seen = 0;
    for (const EditorDescriptor &editor : Editors()) {
        if (editor.tables == nullptr)
            continue;
        std::unique_ptr<RuleTables> source = editor.tables();
        for (int t = 0; t < source->Table_Count(); ++t) {
            ++tables_seen;
            const RuleTableSchema &schema = source->table_schema(t);
            const int rows = std::min(source->Row_Count(t), 20);
            for (int row = 1; row <= rows; ++row)
                for (int c = 1; c < schema.Column_Count(); ++c)
                    source->Set_Cell(t, row, c, Awkward_Text(t, row, c));
            const std::string csv = Export_Table_Csv(*source, t);

            std::unique_ptr<RuleTables> target = editor.tables();
            const Result<CsvImport> import = Read_Table_Csv(csv, *target, t, nullptr);
            ASSERT_TRUE(import.ok()) << editor.window << ": " << import.error();
            EXPECT_TRUE(import->bad.empty()) << editor.window << Bad_Lines_Text(*import);
            Apply_Table_Csv(*target, t, import->good);
            EXPECT_EQ(target->Rule_Count(t), source->Rule_Count(t)) << editor.window;
            for (int row = 1; row <= source->Row_Count(t); ++row)
                for (int c = 1; c < schema.Column_Count(); ++c) {
                    if (schema.columns[static_cast<std::size_t>(c)].attribute.empty())
                        continue;
                    ASSERT_EQ(target->Cell(t, row, c), source->Cell(t, row, c))
                        << editor.window << " table " << t << " row " << row << " column " << c;
                }
        }
    }
    EXPECT_GT(tables_seen, 0);
}

// A file exported with the captions of one language imports with the program in any other:
// every table of every editor, every pair of the shipped languages and the built-in English.
TEST(TableCsv, CaptionsOfEveryShippedLanguageImportInEveryLanguage) {
    const LanguageTables languages({GX_LANGUAGE_DATA_DIR});
    ASSERT_GE(languages.Count(), 4u); // English and the three shipped files
    for (const EditorDescriptor &editor : Editors()) {
        if (editor.tables == nullptr)
            continue;
        std::unique_ptr<RuleTables> source = editor.tables();
        std::unique_ptr<RuleTables> target = editor.tables();
        for (std::size_t from = 0; from < languages.Count(); ++from) {
            Texts() = languages.Table(from);
            source->Apply_Texts();
            for (std::size_t to = 0; to < languages.Count(); ++to) {
                Texts() = languages.Table(to);
                target->Apply_Texts();
                for (int t = 0; t < source->Table_Count(); ++t) {
                    const int key = source->table_schema(t).key_column;
                    source->Reset_Cells();
                    if (key > 0)
                        source->Set_Cell(t, 1, key, "1");
                    const std::string csv = Export_Table_Csv(*source, t);
                    const Result<CsvImport> import =
                        Read_Table_Csv(csv, *target, t, nullptr, &languages);
                    ASSERT_TRUE(import.ok()) << editor.window << " table " << t << " from " << from
                                             << " to " << to << ": " << import.error() << "\n"
                                             << csv;
                }
            }
        }
    }
    Texts().Fill_Default_Texts();
}

TEST(TableCsv, ImportChecksEveryRowAndNamesItsLine) {
    Texts().Fill_Default_Texts();
    const EditorDescriptor *editor = Editor_Named("TFModbus_TCP_Master_Set_Access");
    ASSERT_NE(editor, nullptr);
    std::unique_ptr<RuleTables> tables = editor->tables();
    std::unique_ptr<RuleTables> scratch = editor->tables();
    // Captions in another order than the table's, a bad port, an empty key.
    const std::string csv =
        "Port,IP_Address,Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Mnemonic\n"
        "502,10.0.0.1,1,Holding Register,0,1,1000,0,0,,first\n"
        "70000,10.0.0.2,1,Holding Register,0,1,1000,0,0,,second\n"
        "502,,1,Holding Register,0,1,1000,0,0,,third\n"
        "502,10.0.0.4,1,Holding Register,0,1,1000,0,2,,fourth\n";
    const Result<CsvImport> import = Read_Table_Csv(csv, *tables, 0, scratch.get());
    ASSERT_TRUE(import.ok()) << import.error();
    ASSERT_EQ(import->good.size(), 2u);
    ASSERT_EQ(import->bad.size(), 2u);
    EXPECT_EQ(import->bad[0].line, 3);
    // The line would have become row 2: the row after the one good line before it.
    EXPECT_EQ(import->bad[0].message, Text_Format(1312, {3}) + Text(2338) + "2" + Text(2340));
    EXPECT_EQ(import->bad[1].line, 4);
    // Nothing changed in the table until the rows are applied.
    EXPECT_EQ(tables->Rule_Count(0), 0);
    Apply_Table_Csv(*tables, 0, import->good);
    EXPECT_EQ(tables->Rule_Count(0), 2);
    EXPECT_EQ(tables->Cell(0, 2, tables->table_schema(0).Column_Of("Mnemonic")), "fourth");
    // Enable was not in the file: it takes its value for a missing attribute.
    EXPECT_EQ(tables->Cell(0, 2, 1), "Y");
}

TEST(TableCsv, ColumnsThatAreNotTheTablesAreRefused) {
    Texts().Fill_Default_Texts();
    std::unique_ptr<RuleTables> tables = Editor_Named("TFSetAccess")->tables();
    EXPECT_FALSE(Read_Table_Csv("Slave_ID,Colour\n1,red\n", *tables, 0, nullptr).ok());
    EXPECT_FALSE(Read_Table_Csv("nothing,known\n1,2\n", *tables, 0, nullptr).ok());
    EXPECT_FALSE(Read_Table_Csv("Slave_ID\n\"1\n", *tables, 0, nullptr).ok());
}

// A text that is not CSV is refused in the program's words, from the text table (so a language
// file translates them), naming the line of the record in question.
TEST(TableCsv, AQuoteThatBreaksTheFileNamesItsLine) {
    Texts().Fill_Default_Texts();
    std::unique_ptr<RuleTables> tables = Editor_Named("TFSetAccess")->tables();
    const std::string quote_message = ": a quote is not closed, or stands inside a cell that does "
                                      "not begin with one (a quote in a cell is written twice, and "
                                      "the cell is put between quotes).";
    const struct {
        const char *name;
        std::string text;
        std::string message;
    } cases[] = {
        {"not closed at the end", "Slave_ID,Mnemonic\n1,a\n2,\"b\n3,c\n", "Line 3" + quote_message},
        {"inside an unquoted cell", "Slave_ID,Mnemonic\n1,a\"b\n", "Line 2" + quote_message},
        {"text after a closing quote", "Slave_ID,Mnemonic\n1,a\n2,\"b\"c\n",
         "Line 3" + quote_message},
    };
    for (const auto &c : cases) {
        const auto import = Read_Table_Csv(c.text, *tables, 0, nullptr);
        ASSERT_FALSE(import.ok()) << c.name;
        EXPECT_EQ(import.error(), c.message) << c.name;
    }
    ASSERT_EQ(Texts().Apply_Lng_Text("STR2226 = Riga %d: virgolette\n"), 1);
    const auto italian = Read_Table_Csv(cases[0].text, *tables, 0, nullptr);
    ASSERT_FALSE(italian.ok());
    EXPECT_EQ(italian.error(), "Riga 3: virgolette");
    Texts().Fill_Default_Texts();
}


// Every class of character a cell may hold: separators, quotes, line breaks, blanks at the ends,
// accented letters, texts a spreadsheet would run as a formula (guarded on export), a signed
// number (not guarded), a guard the user typed, control characters, a leading byte-order mark,
// the empty text.
const std::vector<std::string> &Character_Classes() {
    static const std::vector<std::string> classes = {
        "plain",          "comma, here",   "semi;colon",      "tab\there",     "quote \" inside",
        "\"quoted\"",     "two\nlines",    "cr lf\r\nend",    " padded ",      "ünïcödé €",
        "=SUM(A1:A2)",    "+cmd",          "-x",              "@at",           "-5",
        "'=typed guard",  "ctl\x01\x1f",   "\xEF\xBB\xBF" "bom", "",          "   ",
        "lone\rcr",       "\t=tab formula", "\r=cr formula"};
    return classes;
}

// The key of row `row`: never empty, so every filled row is a rule; where the table takes a
// key of blanks as a rule (J1939 PGN), row 2 holds one.
std::string Key_Text(const RuleTables &tables, int table, int row) {
    const std::string &text = Character_Classes()[static_cast<std::size_t>(row) %
                                                  Character_Classes().size()];
    if (!tables.Key_Text_Empty(table, " ") && row == 2)
        return " ";
    return tables.Key_Text_Empty(table, text) ? "key" + std::to_string(row) : text;
}

// Runs `test` on every table of every rule-table editor, one core of each editor serving its
// tables in turn; failures name the editor and the table.
void For_Every_Rule_Table(
    const std::function<void(const EditorDescriptor &, std::unique_ptr<RuleTables> &, int)> &test) {
    for (const EditorDescriptor &editor : Editors()) {
        if (editor.tables == nullptr)
            continue;
        std::unique_ptr<RuleTables> source = editor.tables();
        for (int t = 0; t < source->Table_Count(); ++t) {
            SCOPED_TRACE(std::string(editor.window) + " table " + std::to_string(t));
            test(editor, source, t);
        }
    }
}

// What `gx114 table export` writes, `gx114 table import` reads back to the same table: every
// table of every editor, every class of character in every column, blank keys included, with
// either header; a second export is the first one byte for byte. A file with the attribute
// line alone reads back the same too.
TEST(TableCsv, ExportImportExportGivesTheSameFileForEveryTable) {
    Texts().Fill_Default_Texts();
    int tables_seen = 0;
    For_Every_Rule_Table([&](const EditorDescriptor &editor, std::unique_ptr<RuleTables> &source,
                             int t) {
        ++tables_seen;
        const RuleTableSchema &schema = source->table_schema(t);
        const int key = source->Key_Column(t);
        const int rows = std::min(source->Row_Count(t), 24);
        for (int row = 1; row <= rows; ++row) {
            for (int c = 1; c < schema.Column_Count(); ++c) {
                const std::size_t kind =
                    static_cast<std::size_t>(row * 7 + c) % Character_Classes().size();
                const std::string text =
                    c == key ? Key_Text(*source, t, row) : Character_Classes()[kind];
                // As a paste or an import enters it: a list item named with blanks around
                // it is that item.
                source->Set_Cell(t, row, c,
                                 Entered_Value(source->grid(t).Column(c), text).value_or(text));
            }
            // As every row that enters a table (a paste, an import): the cells the editor
            // keeps in step with the row (the variables' empty access is Read/Write).
            source->On_Row_Filled(t, row);
        }
        ASSERT_EQ(source->Rule_Count(t), key < 0 ? source->Row_Count(t) : rows);

        for (const CsvHeader header : {CsvHeader::Captions, CsvHeader::Captions_And_Attributes}) {
            const std::string first = Export_Table_Csv(*source, t, header);
            std::unique_ptr<RuleTables> target = editor.tables();
            const Result<CsvImport> import = Read_Table_Csv(first, *target, t, nullptr);
            ASSERT_TRUE(import.ok()) << import.error();
            EXPECT_TRUE(import->bad.empty()) << Bad_Lines_Text(*import);
            Apply_Table_Csv(*target, t, import->good);
            EXPECT_EQ(Export_Table_Csv(*target, t, header), first);
            if (header == CsvHeader::Captions)
                continue;
            // The attribute line alone: the file without its caption line.
            const std::size_t names = first.find("\r\n") + 2;
            std::unique_ptr<RuleTables> by_names = editor.tables();
            const Result<CsvImport> again =
                Read_Table_Csv(first.substr(names), *by_names, t, nullptr);
            ASSERT_TRUE(again.ok()) << again.error();
            Apply_Table_Csv(*by_names, t, again->good);
            EXPECT_EQ(Export_Table_Csv(*by_names, t, header), first);
        }
    });
    EXPECT_GT(tables_seen, 25);
}

// A first rule whose cells spell the attribute names (a disabled row may hold any text) would be
// read back as the line of names after the captions and lost: the export then writes that line
// too, and every table keeps the rule.
TEST(TableCsv, AFirstRuleThatSpellsTheAttributeNamesIsKept) {
    Texts().Fill_Default_Texts();
    For_Every_Rule_Table([](const EditorDescriptor &editor, std::unique_ptr<RuleTables> &source,
                            int t) {
        const RuleTableSchema &schema = source->table_schema(t);
        for (int c = 1; c < schema.Column_Count(); ++c)
            if (!schema.columns[static_cast<std::size_t>(c)].attribute.empty())
                source->Set_Cell(t, 1, c, schema.columns[static_cast<std::size_t>(c)].attribute);
        if (source->Rule_Count(t) < 1)
            return; // a key column without an attribute: no rule to lose
        const std::string first = Export_Table_Csv(*source, t);
        std::unique_ptr<RuleTables> target = editor.tables();
        const Result<CsvImport> import = Read_Table_Csv(first, *target, t, nullptr);
        ASSERT_TRUE(import.ok()) << import.error();
        ASSERT_EQ(import->good.size(), static_cast<std::size_t>(source->Rule_Count(t))) << first;
        Apply_Table_Csv(*target, t, import->good);
        EXPECT_EQ(Export_Table_Csv(*target, t), first);
    });
}

// The file a spreadsheet opens by a double click: a byte-order mark, then one line of captions.
TEST(TableCsv, TheExportStartsWithAMarkAndOneCaptionLine) {
    Texts().Fill_Default_Texts();
    std::unique_ptr<RuleTables> tables = Editor_Named("TFEtherNetIP_Master_Access")->tables();
    const int ip = tables->table_schema(0).Column_Of("IP_Address");
    tables->Set_Cell(0, 1, ip, "10.0.0.1");
    const std::string csv = Export_Table_Csv(*tables, 0);
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF")) << csv;
    const std::size_t first_end = csv.find("\r\n");
    EXPECT_EQ(csv.find(tables->grid(0).Title(ip)), csv.find(tables->grid(0).Title(ip), 3));
    EXPECT_NE(csv.substr(0, first_end).find(tables->grid(0).Title(ip)), std::string::npos);
    // The second line is the rule, not the attribute names.
    const std::string second = csv.substr(first_end + 2, csv.find("\r\n", first_end + 2) - first_end - 2);
    EXPECT_NE(second.find("10.0.0.1"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("IP_Address"), std::string::npos) << csv;
    const std::string with_names = Export_Table_Csv(*tables, 0, CsvHeader::Captions_And_Attributes);
    EXPECT_NE(with_names.find("\r\nEnable,IP_Address,"), std::string::npos) << with_names;
}

// The first lines a file may have, with or without a byte-order mark, in UTF-8, in UTF-16 or
// in the 8-bit code page of files without a mark: each reads the same row.
struct HeaderCase {
    const char *name;
    std::string bytes;
};

class TableCsvHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(TableCsvHeaderTest, ReadsTheSameRow) {
    Texts().Fill_Default_Texts();
    std::unique_ptr<RuleTables> tables = Editor_Named("TFEtherNetIP_Master_Access")->tables();
    const Result<CsvImport> import = Read_Table_Csv(GetParam().bytes, *tables, 0, nullptr);
    ASSERT_TRUE(import.ok()) << import.error();
    ASSERT_EQ(import->good.size(), 1u) << Bad_Lines_Text(*import);
    const RuleTableSchema &schema = tables->table_schema(0);
    EXPECT_EQ(import->good[0].cells[static_cast<std::size_t>(schema.Column_Of("IP_Address"))],
              "10.0.0.7");
    EXPECT_EQ(import->good[0].cells[static_cast<std::size_t>(schema.Column_Of("Mnemonic"))],
              "Température");
}

std::string Utf16_Le(const std::string &ascii_with_e_acute) {
    std::string bytes = "\xFF\xFE";
    for (std::size_t i = 0; i < ascii_with_e_acute.size(); ++i) {
        if (ascii_with_e_acute.compare(i, 2, "é") == 0) {
            bytes += "\xE9";
            bytes += '\0';
            ++i;
            continue;
        }
        bytes += ascii_with_e_acute[i];
        bytes += '\0';
    }
    return bytes;
}

std::string Captions_Of(const char *first, const char *second) {
    Texts().Fill_Default_Texts();
    std::unique_ptr<RuleTables> tables = Editor_Named("TFEtherNetIP_Master_Access")->tables();
    const RuleTableSchema &schema = tables->table_schema(0);
    return tables->grid(0).Title(schema.Column_Of(first)) + "," +
           tables->grid(0).Title(schema.Column_Of(second));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableCsvHeaderTest,
    ::testing::Values(
        HeaderCase{"CaptionsWithMark",
                   "\xEF\xBB\xBF" + Captions_Of("IP_Address", "Mnemonic") +
                       "\r\n10.0.0.7,Température\r\n"},
        HeaderCase{"CaptionsWithoutMark",
                   Captions_Of("IP_Address", "Mnemonic") + "\n10.0.0.7,Température\n"},
        HeaderCase{"AttributesOnly", "Mnemonic;IP_Address\n\"Température\";10.0.0.7\n"},
        HeaderCase{"CaptionsThenAttributes",
                   "\xEF\xBB\xBF" + Captions_Of("Mnemonic", "IP_Address") +
                       "\r\nMnemonic,IP_Address\r\nTempérature,10.0.0.7\r\n"},
        HeaderCase{"EightBitCodePage", "IP_Address,Mnemonic\r\n10.0.0.7,Temp\xE9rature\r\n"},
        HeaderCase{"Utf16WithMark", Utf16_Le("IP_Address\tMnemonic\r\n10.0.0.7\tTempérature\r\n")}),
    [](const ::testing::TestParamInfo<HeaderCase> &info) { return info.param.name; });

// Every refused line is named by its line in the file and the table row it would have become:
// the rows count the lines taken before it, not the lines of the file. Header lines, a field
// over two lines, an empty line and earlier refused lines all shift the two apart.
TEST(TableCsv, ARefusedLineNamesItsLineAndTheRowItWouldBecome) {
    Texts().Fill_Default_Texts();
    const EditorDescriptor *editor = Editor_Named("TFModbus_TCP_Master_Set_Access");
    std::unique_ptr<RuleTables> tables = editor->tables();
    std::unique_ptr<RuleTables> scratch = editor->tables();
    const std::string header = "IP_Address,Port,Slave_ID,Type,Address,NPoint,PollTime,MaxError,"
                               "Position,Bit,Mnemonic\r\n";
    const std::string good = ",502,1,Holding Register,0,1,1000,0,0,,";
    const std::string csv = header +                                       // line 1
                            "10.0.0.1" + good + "a\r\n" +                  // 2: row 1
                            "10.0.0.2,70000,1,Holding Register,0,1,1000,0,0,,\r\n" + // 3
                            good + "no key\r\n" +                          // 4
                            "\r\n" +                                       // 5: no record
                            "10.0.0.3" + good + "\"two\r\nlines\"\r\n" +   // 6-7: row 2
                            "10.0.0.4,502,999,Holding Register,0,1,1000,0,0,,\r\n"; // 8
    const Result<CsvImport> import = Read_Table_Csv(csv, *tables, 0, scratch.get());
    ASSERT_TRUE(import.ok()) << import.error();
    ASSERT_EQ(import->good.size(), 2u);
    EXPECT_EQ(import->good[1].line, 6);
    struct Expected {
        int line, row;
        std::string message;
    };
    const std::vector<Expected> expected = {
        {3, 2, "Line 3: " + Text(2338) + "2" + Text(2340)},
        {4, 2, "Line 4, table row 2: " + Text(1313)},
        {8, 3, "Line 8: " + Text(2338) + "3"}};
    ASSERT_EQ(import->bad.size(), expected.size()) << Bad_Lines_Text(*import);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(import->bad[i].line, expected[i].line);
        EXPECT_EQ(import->bad[i].row, expected[i].row);
        EXPECT_TRUE(import->bad[i].message.starts_with(expected[i].message))
            << import->bad[i].message;
    }
}

// A check message that does not name a row (a total over the rules) gets the row from the
// import; lines beyond the table name the row past its last one.
TEST(TableCsv, MessagesWithoutARowAndLinesBeyondTheTableNameTheRow) {
    Texts().Fill_Default_Texts();
    const EditorDescriptor *editor = Editor_Named("TFEtherNetIP_Master_Access");
    std::unique_ptr<RuleTables> tables = editor->tables();
    std::unique_ptr<RuleTables> scratch = editor->tables();
    std::string csv = "IP_Address\n";
    for (int i = 1; i <= 11; ++i)
        csv += "10.0.0." + std::to_string(i) + "\n";
    const Result<CsvImport> import = Read_Table_Csv(csv, *tables, 0, nullptr);
    ASSERT_TRUE(import.ok()) << import.error();
    ASSERT_EQ(import->bad.size(), 1u);
    EXPECT_EQ(import->bad[0].message, "Line 12, table row 11: " + Text_Format(1314, {10}));

    // Thousands of lines beyond the table: the first ones are listed, the others counted.
    for (int i = 12; i <= 5000; ++i)
        csv += "10.0.1." + std::to_string(i % 250) + "\n";
    const Result<CsvImport> many = Read_Table_Csv(csv, *tables, 0, scratch.get());
    ASSERT_TRUE(many.ok()) << many.error();
    EXPECT_EQ(many->good.size(), 10u);
    EXPECT_EQ(many->refused, 4990);
    ASSERT_EQ(many->bad.size(), kListedBadLines);
    EXPECT_EQ(many->bad.back().message, "Line 111, table row 11: " + Text_Format(1314, {10}));
    const std::string listed = Bad_Lines_Text(*many);
    EXPECT_TRUE(listed.ends_with("\n" + Text_Format(1277, {4890, 100}) + "\n")) << listed;

    // One rule whose inputs exceed the device's total on its own.
    const std::string names = "Enable,IP_Address,Start_Input,Num_Input,Start_Output,Num_Output,"
                              "Time_Poll,Instance_T_O,Connection_Point_T_O,Instance_O_T,"
                              "Connection_Point_O_T\n";
    const Result<CsvImport> total =
        Read_Table_Csv(names + "Y,10.0.0.1,0,32,0,32,100,100,100,150,150\n"
                               "Y,10.0.0.2,0,2000,0,32,100,100,100,150,150\n",
                       *tables, 0, scratch.get());
    ASSERT_TRUE(total.ok()) << total.error();
    ASSERT_EQ(total->bad.size(), 1u) << Bad_Lines_Text(*total);
    EXPECT_EQ(total->bad[0].message,
              "Line 3, table row 2: " + Text(4038) + std::to_string(EtherNetIPMasterTables::kTotalBytes));
}

// A J1939 rule whose PGN is a blank is a rule: the import does not call its key empty, and the
// check (every J1939 rule is checked) names the PGN and the row.
TEST(TableCsv, ABlankPgnIsARuleThatTheCheckRefuses) {
    Texts().Fill_Default_Texts();
    const EditorDescriptor *editor = Editor_Named("TFReceiveJ1939");
    std::unique_ptr<RuleTables> tables = editor->tables();
    std::unique_ptr<RuleTables> scratch = editor->tables();
    const Result<CsvImport> without_check =
        Read_Table_Csv("DP,PGN,SA\n0,\" \",1\n", *tables, 0, nullptr);
    ASSERT_TRUE(without_check.ok()) << without_check.error();
    EXPECT_EQ(without_check->good.size(), 1u) << Bad_Lines_Text(*without_check);
    const Result<CsvImport> checked =
        Read_Table_Csv("DP,PGN,SA\n0,61444,1\n0,\" \",1\n", *tables, 0, scratch.get());
    ASSERT_TRUE(checked.ok()) << checked.error();
    ASSERT_EQ(checked->bad.size(), 1u);
    EXPECT_EQ(checked->bad[0].message, "Line 3: " + Text(3335) + "2" + Text(3337));
}

// The configuration's own rules, in this table or another of the editor, have no part in the
// check of a line: each line is checked alone.
TEST(TableCsv, TheDocumentsRulesDoNotTakePartInTheLineCheck) {
    Texts().Fill_Default_Texts();
    const EditorDescriptor *editor = Editor_Named("TFModbus_TCP_Master_Set_Access");
    std::unique_ptr<RuleTables> tables = editor->tables();
    std::unique_ptr<RuleTables> scratch = editor->tables();
    // A bad rule in the write table of what the scratch holds.
    const RuleTableSchema &write = scratch->table_schema(1);
    scratch->Set_Cell(1, 1, write.Column_Of("IP_Address"), "10.0.0.9");
    scratch->Set_Cell(1, 1, write.Column_Of("Port"), "99999");
    const Result<CsvImport> import = Read_Table_Csv(
        "IP_Address,Port,Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit\n"
        "10.0.0.1,502,1,Holding Register,0,1,1000,0,0,\n"
        "10.0.0.2,502,1,Holding Register,0,1,1000,0,0,\n",
        *tables, 0, scratch.get());
    ASSERT_TRUE(import.ok()) << import.error();
    EXPECT_EQ(import->good.size(), 2u) << Bad_Lines_Text(*import);
}

struct FileNameCase {
    const char *window;
    int table;
    const char *configuration;
    const char *name;
};

TEST(TableCsv, TheSuggestedFileNameNamesTheConfigurationAndTheTable) {
    Texts().Fill_Default_Texts();
    const std::vector<FileNameCase> cases = {
        {"TFOPC_UA_Server_Access", 0, "Plant", "Plant-OPC_UA_Server.csv"},
        {"TFModbus_TCP_Master_Set_Access", 1, "Plant", "Plant-Modbus_Write.csv"},
        {"TFKNXAccess", 0, "Hall 2", "Hall 2-KNX_SetAccess.csv"},
        {"TFOPC_UA_Server_Access", 0, "", "OPC_UA_Server.csv"},
    };
    for (const FileNameCase &c : cases) {
        const EditorDescriptor *editor = Editor_Named(c.window);
        ASSERT_NE(editor, nullptr) << c.window;
        EXPECT_EQ(Table_Csv_File_Name(*editor->tables(), c.table, c.configuration), c.name);
    }
}

} // namespace
} // namespace gx
