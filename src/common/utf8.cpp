/*
 * Converts between UTF-8 and code points, and reads text files of unknown encoding into
 * well-formed UTF-8. Utf8_Decode_At is the single decoding step the other routines build on. It
 * gives U+FFFD and moves on by one byte for any malformed sequence, so lengths, prefixes, validity
 * checks and repairs all count a bad byte as one character. Decode_Text_File picks the encoding
 * from a byte-order mark or, without one, from whether the whole text is valid UTF-8.
 * For_Each_Decoded_Part and For_Each_Decoded_Line make the same choice once for the whole input,
 * then decode it in pieces.
 */
#include "common/utf8.h"

#include "common/text_util.h"

#include <algorithm>

namespace gx {

namespace {

// Utf8_Decode_At returns this for every malformed byte, and a well-formed U+FFFD in the input
// decodes to the same value, so callers that must tell the two apart also look at the bytes.
constexpr char32_t kReplacement = 0xFFFD;

} // namespace

// `i` must be below text.size(). The lead byte fixes how many continuation bytes follow and which
// of its own bits belong to the code point; each continuation byte adds six bits. For example, E2
// 82 AC: the lead gives 2, then (2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
char32_t Utf8_Decode_At(std::string_view text, std::size_t &i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // A continuation byte (0x80..0xBF) or a byte from 0xF8 up cannot start a sequence.
        ++i;
        return kReplacement;
    }
    // The sequence needs bytes i..i+extra. One cut off by the end of the text is malformed, and
    // only its lead byte is skipped.
    if (i + extra >= text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        // A bad continuation byte rejects the whole sequence but moves past the lead only, so the
        // byte that broke the sequence is decoded afresh on the next call.
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // This is the smallest code point each length may carry; a smaller value is an overlong form.
    // For example, C0 80 decodes to 0, which is below 0x80, so it is replaced. Values above
    // U+10FFFF (leads F5..F7) and UTF-16 surrogates are replaced as well.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

namespace {

// The text with every malformed byte replaced by U+FFFD, as decoding and encoding it again
// would give, made in one pass without a code point per byte.
std::string Repaired_Utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        // A U+FFFD result counts as a malformed byte unless the bytes at `at` are themselves an
        // encoded U+FFFD. Every well-formed sequence, that one included, is copied through
        // unchanged.
        if (Utf8_Decode_At(text, i) == kReplacement && !text.substr(at).starts_with("\xEF\xBF\xBD"))
            out += "\xEF\xBF\xBD";
        else
            out.append(text.substr(at, i - at));
    }
    return out;
}

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined positions, kept as C1 controls.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Builds UTF-16 units from byte pairs in the given byte order; an odd last byte makes no unit and
// is dropped. A high surrogate followed by a low one becomes one code point: D83D DE00 gives
// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Any other surrogate becomes U+FFFD, including a high
// surrogate in the last unit.
std::string Utf16_To_Utf8(std::string_view bytes, bool big_endian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t k) -> char32_t {
        const auto b0 = static_cast<unsigned char>(bytes[2 * k]);
        const auto b1 = static_cast<unsigned char>(bytes[2 * k + 1]);
        return big_endian ? (b0 << 8) | b1 : (b1 << 8) | b0;
    };
    for (std::size_t k = 0; k < units; ++k) {
        char32_t u = unit(k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char32_t low = unit(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out += Utf8_Encode(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        out += Utf8_Encode((u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    return out;
}

} // namespace

// Reserves one code point per byte, which is the most the text can hold.
std::vector<char32_t> Utf8_Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out.push_back(Utf8_Decode_At(text, i));
    return out;
}

// Writes one to four bytes, depending on the range of the code point. For example, U+00E9 gives
// 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9.
std::string Utf8_Encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Utf8_Encode(const std::vector<char32_t> &code_points) {
    std::string out;
    out.reserve(code_points.size());
    for (char32_t cp : code_points)
        out += Utf8_Encode(cp);
    return out;
}

// Takes one Utf8_Decode_At step per character, so each malformed byte counts as one.
std::size_t Utf8_Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        Utf8_Decode_At(text, i);
    return count;
}

// Stops after `count` characters or at the end of the text. A count past the length gives the
// whole text, and the cut always falls between characters as Utf8_Decode_At sees them.
std::string Utf8_Left(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n)
        Utf8_Decode_At(text, i);
    return std::string(text.substr(0, i));
}

std::size_t Utf8_Find(std::string_view text, std::string_view needle) {
    // UTF-8 is self-synchronising: a byte match of a well-formed needle starts on a boundary.
    return text.find(needle);
}

bool Is_Ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// A character above U+00FF loses its high bits, so U+20AC gives 0xAC. A malformed byte decodes to
// U+FFFD and becomes 0xFD.
std::string Low_Bytes(std::string_view text) {
    if (Is_Ascii(text))
        return std::string(text); // every character is its own byte
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out += static_cast<char>(Utf8_Decode_At(text, i) & 0xFF);
    return out;
}

// Bytes below 0x80 and from 0xA0 up keep their own value as the code point. Bytes 0x80..0x9F go
// through kCp1252High, and a zero entry leaves the byte as the C1 control of the same value.
std::string Windows1252_To_Utf8(std::string_view bytes) {
    const auto code_point = [](unsigned char b) -> char32_t {
        return b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0 ? kCp1252High[b - 0x80] : b;
    };
    // The exact size first: a large file is not copied again while its text grows.
    std::size_t size = 0;
    for (char c : bytes) {
        const char32_t cp = code_point(static_cast<unsigned char>(c));
        // The table is char16_t, so no mapped value needs more than three bytes; a byte from 0xA0
        // up takes two.
        size += cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
    }
    std::string out;
    out.reserve(size);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // ASCII bytes are appended directly; only the other bytes go through Utf8_Encode.
        if (b < 0x80)
            out += c;
        else
            out += Utf8_Encode(code_point(b));
    }
    return out;
}

// The tests run in this order: the UTF-8 mark, then the two UTF-16 marks, then the validity of the
// unmarked bytes.
std::string Decode_Text_File(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        const std::string_view text = bytes.substr(3);
        // A valid body is copied as it is; only a body with malformed bytes goes through the
        // repair pass.
        if (Is_Valid_Utf8(text))
            return std::string(text);
        return Repaired_Utf8(text);
    }
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16_To_Utf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16_To_Utf8(bytes.substr(2), true);
    // Without a mark, text that is well-formed UTF-8 is taken as UTF-8 (what today's editors
    // write, and what the program's own exports write); anything else is the 8-bit code page.
    if (Is_Valid_Utf8(bytes))
        return std::string(bytes);
    return Windows1252_To_Utf8(bytes);
}

// Raising the part size to at least 4 lets every UTF-16 part hold a surrogate pair, so moving a
// cut back by one unit still leaves a part that is not empty.
void For_Each_Decoded_Part(std::string_view bytes, std::size_t part_size,
                           const std::function<void(std::string_view)> &part) {
    part_size = std::max<std::size_t>(part_size, 4);
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool big_endian = bytes[0] == '\xFE';
        const std::string_view units = bytes.substr(2);
        const auto high_surrogate_at = [&](std::size_t at) {
            const auto hi = static_cast<unsigned char>(units[big_endian ? at : at + 1]);
            return hi >= 0xD8 && hi <= 0xDB;
        };
        for (std::size_t start = 0; start < units.size();) {
            // UTF-16 parts take an even byte count, so no unit is split; part_size 7, for example,
            // gives 6-byte parts. When the last unit is a high surrogate and more units follow,
            // the cut moves back one unit. With part_size 4 and units 0041 D83D DE00, the first
            // part is 0041 alone and the pair comes next.
            std::size_t end = std::min(units.size(), start + (part_size & ~std::size_t{1}));
            // A pair of surrogates stays in one part.
            if (end < units.size() && end >= start + 4 && high_surrogate_at(end - 2))
                end -= 2;
            part(Utf16_To_Utf8(units.substr(start, end - start), big_endian));
            start = end;
        }
        return;
    }
    // Only a marked text that is not valid UTF-8 is repaired as UTF-8. An unmarked invalid text is
    // Windows-1252, one byte per character, where any cut falls between characters.
    const bool marked = bytes.starts_with("\xEF\xBB\xBF");
    const std::string_view text = marked ? bytes.substr(3) : bytes;
    // Valid text is passed on as a view of the input itself, with no copy.
    if (Is_Valid_Utf8(text)) {
        part(text);
        return;
    }
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.size(), start + part_size);
        if (marked && end < text.size()) {
            // Cut before the sequence the cut would split: back over up to three continuation
            // bytes. After more than three, no sequence reaches the cut.
            std::size_t cut = end;
            // `cut` stays above start + 1, so a part is never empty. With part_size 4 and text 61
            // 62 63 E2 82 AC, the byte at 4 is a continuation byte, so cut moves to 3, the lead
            // E2, and the first part is 61 62 63.
            for (int back = 0; back < 3 && cut > start + 1 &&
                               (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
                 ++back)
                --cut;
            // If backing off stopped on a continuation byte, at the three-byte limit or at start +
            // 1, the full-size part is kept.
            if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80)
                end = cut;
        }
        const std::string_view piece = text.substr(start, end - start);
        part(marked ? Repaired_Utf8(piece) : Windows1252_To_Utf8(piece));
        start = end;
    }
}

// Returns false at the first malformed byte. ASCII bytes are skipped without a decode. An encoded
// U+FFFD decodes to the replacement value but is well-formed, so the bytes decide which of the two
// it is.
bool Is_Valid_Utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) { // ASCII: one byte, always well-formed
            ++i;
            continue;
        }
        const std::size_t at = i;
        if (Utf8_Decode_At(text, i) == kReplacement && !text.substr(at).starts_with("\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

void For_Each_Decoded_Line(std::string_view bytes,
                           const std::function<void(std::string_view)> &line) {
    // Line ends are ASCII in every encoding read here and never part of a multi-byte
    // sequence, so decoding line by line gives the lines of the whole text decoded.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool big_endian = bytes[0] == '\xFE';
        const std::string_view units = bytes.substr(2);
        auto unit = [&](std::size_t k) -> char32_t {
            const auto b0 = static_cast<unsigned char>(units[2 * k]);
            const auto b1 = static_cast<unsigned char>(units[2 * k + 1]);
            return big_endian ? (b0 << 8) | b1 : (b1 << 8) | b0;
        };
        const std::size_t count = units.size() / 2;
        std::size_t start = 0;
        // A CR followed by an LF ends one line, and the LF is skipped, so CR LF never yields an
        // extra empty line.
        for (std::size_t k = 0; k < count; ++k) {
            const char32_t u = unit(k);
            if (u != U'\r' && u != U'\n')
                continue;
            // 2 * start and 2 * (k - start) turn unit indexes into byte offsets within `units`.
            line(Utf16_To_Utf8(units.substr(2 * start, 2 * (k - start)), big_endian));
            if (u == U'\r' && k + 1 < count && unit(k + 1) == U'\n')
                ++k;
            start = k + 1;
        }
        // Text after the last line end is a final line. A file that ends in a line end adds no
        // empty line after it, so "a" CR LF gives one line.
        if (start < count)
            line(Utf16_To_Utf8(units.substr(2 * start), big_endian));
        return;
    }
    const bool marked = bytes.starts_with("\xEF\xBB\xBF");
    const std::string_view text = marked ? bytes.substr(3) : bytes;
    // Validity is decided once for the whole text. A line that is valid UTF-8 in an otherwise
    // invalid unmarked file is therefore still read as Windows-1252, as Decode_Text_File would
    // read it.
    const bool valid = Is_Valid_Utf8(text);
    auto decoded = [&](std::string_view raw) {
        if (valid)
            line(raw);
        else if (marked)
            line(Repaired_Utf8(raw));
        else
            line(Windows1252_To_Utf8(raw));
    };
    For_Each_Line(text, decoded);
}

} // namespace gx
