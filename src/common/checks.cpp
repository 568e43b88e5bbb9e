/*
 * Checks and reads the texts typed into table cells: KNX group and individual addresses, IPv4
 * addresses with or without a port, numeric OIDs, security-level names and floating-point numbers.
 * Numbers are read with Lenient_Int and a fallback that lies outside every accepted range, so a
 * non-number fails the range test. The check functions report failure in different ways: the KNX
 * checks return 1, Check_IP_Address and IP_To_Bytes return true, and the OID check returns a code.
 * The decimal separator is read from the user's locale once and then cached.
 */
#include "common/checks.h"

#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <vector>

namespace gx {

namespace {

// Splits `text` at every `separator`; "a/b" gives {"a", "b"}, "" gives {""}.
std::vector<std::string_view> Split_All(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Consecutive separators give empty parts, for example "a//b" gives {"a", "", "b"}.
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The parts of a KNX address between its separators, as Split_All gives them: the first three,
// and how many there are in all. Addresses are checked for every row of a table, and no valid
// one has more than three parts, so nothing is allocated.
struct AddressParts {
    // Only the first three parts are stored; count keeps counting past them.
    std::array<std::string_view, 3> part{};
    std::size_t count = 0;
};

AddressParts Split_Address(std::string_view text, char separator) {
    AddressParts parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // With "1/2/3/4", count reaches 4 while only three parts are stored, and that lets callers
        // reject the text.
        if (parts.count < parts.part.size())
            parts.part[parts.count] =
                text.substr(start, at == std::string_view::npos ? at : at - start);
        ++parts.count;
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// The part trimmed and read leniently, -1 when it is not a number.
std::int32_t Part_Value(std::string_view part) {
    // A result of -1 fails every In_Range test here, because all the lower bounds are 0 or more.
    return Lenient_Int(Trim_View(part), -1);
}

bool In_Range(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

// Returns 0 for a valid group address and 1 otherwise. It accepts a plain number from 1 to 65535,
// "main/sub" (0–31/0–2047), or "main/middle/sub" (0–31/0–7/0–255); the all-zero forms are
// rejected. For example "31/7/255" passes and "32/0/1" fails.
int Check_Group_Address(std::string_view text) {
    // Any dot rejects the text, so an individual address can never pass as a group address.
    if (text.find('.') != std::string_view::npos)
        return 1;
    const AddressParts split = Split_Address(text, '/');
    const auto &parts = split.part;
    if (split.count == 1)
        return In_Range(Part_Value(parts[0]), 1, 65535) ? 0 : 1;
    if (split.count == 2) {
        std::int32_t main = Part_Value(parts[0]);
        std::int32_t sub = Part_Value(parts[1]);
        if (!In_Range(main, 0, 31) || !In_Range(sub, 0, 2047) || (main == 0 && sub == 0))
            return 1;
        return 0;
    }
    if (split.count == 3) {
        std::int32_t main = Part_Value(parts[0]);
        std::int32_t middle = Part_Value(parts[1]);
        std::int32_t sub = Part_Value(parts[2]);
        if (!In_Range(main, 0, 31) || !In_Range(middle, 0, 7) || !In_Range(sub, 0, 255))
            return 1;
        if (main == 0 && middle == 0 && sub == 0)
            return 1;
        return 0;
    }
    return 1;
}

// Mirrors the group check with dots: "area.line.device" (0–15/0–15/0–255), with 0.0.0 accepted
// only when allow_zero is set.
int Check_Individual_Address(std::string_view text, bool allow_zero) {
    if (text.find('/') != std::string_view::npos)
        return 1;
    const AddressParts split = Split_Address(text, '.');
    const auto &parts = split.part;
    if (split.count == 1)
        return In_Range(Part_Value(parts[0]), 1, 65535) ? 0 : 1;
    if (split.count == 2)
        return 0; // a short "a.b" destination is accepted as it stands
    if (split.count == 3) {
        std::int32_t area = Part_Value(parts[0]);
        std::int32_t line = Part_Value(parts[1]);
        std::int32_t device = Part_Value(parts[2]);
        if (!In_Range(area, 0, 15) || !In_Range(line, 0, 15) || !In_Range(device, 0, 255))
            return 1;
        if (!allow_zero && area == 0 && line == 0 && device == 0)
            return 1;
        return 0;
    }
    return 1;
}

// The first three parts of a dotted address, each trimmed, and the trimmed rest after the
// third ".". Returns false when a "." is missing; `found` tells how many parts were taken.
bool Split_Three_Parts(std::string_view text, std::array<std::string, 4> &parts, int &found,
                       std::string_view &rest) {
    // After three dots, rest holds the fourth part and anything after it. For example " 10 .
    // 0.0.1:80" gives "10", "0", "0" and a rest of "1:80".
    rest = Trim_View(text);
    found = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos)
            return false;
        parts[i] = Trim(rest.substr(0, dot));
        ++found;
        rest = Trim_View(rest.substr(dot + 1));
    }
    return true;
}

} // namespace

int Check_KNX_Address(std::string_view text, bool group, bool allow_zero) {
    return group ? Check_Group_Address(text) : Check_Individual_Address(text, allow_zero);
}

bool Has_No_Dot(std::string_view text) {
    return text.find('.') == std::string_view::npos;
}

// The result stays invalid when fewer than three dots are found. The fallback of 1000 makes a part
// that is not a number fail the 0–255 test.
IpParts Split_IP_Address(std::string_view text) {
    IpParts result;
    int found = 0;
    std::string_view rest;
    if (!Split_Three_Parts(text, result.parts, found, rest))
        return result;
    result.parts[3] = std::string(rest);
    result.valid = std::all_of(result.parts.begin(), result.parts.end(), [](const std::string &p) {
        return In_Range(Lenient_Int(p, 1000), 0, 255);
    });
    return result;
}

// Returns true on error, including empty text, which leaves `bytes` untouched. A bad part sets its
// byte to 0 and the loop goes on, so every byte is written.
bool IP_To_Bytes(std::string_view text, std::array<std::uint8_t, 4> &bytes) {
    if (text.empty())
        return true;
    bool error = false;
    std::string_view rest = text;
    for (int i = 0; i < 4; ++i) {
        std::size_t dot = rest.find('.');
        std::string_view part;
        // The fourth part is all that remains; a missing earlier part stays empty.
        if (i == 3)
            part = rest;
        else if (dot != std::string_view::npos)
            part = rest.substr(0, dot);
        std::int32_t value = Lenient_Int(part, -1);
        if (In_Range(value, 0, 255)) {
            bytes[i] = static_cast<std::uint8_t>(value);
        } else {
            bytes[i] = 0;
            error = true;
        }
        if (dot != std::string_view::npos)
            rest = rest.substr(dot + 1);
    }
    return error;
}

IpPort Parse_IP_Port(std::string_view text) {
    IpPort result;
    std::array<std::string, 4> parts;
    int found = 0;
    std::string_view rest;
    if (!Split_Three_Parts(text, parts, found, rest))
        return result;
    std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return result;
    parts[3] = Trim(rest.substr(0, colon));
    std::int32_t port = Lenient_Int(Trim_View(rest.substr(colon + 1)), -1);
    if (!In_Range(port, 0, 65535))
        return result;
    std::array<std::uint8_t, 4> bytes{};
    for (int i = 0; i < 4; ++i) {
        std::int32_t value = Lenient_Int(parts[i], -1);
        if (!In_Range(value, 0, 255))
            return result;
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    result.valid = true;
    result.bytes = bytes;
    result.port = static_cast<std::uint16_t>(port);
    return result;
}

// Checks run in a fixed order: length in UTF-8 characters, emptiness, characters, dot placement,
// then the size of each component.
int Check_OID(std::string_view text) {
    if (Utf8_Length(text) > 128)
        return kOidTooLong;
    if (text.empty())
        return kOidBadCharacter;
    for (char c : text) {
        if (c != '.' && (c < '0' || c > '9'))
            return kOidBadCharacter;
    }
    if (text.front() == '.')
        return kOidLeadingDot;
    if (text.back() == '.')
        return kOidTrailingDot;
    if (text.find("..") != std::string_view::npos)
        return kOidDoubleDot;
    for (std::string_view component : Split_All(text, '.')) {
        // Leading zeros do not count; more than ten significant digits is always too big.
        std::size_t first = component.find_first_not_of('0');
        // A component of only zeros is accepted as 0.
        if (first == std::string_view::npos)
            continue;
        std::string_view digits = component.substr(first);
        if (digits.size() > 10)
            return kOidComponentTooBig;
        std::uint64_t value = 0;
        // Cannot fail here: digits holds only digits and at most ten of them, which fits in 64
        // bits.
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // 4294967295 is the largest 32-bit unsigned value, so "4294967296" is rejected.
        if (value > 4294967295ULL)
            return kOidComponentTooBig;
    }
    return kOidValid;
}

// Returns -1 for blank text, 1 for AUTH NOPRIV, 3 for AUTH PRIV and 0 for anything else; the match
// ignores case and surrounding spaces, so " auth priv " gives 3.
int Security_Level_Code(std::string_view text) {
    std::string level = Trim(To_Upper_Ascii(text));
    if (level.empty())
        return -1;
    if (level == "AUTH NOPRIV")
        return 1;
    if (level == "AUTH PRIV")
        return 3;
    return 0;
}

namespace {

char User_Decimal_Separator() {
    try {
        // An empty name takes the locale from the environment; std::locale throws when that name
        // is unknown.
        std::locale user("");
        char point = std::use_facet<std::numpunct<char>>(user).decimal_point();
        // Any other separator also falls back to ','.
        if (point == ',' || point == '.')
            return point;
    } catch (...) {
        // An unknown locale name in the environment: fall back below.
    }
    return ',';
}

} // namespace

char Decimal_Separator() {
    // Building the user's locale costs about 170 k instructions; checks ask once per row.
    static const char separator = User_Decimal_Separator();
    return separator;
}

FloatRead Text_To_Float(std::string_view text, char sep) {
    FloatRead failed;
    std::string number(Trim_View(text));
    // Both separators are accepted: the one that is not `sep` is taken as `sep`; the value is
    // then read with "." as the decimal point.
    for (char &c : number) {
        if (c == ',' || c == '.')
            c = '.';
    }
    (void)sep;

    std::size_t i = 0;
    bool negative = false;
    // The sign is read here and applied at the end, because std::from_chars rejects a leading '+'.
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
        negative = number[i] == '-';
        ++i;
    }
    std::size_t mantissa_start = i;
    int digits = 0;
    int points = 0;
    for (; i < number.size(); ++i) {
        char c = number[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            break;
    }
    // For example "-1,5e3" becomes "-1.5e3" with 2 digits and 1 point, and then reads as -1500.
    if (digits == 0 || points > 1)
        return failed;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            ++i;
        std::size_t exponent_start = i;
        while (i < number.size() && number[i] >= '0' && number[i] <= '9')
            ++i;
        if (i == exponent_start)
            return failed;
    }
    if (i != number.size())
        return failed;

    double value = 0.0;
    const char *first = number.data() + mantissa_start;
    const char *last = number.data() + number.size();
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last)
        return failed;
    // A value that is finite as a double but too large for a float, such as 1e39, fails.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return failed;
    FloatRead result;
    result.ok = true;
    result.value = static_cast<float>(negative ? -value : value);
    return result;
}

bool Check_IP_Address(std::string_view text) {
    if (text.empty())
        return true;
    std::string_view rest = text;
    for (int part = 1; part <= 4; ++part) {
        std::string_view piece = rest;
        if (part < 4) {
            const std::size_t dot = rest.find('.');
            if (dot == std::string_view::npos)
                return true; // a part is missing
            piece = rest.substr(0, dot);
            rest = rest.substr(dot + 1);
        }
        const int value = Lenient_Int(piece, -1);
        if (value < 0 || value > 255)
            return true;
    }
    return false;
}

} // namespace gx
