#include "common/printable_text.h"

#include "common/utf8.h"

#include <cstdio>

namespace gx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void Append_Escape(std::string &out, char32_t c) {
    switch (c) {
    case U'\t':
        out += "\\t";
        return;
    case U'\n':
        out += "\\n";
        return;
    case U'\r':
        out += "\\r";
        return;
    default:
        break;
    }
    char escaped[8];
    if (c <= 0x7F)
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(c));
    else
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
    out += escaped;
}

// Which bytes are plain printable ASCII that stands for itself (a quote and a backslash not
// when quoted): what almost every message is made of, copied a run at a time.
struct PlainBytes {
    bool plain[256] = {};
    constexpr explicit PlainBytes(bool quoted) {
        for (int byte = 0x20; byte < 0x7F; ++byte)
            plain[byte] = !(quoted && (byte == '"' || byte == '\\'));
    }
};
constexpr PlainBytes kPlain(false);
constexpr PlainBytes kPlainQuoted(true);

void Append_Printable(std::string &out, std::string_view text, bool quoted) {
    const bool *plain = quoted ? kPlainQuoted.plain : kPlain.plain;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        while (i < text.size() && plain[static_cast<unsigned char>(text[i])])
            ++i;
        if (i > at) {
            out.append(text.substr(at, i - at));
            continue;
        }
        const char32_t c = Utf8_Decode_At(text, i);
        if (c == kReplacement && !text.substr(at).starts_with("\xEF\xBF\xBD")) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x",
                          static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            out += escaped;
        } else if (Acts_On_Display(c)) {
            Append_Escape(out, c);
        } else if (quoted && (c == U'"' || c == U'\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out.append(text.substr(at, i - at));
        }
    }
}

} // namespace

bool Acts_On_Display(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Append_Printable(out, text, false);
    return out;
}

std::string Printable_Lines(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (std::size_t start = 0;;) {
        const std::size_t end = message.find('\n', start);
        std::string_view line = message.substr(start, end - start);
        // A carriage return beside the message's own line break (CR LF, or LF CR as some
        // texts have it) only ends that line: it stays. Anywhere else it could write over the
        // start of a line, and is shown as an escape.
        const bool leading = start > 0 && line.starts_with('\r');
        const bool trailing = end != std::string_view::npos && line.ends_with('\r') &&
                              !(leading && line.size() == 1);
        if (leading) {
            out += '\r';
            line.remove_prefix(1);
        }
        if (trailing)
            line.remove_suffix(1);
        Append_Printable(out, line, false);
        if (trailing)
            out += '\r';
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

std::string Printable_Quoted(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    Append_Printable(out, text, true);
    return out + "\"";
}

} // namespace gx
