/*
 * Works out what the device will store of the texts listed in Device_Text_Fields and warns when
 * that differs from what was typed. Device_Held_Text cuts the text to the field's character limit
 * and keeps the low byte of each code (Low_Bytes). It then stops at the first zero byte and
 * renders each byte for display. Device_Text_Warnings reads each field from a parameter set and
 * can add two warnings per field: one listing the characters held as others (from
 * Changed_Characters), and one for a cut. ParGen_Document_Warnings applies the same rules to a
 * document on disk.
 */
#include "params/device_texts.h"

#include "common/utf8.h"
#include "params/par_gen_document.h"
#include "text/text_table.h"

#include <algorithm>
#include <cstdio>

namespace gx {

namespace {

constexpr int kTextStoredAsOther = 1640;
constexpr int kTextCharacterBecomes = 1641;
constexpr int kTextCut = 1642;
constexpr int kTextHostName = 1152;
constexpr int kTextNtpServer = 1643;

// The largest character code the device stores as itself.
constexpr char32_t kLastDeviceCharacter = 0xFF;

// For example, 0x20AC gives "U+20AC"; a code above 0xFFFF prints with more digits, and 16 bytes
// hold "U+" plus any 32-bit hex value.
std::string Code_Point(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// For example, 0xAC gives "0xAC".
std::string Byte_Text(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// The characters of `text` the device holds as another, each named once: the character, its
// code and the byte it becomes.
std::string Changed_Characters(std::string_view text) {
    std::vector<char32_t> seen;
    std::string list;
    // The loop has no step of its own; i moves forward only through Utf8_Decode_At.
    for (std::size_t i = 0; i < text.size();) {
        // A malformed byte reads as U+FFFD, as the compiler reads it.
        const char32_t c = Utf8_Decode_At(text, i);
        // Characters up to 0xFF are stored as themselves and are skipped, as are repeats, so "€€"
        // yields one entry.
        if (c <= kLastDeviceCharacter || std::find(seen.begin(), seen.end(), c) != seen.end())
            continue;
        seen.push_back(c);
        if (!list.empty())
            list += ", ";
        // The byte is the low 8 bits of the code: U+20AC becomes 0xAC.
        list += Fill_Words(Text(kTextCharacterBecomes),
                           {Utf8_Encode(c), Code_Point(c), Byte_Text(c & 0xFF)});
    }
    return list;
}

} // namespace

// Built once, on the first call; a max_characters of 0 means the NTP server text is not cut.
const std::vector<DeviceTextField> &Device_Text_Fields() {
    static const std::vector<DeviceTextField> fields = {
        {"Eth_Conn_Device_Name", kTextHostName, 31},
        {"NTP_Server_URL", kTextNtpServer, 0},
    };
    return fields;
}

std::string Device_Held_Text(const DeviceTextField &field, std::string_view text) {
    std::string bytes = Low_Bytes(
        field.max_characters != 0 ? std::string_view(Utf8_Left(text, field.max_characters)) : text);
    // If there is no zero byte, find returns npos and min keeps the whole string. A character such
    // as U+0100, whose low byte is 0x00, ends the text there.
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    std::string held;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // C0 control bytes and 0x7F to 0x9F are shown as \xNN. Any other byte is shown as the
        // character with that code, so 0xE9 shows as "é".
        if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            held += escaped;
        } else {
            held += Utf8_Encode(byte);
        }
    }
    return held;
}

std::vector<CheckFailure> Device_Text_Warnings(const ParameterSet &set) {
    std::vector<CheckFailure> warnings;
    for (const DeviceTextField &field : Device_Text_Fields()) {
        const ParamField *param = Find_Param_Field(field.key);
        const std::string *text = param != nullptr ? Text_Value(set, *param) : nullptr;
        // A key unknown to Find_Param_Field, or one with no text value in the set, gives no
        // warning.
        if (text == nullptr)
            continue;
        const std::string name = Text(field.name_text);
        const std::string held = Device_Held_Text(field, *text);
        // The cut is made by characters, before the low-byte step. Comparing the byte sizes of
        // kept and the original text therefore shows whether anything was cut.
        const std::string kept =
            field.max_characters != 0 ? Utf8_Left(*text, field.max_characters) : *text;
        // Only the kept part is scanned, so characters after a cut are not listed.
        if (const std::string changed = Changed_Characters(kept); !changed.empty())
            warnings.push_back(
                {.field = std::string(field.key),
                 .text = kTextStoredAsOther,
                 .message = Fill_Words(Text(kTextStoredAsOther), {name, changed, held})});
        // This warning is independent of the one above; a single field can produce both.
        if (kept.size() != text->size())
            warnings.push_back(
                {.field = std::string(field.key),
                 .text = kTextCut,
                 .limit = static_cast<long long>(field.max_characters),
                 .message = Fill_Words(
                     Text_Format(kTextCut, {static_cast<long long>(field.max_characters)}),
                     {name, held})});
    }
    return warnings;
}

std::vector<CheckFailure> ParGen_Document_Warnings(const std::filesystem::path &path) {
    const ParGenValues values = Read_ParGen_Values(path);
    // A document that is missing or was not loaded gives no warnings rather than a failure.
    if (values.source != ParGenSource::Loaded)
        return {};
    return Device_Text_Warnings(Parameters_From_Values(values));
}

} // namespace gx
