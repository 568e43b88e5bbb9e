/*
 * Writes and reads unsigned integers in little-endian order within byte strings: the low byte
 * comes first, so 0x12345678 becomes 78 56 34 12. Wider forms are built from two narrower ones.
 * The Put and Read forms need every byte from offset to offset plus the width already inside the
 * buffer, while the Append forms grow the string instead.
 */
#pragma once

// Little-endian integers in byte strings: the byte order of the device images and of the
// boot protocol.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gx {

// Only the low 8 bits are kept, so Put_U8(buffer, 0, 0x1FF) stores 0xFF.
inline void Put_U8(std::string &buffer, std::size_t offset, std::uint32_t value) {
    buffer[offset] = static_cast<char>(value & 0xFF);
}
inline void Put_U16(std::string &buffer, std::size_t offset, std::uint32_t value) {
    Put_U8(buffer, offset, value);
    Put_U8(buffer, offset + 1, value >> 8);
}
inline void Put_U32(std::string &buffer, std::size_t offset, std::uint32_t value) {
    Put_U16(buffer, offset, value);
    Put_U16(buffer, offset + 2, value >> 16);
}

inline void Append_U16(std::string &out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
inline void Append_U32(std::string &out, std::uint32_t value) {
    Append_U16(out, value);
    Append_U16(out, value >> 16);
}

inline std::uint32_t Read_U16(std::string_view bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8;
}
inline std::uint32_t Read_U32(std::string_view bytes, std::size_t offset) {
    // The high half is shifted as a 32-bit value, so bytes 2 and 3 land in bits 16 to 31.
    return Read_U16(bytes, offset) | Read_U16(bytes, offset + 2) << 16;
}

} // namespace gx
