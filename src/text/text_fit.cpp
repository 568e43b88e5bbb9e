/*
 * Estimates the width of a text by adding per-character advances, and checks it against the room
 * recorded for a text number, allowing one split at a space when that room has at least two lines.
 * Text_Room and Estimated_Text_Width binary-search the tables of text_fit_data, so those tables
 * must be sorted by text number and by code point.
 */
#include "text/text_fit.h"

#include "common/text_util.h"
#include "common/utf8.h"

#include <algorithm>

namespace gx {

std::optional<TextRoom> Text_Room(int text_number) {
    const auto rooms = text_fit_data::Rooms();
    const auto found = std::lower_bound(
        rooms.begin(), rooms.end(), text_number,
        [](const text_fit_data::Room &room, int text) { return room.text < text; });
    // lower_bound gives the first room not below text_number, so only an equal text is a hit;
    // anything else means the number has no recorded room.
    if (found == rooms.end() || found->text != text_number)
        return std::nullopt;
    return TextRoom{found->width, found->lines, found->bold, found->elides};
}

std::optional<int> Control_Width(int text_number) {
    const std::optional<TextRoom> room = Text_Room(text_number);
    if (!room)
        return std::nullopt;
    return room->width;
}

bool Text_Fits(std::string_view utf8, const TextRoom &room) {
    if (Estimated_Text_Width(utf8, room.bold) <= room.width)
        return true;
    // A text with its own line break was already measured by its widest line above and is not
    // split again.
    if (room.lines < 2 || utf8.find('\n') != std::string_view::npos)
        return false;
    // The longest first line that fits, then the rest on the second line.
    for (std::size_t at = utf8.rfind(' '); at != std::string_view::npos && at > 0;
         at = utf8.rfind(' ', at - 1)) {
        // Spaces are tried from the last backwards, so the first split that fits is the longest
        // first line; only that split's rest is tested, and a too-wide rest fails the text without
        // trying shorter first lines.
        const std::string_view first = Trim_View(utf8.substr(0, at));
        if (first.empty() || Estimated_Text_Width(first, room.bold) > room.width)
            continue;
        return Estimated_Text_Width(Trim_View(utf8.substr(at + 1)), room.bold) <= room.width;
    }
    return false;
}

int Estimated_Text_Width(std::string_view utf8, bool bold) {
    const auto advances = text_fit_data::Advances();
    const text_fit_data::Advance unknown = text_fit_data::Unknown_Advance();
    long long widest = 0;
    long long line = 0;
    for (const char32_t c : Utf8_Decode(utf8)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        const auto found =
            std::lower_bound(advances.begin(), advances.end(), c,
                             [](const text_fit_data::Advance &advance, char32_t code) {
                                 return advance.code_point < code;
                             });
        const text_fit_data::Advance &advance =
            found != advances.end() && found->code_point == c ? *found : unknown;
        line += bold ? advance.bold : advance.regular;
    }
    widest = std::max(widest, line);
    // The widest line's sum is divided by 64 and rounded up: a sum of 130 gives (130 + 63) / 64 =
    // 3.
    return static_cast<int>((widest + 63) / 64);
}

} // namespace gx
