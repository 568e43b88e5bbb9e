#pragma once

#include "text/translation_check.h"

#include <string>
#include <vector>

namespace gx {

// French puts a non-breaking space before the high punctuation marks, so that a mark never
// begins a line: a no-break space (U+00A0) before ":" and inside « », a narrow no-break space
// (U+202F) before ";", "!" and "?". One rule for the whole file, so that the same message
// never looks two ways. A mark that is not punctuation is left alone: ":" or ";" followed by
// another character than a blank ("192.168.0.15:47808", "*.csv;;"), the second mark of a run
// ("!!", "?!"). A text that begins with "!" or "?" (the program joins it after a row number:
// "Erreur ligne 3" + " !! [Lecture Modbus] ...") begins with the narrow no-break space.

struct TypographyBreach {
    int index = 0;
    int line_number = 0;
    std::string mark;     // the punctuation mark, "«" or "»"
    std::string expected; // the space it wants, as a name ("no-break space")
    std::string context;  // the few characters before and after the mark
};

std::vector<TypographyBreach>
French_Typography_Breaches(const std::vector<TranslatedEntry> &entries);

} // namespace gx
