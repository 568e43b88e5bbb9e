#pragma once

#include "common/result.h"
#include "device/device_image.h"

#include <string>
#include <string_view>

namespace gx {

// A readable account of a device image, to check it against its configuration: the
// parameter block's addresses, masks, gateways, ports, sizes, version and checksum, and every
// variable of the variable area with its type name, position, length, access and name.
// Damaged or truncated input is described as such, never trusted.
std::string Describe_Device_Image(std::string_view bank1, std::string_view bank2);

// The two parts on their own (the simulator holds them as separate memory areas).
std::string Describe_Parameter_Block(std::string_view bank1);
std::string Describe_Variable_Area(std::string_view bank2);

// The OPC UA server record a variable area holds, as the device reads it: port, NTP settings
// and each variable's type code, position, length, options and name (the device's bytes, one
// per character, as UTF-8). A damaged area (shorter than its header, a descriptor or a text
// outside it, a text without its terminating zero) is a failure that says what is wrong.
Result<TOPC_UA_Server> Read_Variable_Area(std::string_view bank2);

} // namespace gx
