#include "text/french_typography.h"

#include "common/utf8.h"

#include <algorithm>

namespace gx {

namespace {

constexpr char32_t kNoBreakSpace = 0x00A0;
constexpr char32_t kNarrowNoBreakSpace = 0x202F;
constexpr char32_t kOpeningQuote = 0x00AB;
constexpr char32_t kClosingQuote = 0x00BB;

bool Is_Blank(char32_t c) {
    return c == U' ' || c == U'\t' || c == kNoBreakSpace || c == kNarrowNoBreakSpace;
}

// The space wanted before (for «, after) the code point at `i` of `text`, or 0 when it is not
// a punctuation mark there.
char32_t Wanted_Space(const std::vector<char32_t> &text, std::size_t i) {
    const char32_t c = text[i];
    const bool next_blank_or_end = i + 1 == text.size() || Is_Blank(text[i + 1]);
    switch (c) {
    case U':':
        return i > 0 && next_blank_or_end ? kNoBreakSpace : 0;
    case U';':
        return i > 0 && next_blank_or_end ? kNarrowNoBreakSpace : 0;
    case U'!':
    case U'?':
        if (i > 0 && (text[i - 1] == U'!' || text[i - 1] == U'?'))
            return 0;
        return kNarrowNoBreakSpace;
    case kOpeningQuote:
    case kClosingQuote:
        return kNoBreakSpace;
    default:
        return 0;
    }
}

// The neighbour of the mark at `i` that holds its space: after «, before the others; npos
// when the text ends after « or begins with another mark.
std::size_t Space_Place(const std::vector<char32_t> &text, std::size_t i) {
    if (text[i] == kOpeningQuote)
        return i + 1 < text.size() ? i + 1 : std::u32string::npos;
    return i > 0 ? i - 1 : std::u32string::npos;
}

// Whether a text holds a letter or a digit: one of nothing but marks ("?") is no sentence.
bool Has_Word(const std::vector<char32_t> &text) {
    return std::any_of(text.begin(), text.end(), [](char32_t c) {
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
               c >= 0xC0;
    });
}

std::string Name_Of(char32_t space) {
    return space == kNoBreakSpace ? "a no-break space (U+00A0)"
                                  : "a narrow no-break space (U+202F)";
}

} // namespace

std::vector<TypographyBreach>
French_Typography_Breaches(const std::vector<TranslatedEntry> &entries) {
    std::vector<TypographyBreach> breaches;
    for (const TranslatedEntry &entry : entries) {
        const std::vector<char32_t> text = Utf8_Decode(entry.text);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t wanted = Wanted_Space(text, i);
            if (wanted == 0)
                continue;
            const std::size_t at = Space_Place(text, i);
            if (at == std::u32string::npos) {
                // A text that begins with "!" or "?" wants the space at its start; one that
                // begins with ":", ";" or » or ends with « has nothing to space from.
                const bool sentence_mark = text[i] == U'!' || text[i] == U'?';
                if (!sentence_mark || !Has_Word(text))
                    continue;
            } else if (text[at] == wanted) {
                continue;
            }
            const std::size_t from = i >= 12 ? i - 12 : 0;
            const std::size_t to = std::min(text.size(), i + 8);
            breaches.push_back(
                {entry.index, entry.line_number, Utf8_Encode(text[i]), Name_Of(wanted),
                 Utf8_Encode(std::vector<char32_t>(text.begin() + static_cast<long>(from),
                                                   text.begin() + static_cast<long>(to)))});
        }
    }
    return breaches;
}

} // namespace gx
