#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// Removes leading and trailing blanks and control characters (every byte up to 0x20).
// UTF-8 continuation and lead bytes are above 0x7F, so multi-byte characters are never cut.
std::string Trim(std::string_view text);
std::string_view Trim_View(std::string_view text);

// ASCII upper-casing; other bytes are kept as they are.
std::string To_Upper_Ascii(std::string_view text);
bool Equals_Ignore_Case_Ascii(std::string_view a, std::string_view b);
bool Less_Ignore_Case_Ascii(std::string_view a, std::string_view b);

bool Starts_With(std::string_view text, std::string_view prefix);

// The index of the first of `names` equal to `text` (exact), or names.size(). Names of another
// length or last byte are passed over without comparing them whole: lookups in short lists of
// names run for every row of a table.
std::size_t Find_Name(std::span<const std::string_view> names, std::string_view text);
std::vector<std::string> Split_Lines(std::string_view text); // CR LF, LF or CR
// The same lines handed to `line` one at a time, as views into `text`.
void For_Each_Line(std::string_view text, const std::function<void(std::string_view)> &line);

} // namespace gx
