#include "device/image_decoder.h"

#include "common/utf8.h"
#include "device/device_image.h"

#include <cstdint>
#include <cstdio>

namespace gx {

namespace {

std::uint32_t Get(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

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

// Device bytes are one byte per character: shown as the characters they stand for.
std::string Quoted(std::string_view device_bytes) {
    std::string out = "\"";
    for (const char c : device_bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", code);
            out += buffer;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += Utf8_Encode(static_cast<char32_t>(code));
        }
    }
    return out + "\"";
}

void Line(std::string &out, std::string_view label, const std::string &value) {
    out += "  ";
    out += label;
    if (label.size() < 26)
        out.append(26 - label.size(), ' ');
    out += value;
    out += '\n';
}

// The zero-ended text at device address `address` of the variable area.
std::string Text_At(std::string_view area, std::uint32_t address) {
    if (address < kVariableAreaAddress || address - kVariableAreaAddress >= area.size())
        return "(address " + Hex(address) + " lies outside the variable area)";
    const std::size_t start = address - kVariableAreaAddress;
    const std::size_t end = area.find('\0', start);
    if (end == std::string_view::npos)
        return Quoted(area.substr(start)) + " (no terminating zero)";
    return Quoted(area.substr(start, end - start));
}

} // namespace

std::string Describe_Parameter_Block(std::string_view block) {
    std::string out = "Parameter block (bank1.bin at " + Hex(kParameterBlockAddress) + "), " +
                      std::to_string(block.size()) + " bytes\n";
    if (block.size() != kParameterBlockSize) {
        out +=
            "  damaged: a parameter block has " + std::to_string(kParameterBlockSize) + " bytes\n";
        return out;
    }
    Line(out, "EtherNet/IP address", Address(block, 0x028));
    Line(out, "EtherNet/IP subnet mask", Address(block, 0x02C));
    Line(out, "EtherNet/IP gateway",
         Address(block, 0x030) + (Get(block, 0x030, 4) == 0xFFFFFFFF ? " (off)" : ""));
    Line(out, "EtherNet/IP port",
         std::to_string(Get(block, 0x036, 2)) + " (copy " + std::to_string(Get(block, 0x038, 2)) +
             ")");
    Line(out, "EtherNet/IP input bytes", std::to_string(Get(block, 0x074, 4)));
    Line(out, "EtherNet/IP output bytes", std::to_string(Get(block, 0x078, 4)));
    Line(out, "OPC UA server address", Address(block, 0x184));
    Line(out, "OPC UA server subnet mask", Address(block, 0x188));
    Line(out, "OPC UA server gateway",
         Address(block, 0x18C) + (Get(block, 0x18C, 4) == 0xFFFFFFFF ? " (off)" : ""));
    const std::uint32_t flags = Get(block, 0x4E8, 2);
    Line(out, "DHCP (cable)", flags & 1 ? "on" : "off");
    Line(out, "DHCP (WiFi)", flags & 2 ? "on" : "off");
    const std::string_view name_field = block.substr(kDeviceNameOffset, kDeviceNameField);
    Line(out, "Device name", Quoted(name_field.substr(0, name_field.find('\0'))));
    Line(out, "Primary DNS", Address(block, 0x58C));
    Line(out, "Secondary DNS", Address(block, 0x53C));
    Line(out, "Variable area address", Hex(Get(block, 0x620, 4)));
    const std::string_view version = block.substr(kVersionOffset, 8);
    Line(out, "Version", Quoted(version.substr(0, version.find('\0'))));
    const bool fixed_ok = Get(block, 0x000, 4) == 250000 && Get(block, 0x004, 4) == 250000 &&
                          Get(block, 0x008, 4) == 0 && Get(block, 0x00C, 4) == 9600 &&
                          Get(block, 0x034, 2) == 10000 && Get(block, 0x1B4, 4) == 0x08080808 &&
                          Get(block, 0x1B8, 4) == 0x08080808;
    Line(out, "Fixed values", fixed_ok ? "as expected" : "DIFFERENT from the expected ones");
    const std::uint32_t stored = Get(block, kChecksumOffset, 4);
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
        const std::uint64_t at =
            static_cast<std::uint64_t>(first) + std::uint64_t{kDescriptorSize} * k;
        if (at < kVariableAreaAddress ||
            at - kVariableAreaAddress + kDescriptorSize > area.size()) {
            out += "  damaged: descriptor " + std::to_string(k + 1) +
                   " lies outside the variable area\n";
            break;
        }
        const std::size_t offset = static_cast<std::size_t>(at - kVariableAreaAddress);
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

std::string Describe_Device_Image(std::string_view bank1, std::string_view bank2) {
    return Describe_Parameter_Block(bank1) + Describe_Variable_Area(bank2);
}

} // namespace gx
