#pragma once

#include "common/result.h"
#include "device/device_reader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gx::cli {

// A device to read from, as `gx114 pull` and `gx114 diff` take it: HOST[:PORT], a dotted IPv4
// address and a port of 1 to 65535.
struct DeviceAddress {
    std::string host;
    std::optional<std::uint16_t> port; // nothing: the boot port, then the secondary one
};

// The address `text` names; nothing when it names none.
std::optional<DeviceAddress> Parse_Device_Address(const std::string &text);

// The usage error for a `text` that names no address (without the command's name).
std::string Not_A_Device_Address(const std::string &text);

// Reads the device's images. Without a port, the boot port and then the secondary one are
// asked, as the uploader does.
Result<DeviceImages> Read_Device_At(const DeviceAddress &device);

} // namespace gx::cli
