/*
 * Byte-level text helpers for trimming, ASCII case folding and comparison, name lookup and line
 * splitting. None of them decode UTF-8, and bytes above 0x7F pass through unchanged.
 */
#include "common/text_util.h"

#include <algorithm>

namespace gx {

namespace {
// The cast to unsigned keeps bytes above 0x7F from being taken as blanks when plain char is
// signed.
bool Is_Blank_Or_Control(char c) { return static_cast<unsigned char>(c) <= 0x20; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

std::string_view Trim_View(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && Is_Blank_Or_Control(text[begin]))
        ++begin;
    while (end > begin && Is_Blank_Or_Control(text[end - 1]))
        --end;
    // An all-blank text gives an empty view. The result is a view into the caller's text, so it
    // must not outlive that text.
    return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) { return std::string(Trim_View(text)); }

std::size_t Find_Name(std::span<const std::string_view> names, std::string_view text) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        // A cheap test of size and last byte rejects most names before the full comparison. The
        // empty check keeps back() off an empty text, and an empty text matches the first empty
        // name.
        if (name.size() != text.size() || (!text.empty() && name.back() != text.back()))
            continue;
        if (name == text)
            return i;
    }
    return names.size();
}

std::string To_Upper_Ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Upper);
    return out;
}

// The sizes are checked first because the three-iterator std::equal reads b only as far as a's
// length.
bool Equals_Ignore_Case_Ascii(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

bool Less_Ignore_Case_Ascii(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The unsigned comparison sorts bytes above 0x7F after ASCII. For example, "abc" comes
        // before "ABD" because C < D after upper-casing.
        return static_cast<unsigned char>(Upper(x)) < static_cast<unsigned char>(Upper(y));
    });
}

bool Starts_With(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

std::vector<std::string> Split_Lines(std::string_view text) {
    std::vector<std::string> lines;
    For_Each_Line(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void For_Each_Line(std::string_view text, const std::function<void(std::string_view)> &line) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each CR or LF ends a line, and a CR LF pair counts as one break. Empty lines between
        // breaks are reported, but a final break adds no empty line: "a\n\nb\n" gives "a", "",
        // "b".
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        line(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Text after the last break, or text with no break at all, is the final line.
    if (start < text.size())
        line(text.substr(start));
}

} // namespace gx
