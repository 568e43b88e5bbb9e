/*
 * Compares a language file's entries with the built-in texts, held in a private table that loads
 * no language file. Final_Entries keeps the last text of each index; Still_English reports entries
 * identical to the built-in text unless May_Stay_As_English accepts them through the term lists;
 * Form_Differences compares placeholders and the blanks at both ends. Words, Without_Number and
 * Term_At split texts and match multi-word terms word by word, and Placeholders scans printf-style
 * specifiers and appends numbered ones in sorted order.
 */
#include "text/translation_check.h"

#include "text/language_code.h"
#include "text/text_table.h"

#include <algorithm>
#include <map>
#include <span>

namespace gx {

namespace {

// Terms that stay as they are in every language. Only terms that no language translates
// belong here; a word that some languages keep and others translate goes into the lists of the
// languages that keep it.
// clang-format off
constexpr std::string_view kEveryLanguage[] = {
    // Protocols and technologies, as their owners write them.
    "BACnet", "CANopen", "DeviceNet", "EtherNet", "Ethernet", "Modbus", "Wi-Fi", "WiFi",
    "WiFi Direct", "Firmware", "Network Time Protocol", "Transport Layer Security",
    // Roles, flags and properties, as the protocols name them.
    "Master", "Slave", "Server", "Agent", "Publish", "Subscribe", "Topic", "Retained", "Will",
    "Clean Session", "QoS", "CobID", "Fast Packet", "Max Master", "Max Info Frame", "Commandable",
    "Offset",
    // Units and the like.
    "bps", "kbps", "Hz", "kHz", "ms", "Zoom",
};

// Words that are the same in one language, by its code (Language_Code).
constexpr std::string_view kGerman[] = {
    "Access Point", "Baudrate", "Byte", "Format", "Gateway",
    "Index",        "Name",     "Port", "Position", "Version",
};
constexpr std::string_view kFrench[] = {
    "Configuration", "Contact", "Conversion", "Description", "Diagnostic",
    "Format",        "Index",   "Instance",   "Mode",        "Options",
    "Page",          "Port",    "Position",   "Type",        "Version",
};
constexpr std::string_view kItalian[] = {
    "Access Point", "Byte", "Gateway", "Password", "Swap", "Timer",
};
// clang-format on

struct LanguageTerms {
    std::string_view code;
    std::span<const std::string_view> terms;
};
// Terms_Of scans this list in order; a language whose code is not here gets only the
// kEveryLanguage terms.
constexpr LanguageTerms kLanguageTerms[] = {
    {"de", kGerman},
    {"fr", kFrench},
    {"it", kItalian},
};

// Separate from Texts, so a language file loaded into the program-wide table does not change what
// counts as English here.
const TextTable &English() {
    static const TextTable table = [] {
        TextTable t;
        t.Fill_Default_Texts();
        return t;
    }();
    return table;
}

// ASCII only: the bytes of a multi-byte UTF-8 character split words, so "Größe" gives "Gr" and
// "e".
bool Is_Alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

// Runs of ASCII letters and digits, joined by single "-" characters.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!Is_Alnum(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        // A "-" joins only when a letter or digit follows, so "COB-ID" is one word while "ID-"
        // gives "ID".
        while (i < text.size() && (Is_Alnum(text[i]) || (text[i] == '-' && i + 1 < text.size() &&
                                                         Is_Alnum(text[i + 1]))))
            ++i;
        words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool Has_Small_Letter(std::string_view word) {
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// "Byte4" as "Byte": a word's digits after its letters number it.
std::string_view Without_Number(std::string_view word) {
    std::size_t end = word.size();
    while (end > 0 && Is_Digit(word[end - 1]))
        --end;
    // An all-digit word stays whole; only a number after letters is cut, "Byte4" to "Byte".
    return end == 0 ? word : word.substr(0, end);
}

// How many words from `at` on a term of `terms` covers (the longest), or 0.
std::size_t Term_At(const std::vector<std::string_view> &words, std::size_t at,
                    std::span<const std::string_view> terms) {
    std::size_t longest = 0;
    for (std::string_view term : terms) {
        const std::vector<std::string_view> term_words = Words(term);
        // A term no longer than the best match so far, or running past the text, is skipped, so
        // the longest term wins: at "WiFi Direct mode", "WiFi" covers 1 word and "WiFi Direct"
        // covers 2, giving 2.
        if (term_words.size() <= longest || at + term_words.size() > words.size())
            continue;
        bool match = true;
        for (std::size_t k = 0; k < term_words.size() && match; ++k)
            match = Without_Number(words[at + k]) == term_words[k];
        if (match)
            longest = term_words.size();
    }
    return longest;
}

std::span<const std::string_view> Terms_Of(std::string_view language) {
    const std::string_view code = Language_Code(language);
    for (const LanguageTerms &entry : kLanguageTerms) {
        // An empty code from Language_Code matches no entry.
        if (!code.empty() && entry.code == code)
            return entry.terms;
    }
    return {};
}

bool Is_Unused(const std::string &english) {
    // One blank is what Built_In_Texts gives an index with no default text.
    return english == " ";
}

std::string Join(const std::vector<std::string> &parts) {
    std::string out;
    for (const std::string &part : parts)
        out += (out.empty() ? "" : " ") + part;
    return out;
}

bool Is_Blank(char c) {
    return c == ' ' || c == '\t';
}

bool All_Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), Is_Blank);
}

std::string Leading_Blanks(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && Is_Blank(text[n]))
        ++n;
    return std::string(text.substr(0, n));
}

std::string Trailing_Blanks(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && Is_Blank(text[text.size() - 1 - n]))
        ++n;
    // An all-blank text counts in full as both its leading and its trailing run.
    return std::string(text.substr(text.size() - n));
}

} // namespace

std::vector<TranslatedEntry> Final_Entries(const std::vector<LngLine> &lines) {
    std::map<int, TranslatedEntry> last;
    for (const LngLine &line : lines) {
        if (line.kind == LngLine::Kind::Entry)
            last[line.index] = {line.index, line.line_number, line.text};
    }
    std::vector<TranslatedEntry> out;
    out.reserve(last.size());
    for (auto &[index, entry] : last)
        out.push_back(std::move(entry));
    return out;
}

bool May_Stay_As_English(std::string_view english, std::string_view language) {
    const std::vector<std::string_view> words = Words(english);
    const std::span<const std::string_view> own = Terms_Of(language);
    // Words without a small letter (codes, numbers) are passed one at a time; every other word
    // must begin a term, which then consumes all its words. "Modbus TCP Master" may stay: "Modbus"
    // covers 1, "TCP" is passed, "Master" covers 1.
    for (std::size_t at = 0; at < words.size();) {
        if (!Has_Small_Letter(words[at])) {
            ++at;
            continue;
        }
        const std::size_t covered =
            std::max(Term_At(words, at, kEveryLanguage), Term_At(words, at, own));
        if (covered == 0)
            return false;
        at += covered;
    }
    return true;
}

std::vector<TranslatedEntry> Still_English(const std::vector<TranslatedEntry> &entries,
                                           std::string_view language) {
    std::vector<TranslatedEntry> out;
    for (const TranslatedEntry &entry : entries) {
        const std::string &english = English().text(entry.index);
        // Skipped are translated texts, indexes whose built-in text is one blank, and English that
        // may stay in this language.
        if (entry.text != english || Is_Unused(english) || May_Stay_As_English(english, language))
            continue;
        out.push_back(entry);
    }
    return out;
}

std::vector<std::string> Placeholders(std::string_view text) {
    constexpr std::string_view kFlags = "-+#0";
    constexpr std::string_view kLengths = "hlLqjzt";
    constexpr std::string_view kConversions = "diouxXeEfFgGaAcspn";
    auto digits = [&text](std::size_t at) {
        while (at < text.size() && Is_Digit(text[at]))
            ++at;
        return at;
    };
    std::vector<std::string> out;
    std::vector<std::string> numbered; // "%1", "%2": filled by number, in any order of the text
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        // "%" with digits ending the text or followed by anything but a letter, digit, "." or "$"
        // is a numbered placeholder such as "%1"; "%5d" and "%5.2f" go on to the printf scan
        // below.
        if (const std::size_t end = digits(i + 1);
            end > i + 1 && (end >= text.size() || (!Is_Alnum(text[end]) && text[end] != '.' &&
                                                   text[end] != '$'))) {
            numbered.emplace_back(text.substr(i, end - i));
            i = end - 1;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out.emplace_back("%%");
            ++i;
            continue;
        }
        // A blank is no flag here: in prose "50 % of" is a percent sign, not "% o".
        std::size_t at = i + 1;
        // Flags, then a width (digits or "*"), a precision ("." with digits or "*"), length
        // letters and a conversion letter: "%-5ld" is read whole.
        while (at < text.size() && kFlags.find(text[at]) != std::string_view::npos)
            ++at;
        at = (at < text.size() && text[at] == '*') ? at + 1 : digits(at);
        if (at < text.size() && text[at] == '.')
            at = (at + 1 < text.size() && text[at + 1] == '*') ? at + 2 : digits(at + 1);
        while (at < text.size() && kLengths.find(text[at]) != std::string_view::npos)
            ++at;
        // Without a conversion letter only the "%" is passed, and the characters after it are
        // scanned again.
        if (at >= text.size() || kConversions.find(text[at]) == std::string_view::npos)
            continue;
        out.emplace_back(text.substr(i, at + 1 - i));
        i = at;
    }
    // Numbered placeholders may move in a translation, so they are sorted and appended after the
    // ordered ones: "%2 of %1" and "%1 of %2" then compare equal.
    std::sort(numbered.begin(), numbered.end());
    out.insert(out.end(), numbered.begin(), numbered.end());
    return out;
}

std::vector<FormDifference> Form_Differences(const std::vector<TranslatedEntry> &entries) {
    using Kind = FormDifference::Kind;
    std::vector<FormDifference> out;
    for (const TranslatedEntry &entry : entries) {
        const std::string &english = English().text(entry.index);
        if (Is_Unused(english))
            continue;
        // Only unequal pairs are recorded, so an entry gives at most three differences, in the
        // fixed order below.
        auto differ = [&](Kind kind, std::string in_english, std::string translated) {
            if (in_english != translated)
                out.push_back({entry.index, entry.line_number, kind, std::move(in_english),
                               std::move(translated)});
        };
        // A blank translation of a text is reported once as Blank instead of also as differing
        // placeholders or blanks.
        if (All_Blank(entry.text) && !All_Blank(english)) {
            differ(Kind::Blank, english, entry.text);
            continue;
        }
        // The lists are joined in order, so "%d %s" against "%s %d" is a difference.
        differ(Kind::Placeholders, Join(Placeholders(english)), Join(Placeholders(entry.text)));
        differ(Kind::Leading_Blanks, Leading_Blanks(english), Leading_Blanks(entry.text));
        differ(Kind::Trailing_Blanks, Trailing_Blanks(english), Trailing_Blanks(entry.text));
    }
    return out;
}

} // namespace gx
