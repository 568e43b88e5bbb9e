#pragma once

#include "common/result.h"
#include "uploader/protocol.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gx {

// The device's boot ports: the one a job names first, and the one the uploader tries when the
// first does not answer.
inline constexpr std::uint16_t kBootPort = 2008;
inline constexpr std::uint16_t kBootPortSecondary = 2007;

// The two configuration images as a device holds them.
struct DeviceImages {
    std::string bank1;    // the parameter block at 0x07000, its 2048 bytes
    std::string bank2;    // the variable area at 0x80000, as long as its header and texts say
    std::string identity; // the device's answer to hello ("GX114 ...")
    std::string where;    // the address and port that answered ("192.168.2.205:2008")
    int repeats = 0;      // requests that had to be sent again
};

struct DeviceReadOptions {
    // Per-request wait and attempts, the uploader's own by default.
    boot::LinkTiming timing{};
    // Tried when `port` does not answer the hello (as the uploader tries the job's secondary
    // boot port); nothing: `port` only.
    std::optional<std::uint16_t> secondary_port;
    // The model the device must be (the first word of its identity); empty: the build's
    // model as the tool runs it.
    std::string model;
};

// Reads the parameter block and the variable area from the device at `host` (a dotted IPv4
// address) over the boot protocol, in one session opened as the uploader opens one: hello,
// then read requests of at most 1024 bytes, each repeated on silence as the uploader repeats
// its requests, then end session. The parameter block is read whole at its fixed size; of the
// variable area the header first, which gives the number of variables and where the
// descriptors and texts lie, then exactly up to the zero byte that ends its last text.
// Nothing is written to the device.
//
// Fails with the reason, and with nothing returned, when: the address is not an IPv4 address;
// the device does not answer, is busy with another session, or is of another model; it holds
// no parameter block or no variable area (its read is refused); the header announces more
// than the area's 131072 bytes can hold, or addresses outside it; a text has no terminating
// zero within what the device holds. The images are returned as read, not decoded: their
// checksum and contents are the caller's to check (Rebuild_Configuration).
Result<DeviceImages> Read_Device_Images(const std::string &host, std::uint16_t port,
                                        const DeviceReadOptions &options = {});

} // namespace gx
