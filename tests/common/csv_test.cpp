#include "common/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gx {
namespace {

using Fields = std::vector<std::string>;

TEST(Csv, ReadsWhatSpreadsheetsWrite) {
    // A semicolon file with a byte-order mark, CR LF line ends, a quoted field holding the
    // separator, a doubled quote and a line break, an empty line and blanks kept as they are.
    const std::string text = "\xEF\xBB\xBF"
                             "Name;Value;Note\r\n"
                             "\"a;b\";\"say \"\"hi\"\"\";\"two\r\nlines\"\r\n"
                             "\r\n"
                             " x ;;end\r\n";
    const Result<CsvTable> csv = Read_Csv(text);
    ASSERT_TRUE(csv.ok()) << csv.error();
    EXPECT_EQ(csv->separator, ';');
    ASSERT_EQ(csv->records.size(), 3u);
    EXPECT_EQ(csv->records[0].fields, (Fields{"Name", "Value", "Note"}));
    EXPECT_EQ(csv->records[1].fields, (Fields{"a;b", "say \"hi\"", "two\r\nlines"}));
    EXPECT_EQ(csv->records[2].fields, (Fields{" x ", "", "end"}));
    EXPECT_EQ(csv->records[0].line, 1);
    EXPECT_EQ(csv->records[1].line, 2);
    EXPECT_EQ(csv->records[2].line, 5); // after the two-line field and the empty line
}

struct SeparatorCase {
    const char *text;
    char separator;
};

class CsvSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(CsvSeparatorTest, IsFoundFromTheFirstLine) {
    EXPECT_EQ(Detect_Csv_Separator(GetParam().text), GetParam().separator) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvSeparatorTest,
                         ::testing::Values(SeparatorCase{"a,b,c\n", ','},
                                           SeparatorCase{"a;b;c\n1,5;2,5;3\n", ';'},
                                           SeparatorCase{"a\tb\tc", '\t'},
                                           SeparatorCase{"\"x,y,z\";b\n", ';'},
                                           SeparatorCase{"single\n", ','}, SeparatorCase{"", ','}));

TEST(Csv, LinesReadBackToTheSameFields) {
    const std::vector<Fields> records = {
        {"plain", "", " padded ", "comma,here", "quote\"here"},
        {"line\nbreak", "tab\there", "ünïcödé", "-1", "0x1F"},
    };
    for (const char separator : {',', ';', '\t'}) {
        std::string text;
        for (const Fields &fields : records)
            text += Csv_Line(fields, separator);
        const Result<CsvTable> csv = Read_Csv(text);
        ASSERT_TRUE(csv.ok()) << csv.error();
        ASSERT_EQ(csv->records.size(), records.size());
        for (std::size_t r = 0; r < records.size(); ++r)
            EXPECT_EQ(csv->records[r].fields, records[r]) << "separator " << separator;
    }
}

// A cell a spreadsheet would run as a formula is exported behind an apostrophe; numbers and
// plain texts are not; reading the field back gives the cell as it was, whatever it held.
TEST(Csv, FormulaCellsAreGuardedAndComeBackUnchanged) {
    struct Case {
        const char *cell;
        const char *exported;
    };
    for (const Case &c : std::vector<Case>{{"=1+2", "'=1+2"},
                                           {"@SUM(A1)", "'@SUM(A1)"},
                                           {"+cmd", "'+cmd"},
                                           {"-2+3", "'-2+3"},
                                           {"-", "'-"},
                                           {"-5", "-5"},
                                           {"+1.5", "+1.5"},
                                           {"'=x", "''=x"},
                                           {"'plain", "'plain"},
                                           {"a=b", "a=b"},
                                           {"\t=1+2", "'\t=1+2"},
                                           {"\rcmd", "'\rcmd"},
                                           {"\t", "'\t"},
                                           {"'\r=x", "''\r=x"},
                                           {"a\tb", "a\tb"},
                                           {"", ""}}) {
        EXPECT_EQ(gx::Formula_Guard(c.cell), c.exported) << c.cell;
        EXPECT_EQ(gx::Formula_Unguard(c.exported), c.cell) << c.cell;
    }
}

TEST(Csv, AnUnterminatedQuoteIsAFailure) {
    EXPECT_FALSE(Read_Csv("a,\"b\nc,d\n").ok());
    EXPECT_FALSE(Read_Csv("a,b\"c\n").ok()); // a quote inside an unquoted field
}

// A text given in parts, split anywhere (inside a quoted field, between CR and LF), reads as
// the whole text does, line numbers included; a broken text fails at its end either way.
TEST(Csv, PartsReadAsTheWholeText) {
    const std::string text = "a;\"b;\r\nc\"\r\n\r\n\"x\"\"y\";z\rlast;\"\"\n";
    const Result<CsvTable> whole = Read_Csv(text);
    ASSERT_TRUE(whole.ok()) << whole.error();
    for (std::size_t part = 1; part <= 7; ++part) {
        std::vector<CsvRecord> records;
        CsvRecordReader reader(';', [&](CsvRecord &record) { records.push_back(record); });
        for (std::size_t at = 0; at < text.size(); at += part)
            reader.Feed(std::string_view(text).substr(at, part));
        ASSERT_TRUE(reader.Finish().ok()) << part;
        ASSERT_EQ(records.size(), whole->records.size()) << part;
        for (std::size_t r = 0; r < records.size(); ++r) {
            EXPECT_EQ(records[r].line, whole->records[r].line) << part;
            EXPECT_EQ(records[r].fields, whole->records[r].fields) << part;
        }
    }
    CsvRecordReader broken(',', [](CsvRecord &) {});
    broken.Feed("a,\"b");
    broken.Feed("\nc\n");
    EXPECT_FALSE(broken.Finish().ok());
}

} // namespace
} // namespace gx
