#pragma once

#include <cstdint>
#include <string_view>

namespace gx {

// Reads a number held as text the way every cell, field and document value is read:
// leading blanks are skipped, an optional "+" or "-" may follow, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing may follow the digits.
// The empty text, any other character or a value outside the 32-bit signed range gives
// `fallback`.
std::int32_t Lenient_Int(std::string_view text, std::int32_t fallback);

// The same reading that reports whether the text was a number at all.
bool Try_Lenient_Int(std::string_view text, std::int32_t &value);

// The same reading in 64 bits, for the values that may exceed the 32-bit range (object
// instances up to 4294967295, 29-bit identifiers written in decimal).
std::int64_t Lenient_Int64(std::string_view text, std::int64_t fallback);
bool Try_Lenient_Int64(std::string_view text, std::int64_t &value);

} // namespace gx
