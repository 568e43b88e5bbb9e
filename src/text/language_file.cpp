/*
 * Turns the lines of a decoded language file into LngLine records, one per line. Each record tells
 * whether the line sets an entry and, if not, why. Parse_Lng_Text numbers the lines from 1 and
 * hands each line to Parse_Lng_Line along with the table size. That size decides which indexes are
 * in range.
 */
#include "text/language_file.h"

#include "common/text_util.h"

#include <charconv>

namespace gx {

namespace {

constexpr std::string_view kCommentMarker = "/#/";
constexpr std::string_view kQuoteMarker = "\xC2\xB6"; // "¶" in UTF-8

// A decimal integer with optional sign and nothing else; the text is already trimmed.
std::optional<long long> Read_Decimal(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    // The sign is read by hand because std::from_chars rejects a leading "+". Example: "-5" reads
    // 5 after the sign and returns -5.
    std::size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // An overflowing number, of either sign, returns a large positive value, so it becomes
    // IndexOutOfRange rather than BadIndex.
    if (ec == std::errc::result_out_of_range)
        return 1LL << 40; // far out of range: skipped like any other out-of-range index
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return text[0] == '-' ? -value : value;
}

} // namespace

LngLine Parse_Lng_Line(std::string_view raw, int line_number, int table_size) {
    LngLine out;
    out.line_number = line_number;
    const std::string_view line = Trim_View(raw);
    if (!line.starts_with("STR")) {
        out.kind = LngLine::Kind::NotEntry;
        return out;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        out.kind = LngLine::Kind::NoEquals;
        return out;
    }
    // The character just before "=" is the separator; the index lies between "STR" and it.
    const std::string_view index_text =
        equals >= 4 ? Trim_View(line.substr(3, equals - 4)) : std::string_view();
    const auto index = Read_Decimal(index_text);
    if (!index) {
        out.kind = LngLine::Kind::BadIndex;
        return out;
    }
    if (*index < 0 || *index >= table_size) {
        out.kind = LngLine::Kind::IndexOutOfRange;
        // The reported index is clamped to -1 or to table_size, so it always fits in an int.
        out.index = *index < 0 ? -1 : table_size;
        return out;
    }
    out.index = static_cast<int>(*index);

    std::string_view text = Trim_View(line.substr(equals + 1));
    if (const auto comment = text.find(kCommentMarker); comment != std::string_view::npos)
        text = Trim_View(text.substr(0, comment));
    if (text.empty()) {
        out.kind = LngLine::Kind::EmptyText;
        return out;
    }
    // Trimming happens before the "¶" markers are removed, so blanks inside them survive. Example:
    // "¶ Hi ¶" gives " Hi ".
    if (text.starts_with(kQuoteMarker))
        text.remove_prefix(kQuoteMarker.size());
    if (const auto closing = text.find(kQuoteMarker); closing != std::string_view::npos)
        text = text.substr(0, closing);
    out.kind = LngLine::Kind::Entry;
    out.text = std::string(text);
    return out;
}

std::vector<LngLine> Parse_Lng_Text(std::string_view utf8_text, int table_size) {
    std::vector<LngLine> out;
    int number = 0;
    for (const std::string &line : Split_Lines(utf8_text))
        out.push_back(Parse_Lng_Line(line, ++number, table_size));
    return out;
}

} // namespace gx
