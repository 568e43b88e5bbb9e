#include "common/lenient_int.h"

#include <limits>

namespace gx {

namespace {

int Hex_Digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

namespace {

// Reads the text into a magnitude no greater than `limit` and its sign; false when the text is
// not a number of that size.
bool Read_Magnitude(std::string_view text, std::uint64_t limit, std::uint64_t &magnitude,
                    bool &negative) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return false;
    magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = base == 16 ? Hex_Digit(text[i])
                                     : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0)
            return false;
        if (magnitude > (limit - static_cast<std::uint64_t>(digit)) / base)
            return false;
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    }
    return true;
}

// Most texts are a few plain decimal digits: as many digits as always fit in `Int` (9 in 32
// bits, 18 in 64) are read here without the general reading's prefix and overflow tests.
template <typename Int> bool Try_Read_Plain_Digits(std::string_view text, Int &value) {
    if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<Int>::digits10))
        return false;
    Int plain = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        plain = plain * 10 + (c - '0');
    }
    value = plain;
    return true;
}

// Signed value of `text` within [-(max + 1), max].
template <typename Int> bool Try_Read(std::string_view text, Int &value) {
    if (Try_Read_Plain_Digits(text, value))
        return true;
    constexpr std::uint64_t max = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    std::uint64_t magnitude = 0;
    bool negative = false;
    // The magnitude may reach max + 1 for the most negative value.
    if (!Read_Magnitude(text, max + 1, magnitude, negative))
        return false;
    if (!negative && magnitude > max)
        return false;
    if (negative)
        value = magnitude == max + 1 ? std::numeric_limits<Int>::min()
                                     : static_cast<Int>(-static_cast<Int>(magnitude));
    else
        value = static_cast<Int>(magnitude);
    return true;
}

} // namespace

bool Try_Lenient_Int(std::string_view text, std::int32_t &value) {
    return Try_Read(text, value);
}

bool Try_Lenient_Int64(std::string_view text, std::int64_t &value) {
    return Try_Read(text, value);
}

std::int64_t Lenient_Int64(std::string_view text, std::int64_t fallback) {
    std::int64_t value = 0;
    return Try_Lenient_Int64(text, value) ? value : fallback;
}

std::int32_t Lenient_Int(std::string_view text, std::int32_t fallback) {
    std::int32_t value = 0;
    return Try_Lenient_Int(text, value) ? value : fallback;
}

} // namespace gx
