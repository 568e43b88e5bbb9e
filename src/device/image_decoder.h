#pragma once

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

} // namespace gx
