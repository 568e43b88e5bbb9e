#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// One line of a language file and what the reader makes of it.
struct LngLine {
    enum class Kind {
        Entry,          // sets entry `index` to `text`
        NotEntry,       // does not begin with "STR" (blank lines, comments, headers)
        NoEquals,       // begins with "STR" but has no "="
        BadIndex,       // the index does not read as a decimal number
        IndexOutOfRange,// the index is below 0 or the table size or more
        EmptyText,      // nothing after "=" (or only a comment): the entry keeps its text
    };
    int line_number = 0; // 1-based
    Kind kind = Kind::NotEntry;
    int index = -1;      // read index, when there is one
    std::string text;    // the entry's text, for Kind::Entry
};

// Reads one line (already decoded to UTF-8) with the language-file rules.
LngLine Parse_Lng_Line(std::string_view line, int line_number, int table_size);

// Reads every line of a decoded language text.
std::vector<LngLine> Parse_Lng_Text(std::string_view utf8_text, int table_size);

} // namespace gx
