/*
 * Parses the HOST[:PORT] text of the device commands and reads a device's images at the address
 * found.
 */
#include "cli/device_address.h"

#include "common/lenient_int.h"
#include "uploader/protocol.h"

namespace gx::cli {

std::optional<DeviceAddress> Parse_Device_Address(const std::string &text) {
    DeviceAddress address{text, std::nullopt};
    // The last colon splits off the port. Only digits are allowed, so "+80" or "0x50" is refused
    // before the lenient parse.
    if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
        address.host = text.substr(0, colon);
        const std::string port = text.substr(colon + 1);
        std::int32_t value = 0;
        if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos ||
            !Try_Lenient_Int(port, value) || value < 1 || value > 65535)
            return std::nullopt;
        address.port = static_cast<std::uint16_t>(value);
    }
    // The host must also make a UDP peer; port 0 serves only for that check.
    if (!boot::UdpSocket::Make_Peer(address.host, 0))
        return std::nullopt;
    return address;
}

std::string Not_A_Device_Address(const std::string &text) {
    return "not a device address HOST[:PORT] (a dotted IPv4 address, a port of 1 to 65535): \"" +
           text + "\"";
}

Result<DeviceImages> Read_Device_At(const DeviceAddress &device) {
    DeviceReadOptions options;
    // Without a port, the secondary port is tried after kBootPort.
    if (!device.port)
        options.secondary_port = kBootPortSecondary;
    return Read_Device_Images(device.host, device.port.value_or(kBootPort), options);
}

} // namespace gx::cli
