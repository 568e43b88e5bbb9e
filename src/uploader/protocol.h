#pragma once

#include "common/little_endian.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The boot protocol between the uploader and the gateway (and its simulator): one UDP
// datagram per request, one per reply, stop-and-wait. Every request belongs to a session
// (a random identity chosen by the uploader) and carries the session's next sequence number,
// so that the device can refuse late duplicates. The layout is described in
// docs/uploader-protocol.md.
namespace gx::boot {

inline constexpr std::string_view kMagic = "GXUP";
inline constexpr std::uint8_t kProtocolVersion = 2;
inline constexpr std::size_t kHeaderSize = 24;
inline constexpr std::size_t kTrailerSize = 4;
inline constexpr std::size_t kMaxData = 1024;
inline constexpr std::uint8_t kReplyFlag = 0x80;

enum Command : std::uint8_t {
    Hello = 0x01,          // who are you; the reply carries the device's identity text
    Enter_Boot = 0x02,     // application: restart into the boot loader
    Unlock = 0x03,         // data: u32 protection code, at the protection address
    Erase = 0x04,          // data: u32 length of memory to erase at the address
    Begin = 0x05,          // data: u32 length of the image that follows at the address
    Write = 0x06,          // data: bytes for the address
    End = 0x07,            // data: u32 length, u32 CRC-32 of the whole image
    Read = 0x08,           // data: u16 number of bytes to read at the address
    Device_Command = 0x09, // data: command bytes for a control address
    Start_App = 0x0A,      // leave the boot loader and start the application; ends the session
    End_Session = 0x0B,    // the uploader is done: the device is free for another session
    Query_Area = 0x0C,     // what the area at the address holds: the reply carries its u32
                           // length and u32 CRC-32 (0 and 0 when it holds nothing)
};

enum ReplyStatus : std::uint8_t {
    Ok = 0,
    Bad_Packet = 1,
    Unknown_Command = 2,
    Bad_Address = 3,
    Bad_Length = 4,
    No_Image_Begun = 5,
    Crc_Mismatch = 6,
    Bad_Block_Checksum = 7,
    Wrong_Code = 8,
    Storage_Failed = 9,
    Busy = 10,       // another session is open
    No_Session = 11, // a request other than hello or enter boot outside any session
};

// The identity text of a hello reply begins with the device's model code ("GX114"), then a
// blank and free text.
std::string_view Identity_Model(std::string_view identity);

struct Packet {
    std::uint8_t command = 0; // with kReplyFlag in replies
    std::uint8_t status = 0;  // replies only
    std::uint32_t session = 0;
    std::uint32_t sequence = 0;
    std::uint32_t address = 0;
    std::string data;
};

std::uint32_t Crc32(std::string_view bytes);
std::string Encode(const Packet &packet);
// The same into `out`, whose memory is used again: a request with `data`, the other fields
// from `header` (its own data is ignored).
void Encode_Into(std::string &out, const Packet &header, std::string_view data);
// Nothing for a datagram that is not a well-formed packet of this protocol.
std::optional<Packet> Decode(std::string_view datagram);

const char *Status_Text(std::uint8_t status);
const char *Command_Name(std::uint8_t command);

// A UDP socket on IPv4 (blocking receive with a time-out).
class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket &) = delete;
    UdpSocket &operator=(const UdpSocket &) = delete;

    // Binds to `address`:`port` (port 0: any free port). False with `error` set on failure.
    bool Open(const std::string &address, std::uint16_t port, std::string &error);
    std::uint16_t Local_Port() const;

    struct Peer {
        std::uint32_t address = 0; // network byte order
        std::uint16_t port = 0;    // host byte order
        bool operator==(const Peer &) const = default;
    };
    // Resolves a dotted IPv4 address; nothing when it is not one.
    static std::optional<Peer> Make_Peer(const std::string &address, std::uint16_t port);
    static std::string Peer_Text(const Peer &peer);

    bool Send_To(const Peer &peer, std::string_view bytes);
    // Waits at most `timeout_ms` for one datagram.
    std::optional<std::string> Receive(int timeout_ms, Peer *from);
    // The same with a wait finer than a millisecond.
    std::optional<std::string> Receive(std::chrono::microseconds timeout, Peer *from);
    // The same without a copy: the datagram in the socket's own memory, valid until the next
    // receive.
    std::optional<std::string_view> Receive_View(std::chrono::microseconds timeout, Peer *from);

private:
    int m_fd = -1;
    std::string m_buffer; // the largest datagram, made at the first receive
};

// How long a request waits for its reply, and how often it is sent. The wait of an attempt
// follows the measured round trip (RetransmissionTimer) with `reply_timeout_ms` as its
// ceiling; a request is given up when its attempts have waited `attempts` times the ceiling
// in all, as long as the fixed waits of before.
struct LinkTiming {
    int reply_timeout_ms = 250; // the longest wait of one attempt
    int attempts = 8;           // the patience of a request, in ceilings
};

// The retransmission timeout of a link, as TCP keeps it: the smoothed round trip plus four
// times its mean deviation, at least kFloor and at most the ceiling; the ceiling until the
// first round trip is measured. Each repetition of a request doubles the wait, up to the
// ceiling. Only a request answered at its first sending is measured: the reply to one sent
// again may answer either copy.
class RetransmissionTimer {
public:
    using Duration = std::chrono::microseconds;
    // Below this a wait is shorter than the scheduling jitter of a busy computer: the request
    // would be sent again with its reply on the way.
    static constexpr Duration kFloor{2000};
    // Before the first round trip is measured the wait is this part of the ceiling, doubled at
    // each repetition: a first request that is lost costs tens of milliseconds, not the whole
    // ceiling, and a device slower than that only receives the request twice (a repetition of
    // a performed request is answered, never performed again).
    static constexpr int kUnmeasuredPart = 8;

    explicit RetransmissionTimer(Duration ceiling) : m_ceiling(ceiling) {}

    // The wait of the request's `attempt`-th sending (1: the first).
    Duration Timeout(int attempt = 1) const;
    void Measured(Duration round_trip);
    int Samples() const { return m_samples; }

private:
    Duration m_ceiling;
    Duration m_smoothed{0};
    Duration m_deviation{0};
    int m_samples = 0;
};

// One conversation with the device: a random identity (never 0) and the sequence number of its
// last request. The device performs only requests newer than the last one it performed, so a
// late duplicate can never undo what came after it.
struct Session {
    std::uint32_t id = New_Session_Id();
    std::uint32_t sequence = 0;

    static std::uint32_t New_Session_Id();
};

// What became of a request sent until its reply came.
struct Exchange {
    std::optional<Packet> reply; // nothing: no reply after every attempt, or a send failed
    bool send_failed = false;    // the socket did not send the last attempt
    int attempts = 0;            // the times it was sent, or tried to be
    int unanswered = 0;          // the attempts whose wait for the reply ran out
};

// Talks to one device within a session, stop-and-wait. The socket and the session are the
// caller's and outlive the link (not owned).
class Link {
public:
    Link(UdpSocket &socket, const UdpSocket::Peer &peer, Session &session, const LinkTiming &timing)
        : m_socket(socket), m_peer(peer), m_session(session), m_timing(timing),
          m_timer(std::chrono::milliseconds(timing.reply_timeout_ms)) {}

    // Sends a request with the session's next sequence number until its reply (the same
    // session, sequence number and command, from the peer) arrives, at most `attempts` times;
    // late replies to earlier requests and stray datagrams are dropped. The device answers a
    // repeated request again without performing it twice, so repeating is always safe. The
    // reply comes whatever its status: what a refusal means is the caller's to say.
    Exchange Request(std::uint8_t command, std::uint32_t address, std::string_view data = {});

    // Tells the device the session is over, once and without waiting, so that it does not
    // stay busy until its time-out after a failure.
    void Abandon();

    const UdpSocket::Peer &Peer() const { return m_peer; }
    const RetransmissionTimer &Timer() const { return m_timer; }
    std::string Where() const { return UdpSocket::Peer_Text(m_peer); }

private:
    std::optional<Packet> Wait_Reply(const Packet &request, RetransmissionTimer::Duration timeout);

    UdpSocket &m_socket;
    UdpSocket::Peer m_peer;
    Session &m_session;
    LinkTiming m_timing;
    RetransmissionTimer m_timer;
    std::string m_request; // the datagram of the last request; its memory serves the next
};

// After a hello that none of `ports` of `host` answered: a hello may have opened the session
// with every reply lost, so the device is told once on each port that the session is over.
// Returns the reason for the caller's failure ("the device at HOST does not answer on port A
// nor on port B").
std::string Abandon_Unanswered(UdpSocket &socket, const std::string &host,
                               const std::vector<std::uint16_t> &ports, Session &session);

} // namespace gx::boot
