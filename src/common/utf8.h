#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// Rules that count "characters" count Unicode code points; these helpers do that on UTF-8.
// Malformed sequences count as one character per byte and decode as U+FFFD.

std::vector<char32_t> Utf8_Decode(std::string_view text);
std::string Utf8_Encode(char32_t code_point);
std::string Utf8_Encode(const std::vector<char32_t> &code_points);

// The character at byte `i`, advancing `i` past it; a malformed byte gives U+FFFD and advances
// by one.
char32_t Utf8_Decode_At(std::string_view text, std::size_t &i);

std::size_t Utf8_Length(std::string_view text);
// The first `count` characters of `text`.
std::string Utf8_Left(std::string_view text, std::size_t count);
// Byte offset of the first occurrence of `needle` (code-point aligned), or npos.
std::size_t Utf8_Find(std::string_view text, std::string_view needle);

// True when every byte is below 0x80: one character per byte.
bool Is_Ascii(std::string_view text);

// A gateway string: one byte per character, the low 8 bits of each code point.
std::string Low_Bytes(std::string_view text);

// Text-file decoding: a UTF-8 or UTF-16 LE/BE byte-order mark selects that encoding (the mark
// is dropped); without one, well-formed UTF-8 stays UTF-8 and anything else is read as
// Windows-1252. The result is always well-formed UTF-8.
bool Is_Valid_Utf8(std::string_view text);
std::string Decode_Text_File(std::string_view bytes);
std::string Windows1252_To_Utf8(std::string_view bytes);
// Decode_Text_File a part at a time: `part` is called with consecutive pieces of the decoded
// text. Well-formed UTF-8 is one piece, a view of the bytes themselves (after a byte-order
// mark); any other encoding is decoded from about `part_size` bytes at a time, cut where no
// character is split. A large file is then never held twice.
void For_Each_Decoded_Part(std::string_view bytes, std::size_t part_size,
                           const std::function<void(std::string_view)> &part);

// Split_Lines(Decode_Text_File(bytes)) one line at a time: `line` is called with each line
// (CR LF, LF or CR ends one; no terminator in it), decoded as the whole file would be. Only one
// decoded line is held at a time, so a large file costs little more memory than its bytes.
void For_Each_Decoded_Line(std::string_view bytes,
                           const std::function<void(std::string_view)> &line);

} // namespace gx
