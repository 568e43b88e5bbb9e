/*
 * Tests that turn EDS connection entries into connection records: DecodeConnStr reads one entry's
 * parameters, name, help and path, Read_Connections walks only the Connection Manager section and
 * keeps the entries that decode, and Read_EDS_Connections adds file reading and reports any file
 * that cannot be read. Connection_Cells and Without_EDS_Quotes give the row a connection chooser
 * shows. The path bytes follow the CIP segment layout, where 20 opens the class segment, 24 an
 * instance and 2C a connection point. The cases fix both which entries are refused and the numbers
 * taken from those that are accepted.
 */
#include "ethernetip/eds_connections.h"

#include "common/file_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;

// An entry with the given connection parameters and path (name "Name", help "Help").
std::string Entry(const std::string &parameters, const std::string &path) {
    // The first field and the run of empty fields between the parameters and the name keep the
    // entry at the field count the decoder wants, so a case changes only the parameters or the
    // path.
    return "0x04010002, " + parameters + ", , , , , , , , , , , \"Name\", \"Help\", \"" + path +
           "\";";
}

// One decoding case; name becomes the test name's suffix, so it may hold only letters, digits and
// underscores.
struct DecodeCase {
    const char *name;
    std::string entry;
    // When false, values is never read, so refused cases leave it zero.
    bool accepted;
    // Instance O>T, Conn. Point O>T, Instance T>O, Conn. Point T>O, Dim Header O>T, T>O
    int values[6];
};

class DecodeConnStrTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeConnStrTest, Record) {
    const DecodeCase &c = GetParam();
    // The decoder takes the text after the key's equals sign, not the whole line.
    const std::optional<TConnData> data = DecodeConnStr(c.entry);
    ASSERT_EQ(data.has_value(), c.accepted);
    if (!data)
        return;
    EXPECT_EQ(data->InstanceOT, c.values[0]);
    EXPECT_EQ(data->ConnPointOT, c.values[1]);
    EXPECT_EQ(data->InstanceTO, c.values[2]);
    EXPECT_EQ(data->ConnPointTO, c.values[3]);
    EXPECT_EQ(data->DimHeaderOT, c.values[4]);
    EXPECT_EQ(data->DimHeaderTO, c.values[5]);
    // None of these entries give a class count, and the name and help keep the quotation marks
    // they have in the file.
    EXPECT_EQ(data->NumClass, 0);
    EXPECT_EQ(data->ConnName, "\"Name\"");
    EXPECT_EQ(data->HelpStr, "\"Help\"");
}

// Worked example for the first case: 24 64 gives both instances 0x64 = 100, the first 2C 96 gives
// O>T point 150 and the second 2C 64 gives T>O point 100. Parameters 0x0405 give header values 4
// and 0, 0x3300 gives 3 and 3, decimal 1024 (0x400) gives 4 and 0, and unreadable parameters give
// 7 and 7. A single instance segment serves both directions; a second one (24 02) is taken as the
// T>O instance.
const DecodeCase kDecodeCases[] = {
    {"Example", Entry("0x0405", "20 04 24 64 2C 96 2C 64"), true, {100, 150, 100, 100, 4, 0}},
    {"SecondInstanceSegment",
     Entry("0x44640405", "20 04 24 01 2C 96 24 02 2C 64"),
     true,
     {1, 150, 2, 100, 4, 0}},
    {"HexParametersHeaderBits",
     Entry("0x3300", "20 04 24 01 2C 02 2C 03"),
     true,
     {1, 2, 1, 3, 3, 3}},
    {"DecimalParameters", Entry("1024", "20 04 24 01 2C 02 2C 03"), true, {1, 2, 1, 3, 4, 0}},
    {"BadParametersGiveAllBits", Entry("zz", "20 04 24 01 2C 02 2C 03"), true, {1, 2, 1, 3, 7, 7}},
    {"LowerCaseAndPiecesThatAreNotBytes",
     Entry("0x0405", "20 04 x 24 2c 2C 9c 100 2C 0a"),
     true,
     {44, 156, 44, 10, 4, 0}},
    // A declared reading: tabs separate the path bytes as blanks do.
    {"TabsBetweenPathBytes",
     Entry("0x0405", "20\t04\t24 64\t\t2C 96 \t2C 64"),
     true,
     {100, 150, 100, 100, 4, 0}},
    {"NoInstanceSegment", Entry("0x0405", "20 04 2C 64 2C 96 2C 64"), false, {}},
    {"NoClassSegment", Entry("0x0405", "21 04 24 64 2C 96 2C 64"), false, {}},
    {"TooShortPath", Entry("0x0405", "20 04 24 64 2C 96 2C"), false, {}},
    {"ThreeBytePath", Entry("0x0405", "20 04 24"), false, {}},
    {"SecondSegmentValueBeyondPath", Entry("0x0405", "20 04 24 01 2C 02 00 24"), false, {}},
    {"NoTargetConnectionPoint", Entry("0x0405", "20 04 24 01 2C 02 24 05 00"), false, {}},
    {"NoOriginatorConnectionPoint", Entry("0x0405", "20 04 24 01 00 00 00 00"), false, {}},
    {"TooFewFields", "0x04010002, 0x0405, \"Name\", \"20 04 24 01 2C 02 2C 03\";", false, {}},
};

// The third argument names each instance after its case, so a failure shows which entry broke.
INSTANTIATE_TEST_SUITE_P(Cases, DecodeConnStrTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// 1200 zero bytes between the instance and the connection points: the decoder must not stop at a
// fixed path length and still finds 0x65 and 0x66 at the end.
TEST(DecodeConnStr, LongPathIsReadWhole) {
    std::string path = "20 04 24 07";
    for (int k = 0; k < 1200; ++k)
        path += " 00";
    path += " 2C 65 2C 66";
    const std::optional<TConnData> data = DecodeConnStr(Entry("0x0405", path));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->ConnPointOT, 0x65);
    EXPECT_EQ(data->ConnPointTO, 0x66);
}

TEST(DecodeConnStr, EntryWithoutSemicolonTakesThePathToTheEnd) {
    std::string entry = Entry("0x0405", "20 04 24 01 2C 02 2C 03");
    // Dropping the closing semicolon must not lose the path, which is then read to the end of the
    // text.
    entry.pop_back();
    EXPECT_TRUE(DecodeConnStr(entry));
}

// Entries count only inside the Connection Manager section; the one before it and the one after
// the Port header are left out. Comments after $ and an entry spread over several lines are joined
// before decoding, and CRLF endings are accepted.
TEST(ReadConnections, SectionWalkCommentsAndContinuationLines) {
    const std::string text = "[Device]\r\n"
                             "  Connection1 = 0x1, 0x0405, , , , , , , , , , , \"Out\", \"\", \"20 "
                             "04 24 09 2C 01 2C 02\";\r\n" // outside the section: ignored
                             "[Connection Manager]\r\n"
                             "  Revision = 1;\r\n"
                             "  Connection1 =\r\n"
                             "    0x84010002,   $ trigger and transport\r\n"
                             "    0x44640405,   $ parameters\r\n"
                             "    , , , , , , , , , $ sizes\r\n"
                             "    , \r\n"
                             "    \"Exclusive Owner\", \"\",\r\n"
                             "    \"20 04 24 97 2C 96 2C 64\"; $ path\r\n"
                             "  Connection2 = 0x1, 0x0405, , , , , , , , , , , \"Bad\", \"\", \"20 "
                             "04 2C 64 2C 96 2C 64\";\r\n"
                             "  Connection3 = 0x1, 0x3405, , , , , , , , , , , \"Second\", \"h\", "
                             "\"20 04 24 01 2C 65 2C 66\";\r\n"
                             "[Port]\r\n"
                             "  Connection4 = 0x1, 0x0405, , , , , , , , , , , \"After\", \"\", "
                             "\"20 04 24 09 2C 01 2C 02\";\r\n";
    const std::vector<TConnData> list = Read_Connections(text);
    // Connection2 has no instance segment and is dropped, so the third key becomes the second
    // record.
    ASSERT_EQ(list.size(), 2u);
    // ConnIndex numbers the accepted entries in order, not the digits of the key, so the record
    // read from Connection3 gets 2 and its first cell reads Connection2.
    EXPECT_EQ(list[0].ConnIndex, 1);
    EXPECT_EQ(list[0].ConnName, "\"Exclusive Owner\"");
    EXPECT_EQ(list[0].InstanceOT, 0x97);
    EXPECT_EQ(list[1].ConnIndex, 2);
    // The chooser shows the name and help without the file's quotation marks.
    EXPECT_EQ(Connection_Cells(list[1]), (ConnectionCells{"Connection2", "Second", "h", "1",
                                                          "101", "1", "102", "Default", "3"}));
    // A header value equal to its default, 4 for O>T and 0 for T>O, is shown as Default;
    // Connection3's 0x3405 gives 4 and 3, so only its T>O cell shows a number.
    EXPECT_EQ(Connection_Cells(list[0])[7], "Default");
    EXPECT_EQ(Connection_Cells(list[0])[8], "Default");
}

TEST(ReadConnections, QuotationMarksOfAnEdsStringAreLeftOut) {
    // Only one outer pair is removed, and only when the text both starts and ends with a quotation
    // mark and has at least two characters; a lone or unmatched mark stays.
    const std::pair<std::string, std::string> cases[] = {
        {"\"Exclusive Owner\"", "Exclusive Owner"},
        {"\"\"", ""},
        {"\"", "\""},
        {"plain", "plain"},
        {"\"half", "\"half"},
        {"\"a \"b\" c\"", "a \"b\" c"},
        {"", ""},
    };
    for (const auto &[stored, shown] : cases)
        EXPECT_EQ(Without_EDS_Quotes(stored), shown) << stored;
}

// k % 100 varies the last path byte so the entries differ; the final line has no fields and is
// dropped without ending the walk.
TEST(ReadConnections, ThousandEntriesAndGarbage) {
    std::string text = "[Connection Manager]\n";
    for (int k = 1; k <= 1000; ++k)
        text += "Connection" + std::to_string(k) + " = " +
                Entry("0x0405", "20 04 24 01 2C 02 2C " + std::to_string(k % 100)) + "\n";
    text += "Connection1001 = no fields at all\n";
    EXPECT_EQ(Read_Connections(text).size(), 1000u);

    std::string binary;
    // Multiplying by 7919 spreads the bytes over every value, giving text with no readable
    // section, so nothing is returned rather than a failure.
    for (int k = 0; k < 200000; ++k)
        binary += static_cast<char>((k * 7919) % 256);
    EXPECT_TRUE(Read_Connections(binary).empty());
    EXPECT_TRUE(Read_Connections("").empty());
}

class EdsFileTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, removed with the fixture.
    const test::TempDir dir{"gx_eds"};
};

TEST_F(EdsFileTest, EncodingsAndMissingFile) {
    const std::string body = "[Connection Manager]\r\nConnection1 = 0x1, 0x0405, , , , , , , , , "
                             ", , \"Caf\xE9\", \"\", \"20 04 24 01 2C 02 2C 03\";\r\n";
    ASSERT_TRUE(Write_File_Atomic(dir / "cp1252.eds", body).ok());
    const auto cp1252 = Read_EDS_Connections(dir / "cp1252.eds");
    ASSERT_TRUE(cp1252);
    ASSERT_EQ(cp1252->size(), 1u);
    // The lone byte E9 is not valid UTF-8, so the file is read as Windows-1252 and the name comes
    // back as the UTF-8 bytes C3 A9.
    EXPECT_EQ((*cp1252)[0].ConnName, "\"Caf\xC3\xA9\"");

    // The same text saved as UTF-8 behind a byte order mark must give the same name, with the mark
    // not read into the first section header.
    std::string utf8 = "\xEF\xBB\xBF" + body;
    utf8.replace(utf8.find('\xE9'), 1, "\xC3\xA9");
    ASSERT_TRUE(Write_File_Atomic(dir / "utf8.eds", utf8).ok());
    const auto bom = Read_EDS_Connections(dir / "utf8.eds");
    ASSERT_TRUE(bom);
    ASSERT_EQ(bom->size(), 1u);
    EXPECT_EQ((*bom)[0].ConnName, "\"Caf\xC3\xA9\"");

    // A file the user named that is missing or loops is not "no connections": it says why.
    const auto missing = Read_EDS_Connections(dir / "none.eds");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("none.eds"), std::string::npos) << missing.error();
    // A link that points at itself cannot be opened, so the reader must fail and name the file
    // rather than list nothing.
    fs::create_symlink("loop.eds", dir / "loop.eds");
    const auto loop = Read_EDS_Connections(dir / "loop.eds");
    ASSERT_FALSE(loop);
    EXPECT_NE(loop.error().find("loop.eds"), std::string::npos) << loop.error();
}

// The five sample files from public adapter projects: the connections the reader lists.
TEST(EdsSamples, ConnectionsOfEverySample) {
    // GX_TEST_DATA_DIR is set by the build to the folder of test data.
    const fs::path samples = fs::path(GX_TEST_DATA_DIR) / "ethernetip-eds";
    ASSERT_TRUE(fs::is_directory(samples)) << samples;
    struct Sample {
        const char *file;
        std::vector<std::string> rows; // cells 0, 3 to 8 joined by blanks
    };
    const std::vector<std::string> three_connections = {
        "Connection1 151 150 151 100 Default Default", "Connection2 151 152 151 100 3 Default",
        "Connection3 151 153 151 100 3 Default"};
    const Sample expected[] = {
        {"opener_sample_app.eds", three_connections},
        {"ESP32P4_OPENER.eds", three_connections},
        {"FusionCoreEnIP.eds", three_connections},
        {"KC868A16.eds", {"Connection1 151 150 151 100 Default Default"}},
        {"demo.eds", {"Connection1 1 2 1 3 Default Default"}},
    };
    for (const Sample &sample : expected) {
        const auto list = Read_EDS_Connections(samples / sample.file);
        ASSERT_TRUE(list) << sample.file;
        std::vector<std::string> rows;
        for (const TConnData &connection : *list) {
            const ConnectionCells cells = Connection_Cells(connection);
            std::string row = cells[0];
            // Cells 1 and 2 (name and help) are skipped so the rows compare only the numbers and
            // header cells.
            for (int c = 3; c < 9; ++c)
                row += " " + cells[static_cast<std::size_t>(c)];
            rows.push_back(row);
        }
        EXPECT_EQ(rows, sample.rows) << sample.file;
    }
}

} // namespace
} // namespace gx
