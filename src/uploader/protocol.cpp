/*
 * Implements the boot protocol's datagram format, the UDP socket and the stop-and-wait link.
 * Encode_Into lays out the 24-byte header and the data, then appends a CRC-32 of everything before
 * it; Decode checks magic, version, length and CRC before it fills a Packet. Link::Request numbers
 * each request from the shared Session and sends it through the caller's UdpSocket. It repeats the
 * request with waits from its RetransmissionTimer until Wait_Reply finds the matching reply or the
 * request's patience runs out. Abandon and Abandon_Unanswered send an End_Session without waiting
 * for a reply.
 */
#include "uploader/protocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <random>

namespace gx::boot {

namespace {

// The table of the reflected CRC-32 (polynomial 0xEDB88320), and seven more for eight bytes
// at a time: table k gives the CRC of a byte followed by k zero bytes. Every datagram and every
// image is summed, so the sum runs at about a fifth of the cost of a byte at a time.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table 0 is the ordinary byte-at-a-time table: eight shift-and-xor steps for each byte value.
CrcTables Make_Crc_Tables() {
    CrcTables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][i] = c;
    }
    // Table k is table k-1 advanced by one more zero byte, that is, one byte step of the CRC
    // applied to its entry; table 0 is complete before this loop reads it.
    for (std::uint32_t i = 0; i < 256; ++i)
        for (std::size_t k = 1; k < tables.size(); ++k)
            tables[k][i] = tables[0][tables[k - 1][i] & 0xFF] ^ (tables[k - 1][i] >> 8);
    return tables;
}

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // Built once, at the first call; a function-local static is initialized once even when threads
    // race to it.
    static const CrcTables t = Make_Crc_Tables();
    std::uint32_t crc = 0xFFFFFFFFu;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t n = bytes.size();
    // Each pass folds eight bytes: the first four are xored into the CRC and looked up seven to
    // four zero bytes ahead, the last four three to zero ahead; the reflected CRC takes bytes
    // least significant first, hence how low is assembled.
    for (; n >= 8; n -= 8, p += 8) {
        const std::uint32_t low = crc ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                         std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
              t[4][low >> 24] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    // Up to seven leftover bytes go one at a time; an empty input returns 0, as the initial and
    // final xor cancel.
    for (; n > 0; --n, ++p)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void Encode_Into(std::string &out, const Packet &header, std::string_view data) {
    out.clear();
    out.reserve(kHeaderSize + data.size() + kTrailerSize);
    out += kMagic;
    // Bytes 4 to 7 are version, command, status and a zero byte; Decode reads them at the same
    // offsets.
    out.push_back(static_cast<char>(kProtocolVersion));
    out.push_back(static_cast<char>(header.command));
    out.push_back(static_cast<char>(header.status));
    out.push_back('\0');
    // Session, sequence and address follow at offsets 8, 12 and 16, then the data length at 20 and
    // a zero u16 at 22, filling the kHeaderSize of 24 bytes.
    Append_U32(out, header.session);
    Append_U32(out, header.sequence);
    Append_U32(out, header.address);
    Append_U16(out, static_cast<std::uint32_t>(data.size()));
    Append_U16(out, 0);
    out += data;
    // The CRC is taken over out itself, header and data, before the trailer is appended; Decode
    // recomputes it over the same first kHeaderSize + length bytes.
    Append_U32(out, Crc32(out));
}

std::string Encode(const Packet &packet) {
    std::string out;
    Encode_Into(out, packet, packet.data);
    return out;
}

std::optional<Packet> Decode(std::string_view datagram) {
    if (datagram.size() < kHeaderSize + kTrailerSize || datagram.substr(0, 4) != kMagic)
        return std::nullopt;
    if (static_cast<std::uint8_t>(datagram[4]) != kProtocolVersion)
        return std::nullopt;
    const std::size_t length = Read_U16(datagram, 20);
    // The size must equal header, declared length and trailer exactly: a 40-byte datagram
    // declaring 12 bytes passes (24 + 12 + 4), one with any extra byte fails.
    if (length > kMaxData || datagram.size() != kHeaderSize + length + kTrailerSize)
        return std::nullopt;
    const std::size_t body = kHeaderSize + length;
    if (Crc32(datagram.substr(0, body)) != Read_U32(datagram, body))
        return std::nullopt;
    Packet packet;
    packet.command = static_cast<std::uint8_t>(datagram[5]);
    packet.status = static_cast<std::uint8_t>(datagram[6]);
    packet.session = Read_U32(datagram, 8);
    packet.sequence = Read_U32(datagram, 12);
    packet.address = Read_U32(datagram, 16);
    packet.data = std::string(datagram.substr(kHeaderSize, length));
    return packet;
}

// Without a blank, find gives npos and min makes the whole identity the model.
std::string_view Identity_Model(std::string_view identity) {
    return identity.substr(0, std::min(identity.find(' '), identity.size()));
}

const char *Status_Text(std::uint8_t status) {
    switch (status) {
    case Ok:
        return "done";
    case Bad_Packet:
        return "the device could not read the request";
    case Unknown_Command:
        return "the device does not know this request";
    case Bad_Address:
        return "the address lies outside the device's memory areas";
    case Bad_Length:
        return "the length does not fit the memory area";
    case No_Image_Begun:
        return "no image transfer was begun at this address";
    case Crc_Mismatch:
        return "the device received different bytes than were sent";
    case Bad_Block_Checksum:
        return "the parameter block's checksum is wrong";
    case Wrong_Code:
        return "the protection code was not accepted";
    case Storage_Failed:
        return "the device could not store the image";
    case Busy:
        return "device busy: another update is in progress";
    case No_Session:
        return "the device has no update session open for this request";
    default:
        return "unknown status";
    }
}

const char *Command_Name(std::uint8_t command) {
    // Masking off the reply flag lets one name serve a request and its reply: 0x86 gives "write".
    switch (command & ~kReplyFlag) {
    case Hello:
        return "hello";
    case Enter_Boot:
        return "enter boot";
    case Unlock:
        return "unlock";
    case Erase:
        return "erase";
    case Begin:
        return "begin";
    case Write:
        return "write";
    case End:
        return "end";
    case Read:
        return "read";
    case Device_Command:
        return "command";
    case Start_App:
        return "start application";
    case End_Session:
        return "end session";
    case Query_Area:
        return "query area";
    default:
        return "unknown";
    }
}

UdpSocket::~UdpSocket() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool UdpSocket::Open(const std::string &address, std::uint16_t port, std::string &error) {
    const auto peer = Make_Peer(address, port);
    if (!peer) {
        error = "not an IPv4 address: \"" + address + "\"";
        return false;
    }
    // SOCK_CLOEXEC keeps the descriptor from passing into programs this process executes.
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        return false;
    }
    // The socket is bound to the given local address and port; with port 0 the system picks one,
    // which Local_Port then reports.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = peer->address;
    local.sin_port = htons(port);
    if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        error = "cannot bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(m_fd);
        // Resetting the descriptor keeps the destructor from closing it a second time.
        m_fd = -1;
        return false;
    }
    return true;
}

std::uint16_t UdpSocket::Local_Port() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    // 0 stands for a socket that is not open or whose address cannot be read.
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&local), &size) != 0)
        return 0;
    return ntohs(local.sin_port);
}

std::optional<UdpSocket::Peer> UdpSocket::Make_Peer(const std::string &address,
                                                    std::uint16_t port) {
    in_addr in{};
    if (::inet_pton(AF_INET, address.c_str(), &in) != 1)
        return std::nullopt;
    return Peer{in.s_addr, port};
}

std::string UdpSocket::Peer_Text(const Peer &peer) {
    in_addr in{};
    in.s_addr = peer.address;
    char buffer[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &in, buffer, sizeof buffer);
    return std::string(buffer) + ":" + std::to_string(peer.port);
}

bool UdpSocket::Send_To(const Peer &peer, std::string_view bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = peer.address;
    to.sin_port = htons(peer.port);
    // A send counts only when the whole datagram went out; a short or failed sendto gives false.
    return ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to),
                    sizeof to) == static_cast<ssize_t>(bytes.size());
}

std::optional<std::string> UdpSocket::Receive(int timeout_ms, Peer *from) {
    return Receive(std::chrono::milliseconds(timeout_ms), from);
}

std::optional<std::string> UdpSocket::Receive(std::chrono::microseconds timeout, Peer *from) {
    const auto datagram = Receive_View(timeout, from);
    if (!datagram)
        return std::nullopt;
    return std::string(*datagram);
}

std::optional<std::string_view> UdpSocket::Receive_View(std::chrono::microseconds timeout,
                                                        Peer *from) {
    pollfd p{m_fd, POLLIN, 0};
    // A negative wait becomes 0, so ppoll only checks for a datagram already waiting; 1500 µs
    // becomes 0 s and 1,500,000 ns.
    const long long us = std::max<long long>(0, timeout.count());
    const timespec wait{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    const int ready = ::ppoll(&p, 1, &wait, nullptr);
    // 0 is a time-out and a negative value an error, such as an interrupting signal; both give no
    // datagram.
    if (ready <= 0)
        return std::nullopt;
    // 65536 bytes holds any UDP datagram over IPv4, so recvfrom never cuts one short; after the
    // first call the size stays and nothing is allocated again.
    m_buffer.resize(65536);
    sockaddr_in source{};
    socklen_t size = sizeof source;
    const ssize_t got = ::recvfrom(m_fd, m_buffer.data(), m_buffer.size(), 0,
                                   reinterpret_cast<sockaddr *>(&source), &size);
    if (got < 0)
        return std::nullopt;
    if (from != nullptr)
        *from = Peer{source.sin_addr.s_addr, ntohs(source.sin_port)};
    return std::string_view(m_buffer.data(), static_cast<std::size_t>(got));
}

std::uint32_t Session::New_Session_Id() {
    std::random_device random;
    std::uint32_t id = 0;
    // A 0 is drawn again, so a session identity is never 0.
    while (id == 0)
        id = random();
    return id;
}

RetransmissionTimer::Duration RetransmissionTimer::Timeout(int attempt) const {
    // Unmeasured, the wait is an eighth of the ceiling held between kFloor and the ceiling: the
    // default 250 ms ceiling gives 31250 µs.
    Duration wait = std::clamp(m_ceiling / kUnmeasuredPart, kFloor, m_ceiling);
    if (m_samples > 0)
        wait = std::clamp(m_smoothed + 4 * m_deviation, kFloor, m_ceiling);
    // Attempt n doubles the wait n-1 times unless it reaches the ceiling: 2000 µs at attempt 3
    // becomes 8000 µs; min trims a last doubling past the ceiling.
    for (int k = 1; k < attempt && wait < m_ceiling; ++k)
        wait *= 2;
    return std::min(wait, m_ceiling);
}

void RetransmissionTimer::Measured(Duration round_trip) {
    // The first sample sets the deviation to half the round trip: 4000 µs gives smoothed 4000,
    // deviation 2000 and a wait of 12000 µs.
    if (m_samples++ == 0) {
        m_smoothed = round_trip;
        m_deviation = round_trip / 2;
        return;
    }
    // Gains 1/4 and 1/8 (RFC 6298).
    const Duration error = round_trip > m_smoothed ? round_trip - m_smoothed
                                                   : m_smoothed - round_trip;
    // The deviation uses the smoothed value from before this sample: smoothed 4000, deviation 2000
    // and a 6000 µs sample give error 2000, deviation 2000 and smoothed 4250.
    m_deviation += (error - m_deviation) / 4;
    m_smoothed += (round_trip - m_smoothed) / 8;
}

Exchange Link::Request(std::uint8_t command, std::uint32_t address, std::string_view data) {
    Packet request;
    request.command = command;
    request.session = m_session.id;
    // The number grows per request, not per sending: the first request of a session carries 1, and
    // each repetition resends the same bytes.
    request.sequence = ++m_session.sequence;
    request.address = address;
    Encode_Into(m_request, request, data);
    const std::string &bytes = m_request;
    using Clock = std::chrono::steady_clock;
    const RetransmissionTimer::Duration patience =
        std::chrono::milliseconds(m_timing.reply_timeout_ms) * std::max(1, m_timing.attempts);
    RetransmissionTimer::Duration waited{0};
    Exchange exchange;
    while (waited < patience) {
        ++exchange.attempts;
        const RetransmissionTimer::Duration timeout =
            std::min(m_timer.Timeout(exchange.attempts), patience - waited);
        const Clock::time_point sent = Clock::now();
        if (!m_socket.Send_To(m_peer, bytes)) {
            exchange.send_failed = true;
            return exchange;
        }
        exchange.reply = Wait_Reply(request, timeout);
        if (exchange.reply) {
            // Only a reply to the first sending is measured: after a repetition the reply may
            // answer the earlier copy and would make the round trip look shorter.
            if (exchange.attempts == 1)
                m_timer.Measured(std::chrono::duration_cast<RetransmissionTimer::Duration>(
                    Clock::now() - sent));
            return exchange;
        }
        waited += timeout;
        ++exchange.unanswered;
    }
    return exchange;
}

void Link::Abandon() {
    Packet request;
    request.command = End_Session;
    request.session = m_session.id;
    request.sequence = ++m_session.sequence;
    // Nothing is waited for and the send result is not looked at; the new sequence number makes
    // the request newer than all before it.
    m_socket.Send_To(m_peer, Encode(request));
}

std::optional<Packet> Link::Wait_Reply(const Packet &request,
                                       RetransmissionTimer::Duration timeout) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers every datagram: stray or late ones are dropped without extending the
    // wait.
    const Clock::time_point deadline = Clock::now() + timeout;
    for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
        UdpSocket::Peer from;
        const auto datagram = m_socket.Receive_View(
            std::chrono::duration_cast<RetransmissionTimer::Duration>(deadline - now), &from);
        // The view lives only until the next receive; Decode copies the data into the Packet
        // before the loop receives again.
        if (!datagram || !(from == m_peer))
            continue;
        auto reply = Decode(*datagram);
        // Only this request's session, sequence and command with the reply flag count; a late
        // reply to an earlier request carries a lower sequence number and is skipped.
        if (!reply || reply->session != request.session || reply->sequence != request.sequence ||
            reply->command != (request.command | kReplyFlag))
            continue;
        return reply;
    }
    return std::nullopt;
}

std::string Abandon_Unanswered(UdpSocket &socket, const std::string &host,
                               const std::vector<std::uint16_t> &ports, Session &session) {
    std::string tried;
    for (const std::uint16_t port : ports) {
        // Each port gets a Link on the shared session, so each End_Session takes the next sequence
        // number; when host is no IPv4 address nothing is sent, yet the port is still named.
        if (const auto peer = UdpSocket::Make_Peer(host, port))
            Link(socket, *peer, session, LinkTiming{}).Abandon();
        // Ports 5000 and 5001 give "port 5000 nor on port 5001".
        tried += (tried.empty() ? "port " : " nor on port ") + std::to_string(port);
    }
    return "the device at " + host + " does not answer on " + tried;
}

} // namespace gx::boot
