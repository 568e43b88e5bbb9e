#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace gx::test {

// Binds the socket `fd` to a port of the system's choice on loopback; the port, or 0.
inline std::uint16_t Bind_To_Loopback(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// A UDP socket on loopback that never answers: a device that is there and silent, and the
// proof of whether anything was sent to it.
class SilentPort {
public:
    SilentPort() {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (const std::uint16_t port = Bind_To_Loopback(m_fd); port != 0)
            m_port = std::to_string(port);
    }
    ~SilentPort() { ::close(m_fd); }
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;
    const std::string &Port() const { return m_port; }
    bool Received_Anything() const {
        char byte = 0;
        return ::recv(m_fd, &byte, 1, MSG_DONTWAIT) >= 0;
    }

private:
    int m_fd = -1;
    std::string m_port;
};

// A loopback port of `type` (SOCK_DGRAM, SOCK_STREAM) where nothing listens: taken from the
// system, then released for the program under test to take. 0 when none was given.
inline std::uint16_t Free_Loopback_Port(int type) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    const std::uint16_t port = Bind_To_Loopback(fd);
    ::close(fd);
    return port;
}

} // namespace gx::test
