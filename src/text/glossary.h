#pragma once

#include "text/translation_check.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// A language's glossary: one term per concept, so that a user meets the same word for the same
// thing in every window and message. It is data beside the language file ("Deutsch.glossary"
// beside "Deutsch.lng"), a UTF-8 text of one concept a line:
//
//     Poll Time | Time Poll = Abfrageintervall != Pollzeit
//
// the concept's English terms, then after "=" the term of the language (forms it takes, such
// as a plural, joined by "|"), then optionally after "!=" the words the language does not use
// for it; blanks around each part do not count. Blank lines and lines that begin with "#" are
// comments. An entry whose English text holds one of the English terms uses the term; no entry uses
// an avoided word. Terms match without regard to case, at the start of a word (so
// "Abfrageintervalle" holds "Abfrageintervall"); English terms match whole words; a typographic
// apostrophe matches "'".

struct GlossaryConcept {
    int line = 0; // of the glossary file
    std::vector<std::string> english;
    std::vector<std::string> terms;
    std::vector<std::string> avoided;
};

struct Glossary {
    std::vector<GlossaryConcept> concepts;
    std::vector<std::string> problems; // lines that are not a concept, each with its number
};

Glossary Parse_Glossary(std::string_view text);

// The glossary file of a language file: the same name with ".glossary".
std::filesystem::path Glossary_Path_Of(const std::filesystem::path &language_file);

// One entry that breaks the glossary.
struct GlossaryBreach {
    enum class Kind {
        Term_Missing, // the English text names the concept, the entry does not use its term
        Avoided_Word, // the entry uses a word the glossary avoids
    };
    int index = 0;
    int line_number = 0; // of the language file
    Kind kind = Kind::Term_Missing;
    const GlossaryConcept *concept_ = nullptr; // of the glossary given
    std::string word;                          // the English term, or the avoided word
};

// The breaches of the entries, in index order (unused entries, one blank in English, left out).
std::vector<GlossaryBreach> Glossary_Breaches(const std::vector<TranslatedEntry> &entries,
                                              const Glossary &glossary);

// Whether `text` holds `term` from the start of a word, without regard to case; with
// `whole_word`, the term must end a word too.
bool Holds_Term(std::string_view text, std::string_view term, bool whole_word);

} // namespace gx
