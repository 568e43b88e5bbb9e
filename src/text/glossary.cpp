/*
 * Reads a language's glossary text into concepts and checks translated entries against it.
 * Parse_Glossary turns each non-comment line into a GlossaryConcept, or into a numbered problem.
 * Glossary_Breaches fills a TextTable with the English defaults to get each entry's English
 * source. Holds_Term compares case-folded code points and accepts a match only where it starts a
 * word. Breaches point at concepts inside the glossary passed in, so that glossary must outlive
 * and stay unchanged for the returned breaches.
 */
#include "text/glossary.h"

#include "common/text_util.h"
#include "common/utf8.h"
#include "text/text_table.h"

namespace gx {

namespace {

// Marks the start of the avoided words; it is searched only in the part after the term separator.
constexpr std::string_view kAvoidedSeparator = "!=";

// The "=" before the term: the first one that does not begin "!=".
std::size_t Term_Separator(std::string_view line) {
    // Example: in "A!=B = C" the first "=" follows "!" and is skipped, so the next "=" separates
    // the English terms "A!=B" from "C".
    for (std::size_t at = line.find('='); at != std::string_view::npos; at = line.find('=', at + 1))
        if (at == 0 || line[at - 1] != '!')
            return at;
    return std::string_view::npos;
}

// Lower case for the letters of the languages the program ships (ASCII, Latin-1 and the
// ligature "Œ"), the typographic apostrophe read as "'".
char32_t Folded(char32_t c) {
    // Latin-1 capitals 0xC0 to 0xDE sit 0x20 below their small letters ("É" 0xC9 becomes "é"
    // 0xE9). The multiplication sign 0xD7 is excluded because it is no letter.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    if (c == 0x152)
        return 0x153;
    if (c == 0x2019)
        return U'\'';
    return c;
}

std::u32string Folded_Text(std::string_view text) {
    std::u32string out;
    for (char32_t c : Utf8_Decode(text))
        out.push_back(Folded(c));
    return out;
}

// Letters, digits and the Latin ranges up to 0x24F count as word characters, except the
// multiplication and division signs. A term may start only where the preceding character is not
// one of these.
bool Is_Word_Character(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// The parts of `text` between `separator`s, blanks around them removed.
std::vector<std::string> Forms(std::string_view text) {
    std::vector<std::string> forms;
    while (true) {
        // The parts are split on "|" only. Empty parts such as "a||b" are dropped, so a line of
        // bars alone yields no forms.
        const std::size_t bar = text.find('|');
        const std::string_view form = Trim_View(text.substr(0, bar));
        if (!form.empty())
            forms.emplace_back(form);
        if (bar == std::string_view::npos)
            return forms;
        text.remove_prefix(bar + 1);
    }
}

} // namespace

bool Holds_Term(std::string_view text, std::string_view term, bool whole_word) {
    const std::u32string haystack = Folded_Text(text);
    const std::u32string needle = Folded_Text(term);
    // An empty term would match everywhere, so it never matches.
    if (needle.empty())
        return false;
    // The search resumes one code point after each rejected hit. Example: "Abfrageintervalle"
    // holds "Abfrageintervall" without whole_word, but not with it, because the trailing "e" is a
    // word character.
    for (std::size_t at = haystack.find(needle); at != std::u32string::npos;
         at = haystack.find(needle, at + 1)) {
        const std::size_t end = at + needle.size();
        if (at > 0 && Is_Word_Character(haystack[at - 1]))
            continue;
        if (whole_word && end < haystack.size() && Is_Word_Character(haystack[end]))
            continue;
        return true;
    }
    return false;
}

Glossary Parse_Glossary(std::string_view text) {
    Glossary glossary;
    int number = 0;
    // The counter advances on every line, comments and blanks included, so problems and concepts
    // carry the file's own line numbers.
    for (const std::string &raw : Split_Lines(text)) {
        ++number;
        std::string_view line = Trim_View(raw);
        // A UTF-8 byte order mark is stripped, and only from the first line.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF"))
            line = Trim_View(line.substr(3));
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::size_t equals = Term_Separator(line);
        if (equals == std::string_view::npos) {
            glossary.problems.push_back("line " + std::to_string(number) + ": no \"=\"");
            continue;
        }
        GlossaryConcept concept_{.line = number, .english = Forms(line.substr(0, equals))};
        std::string_view rest = line.substr(equals + 1);
        if (const std::size_t avoided = rest.find(kAvoidedSeparator);
            avoided != std::string_view::npos) {
            concept_.avoided = Forms(rest.substr(avoided + kAvoidedSeparator.size()));
            rest = rest.substr(0, avoided);
        }
        concept_.terms = Forms(rest);
        // The avoided list may be empty, but a concept needs at least one English term and one
        // term.
        if (concept_.english.empty() || concept_.terms.empty()) {
            glossary.problems.push_back("line " + std::to_string(number) +
                                        ": an English term or the term is missing");
            continue;
        }
        glossary.concepts.push_back(std::move(concept_));
    }
    return glossary;
}

std::filesystem::path Glossary_Path_Of(const std::filesystem::path &language_file) {
    std::filesystem::path path = language_file;
    return path.replace_extension(".glossary");
}

std::vector<GlossaryBreach> Glossary_Breaches(const std::vector<TranslatedEntry> &entries,
                                              const Glossary &glossary) {
    TextTable english;
    english.Fill_Default_Texts();
    std::vector<GlossaryBreach> breaches;
    for (const TranslatedEntry &entry : entries) {
        // Entries whose English default is a single blank are unused and produce no breach.
        const std::string &source = english.text(entry.index);
        if (source == " ")
            continue;
        for (const GlossaryConcept &concept_ : glossary.concepts) {
            // Each avoided word found adds its own breach, so one entry can report several for a
            // concept.
            for (const std::string &word : concept_.avoided)
                if (Holds_Term(entry.text, word, false))
                    breaches.push_back({entry.index, entry.line_number,
                                        GlossaryBreach::Kind::Avoided_Word, &concept_, word});
            for (const std::string &term : concept_.english) {
                if (!Holds_Term(source, term, true))
                    continue;
                const bool used = std::any_of(
                    concept_.terms.begin(), concept_.terms.end(),
                    [&](const std::string &t) { return Holds_Term(entry.text, t, false); });
                if (!used)
                    breaches.push_back({entry.index, entry.line_number,
                                        GlossaryBreach::Kind::Term_Missing, &concept_, term});
                // Only the first English term found in the source is checked, which gives at most
                // one Term_Missing per concept and entry.
                break;
            }
        }
    }
    return breaches;
}

} // namespace gx
