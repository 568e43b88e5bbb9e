#pragma once

#include <string>
#include <string_view>

namespace gx {

// `text` as a JSON string, quotes included, for the output scripts read. The result is valid
// UTF-8 whatever the input bytes (a byte that is not UTF-8 becomes U+FFFD), and every
// character that acts on a display (printable_text.h) is escaped as \uNNNN (\n, \r and \t by
// their short forms), so that the JSON printed on a terminal cannot act on it either.
std::string Json_String(std::string_view text);

} // namespace gx
