#include "common/json_text.h"

#include "common/printable_text.h"
#include "common/utf8.h"

#include <cstdio>

namespace gx {

std::string Json_String(std::string_view text) {
    std::string json = "\"";
    json.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = Utf8_Decode_At(text, i);
        switch (c) {
        case U'"':
            json += "\\\"";
            // This continue resumes the for loop, so an escaped character's own bytes are never
            // appended below.
            continue;
        case U'\\':
            json += "\\\\";
            continue;
        case U'\n':
            json += "\\n";
            continue;
        case U'\r':
            json += "\\r";
            continue;
        case U'\t':
            json += "\\t";
            continue;
        default:
            break;
        }
        if (Acts_On_Display(c)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            json += escaped;
        } else if (c == 0xFFFD) {
            json += "\xEF\xBF\xBD"; // a malformed byte, or the character itself
        } else {
            // Copies the character's own bytes, from where decoding began to where it left i, so
            // valid input passes through unaltered.
            json.append(text.substr(at, i - at));
        }
    }
    return json + "\"";
}

} // namespace gx
