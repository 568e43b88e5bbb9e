/*
 * Converts failure reasons to displayed text, to a compact text encoding, and back. Rendering
 * recurses through the words, filling each "%s" place of a text from a text table. Encoding writes
 * the tree in prefix order: each text token carries its word count, so decoding reads tokens
 * recursively and advances one shared index. Decoding checks every text against the place count of
 * its English text, which is built once and reused.
 */
#include "uploader/update_reason.h"

#include "common/printable_text.h"
#include "uploader/protocol.h"

#include <charconv>

namespace gx::boot {

namespace {

// How deep reasons may nest in an encoded text: the uploader nests two levels; a line that
// nests deeper is not one of its.
constexpr int kMaxDepth = 8;

// Valid only because the reason texts are numbered contiguously from kFirst to kLast.
bool Is_Reason_Text(int text) {
    return text >= reason_text::kFirst && text <= reason_text::kLast;
}

const TextTable &English_Texts() {
    // A function-local static, so the default table is filled on the first call only and every
    // later call returns the same table.
    static const TextTable english = [] {
        TextTable table;
        table.Fill_Default_Texts();
        return table;
    }();
    return english;
}

// The "%s" places of text N in English: a reason read back must fill each of them.
std::size_t Word_Places(int text) {
    const std::string &pattern = English_Texts().text(text);
    std::size_t places = 0;
    for (std::size_t at = pattern.find("%s"); at != std::string::npos;
         at = pattern.find("%s", at + 2))
        ++places;
    return places;
}

// Fills the "%s" places of `pattern` in order; a word is never read as a place.
std::string Fill(const std::string &pattern, const std::vector<std::string> &words) {
    std::string out;
    std::size_t next = 0;
    // When the words run out, the remaining "%s" stay as written; extra words are dropped. With
    // "at %s: %s" and {"A","B"} the result is "at A: B".
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            next < words.size()) {
            out += words[next++];
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

void Encode_Into(const Reason &reason, std::string &out) {
    // Tokens are joined by exactly one blank, which is the separator Decode_Reason splits on.
    if (!out.empty())
        out += ' ';
    if (reason.text == 0) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += '=';
        for (const char c : reason.literal) {
            const auto byte = static_cast<unsigned char>(c);
            // Escaping the blank keeps a literal to one token, and escaping '%' keeps Unescape
            // from misreading it: "a b" becomes "=a%20b".
            if (byte <= 0x20 || byte >= 0x7F || c == '%') {
                out += '%';
                out += kHex[byte >> 4];
                out += kHex[byte & 0x0F];
            } else {
                out += c;
            }
        }
        return;
    }
    // A text token is followed by its words' own tokens, in order: text 2257 with three words
    // gives "2257/3" followed by three tokens.
    out += std::to_string(reason.text) + "/" + std::to_string(reason.words.size());
    for (const Reason &word : reason.words)
        Encode_Into(word, out);
}

int Hex_Digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    // Only uppercase is accepted, matching what Encode_Into writes, so "%2f" is rejected.
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Unescape(std::string_view token) {
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '%') {
            out += token[i];
            continue;
        }
        // A '%' needs two following characters: "ab%4" fails.
        if (i + 2 >= token.size())
            return std::nullopt;
        const int high = Hex_Digit(token[i + 1]);
        const int low = Hex_Digit(token[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // The uploader filters what a device said before it is encoded; a line that was not
    // written by it gets the same filter here.
    return Printable(out);
}

// Reads one reason from the tokens at `next`.
std::optional<Reason> Decode_At(const std::vector<std::string_view> &tokens, std::size_t &next,
                                int depth) {
    // The depth limit bounds the recursion on nested input.
    if (next >= tokens.size() || depth > kMaxDepth)
        return std::nullopt;
    const std::string_view token = tokens[next++];
    // front() is safe here because Decode_Reason rejects empty tokens.
    if (token.front() == '=') {
        auto literal = Unescape(token.substr(1));
        if (!literal)
            return std::nullopt;
        return Reason::Word(std::move(*literal));
    }
    const std::size_t slash = token.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    int text = 0;
    std::size_t count = 0;
    const char *first = token.data();
    const char *mid = first + slash;
    const char *last = first + token.size();
    // Each number must fill its whole side of the slash: "12x/1" and "12/1x" both fail, and a sign
    // on the count is not accepted.
    if (auto [end, error] = std::from_chars(first, mid, text); error != std::errc() || end != mid)
        return std::nullopt;
    if (auto [end, error] = std::from_chars(mid + 1, last, count);
        error != std::errc() || end != last)
        return std::nullopt;
    // The count must match the English text, so a token list that does not fit the table is
    // rejected rather than rendered with missing words.
    if (!Is_Reason_Text(text) || count != Word_Places(text))
        return std::nullopt;
    Reason reason{text, {}, {}};
    // Each word consumes the tokens that follow through the shared `next`, so nested reasons take
    // their own tokens first.
    for (std::size_t i = 0; i < count; ++i) {
        auto word = Decode_At(tokens, next, depth + 1);
        if (!word)
            return std::nullopt;
        reason.words.push_back(std::move(*word));
    }
    return reason;
}

} // namespace

Reason Reason::Word(std::string literal) {
    return Reason{0, std::move(literal), {}};
}

// The number becomes a decimal literal.
Reason Reason::Word(std::uint32_t number) {
    return Word(std::to_string(number));
}

Reason Make_Reason(int text, std::vector<Reason> words) {
    return Reason{text, {}, std::move(words)};
}

Reason Status_Reason(std::uint8_t status) {
    using namespace reason_text;
    switch (status) {
    case Bad_Packet:
        return Make_Reason(kStatusBadPacket);
    case Unknown_Command:
        return Make_Reason(kStatusUnknownCommand);
    case Bad_Address:
        return Make_Reason(kStatusBadAddress);
    case Bad_Length:
        return Make_Reason(kStatusBadLength);
    case No_Image_Begun:
        return Make_Reason(kStatusNoImageBegun);
    case Crc_Mismatch:
        return Make_Reason(kStatusCrcMismatch);
    case Bad_Block_Checksum:
        return Make_Reason(kStatusBadBlockChecksum);
    case Wrong_Code:
        return Make_Reason(kStatusWrongCode);
    case Storage_Failed:
        return Make_Reason(kStatusStorageFailed);
    case Busy:
        return Make_Reason(kStatusBusy);
    case No_Session:
        return Make_Reason(kStatusNoSession);
    // Any status byte not listed maps to the generic unknown-status text.
    default:
        return Make_Reason(kStatusUnknown);
    }
}

Reason Command_Reason(std::uint8_t command) {
    // Clearing the reply flag lets a reply's command name the same request. Commands from Hello to
    // Query_Area map to consecutive texts, so Hello+3 gives kCommandHello+3.
    const int code = command & ~kReplyFlag;
    if (code < Hello || code > Query_Area)
        return Make_Reason(reason_text::kCommandUnknown);
    return Make_Reason(reason_text::kCommandHello + (code - Hello));
}

std::string Render_Reason(const Reason &reason, const TextTable &texts) {
    // A literal is shown as it stands, without any table lookup.
    if (reason.text == 0)
        return reason.literal;
    std::vector<std::string> words;
    words.reserve(reason.words.size());
    for (const Reason &word : reason.words)
        words.push_back(Render_Reason(word, texts));
    return Fill(texts.text(reason.text), words);
}

std::string English_Reason(const Reason &reason) {
    return Render_Reason(reason, English_Texts());
}

std::string Encode_Reason(const Reason &reason) {
    std::string out;
    Encode_Into(reason, out);
    return out;
}

std::optional<Reason> Decode_Reason(std::string_view encoded) {
    std::vector<std::string_view> tokens;
    for (;;) {
        // A leading, trailing or doubled blank, or empty input, produces an empty token and the
        // whole text is rejected.
        const std::size_t blank = encoded.find(' ');
        const std::string_view token = encoded.substr(0, blank);
        if (token.empty())
            return std::nullopt;
        tokens.push_back(token);
        if (blank == std::string_view::npos)
            break;
        encoded.remove_prefix(blank + 1);
    }
    std::size_t next = 0;
    auto reason = Decode_At(tokens, next, 0);
    // A reason is a text; a literal is only ever one of its words.
    if (!reason || reason->text == 0 || next != tokens.size())
        return std::nullopt;
    return reason;
}

} // namespace gx::boot
