// A language's glossary (one term per concept) and French typography, as `gx114 lang check`
// holds a language file to them.
#include "text/french_typography.h"
#include "text/glossary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gx {
namespace {

// Entries as a language file sets them; text 1522 is "Poll Time" in English, 567 "Poll Time
// (seconds)", 1420 "Mnemonic", 1 "Step 1".
std::vector<TranslatedEntry> Entries(std::initializer_list<std::pair<int, std::string>> texts) {
    std::vector<TranslatedEntry> entries;
    int line = 0;
    for (const auto &[index, text] : texts)
        entries.push_back({index, ++line, text});
    return entries;
}

TEST(GlossaryTest, ReadsConceptsAndTellsLinesItCannotRead) {
    const Glossary glossary = Parse_Glossary("\xEF\xBB\xBF# comment\r\n"
                                             "\r\n"
                                             "Poll Time | Time Poll = période d'interrogation | "
                                             "périodes d'interrogation != scrutation\r\n"
                                             "Mnemonic\r\n"
                                             " = lonely\r\n"
                                             "Start Bit = bit de départ");
    ASSERT_EQ(glossary.concepts.size(), 2u);
    EXPECT_EQ(glossary.concepts[0].line, 3);
    EXPECT_EQ(glossary.concepts[0].english, (std::vector<std::string>{"Poll Time", "Time Poll"}));
    EXPECT_EQ(glossary.concepts[0].terms,
              (std::vector<std::string>{"période d'interrogation", "périodes d'interrogation"}));
    EXPECT_EQ(glossary.concepts[0].avoided, (std::vector<std::string>{"scrutation"}));
    EXPECT_EQ(glossary.concepts[1].terms, (std::vector<std::string>{"bit de départ"}));
    EXPECT_EQ(glossary.problems,
              (std::vector<std::string>{"line 4: no \"=\"",
                                        "line 5: an English term or the term is missing"}));
    EXPECT_EQ(Glossary_Path_Of("LANGUAGE/Fran\u00e7ais.lng"),
              std::filesystem::path("LANGUAGE/Fran\u00e7ais.glossary"));
}

struct TermCase {
    const char *text;
    const char *term;
    bool whole_word;
    bool holds;
};

TEST(GlossaryTest, TermsMatchAtTheStartOfAWordInAnyCase) {
    const TermCase cases[] = {
        {"La Période d'interrogation", "période d'interrogation", false, true},
        {"PÉRIODE D\u2019INTERROGATION", "période d'interrogation", false, true}, // ’ and case
        {"Abfrageintervalle", "Abfrageintervall", false, true},                   // a form of it
        {"Leseabfrageintervall", "Abfrageintervall", false, false}, // not a word's start
        {"Error row 3", "row", true, true},
        {"Error rows", "row", true, false},
        {"Arrow", "row", false, false},
        {"", "row", false, false},
        {"row", "", false, false},
    };
    for (const TermCase &c : cases)
        EXPECT_EQ(Holds_Term(c.text, c.term, c.whole_word), c.holds) << c.text << " / " << c.term;
}

TEST(GlossaryTest, AnEntryUsesTheTermWhereEnglishNamesTheConceptAndNeverAnAvoidedWord) {
    const Glossary glossary =
        Parse_Glossary("Poll Time = Abfrageintervall != Pollzeit\nMnemonic = Kommentar\n");
    const std::vector<TranslatedEntry> entries = Entries({
        {1522, "Abfrageintervall"},   // holds
        {567, "Pollzeit (Sekunden)"}, // the avoided word, and not the term
        {1420, "Bemerkung"},          // not the term
        {1, "Schritt 1 Pollzeit"},    // English names no concept: still an avoided word
        {2, "Schritt 2"},             // nothing to hold
    });
    const std::vector<GlossaryBreach> breaches = Glossary_Breaches(entries, glossary);
    ASSERT_EQ(breaches.size(), 4u);
    EXPECT_EQ(breaches[0].index, 567);
    EXPECT_EQ(breaches[0].kind, GlossaryBreach::Kind::Avoided_Word);
    EXPECT_EQ(breaches[0].word, "Pollzeit");
    EXPECT_EQ(breaches[1].index, 567);
    EXPECT_EQ(breaches[1].kind, GlossaryBreach::Kind::Term_Missing);
    EXPECT_EQ(breaches[1].word, "Poll Time");
    EXPECT_EQ(breaches[1].line_number, 2);
    EXPECT_EQ(breaches[2].index, 1420);
    EXPECT_EQ(breaches[2].concept_->terms.front(), "Kommentar");
    EXPECT_EQ(breaches[3].index, 1);
    EXPECT_EQ(breaches[3].kind, GlossaryBreach::Kind::Avoided_Word);
}

TEST(FrenchTypographyTest, HighPunctuationTakesItsNoBreakSpace) {
    const std::string nb = "\u00A0";  // before ":" and inside « »
    const std::string nnb = "\u202F"; // before ";", "!" and "?"
    // Each text with the marks that lack their space, in order.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Langue" + nb + ": ", {}},
        {"Langue : ", {":"}},           // a plain blank breaks at the line's end
        {"Langue: ", {":"}},            // no space at all
        {"Langue" + nnb + ": ", {":"}}, // the other space: one rule for the whole file
        {"Erreur" + nnb + "!! Projet", {}},
        {"Erreur!! Projet", {"!"}}, // the run's first mark only
        {nnb + "!! [Lecture Modbus] Port", {}},
        {"!! [Lecture Modbus] Port", {"!"}}, // joined after a row number
        {"?", {}},                           // no sentence
        {"Écraser" + nnb + "?", {}},
        {"écrite; l'appareil", {";"}},
        {"192.168.0.15:47808", {}}, // not punctuation
        {"Fichiers CSV (*.csv);;Tous (*)", {}},
        {"Fin:", {":"}},
        {"\u00AB" + nb + "Topic" + nb + "\u00BB", {}},
        {"\u00ABTopic\u00BB", {"\u00AB", "\u00BB"}},
    };
    for (const auto &[text, marks] : cases) {
        std::vector<std::string> found;
        for (const TypographyBreach &b : French_Typography_Breaches(Entries({{1, text}})))
            found.push_back(b.mark);
        EXPECT_EQ(found, marks) << text;
    }
}

} // namespace
} // namespace gx
