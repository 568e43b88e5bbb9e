/*
 * Turns the two device images into readable text, and parses the variable area into a
 * TOPC_UA_Server. The parameter block is described field by field from the Parameter_Block_Fields
 * layout, then its fixed values and its checksum are compared. The variable area is described from
 * its 16-byte header and from the descriptors and texts that the header's device addresses point
 * to. Numbers are little-endian. A device address becomes an offset by subtracting
 * kVariableAreaAddress, after it is checked against the area's size. The Describe functions write
 * damage into the text and keep going, while Read_Variable_Area fails on the first fault.
 */
#include "device/image_decoder.h"

#include "common/printable_text.h"
#include "common/utf8.h"
#include "device/device_image.h"
#include "device/image_layout.h"

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace gx {

namespace {

// Bytes are taken from the highest down, each shifted in below the ones before it, so bytes 0x34
// 0x12 with size 2 give 0x1234. The caller must keep offset + size within `bytes`.
std::uint32_t Get(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// `digits` is the minimum width, padded with zeros: Hex(0x7000) gives "0x07000" and Hex(5, 8)
// gives "0x00000005".
std::string Hex(std::uint32_t value, int digits = 5) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, static_cast<unsigned>(value));
    return buffer;
}

std::string Address(std::string_view bytes, std::size_t offset) {
    return std::to_string(static_cast<unsigned char>(bytes[offset])) + "." +
           std::to_string(static_cast<unsigned char>(bytes[offset + 1])) + "." +
           std::to_string(static_cast<unsigned char>(bytes[offset + 2])) + "." +
           std::to_string(static_cast<unsigned char>(bytes[offset + 3]));
}

// Device bytes are one byte per character: shown as the characters they stand for, through
// the output filter (a byte that would act on the terminal shows as an escape).
std::string Quoted(std::string_view device_bytes) {
    // Each byte becomes the code point of the same number, so byte 0xE9 becomes "é" in UTF-8
    // before it is filtered.
    std::string text;
    for (const char c : device_bytes)
        text += Utf8_Encode(static_cast<char32_t>(static_cast<unsigned char>(c)));
    return Printable_Quoted(text);
}

void Line(std::string &out, std::string_view label, const std::string &value) {
    // The label is padded to 26 columns after a two-space indent. A longer label is not cut, and
    // the value follows it directly.
    out += "  ";
    out += label;
    if (label.size() < 26)
        out.append(26 - label.size(), ' ');
    out += value;
    out += '\n';
}

// The zero-ended text at device address `address` of the variable area.
std::string Text_At(std::string_view area, std::uint32_t address) {
    // The subtraction happens only once address is at least the base, so it cannot wrap. A text
    // with no zero shows the rest of the area.
    if (address < kVariableAreaAddress || address - kVariableAreaAddress >= area.size())
        return "(address " + Hex(address) + " lies outside the variable area)";
    const std::size_t start = address - kVariableAreaAddress;
    const std::size_t end = area.find('\0', start);
    if (end == std::string_view::npos)
        return Quoted(area.substr(start)) + " (no terminating zero)";
    return Quoted(area.substr(start, end - start));
}

// A field's value as the decoder shows it.
std::string Field_Text(std::string_view block, const ImageField &field, std::uint32_t value) {
    switch (field.kind) {
    case FieldKind::Address: {
        // A gateway that is off holds 255.255.255.255.
        const bool off = !field.gate.empty() && field.gate_off == 0xFFFFFFFF && value == 0xFFFFFFFF;
        return Address(block, field.offset) + (off ? " (off)" : "");
    }
    case FieldKind::Number:
        // A copy_offset of 0 means the field has no copy. Otherwise the copy, of the same size, is
        // shown next to the value.
        if (field.copy_offset != 0)
            return std::to_string(value) + " (copy " +
                   std::to_string(Get(block, field.copy_offset, field.size)) + ")";
        return std::to_string(value);
    case FieldKind::Flag:
        // For a flag, `fallback` serves as the bit mask that is tested.
        return value & field.fallback ? "on" : "off";
    case FieldKind::Text:
    case FieldKind::Version: {
        // The text stops at its first zero, or runs the whole field when it has none.
        const std::string_view text = block.substr(field.offset, field.size);
        return Quoted(text.substr(0, text.find('\0')));
    }
    case FieldKind::Fixed:
        return Hex(value);
    }
    // Reached only for a kind value outside the enum.
    return {};
}

} // namespace

std::string Describe_Parameter_Block(std::string_view block) {
    std::string out = "Parameter block (bank1.bin at " + Hex(kParameterBlockAddress) + "), " +
                      std::to_string(block.size()) + " bytes\n";
    // A block of the wrong size gets only its heading and the damage note, because the field
    // offsets assume the full size.
    if (block.size() != kParameterBlockSize) {
        out +=
            "  damaged: a parameter block has " + std::to_string(kParameterBlockSize) + " bytes\n";
        return out;
    }
    bool fixed_ok = true;
    for (const ImageField &field : Parameter_Block_Fields()) {
        // Text kinds are not read as numbers. Other kinds read at most 4 bytes, the most that Get
        // holds.
        const std::uint32_t value =
            field.kind == FieldKind::Text || field.kind == FieldKind::Version
                ? 0
                : Get(block, field.offset, std::min<std::size_t>(field.size, 4));
        if (field.kind == FieldKind::Fixed && field.label.empty()) {
            fixed_ok = fixed_ok && value == field.start;
            continue;
        }
        Line(out, field.label, Field_Text(block, field, value));
    }
    Line(out, "Fixed values", fixed_ok ? "as expected" : "DIFFERENT from the expected ones");
    const std::uint32_t stored = Get(block, kChecksumOffset, 4);
    // The stored sum is compared with the sum computed over the block. Both are shown when they
    // differ.
    const std::uint32_t computed = Parameter_Block_Checksum(block);
    Line(out, "Checksum",
         std::to_string(stored) + " (" + Hex(stored, 8) + "), " +
             (stored == computed ? "correct"
                                 : "WRONG: the bytes add up to " + std::to_string(computed)));
    return out;
}

std::string Describe_Variable_Area(std::string_view area) {
    std::string out = "Variable area (bank2.bin at " + Hex(kVariableAreaAddress) + "), " +
                      std::to_string(area.size()) + " bytes\n";
    if (area.size() < kVariableHeaderSize) {
        out += "  damaged: shorter than its 16-byte header\n";
        return out;
    }
    // Header: port (2 bytes at 0), variable count (2 at 2), descriptor address (4 at 4), NTP text
    // address (4 at 8), poll time (4 at 12).
    const std::uint32_t count = Get(area, 2, 2);
    const std::uint32_t first = Get(area, 4, 4);
    Line(out, "OPC UA server port", std::to_string(Get(area, 0, 2)));
    Line(out, "Variables", std::to_string(count) + ", descriptors at " + Hex(first));
    Line(out, "NTP server", Text_At(area, Get(area, 8, 4)) + " at " + Hex(Get(area, 8, 4)));
    Line(out, "NTP poll time", std::to_string(Get(area, 12, 4)));
    if (count == 0)
        return out;
    out += "  #    Type         Position  Length  Access      Name\n";
    for (std::uint32_t k = 0; k < count; ++k) {
        // The position is worked out in 64 bits, so a large address or count cannot wrap into the
        // area. For example, first = kVariableAreaAddress + 16 with k = 2 gives offset 16 + 2 ×
        // kDescriptorSize.
        const std::uint64_t at =
            static_cast<std::uint64_t>(first) + std::uint64_t{kDescriptorSize} * k;
        if (at < kVariableAreaAddress ||
            at - kVariableAreaAddress + kDescriptorSize > area.size()) {
            out += "  damaged: descriptor " + std::to_string(k + 1) +
                   " lies outside the variable area\n";
            // Each later descriptor lies further out, so the list stops at the first one outside.
            break;
        }
        const std::size_t offset = static_cast<std::size_t>(at - kVariableAreaAddress);
        // Descriptor: type (4 bytes at 0), position (2 at 4), length (2 at 6), options (4 at 8),
        // name address (4 at 12). Bit 0 of the options marks Read/Write.
        const std::uint32_t type = Get(area, offset, 4);
        std::string type_name(Type_Name(type));
        if (type_name.empty())
            type_name = "code " + std::to_string(type);
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "  %-4u %-12s %-9u %-7u %-11s ", k + 1,
                      type_name.c_str(), Get(area, offset + 4, 2), Get(area, offset + 6, 2),
                      Get(area, offset + 8, 4) & 1 ? "Read/Write" : "Read Only");
        const std::uint32_t name_at = Get(area, offset + 12, 4);
        out += buffer + Text_At(area, name_at) + " at " + Hex(name_at) + "\n";
    }
    return out;
}

namespace {

// The zero-ended device text at `address`, as UTF-8; nothing when it does not lie whole in the
// area.
std::optional<std::string> Device_Text(std::string_view area, std::uint32_t address) {
    // Works like Text_At, but returns nothing where Text_At would write a note.
    if (address < kVariableAreaAddress || address - kVariableAreaAddress >= area.size())
        return std::nullopt;
    const std::size_t start = address - kVariableAreaAddress;
    const std::size_t end = area.find('\0', start);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string text;
    for (const char c : area.substr(start, end - start))
        text += Utf8_Encode(static_cast<char32_t>(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

Result<TOPC_UA_Server> Read_Variable_Area(std::string_view area) {
    if (area.size() < kVariableHeaderSize)
        return Failure{"the variable area is shorter than its 16-byte header"};
    TOPC_UA_Server server;
    server.Port = static_cast<std::uint16_t>(Get(area, 0, 2));
    server.Num_Var = static_cast<std::uint16_t>(Get(area, 2, 2));
    server.Add_Num_Var = Get(area, 4, 4);
    server.Add_NTP = Get(area, 8, 4);
    server.NTP_Time = Get(area, 12, 4);
    // A fault in a variable is reported before any fault in the NTP text, which is read
    // afterwards.
    for (std::uint32_t k = 0; k < server.Num_Var; ++k) {
        const std::uint64_t at =
            std::uint64_t{server.Add_Num_Var} + std::uint64_t{kDescriptorSize} * k;
        if (at < kVariableAreaAddress || at - kVariableAreaAddress + kDescriptorSize > area.size())
            return Failure{"descriptor " + std::to_string(k + 1) +
                           " lies outside the variable area"};
        const std::size_t offset = static_cast<std::size_t>(at - kVariableAreaAddress);
        TOPC_UA_Var var;
        var.VarType = Get(area, offset, 4);
        var.Position = static_cast<std::uint16_t>(Get(area, offset + 4, 2));
        var.Length = static_cast<std::uint16_t>(Get(area, offset + 6, 2));
        var.Options = Get(area, offset + 8, 4);
        var.Add_Name = Get(area, offset + 12, 4);
        const auto name = Device_Text(area, var.Add_Name);
        if (!name)
            return Failure{"the name of variable " + std::to_string(k + 1) +
                           " lies outside the variable area"};
        var.Name = *name;
        server.Variables.push_back(std::move(var));
    }
    const auto ntp = Device_Text(area, server.Add_NTP);
    if (!ntp)
        return Failure{"the NTP server text lies outside the variable area"};
    server.NTP = *ntp;
    return server;
}

std::string Describe_Device_Image(std::string_view bank1, std::string_view bank2) {
    // The parameter block's text comes first, followed directly by the variable area's.
    return Describe_Parameter_Block(bank1) + Describe_Variable_Area(bank2);
}

} // namespace gx
