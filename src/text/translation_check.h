#pragma once

#include "text/language_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace gx {

// What a translator checks in a language file beyond what the program reads of it: the entries
// still in English, and the entries whose placeholders or leading or trailing blanks differ
// from English. The English texts are the built-in ones (what `gx114 lang export` writes).

// One entry as a language file finally sets it: the last line of an index wins, as when the
// file is loaded.
struct TranslatedEntry {
    int index = 0;
    int line_number = 0;
    std::string text;
};

// The entries a language file sets, in index order.
std::vector<TranslatedEntry> Final_Entries(const std::vector<LngLine> &lines);

// Whether an English text may stay as it is in `language` (the language file's name without
// ".lng", "Deutsch"). Words are runs of ASCII letters and digits, joined by "-" ("COB-ID",
// "Wi-Fi"). A text may stay when each of its words without a small letter is an abbreviation,
// a code or a number (OK, N, ID, PGN, J1939), and each word with one belongs to a term of the
// lists in translation_check.cpp: the terms that stay in every language (names of protocols and
// technologies, the names the protocols give their roles, flags and properties, units: Modbus,
// Master, Topic, QoS, Fast Packet, ms, ...) and the words that are the same in that language
// (the language found by Language_Code: "Position" in German and French, "Gateway" in German
// and Italian, ...). A term followed by digits ("Byte4") counts as the term. A text without
// words (" / ", "?") may stay.
bool May_Stay_As_English(std::string_view english, std::string_view language);

// The entries whose text is still the English one, apart from unused entries (one blank) and
// texts that may stay in `language`.
std::vector<TranslatedEntry> Still_English(const std::vector<TranslatedEntry> &entries,
                                           std::string_view language);

// The printf-style placeholders of a text, in order ("%d", "%5.2f", "%ld", "%%"). A "%" that
// does not begin one ("Zoom %", "50 % of") is plain text.
std::vector<std::string> Placeholders(std::string_view text);

// One way an entry's form differs from English. `english` and `translated` hold the
// placeholders joined by blanks, the run of blanks (spaces and tabs) at that end, or for Blank
// the two texts.
struct FormDifference {
    enum class Kind {
        Blank,          // nothing but blanks where English has a text (often an entry that was
                        // unused when the file was made)
        Placeholders,   // other placeholders, or in another order: the program fills them in order
        Leading_Blanks, // the program joins texts with numbers and names at their blanks
        Trailing_Blanks,
    };
    int index = 0;
    int line_number = 0;
    Kind kind = Kind::Placeholders;
    std::string english;
    std::string translated;
};

// The differences of form from English, in index order, each once; a blank entry is that one
// difference. Unused entries (one blank in English) are left out.
std::vector<FormDifference> Form_Differences(const std::vector<TranslatedEntry> &entries);

} // namespace gx
