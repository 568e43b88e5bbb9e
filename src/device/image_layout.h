#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace gx {

// The parameter block (bank1.bin) field by field: where each value lies, how it is filled from
// the parameter document and how it reads back. The image compiler writes these fields, the
// decoder (and through it the device simulator) prints them, so the layout is stated once.
enum class FieldKind {
    Fixed,   // a constant of the device (`start`), never taken from the parameters
    Number,  // a little-endian number: the key's lenient reading, `fallback` when missing
    Address, // four octets: keys key1..key4, fallback octets packed a.b.c.d in `fallback`
    Flag,    // bit `fallback` of a little-endian number: set when the key's text is "1"
    Text,    // one byte per character, zero-ended, at most `size` - 1 characters
    Version, // the program version text, written when a parameter document exists
};

struct ImageField {
    std::size_t offset = 0;
    std::size_t size = 0; // bytes
    FieldKind kind = FieldKind::Fixed;
    std::string_view label{}; // as the decoder prints it; empty: not printed on a line of its own
    std::string_view key{};   // parameter key (an address: the prefix of its four octet keys)
    std::uint32_t fallback = 0;
    // A flag key that switches the field on; when it is not "1" the field holds `gate_off`.
    std::string_view gate{};
    std::uint32_t gate_off = 0;
    std::uint32_t start = 0;     // value of the block before the parameters are read
    std::size_t copy_offset = 0; // the value is written here too (0: no copy)
};

// Packs four octets as a field value (first octet highest). Not named after the octets: the
// parameter set's `Octets` (four octet texts) is another thing in the same namespace.
constexpr std::uint32_t Address_Value(std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                      std::uint8_t d) {
    return std::uint32_t{a} << 24 | std::uint32_t{b} << 16 | std::uint32_t{c} << 8 | d;
}

// The fields of the parameter block in the order the decoder prints them.
std::span<const ImageField> Parameter_Block_Fields();

// The parameter keys whose values the variable area's header carries (the OPC UA server
// record) rather than the parameter block: the compiler reads them, the inverse writes them.
inline constexpr std::string_view kServerPortKey = "OPC_UA_Server_Port";
inline constexpr std::string_view kNtpServerKey = "NTP_Server_URL";
inline constexpr std::string_view kNtpPollTimeKey = "NTP_Poll_Time";

} // namespace gx
