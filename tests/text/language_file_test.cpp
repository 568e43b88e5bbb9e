/*
 * Checks the text table that holds every UI string by index and the language files that overlay
 * it. Fill_Default_Texts gives the English defaults. Apply_Lng_Text overlays "STRnnnn = text"
 * lines onto those defaults. Load_Language picks a file from a language folder and overlays it,
 * rewriting the caller's language name to "English" when it must fall back. List_Languages scans
 * the same folder for the language page. Format_Numbers fills "%d" placeholders in a text that has
 * been read from the table.
 */
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "text/language.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(DefaultTextsTest, FillsAllEntriesInIndexOrder) {
    gx::TextTable table;
    table.Fill_Default_Texts();
    // The table always has 4200 entries, so valid indices run from 0 to 4199.
    EXPECT_EQ(table.size(), 4200);
    // Spot checks across the range, including texts whose leading or trailing spaces, "%d"
    // placeholders or quotes must survive exactly, and unused entries 99 and 4199, which read as
    // one blank.
    const std::pair<int, const char *> spots[] = {
        {0, "Begin"},
        {9, "None Configuration Opened "},
        {11, "Opened Configuration of the Converter : "},
        {18, "Error! Project not Valid"},
        {306, " / "},
        {317, " to "},
        {1300, "Row Already used. Do you want to overwrite the values?"},
        {1306, "Rows after the first empty row (%d) hold data that will not be saved. Save anyway?"},
        {1427, "Error row %d!! Position Must be Between 0 and %d"},
        {3840, "!! OID string can contains only number and \".\""},
        {4115, "Error!! No Valid Connection found"},
        {99, " "},
        {4199, " "},
    };
    for (const auto &[index, text] : spots)
        EXPECT_EQ(table.text(index), text) << index;
    // Out-of-range indices on both sides read as an empty string rather than failing.
    EXPECT_EQ(table.text(-1), "");
    EXPECT_EQ(table.text(4200), "");
}

// Entries are made at their first read: a copy, an overlay and readers on several threads
// (the update runs devices side by side) all see the same texts as a table read at once.
TEST(DefaultTextsTest, TextsMadeOnFirstReadAreTheSameEverywhere) {
    gx::TextTable read_at_once;
    read_at_once.Fill_Default_Texts();
    std::vector<std::string> expected;
    // The expected texts come from a separate table that is read straight through, so they do not
    // depend on the order or the thread of the reads below.
    for (int i = 0; i < gx::TextTable::kSize; ++i)
        expected.push_back(read_at_once.text(i));

    gx::TextTable table;
    table.Fill_Default_Texts();
    EXPECT_EQ(table.text(9), expected[9]);
    // Entry 10 is set before the copy is made, so the copy must carry both the set text and
    // entries that were never read in the original.
    table.set(10, "own");
    gx::TextTable copy = table; // copies made, set and unread entries alike
    std::vector<std::thread> readers;
    std::vector<int> mismatches(4, 0);
    // Each reader counts into its own slot k, so the four threads never write the same counter.
    for (std::size_t k = 0; k < mismatches.size(); ++k)
        readers.emplace_back([&, k] {
            for (int i = 0; i < gx::TextTable::kSize; ++i)
                if (table.text(i) != (i == 10 ? "own" : expected[static_cast<std::size_t>(i)]))
                    ++mismatches[k];
        });
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
    for (int i = 0; i < gx::TextTable::kSize; ++i)
        EXPECT_EQ(copy.text(i), i == 10 ? "own" : expected[static_cast<std::size_t>(i)]) << i;

    // Without Fill_Default_Texts, only set entries hold text. Every other entry reads as a single
    // blank, not as an empty string and not as English.
    gx::TextTable never_filled; // entries not set are one blank, as before
    never_filled.set(3, "three");
    EXPECT_EQ(never_filled.text(3), "three");
    EXPECT_EQ(never_filled.text(4), " ");
}

struct LineCase {
    const char *line;
    int index;          // entry expected to change, or -1 for "nothing changes"
    const char *text;
};

// Lets gtest name a failing case by its line text instead of dumping the struct's bytes.
void PrintTo(const LineCase &c, std::ostream *os) { *os << c.line; }

class LngLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LngLineTest, OverlaysOrSkips) {
    gx::TextTable table;
    table.Fill_Default_Texts();
    // The whole table is copied before the line is applied. The loop below can then catch a line
    // that wrongly changes some other entry, not just a wrong value in the expected one.
    gx::TextTable before = table;
    table.Apply_Lng_Text(GetParam().line);
    for (int i = 0; i < gx::TextTable::kSize; ++i) {
        if (i == GetParam().index)
            EXPECT_EQ(table.text(i), GetParam().text) << GetParam().line;
        else
            EXPECT_EQ(table.text(i), before.text(i)) << GetParam().line << " changed entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LngLineTest,
    ::testing::Values(
        LineCase{"STR0009 = \xC2\xB6None Configuration Opened \xC2\xB6", 9, "None Configuration Opened "},
        LineCase{"  STR0016 = Open /#/ button caption", 16, "Open"},
        LineCase{"STR0016 = a = b", 16, "a = b"},
        LineCase{"STR12=Abc", 1, "Abc"},
        LineCase{"STR0005 = \xC2\xB6  lead\xC2\xB6 tail", 5, "  lead"},
        LineCase{"STR0005 = x\xC2\xB6y", 5, "x"},
        LineCase{"STR0005 = \xC2\xB6\xC2\xB6", 5, ""},
        LineCase{"STR0005 = Gr\xC3\xBC\xC3\x9F" "e", 5, "Gr\xC3\xBC\xC3\x9F" "e"},
        LineCase{"\tSTR4199 = last\t", 4199, "last"},
        LineCase{"STR4200 = x", -1, ""}, LineCase{"STR-1 = x", -1, ""},
        LineCase{"STRx = y", -1, ""}, LineCase{"str0001 = x", -1, ""},
        LineCase{"STR0001 =", -1, ""}, LineCase{"STR0001 =    ", -1, ""},
        LineCase{"STR0005 = /#/ note", -1, ""}, LineCase{"STR0001 x", -1, ""},
        LineCase{"STR=x", -1, ""}, LineCase{"STR 99999999999999999999 = x", -1, ""},
        LineCase{"; comment", -1, ""}, LineCase{"", -1, ""}));

TEST(LngFileTest, LaterLinesWinAndEveryLineEndCounts) {
    gx::TextTable table;
    table.Fill_Default_Texts();
    // The three lines end in CR, CRLF and LF, and the count is 3. The second STR0005 replaces the
    // first, so within one text the later line wins.
    EXPECT_EQ(table.Apply_Lng_Text("STR0005 = first\rSTR0006 = six\r\nSTR0005 = second\n"), 3);
    EXPECT_EQ(table.text(5), "second");
    EXPECT_EQ(table.text(6), "six");
}

class LanguageFolderTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_dir); }
    void Write(const std::string &name, const std::string &bytes) {
        gx::test::Write_Text(m_dir / name, bytes);
    }
    // The language folder is one level down, so a file a test puts beside it is removed too.
    const gx::test::TempDir m_root{"gx_lang"};
    const fs::path m_dir = m_root / "languages";
};

// Entry 300 exists only in the Italian file. After loading German it must read as the English
// default, so each load refills the defaults before overlaying and never builds on the previous
// language.
TEST_F(LanguageFolderTest, LoadLanguageStartsFromEnglishEveryTime) {
    Write("Italiano.lng", "STR0300 = Opzioni\nSTR0000 = Inizio\n");
    Write("Deutsch.lng", "STR0000 = Anfang\n");
    gx::TextTable table;
    std::string language = "Italiano";
    gx::Load_Language(table, m_dir, language);
    EXPECT_EQ(table.text(300), "Opzioni");
    language = "Deutsch";
    gx::Load_Language(table, m_dir, language);
    EXPECT_EQ(table.text(0), "Anfang");
    EXPECT_EQ(table.text(300), "Software Options"); // not the previous language
}

TEST_F(LanguageFolderTest, MissingLanguageFallsBackToEnglishFileThenBuiltIn) {
    gx::TextTable table;
    std::string language = "Klingon";
    // With no Klingon file and no English.lng, the name becomes "English" and the built-in texts
    // stay in place. Once English.lng exists, its lines overlay them.
    gx::Load_Language(table, m_dir, language);
    EXPECT_EQ(language, "English");
    EXPECT_EQ(table.text(0), "Begin");

    Write("English.lng", "STR0000 = Start\n");
    language = "Klingon";
    gx::Load_Language(table, m_dir, language);
    EXPECT_EQ(language, "English");
    EXPECT_EQ(table.text(0), "Start");
}

// The stored language name becomes a file name: one that would reach outside the language
// folder is refused like a missing language, even when a file is found there.
TEST_F(LanguageFolderTest, ALanguageNameWithAPathIsRefused) {
    Write("English.lng", "STR0000 = Start\n");
    fs::create_directories(m_dir / "sub");
    Write("sub/Inner.lng", "STR0000 = Inner\n");
    // Puts a real file beside the language folder, reachable only through "../languages-outside".
    // A refusal therefore cannot come from the file being missing.
    std::ofstream(m_dir.parent_path() / (m_dir.filename().string() + "-outside.lng"))
        << "STR0000 = Outside\n";
    // The refused names cover a subfolder written with either slash, a climb to the parent, the
    // parent itself, and an absolute path that ends at a real file. Each one must fall back to
    // English.lng.
    const std::vector<std::string> names = {"sub/Inner", "sub\\Inner",
                                            "../" + m_dir.filename().string() + "-outside",
                                            "..", m_dir.string() + "/English"};
    for (const std::string &name : names) {
        gx::TextTable table;
        std::string language = name;
        gx::Load_Language(table, m_dir, language);
        EXPECT_EQ(language, "English") << name;
        EXPECT_EQ(table.text(0), "Start") << name;
    }
}

TEST_F(LanguageFolderTest, EncodingsAndBadFilesNeverBreakTheTable) {
    // A 16-byte UTF-16 file with a byte-order mark that sets entry 1. Like the single-byte file
    // below it, it must come out as the UTF-8 bytes expected in the loop.
    Write("Utf16.lng", std::string("\xFF\xFE" "S\0T\0R\0" "1\0 \0=\0\xE4\0", 16));
    Write("Ansi.lng", "STR0001 = \xE4\x80\n");
    Write("Binary.lng", std::string("\0\xFF\x01STR\0\0=\n\x80", 11));
    gx::TextTable table;
    // The table is reused across the loads. The binary file parses no entry, so entry 1 reads as
    // the English "Step 1", which also shows the previous language's text did not survive. The
    // chosen name stays, because the file exists.
    for (const auto &[language, text] : {std::pair<std::string, std::string>{"Utf16", "\xC3\xA4"},
                                         {"Ansi", "\xC3\xA4\xE2\x82\xAC"},
                                         {"Binary", "Step 1"}}) {
        std::string chosen = language;
        gx::Load_Language(table, m_dir, chosen);
        EXPECT_EQ(chosen, language);
        EXPECT_EQ(table.size(), 4200);
        EXPECT_EQ(table.text(1), text) << language;
    }
}

TEST_F(LanguageFolderTest, CatalogueSortsAndFindsFlags) {
    Write("italiano.lng", "");
    Write("English.lng", "");
    Write("Deutsch.lng", "");
    Write("notes.txt", "");
    Write("English.bmp", "");
    // A folder named like a language file is not a language, and neither are .txt or .bmp files.
    // That leaves three entries, sorted by name.
    fs::create_directory(m_dir / "Folder.lng");
    auto languages = gx::List_Languages(m_dir);
    ASSERT_EQ(languages.size(), 3u);
    EXPECT_EQ(languages[0].name, "Deutsch");
    EXPECT_EQ(languages[1].name, "English");
    EXPECT_EQ(languages[2].name, "italiano");
    // A flag is the .bmp with the language's own name. A language without one gets DefaultFlag.bmp
    // when that file exists, and an empty path otherwise.
    EXPECT_EQ(languages[1].flag_path, m_dir / "English.bmp");
    EXPECT_TRUE(languages[0].flag_path.empty());
    Write("DefaultFlag.bmp", "");
    languages = gx::List_Languages(m_dir);
    EXPECT_EQ(languages[0].flag_path, m_dir / "DefaultFlag.bmp");
}

TEST_F(LanguageFolderTest, EmptyOrMissingFolderListsNothing) {
    EXPECT_TRUE(gx::List_Languages(m_dir).empty());
    EXPECT_TRUE(gx::List_Languages(m_dir / "missing").empty());
}

TEST(FormatTest, FillsPlaceholdersInOrder) {
    EXPECT_EQ(gx::Format_Numbers("Error row %d!! Position Must be Between 0 and %d", {4, 2000}),
              "Error row 4!! Position Must be Between 0 and 2000");
    // Placeholders are filled left to right. One left without a number stays as "%d", and a "%"
    // not followed by "d" is copied as is.
    EXPECT_EQ(gx::Format_Numbers("%d and %d", {1}), "1 and %d");
    EXPECT_EQ(gx::Format_Numbers("100%", {1}), "100%");
}

} // namespace
