#include "device/device_reader.h"

#include "common/little_endian.h"
#include "common/printable_text.h"
#include "device/device_image.h"
#include "project/model_profile.h"
#include "uploader/protocol.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace gx {

namespace {

using boot::Packet;
using boot::UdpSocket;

std::string Hex(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%05X", static_cast<unsigned>(value));
    return buffer;
}

// One session with the device, held as the uploader holds one (boot::Link), with the peer
// that answered its hello and the count of requests sent again.
class BootSession {
public:
    BootSession(UdpSocket &socket, const boot::LinkTiming &timing)
        : m_socket(socket), m_timing(timing) {}

    void Set_Peer(const UdpSocket::Peer &peer) { m_peer = peer; }
    std::string Where() const { return UdpSocket::Peer_Text(m_peer); }

    // The reply, whatever its status (a refusal is the caller's to read), or a failure when
    // none came.
    Result<Packet> Request(std::uint8_t command, std::uint32_t address, std::string data = {}) {
        const boot::Exchange exchange = Link_To_Peer().Request(command, address, std::move(data));
        m_repeats += std::max(0, exchange.attempts - 1);
        if (exchange.send_failed)
            return Failure{"cannot send to " + Where()};
        if (!exchange.reply)
            return Failure{"the device at " + Where() + " does not answer (" +
                           boot::Command_Name(command) + " request)"};
        return *exchange.reply;
    }

    // Tells the device the session is over, once and without waiting, so that it does not
    // stay busy until its time-out after a failure.
    void Abandon() { Link_To_Peer().Abandon(); }

    // After a hello that none of `ports` answered: frees the device on each; the reason.
    std::string Abandon_Unanswered(const std::string &host,
                                   const std::vector<std::uint16_t> &ports) {
        return boot::Abandon_Unanswered(m_socket, host, ports, m_session);
    }

    int Repeats() const { return m_repeats; }

private:
    boot::Link Link_To_Peer() { return boot::Link(m_socket, m_peer, m_session, m_timing); }

    UdpSocket &m_socket;
    boot::LinkTiming m_timing;
    UdpSocket::Peer m_peer;
    boot::Session m_session;
    int m_repeats = 0;
};

// A refusal of the device as a sentence.
std::string Refusal(std::uint8_t status) {
    return std::string("the device refuses: ") + boot::Status_Text(status);
}

bool Outside_Stored(std::uint8_t status) {
    return status == boot::Bad_Address || status == boot::Bad_Length;
}

// Reads one area of the device into `area`, from its current end on, in pieces of at most
// 1024 bytes.
class AreaReader {
public:
    AreaReader(BootSession &session, std::uint32_t base, std::string_view what)
        : m_session(session), m_base(base), m_what(what) {}

    const std::string &Bytes() const { return m_area; }
    std::string Take() { return std::move(m_area); }

    // Reads up to offset `end`. The first read of the area tells whether the device holds
    // one at all.
    Status Read_To(std::size_t end) {
        while (m_area.size() < end) {
            const std::size_t count = std::min(boot::kMaxData, end - m_area.size());
            const std::uint32_t at = Address();
            auto reply = Read(at, count);
            if (!reply)
                return Failure{reply.error()};
            if (reply->status != boot::Ok) {
                if (m_area.empty())
                    return Failure{"the device holds no " + std::string(m_what) +
                                   ": reading it at " + Hex(at) + " is refused (" +
                                   boot::Status_Text(reply->status) + ")"};
                return Failure{"the " + std::string(m_what) + " cannot be read whole at " +
                               Hex(at) + ": " + Refusal(reply->status)};
            }
            if (Status piece = Append(*reply, at, count); !piece)
                return piece;
        }
        return Status::Ok();
    }

    // Reads on until the zero byte that ends the text starting at offset `text`, within
    // `capacity` bytes, and keeps the area up to that zero (and at least to `keep`). `held` is
    // how many bytes the device says the area holds: nothing beyond is asked. A device that
    // cannot tell refuses to read beyond what it stores: a refused piece is asked again at half
    // its size, down to a single byte.
    Status Read_Text_End(std::size_t text, std::size_t keep, std::size_t capacity,
                         std::optional<std::size_t> held) {
        if (held)
            capacity = std::min(capacity, *held);
        std::size_t piece = boot::kMaxData;
        for (;;) {
            if (const std::size_t zero = m_area.find('\0', text); zero != std::string::npos) {
                m_area.resize(std::max(zero + 1, keep));
                return Status::Ok();
            }
            if (held && m_area.size() >= capacity)
                return Failure{"the text at " + Hex(m_base + static_cast<std::uint32_t>(text)) +
                               " of the " + std::string(m_what) +
                               " has no terminating zero in the " + std::to_string(capacity) +
                               " bytes the device holds"};
            if (m_area.size() >= capacity)
                return Failure{"the text at " + Hex(m_base + static_cast<std::uint32_t>(text)) +
                               " has no terminating zero within the " + std::string(m_what) +
                               "'s " + std::to_string(capacity) + " bytes"};
            const std::size_t count = std::min(piece, capacity - m_area.size());
            const std::uint32_t at = Address();
            auto reply = Read(at, count);
            if (!reply)
                return Failure{reply.error()};
            if (Outside_Stored(reply->status) && count > 1) {
                piece = count / 2;
                continue;
            }
            if (reply->status != boot::Ok)
                return Failure{"the text at " + Hex(m_base + static_cast<std::uint32_t>(text)) +
                               " of the " + std::string(m_what) +
                               " has no terminating zero in what the device holds (reading " +
                               Hex(at) + ": " + boot::Status_Text(reply->status) + ")"};
            if (Status appended = Append(*reply, at, count); !appended)
                return appended;
        }
    }

private:
    std::uint32_t Address() const { return m_base + static_cast<std::uint32_t>(m_area.size()); }

    Result<Packet> Read(std::uint32_t at, std::size_t count) {
        std::string data;
        Append_U16(data, static_cast<std::uint32_t>(count));
        return m_session.Request(boot::Read, at, std::move(data));
    }

    Status Append(const Packet &reply, std::uint32_t at, std::size_t count) {
        if (reply.data.size() != count)
            return Failure{"the device answers " + std::to_string(reply.data.size()) +
                           " bytes to a read of " + std::to_string(count) + " at " + Hex(at)};
        m_area += reply.data;
        return Status::Ok();
    }

    BootSession &m_session;
    std::uint32_t m_base;
    std::string_view m_what;
    std::string m_area;
};

Result<std::string> Fetch_Parameter_Block(BootSession &session) {
    AreaReader reader(session, kParameterBlockAddress, "parameter block");
    if (Status read = reader.Read_To(kParameterBlockSize); !read)
        return Failure{read.error()};
    return reader.Take();
}

// The offset in the variable area of a device address that must lie inside it; nothing when
// it does not.
std::optional<std::size_t> Area_Offset(std::uint32_t address) {
    if (address < kVariableAreaAddress || address - kVariableAreaAddress >= kVariableAreaCapacity)
        return std::nullopt;
    return address - kVariableAreaAddress;
}

// How many bytes the device holds in the area at `base`, as its area query tells; nothing
// from a device that does not know the query or answers it with something else.
std::optional<std::size_t> Held_Length(BootSession &session, std::uint32_t base) {
    auto reply = session.Request(boot::Query_Area, base);
    if (!reply || reply->status != boot::Ok || reply->data.size() < 4)
        return std::nullopt;
    return Read_U32(reply->data, 0);
}

Result<std::string> Fetch_Variable_Area(BootSession &session) {
    AreaReader reader(session, kVariableAreaAddress, "variable area");
    if (Status header = reader.Read_To(kVariableHeaderSize); !header)
        return Failure{header.error()};
    const std::string &area = reader.Bytes();
    const std::uint32_t count = Read_U16(area, 2);
    const std::uint32_t descriptors = Read_U32(area, 4);
    const std::uint32_t ntp = Read_U32(area, 8);

    // The header decides how much is read: nothing it announces may reach beyond the area.
    // Without variables the descriptors' address is not used.
    const auto first =
        count == 0 ? std::optional<std::size_t>(kVariableHeaderSize) : Area_Offset(descriptors);
    const std::size_t descriptors_end =
        first ? *first + std::size_t{kDescriptorSize} * count : kVariableAreaCapacity + 1;
    if (descriptors_end > kVariableAreaCapacity)
        return Failure{"the variable area's header is not valid: its " + std::to_string(count) +
                       " variables at " + Hex(descriptors) + " do not fit the area's " +
                       std::to_string(kVariableAreaCapacity) + " bytes"};
    const auto ntp_offset = Area_Offset(ntp);
    if (!ntp_offset)
        return Failure{"the variable area's header is not valid: the NTP server text at " +
                       Hex(ntp) + " lies outside the area"};
    if (Status read = reader.Read_To(descriptors_end); !read)
        return Failure{read.error()};

    // The texts follow the descriptors; the last of them ends the area.
    std::size_t last_text = *ntp_offset;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t name = Read_U32(area, *first + kDescriptorSize * k + 12);
        const auto offset = Area_Offset(name);
        if (!offset)
            return Failure{"the name of variable " + std::to_string(k + 1) + " at " + Hex(name) +
                           " lies outside the variable area"};
        last_text = std::max(last_text, *offset);
    }
    if (Status read = reader.Read_To(last_text); !read)
        return Failure{read.error()};
    // The last text's end is found within what the device holds, where it can tell: no read
    // beyond it is sent, which the device would refuse (and log).
    const std::optional<std::size_t> held = Held_Length(session, kVariableAreaAddress);
    if (Status read =
            reader.Read_Text_End(last_text, descriptors_end, kVariableAreaCapacity, held);
        !read)
        return Failure{read.error()};
    return reader.Take();
}

// The hello on each port in turn: the session with the first device that answers.
Result<std::string> Open_Session(BootSession &session, const std::string &host,
                                 const std::vector<std::uint16_t> &ports) {
    for (const std::uint16_t port : ports) {
        session.Set_Peer(*UdpSocket::Make_Peer(host, port));
        auto hello = session.Request(boot::Hello, 0);
        if (!hello)
            continue;
        if (hello->status == boot::Busy)
            return Failure{"device busy: the device at " + session.Where() +
                           " is serving another session; try again when it has ended"};
        if (hello->status != boot::Ok)
            return Failure{"the device at " + session.Where() +
                           " refuses the hello: " + boot::Status_Text(hello->status)};
        return hello->data;
    }
    return Failure{session.Abandon_Unanswered(host, ports)};
}

} // namespace

Result<DeviceImages> Read_Device_Images(const std::string &host, std::uint16_t port,
                                        const DeviceReadOptions &options) {
    if (!UdpSocket::Make_Peer(host, port))
        return Failure{"the device address \"" + host + "\" is not an IPv4 address"};
    std::vector<std::uint16_t> ports = {port};
    if (options.secondary_port && *options.secondary_port != port)
        ports.push_back(*options.secondary_port);

    UdpSocket socket;
    std::string error;
    if (!socket.Open("0.0.0.0", 0, error))
        return Failure{error};
    BootSession session(socket, options.timing);
    auto identity = Open_Session(session, host, ports);
    if (!identity)
        return Failure{identity.error()};

    DeviceImages images;
    images.identity = *identity;
    images.where = session.Where();
    // Only a device of the model whose images these are is read: another model's memory
    // would decode as nonsense.
    const std::string model =
        options.model.empty() ? std::string(kModelProfile.model_code) : options.model;
    if (boot::Identity_Model(images.identity) != model) {
        session.Abandon();
        return Failure{"the device at " + images.where + " is " +
                       Printable_Quoted(images.identity) + ", not a " + model +
                       ": nothing was read"};
    }

    auto bank1 = Fetch_Parameter_Block(session);
    auto bank2 = bank1 ? Fetch_Variable_Area(session) : Result<std::string>(Failure{});
    if (!bank1 || !bank2) {
        session.Abandon();
        return Failure{!bank1 ? bank1.error() : bank2.error()};
    }
    images.bank1 = std::move(*bank1);
    images.bank2 = std::move(*bank2);
    // The images are complete: a lost confirmation of the end only leaves the device to end
    // the session by its time-out.
    (void)session.Request(boot::End_Session, 0);
    images.repeats = session.Repeats();
    return images;
}

} // namespace gx
