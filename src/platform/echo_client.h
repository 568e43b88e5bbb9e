#pragma once

#include "common/result.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace gx {

// ICMP echo (IPv4): one request at a time, replies collected without blocking so that the
// caller decides how long to wait and what to do meanwhile.
class EchoClient {
public:
    virtual ~EchoClient() = default;
    // Prepares requests to `address` (dotted IPv4 text such as "192.168.2.205"). A failure
    // means the address cannot be used or no echo socket can be opened.
    virtual Status Open(const std::string &address) = 0;
    // Sends one echo request carrying `payload_size` data bytes.
    virtual Status Send_Request(std::size_t payload_size) = 0;
    // The number of data bytes of the reply to the last request, once it has arrived;
    // nothing while none has. Never blocks.
    virtual std::optional<std::size_t> Take_Reply() = 0;
    virtual void Close() = 0;
};

// The operating system's echo client: an unprivileged ICMP datagram socket where the system
// allows one, else a raw socket (which needs the privilege to open it).
std::unique_ptr<EchoClient> Make_System_Echo_Client();

} // namespace gx
