/*
 * Implements the echo client with one non-blocking ICMP socket. Open parses the target address and
 * tries an unprivileged datagram socket first, falling back to a raw socket. Send_Request builds a
 * request carrying the process-derived identifier, the next sequence number and a letter payload,
 * then fills in the checksum. Take_Reply drains whatever is queued, dropping packets until one
 * answers the last request, and reports a reply only once per request. Open has to come first, and
 * Close or a new Open drops the socket.
 */
#include "platform/echo_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gx {

namespace {

constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::size_t kIcmpHeaderSize = 8;
// The cap keeps the request inside one IPv4 datagram: 65000 data bytes, plus the 8-byte ICMP
// header and a 20-byte IP header, is 65028 bytes.
constexpr std::size_t kMaxPayload = 65000;

// Sums big-endian 16-bit words and treats an odd trailing byte as a high byte with a zero low
// byte. For example, the bytes 08 00 00 00 sum to 0x0800, which gives 0xF7FF.
std::uint16_t Internet_Checksum(const std::uint8_t *data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2 != 0)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    // Folds carries back into the low 16 bits until none remain, as ones'-complement addition
    // requires.
    while (sum >> 16 != 0)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::string Errno_Text(const char *what) {
    return std::string(what) + ": " + std::strerror(errno);
}

class PosixEchoClient : public EchoClient {
public:
    ~PosixEchoClient() override { Close(); }

    Status Open(const std::string &address) override {
        Close();
        sockaddr_in target{};
        target.sin_family = AF_INET;
        if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
            return Failure{"not an IPv4 address: \"" + address + "\""};
        // The datagram socket needs no privilege where the system's ping group admits the
        // user; the kernel then fills in the identifier and filters the replies.
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        m_raw = false;
        if (m_fd < 0) {
            const int dgram_errno = errno;
            m_fd = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
            if (m_fd < 0) {
                std::string text = Errno_Text("cannot open an ICMP socket");
                // The first Errno_Text already holds the raw socket's reason, so errno is restored
                // here so that the second one reports why the datagram socket failed.
                errno = dgram_errno;
                return Failure{text + " (" + Errno_Text("datagram socket") + ")"};
            }
            m_raw = true;
        }
        m_target = target;
        // On a datagram socket the kernel sets the identifier itself, so this value is compared
        // only in raw mode.
        m_identifier = static_cast<std::uint16_t>(::getpid() & 0xFFFF);
        m_sequence = 0;
        return Status::Ok();
    }

    Status Send_Request(std::size_t payload_size) override {
        if (m_fd < 0)
            return Failure{"the echo client is not open"};
        if (payload_size > kMaxPayload)
            payload_size = kMaxPayload;
        // The sequence wraps from 65535 to 0 because it is 16 bits wide.
        ++m_sequence;
        m_waiting = true;
        std::vector<std::uint8_t> packet(kIcmpHeaderSize + payload_size);
        packet[0] = kEchoRequest;
        packet[4] = static_cast<std::uint8_t>(m_identifier >> 8);
        packet[5] = static_cast<std::uint8_t>(m_identifier & 0xFF);
        packet[6] = static_cast<std::uint8_t>(m_sequence >> 8);
        packet[7] = static_cast<std::uint8_t>(m_sequence & 0xFF);
        for (std::size_t i = 0; i < payload_size; ++i)
            packet[kIcmpHeaderSize + i] = static_cast<std::uint8_t>('A' + i % 26);
        // The checksum is computed while bytes 2 and 3 are still zero from the vector's
        // initialisation, which is what the checksum rule expects.
        const std::uint16_t sum = Internet_Checksum(packet.data(), packet.size());
        packet[2] = static_cast<std::uint8_t>(sum >> 8);
        packet[3] = static_cast<std::uint8_t>(sum & 0xFF);
        const ssize_t sent =
            ::sendto(m_fd, packet.data(), packet.size(), 0,
                     reinterpret_cast<const sockaddr *>(&m_target), sizeof m_target);
        if (sent < 0)
            return Failure{Errno_Text("cannot send the echo request")};
        return Status::Ok();
    }

    std::optional<std::size_t> Take_Reply() override {
        if (m_fd < 0 || !m_waiting)
            return std::nullopt;
        // Room for the largest reply plus an IP header of up to 60 bytes in raw mode.
        std::uint8_t buffer[kMaxPayload + 128];
        for (;;) {
            sockaddr_in from{};
            socklen_t from_size = sizeof from;
            const ssize_t got = ::recvfrom(m_fd, buffer, sizeof buffer, 0,
                                           reinterpret_cast<sockaddr *>(&from), &from_size);
            // Because the socket is non-blocking, an empty queue ends the loop here rather than
            // waiting.
            if (got < 0)
                return std::nullopt; // nothing more queued (or a transient error)
            if (from.sin_addr.s_addr != m_target.sin_addr.s_addr)
                continue;
            std::size_t offset = 0;
            if (m_raw) {
                // A raw socket delivers the IP header first, and every ICMP packet of the
                // host: keep only our own echo replies.
                if (got < 20)
                    continue;
                // The low nibble of the first IP byte counts the header in 32-bit words: 0x45
                // gives 5 * 4 = 20 bytes.
                offset = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
            }
            if (static_cast<std::size_t>(got) < offset + kIcmpHeaderSize)
                continue;
            const std::uint8_t *icmp = buffer + offset;
            if (icmp[0] != kEchoReply)
                continue;
            const auto sequence = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
            // Late replies to earlier requests are dropped, so only the reply to the last request
            // counts.
            if (sequence != m_sequence)
                continue;
            if (m_raw) {
                const auto identifier = static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]);
                if (identifier != m_identifier)
                    continue;
            }
            m_waiting = false;
            // For example, an 84-byte raw reply minus a 20-byte IP header and an 8-byte ICMP
            // header gives 56 data bytes.
            return static_cast<std::size_t>(got) - offset - kIcmpHeaderSize;
        }
    }

    // Calling Close more than once is harmless, which is why Open and the destructor can call it
    // unconditionally.
    void Close() override {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_waiting = false;
    }

private:
    int m_fd = -1;
    bool m_raw = false;
    bool m_waiting = false;
    sockaddr_in m_target{};
    std::uint16_t m_identifier = 0;
    std::uint16_t m_sequence = 0;
};

} // namespace

std::unique_ptr<EchoClient> Make_System_Echo_Client() {
    return std::make_unique<PosixEchoClient>();
}

} // namespace gx
