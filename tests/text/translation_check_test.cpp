/*
 * Checks the translation checks on small inputs. Placeholders lists a text's conversions,
 * Language_Code maps a language file's name to a code, and May_Stay_As_English decides whether an
 * English text may remain untranslated. Parse_Lng_Text with Final_Entries turns a file's text into
 * one entry per index, each keeping the line it came from. Still_English and Form_Differences take
 * those entries and report, in index order, the ones still in English or whose form differs from
 * the English text of the same index.
 */
#include "text/translation_check.h"

#include "text/language_code.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using gx::FormDifference;
using Kind = gx::FormDifference::Kind;
using Strings = std::vector<std::string>;

// Printf conversions come first, in the order they appear, with their flags, width, precision and
// length, and "%%" is kept as one. Numbered placeholders follow, sorted by number, so two texts
// that order them differently give the same list. A percent sign without a complete conversion
// after it yields nothing, as "%l" and "%y%d" show.
TEST(PlaceholdersTest, PrintfConversionsInOrderAndPlainPercentSigns) {
    const std::pair<const char *, Strings> cases[] = {
        {"Error row %d!! Position Must be Between 0 and %d", {"%d", "%d"}},
        {"%s of %5.2f, %-3d, %ld, %08x, %.*f", {"%s", "%5.2f", "%-3d", "%ld", "%08x", "%.*f"}},
        {"100%% sure, %d", {"%%", "%d"}},
        {"Zoom %", {}},
        {"50 % of the rows", {}}, // a blank is not taken as a flag in prose
        {"%", {}},
        {"%l", {}},
        {"%y%d", {"%d"}},
        // Numbered ones are filled by number: a translation may put them in another order.
        {"%2 of %1 (%d)", {"%d", "%1", "%2"}},
        {"Configuratore %1", {"%1"}},
        {"", {}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(gx::Placeholders(text), expected) << text;
}

// The code of a language file's name, for the toolkit's own translations.
TEST(LanguageCodeTest, NamesOfTheShippedLanguagesAndEnglish) {
    // A name matches regardless of case and with or without the cedilla, but only as a whole. A
    // trailing blank or an extension gives no code, and so do English and unknown names.
    const std::pair<const char *, const char *> cases[] = {
        {"Italiano", "it"}, {"Deutsch", "de"},  {"Fran\u00e7ais", "fr"}, {"Francais", "fr"},
        {"deutsch", "de"},  {"ITALIANO", "it"}, {"English", ""},         {"english", ""},
        {"Klingon", ""},    {"", ""},           {"Deutsch ", ""},        {"Deutsch.lng", ""},
    };
    for (const auto &[name, code] : cases)
        EXPECT_EQ(gx::Language_Code(name), code) << name;
}

// An English text, the name of a translation file's language, and whether leaving that text
// untranslated is accepted in that language.
struct StayCase {
    const char *english;
    const char *language;
    bool may_stay;
};

// The language is matched by name regardless of case, as "deutsch" shows. A name that no list
// knows, such as "Unknown" or "Klingon", still allows the shared terms and the texts without a
// word in small letters.
TEST(MayStayAsEnglishTest, AbbreviationsCodesAndTermsOfEveryLanguageOrOfTheFilesLanguage) {
    const StayCase cases[] = {
        // No word with small letters: abbreviations, codes, numbers, signs.
        {"OK", "", true},
        {"N", "Italiano", true},
        {" / ", "", true},
        {"?", "", true},
        {"COB-ID", "", true},
        {"NMEA 2000", "", true},
        {"R/W", "", true},
        // Terms that stay in every language, alone and together, also numbered.
        {"Modbus TCP Master", "Italiano", true},
        {"EtherNet/IP Master", "", true},
        {"TLS (Transport Layer Security)", "Klingon", true},
        {"Max Master", "", true},
        {"Max Info Frame", "", true},
        {"Wi-Fi", "", true},
        {"Zoom %", "", true},
        // A word of a term alone is no term; a term does not cover other words.
        {"Max Error", "", false},
        {"Transport", "", false},
        {"Modbus Read", "", false},
        // Words that stay in one language only.
        {"Position", "Deutsch", true},
        {"Position", "Fran\u00e7ais", true},
        {"Position", "Italiano", false},
        {"Position", "deutsch", true},
        {"Position", "Unknown", false},
        {"Byte4", "Deutsch", true},
        {"Byte4", "Fran\u00e7ais", false},
        {" Byte = ", "Italiano", true},
        {"Access Point", "Deutsch", true},
        {"Access", "Deutsch", false},
        {"Page ", "Fran\u00e7ais", true},
        {"Insert Row", "Deutsch", false},
        {"Begin", "", false},
    };
    for (const StayCase &c : cases)
        EXPECT_EQ(gx::May_Stay_As_English(c.english, c.language), c.may_stay)
            << "\"" << c.english << "\" in " << c.language;
}

// A small file with one case of each kind, read as `gx114 lang check` reads it.
class TranslationCheckTest : public ::testing::Test {
protected:
    // Reads with room for every index of the text table, then keeps one entry per index, ordered
    // by index. That entry holds the last line naming the index.
    static std::vector<gx::TranslatedEntry> Entries(const std::string &text) {
        return gx::Final_Entries(gx::Parse_Lng_Text(text, gx::TextTable::kSize));
    }
    // Fifteen lines, counted by the trailing numbers. STR0016 appears twice so that the later line
    // must win, which leaves 14 entries. The marks at both ends of a text keep its outer blanks
    // and are not part of the entry's text, so STR0001 gives an empty text.
    const std::string m_file = "STR0000 = Anfang\n"                    // 1
                               "STR0016 = Konfiguration \u00f6ffnen\n" // 2
                               "STR0016 = Open Configuration\n"        // 3 wins
                               "STR0009 = \u00b6Keine Konfiguration ge\u00f6ffnet\u00b6\n"
                               "STR0011 = \xC2\xB6  Konfiguration : \xC2\xB6\n" // 5
                               "STR1427 = Fehler Zeile %d!! Position zwischen 0 und %s\n"
                               "STR1455 = Zeile %d: %d plus %d nach %d Bytes\n" // 7
                               "STR1502 = OK\n"
                               "STR1516 = N\n" // 9
                               "STR0306 = \xC2\xB6 / \xC2\xB6\n"
                               "STR0099 = \xC2\xB6 \xC2\xB6\n" // 11
                               "STR0318 = \xC2\xB6 \xC2\xB6\n"
                               "STR3123 = \xC2\xB6 Byte = \xC2\xB6\n" // 13
                               "STR1428 = Are you sure to delete the Row number %d\n"
                               "STR0001 = \xC2\xB6\xC2\xB6\n"; // 15
};

TEST_F(TranslationCheckTest, TheLastLineOfAnIndexIsTheEntry) {
    const auto entries = Entries(m_file);
    // Fifteen lines less the duplicate STR0016.
    ASSERT_EQ(entries.size(), 14u);
    EXPECT_EQ(entries[0].index, 0);
    EXPECT_EQ(entries[1].index, 1);
    EXPECT_EQ(entries[1].text, "");
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [](const gx::TranslatedEntry &e) { return e.index == 16; });
    ASSERT_NE(it, entries.end());
    // Lines count from 1, so the second STR0016 line is 3.
    EXPECT_EQ(it->line_number, 3);
    EXPECT_EQ(it->text, "Open Configuration");
}

TEST_F(TranslationCheckTest, EntriesStillInEnglish) {
    std::vector<std::pair<int, int>> found; // index, line
    for (const gx::TranslatedEntry &e : gx::Still_English(Entries(m_file), "Deutsch"))
        found.emplace_back(e.index, e.line_number);
    // Not: OK, N, " / " (no word to translate), the unused 99, " Byte = " (German keeps it).
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{16, 3}, {1428, 14}}));
    // In a language the lists do not know, " Byte = " is still English.
    found.clear();
    for (const gx::TranslatedEntry &e : gx::Still_English(Entries(m_file), "Unknown"))
        found.emplace_back(e.index, e.line_number);
    // 3123 comes last because the entries keep index order.
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{16, 3}, {1428, 14}, {3123, 13}}));
}

TEST_F(TranslationCheckTest, DifferencesOfPlaceholdersAndBlanks) {
    struct Expected {
        int index;
        int line;
        Kind kind;
        std::string english;
        std::string translated;
    };
    // Each kind carries only its own part of both sides. Blank carries the whole texts when one
    // side is blank, the two blank kinds carry only the leading or trailing blanks, and
    // Placeholders carries the lists joined by a blank. STR1455 brings no difference, so its
    // conversions agree with the English text's.
    const std::vector<Expected> expected = {
        {1, 15, Kind::Blank, "Step 1", ""},
        {9, 4, Kind::Trailing_Blanks, " ", ""},
        {11, 5, Kind::Leading_Blanks, "", "  "},
        {318, 12, Kind::Blank, "?", " "},
        {1427, 6, Kind::Placeholders, "%d %d", "%d %s"},
    };
    const std::vector<FormDifference> found = gx::Form_Differences(Entries(m_file));
    // Sizes are compared first so that the loop never reads past the end of found.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Names the index in every failure of this iteration.
        SCOPED_TRACE(expected[i].index);
        EXPECT_EQ(found[i].index, expected[i].index);
        EXPECT_EQ(found[i].line_number, expected[i].line);
        EXPECT_EQ(found[i].kind, expected[i].kind);
        EXPECT_EQ(found[i].english, expected[i].english);
        EXPECT_EQ(found[i].translated, expected[i].translated);
    }
}

} // namespace
