/*
 * Simulates the gateway's boot loader over the upload protocol, keeping each memory area as a file
 * in a folder. Handle decodes a datagram and applies the session rules: one open session, repeats
 * answered from the kept reply, late requests dropped, others refused. New requests go on to
 * Perform, which acts on the staged image or the area files. An image is built in memory from
 * Begin through Write to End, which checks its length and CRC-32 before it replaces the area's
 * file. Reads and area queries go through Stored, which keeps each file's bytes until the file's
 * size or time changes.
 */
#include "device_sim.h"

#include "common/file_io.h"
#include "device/device_image.h"
#include "device/image_decoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace gx::sim {

using namespace gx::boot;

namespace {

// Past 64 ended sessions the oldest identity is dropped, and a late request of that session is
// then handled as one of an unknown session.
constexpr std::size_t kRememberedSessions = 64;

// At least five upper-case hex digits: 0x7000 gives "0x07000", 0x80000 gives "0x80000".
std::string Hex(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%05X", static_cast<unsigned>(value));
    return buffer;
}

} // namespace

// A function-local static, so each MemoryArea keeps its address for the program's life, which lets
// m_stored key on area pointers. Other code relies on the order: index 0 is the parameter block, 1
// the firmware, 2 the variable area.
const std::vector<MemoryArea> &Memory_Areas() {
    static const std::vector<MemoryArea> areas = {
        {"parameter-block-07000.bin", kParameterBlockAddress,
         static_cast<std::uint32_t>(kParameterBlockSize)},
        {"firmware-08000.bin", kFirmwareAddress, static_cast<std::uint32_t>(kFirmwareAreaCapacity)},
        {"variable-area-80000.bin", kVariableAreaAddress,
         static_cast<std::uint32_t>(kVariableAreaCapacity)},
    };
    return areas;
}

DeviceSim::DeviceSim(std::filesystem::path memory_dir, std::string identity,
                     Clock::duration session_timeout)
    : m_dir(std::move(memory_dir)), m_identity(std::move(identity)),
      m_session_timeout(session_timeout) {}

const MemoryArea *DeviceSim::Area_At(std::uint32_t address) const {
    for (const MemoryArea &area : Memory_Areas()) {
        // Compares the offset from the base with the capacity instead of adding base and capacity,
        // so the test cannot wrap around.
        if (address >= area.base && address - area.base < area.capacity)
            return &area;
    }
    return nullptr;
}

std::filesystem::path DeviceSim::Area_Path(const MemoryArea &area) const {
    return m_dir / area.name;
}

// The bytes of the area's file, nothing when it holds none (no file, or one that cannot be
// read). The file is read again only when its size or time differs from the kept copy's.
const std::string *DeviceSim::Stored(const MemoryArea &area) {
    const std::filesystem::path path = Area_Path(area);
    // One look at the file for its size and time: a read-back asks at every 1 KB.
    struct stat st {};
    const bool missing = ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode);
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    // Nanoseconds, so a rewrite within the same second is still seen where the file system keeps
    // sub-second times.
    const std::int64_t time = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    auto kept = m_stored.find(&area);
    // The kept copy is forgotten, so a file that reappears is always read, even if its size and
    // time match the old ones.
    if (missing) {
        if (kept != m_stored.end())
            m_stored.erase(kept);
        return nullptr;
    }
    // A failed read that was kept also gives null here, so an unreadable file is not tried again
    // until its size or time changes.
    if (kept != m_stored.end() && kept->second.size == size && kept->second.time_ns == time)
        return kept->second.bytes ? &*kept->second.bytes : nullptr;
    ++m_stored_file_reads;
    auto read = Read_File_Bytes(path);
    StoredArea &entry = m_stored[&area];
    entry.bytes = read ? std::optional<std::string>(std::move(*read)) : std::nullopt;
    entry.size = size;
    entry.time_ns = time;
    return entry.bytes ? &*entry.bytes : nullptr;
}

bool DeviceSim::Finished(std::uint32_t session) const {
    return std::find(m_finished.begin(), m_finished.end(), session) != m_finished.end();
}

// Only an open session is closed. m_session itself stays, so a repeat of its final request can
// still be answered from last_reply.
void DeviceSim::Close_Session(const std::string &why) {
    if (!m_session || !m_session->open)
        return;
    m_session->open = false;
    m_finished.push_back(m_session->id);
    if (m_finished.size() > kRememberedSessions)
        m_finished.pop_front();
    // An image begun in the session and not ended is dropped: the stored areas keep their
    // content.
    m_staging_area = nullptr;
    m_staging.clear();
    m_log.push_back("session " + Hex(m_session->id) + " " + why);
}

// Unlike Close_Session, this also drops m_session and the finished list, so requests of any
// earlier session are afterwards treated as those of a new one. The store counter and the area
// files stay.
void DeviceSim::Restart() {
    m_restart_due = false;
    m_session.reset();
    m_finished.clear();
    m_staging_area = nullptr;
    m_staging.clear();
    m_app_started = false;
    m_log.push_back("restarted: the reply is lost, every session forgotten");
}

std::optional<std::string> DeviceSim::Handle(const UdpSocket::Peer &from, std::string_view datagram,
                                             Clock::time_point now) {
    const auto request = Decode(datagram);
    if (!request || (request->command & kReplyFlag) != 0)
        return std::nullopt;
    const std::string what = std::string(Command_Name(request->command)) + " #" +
                             std::to_string(request->sequence) + " of session " +
                             Hex(request->session) + " from " + UdpSocket::Peer_Text(from);
    // Expiry is checked only when the next request comes, against the time of the last performed
    // request; the expired session then counts as finished.
    if (m_session && m_session->open && now - m_session->last_request > m_session_timeout)
        Close_Session("expired");

    auto answer = [&](Packet reply) {
        reply.command = static_cast<std::uint8_t>(request->command | kReplyFlag);
        reply.session = request->session;
        reply.sequence = request->sequence;
        reply.address = request->address;
        return Encode(reply);
    };
    const bool own = m_session && m_session->id == request->session;
    // Checked before the closed test below, so repeating the request that ended a session still
    // gets its kept reply.
    if (own && request->sequence == m_session->last_sequence) {
        m_log.push_back("repeated " + what + " answered again");
        return m_session->last_reply;
    }
    // Example: with last_sequence 7, sequence 6 is ignored, 7 is answered again (above) and 8 is
    // performed.
    if (own ? (!m_session->open || request->sequence < m_session->last_sequence)
            : Finished(request->session)) {
        // A late duplicate: performing it again could undo what was done since.
        m_log.push_back("late " + what + " ignored");
        return std::nullopt;
    }
    if (!own) {
        Packet refusal;
        if (m_session && m_session->open) {
            refusal.status = Busy;
            m_log.push_back(what + " refused: " + Status_Text(Busy));
            return answer(refusal);
        }
        if (request->command != Hello && request->command != Enter_Boot) {
            refusal.status = No_Session;
            m_log.push_back(what + " refused: " + Status_Text(No_Session));
            return answer(refusal);
        }
        // last_sequence starts at 0, and an image staged in an earlier session is dropped.
        m_session = Session{request->session, true, 0, {}, now};
        m_staging_area = nullptr;
        m_staging.clear();
        m_log.push_back("session " + Hex(request->session) + " opened by " +
                        UdpSocket::Peer_Text(from));
    }
    std::string bytes = answer(Perform(*request));
    // Checked before m_session is touched, because Restart resets it; the reply is neither kept
    // nor sent.
    if (m_restart_due) {
        Restart();
        return std::nullopt;
    }
    m_session->last_sequence = request->sequence;
    m_session->last_reply = bytes;
    m_session->last_request = now;
    // Closed after last_reply is kept, so a repeat of the ending request is answered again.
    if (request->command == End_Session || request->command == Start_App)
        Close_Session("ended");
    return bytes;
}

// Fills only the reply's status and data; Handle adds the header. Every refusal returns before any
// state changes.
Packet DeviceSim::Perform(const Packet &request) {
    Packet reply;
    auto refuse = [&](ReplyStatus status) {
        reply.status = status;
        m_log.push_back(std::string(Command_Name(request.command)) + " at " + Hex(request.address) +
                        " refused: " + Status_Text(status));
        return reply;
    };
    const std::string &data = request.data;
    switch (request.command) {
    case Hello:
        reply.data = m_identity;
        return reply;
    case Enter_Boot:
        m_app_started = false;
        return reply;
    case Unlock:
        if (data.size() != 4)
            return refuse(Bad_Length);
        if (request.address != kControlBase || Read_U32(data, 0) != kProtectionCode)
            return refuse(Wrong_Code);
        return reply;
    case Erase: {
        const MemoryArea *area = Area_At(request.address);
        // Only at an area's base. The reply reports success even when there was no file to remove.
        if (area == nullptr || request.address != area->base)
            return refuse(Bad_Address);
        std::error_code ec;
        std::filesystem::remove(Area_Path(*area), ec);
        m_log.push_back("erased " + area->name);
        return reply;
    }
    case Begin: {
        const MemoryArea *area = Area_At(request.address);
        if (area == nullptr || request.address != area->base)
            return refuse(Bad_Address);
        if (data.size() != 4 || Read_U32(data, 0) > area->capacity)
            return refuse(Bad_Length);
        m_staging_area = area;
        m_staging_address = request.address;
        // Filled with 0xFF as erased flash reads, so gaps never written keep that value.
        m_staging.assign(Read_U32(data, 0), '\xFF');
        m_log.push_back("receiving " + std::to_string(m_staging.size()) + " bytes for " +
                        area->name);
        return reply;
    }
    case Write: {
        if (m_staging_area == nullptr)
            return refuse(No_Image_Begun);
        // Example: after a Begin of 4096 bytes at 0x08000, a Write of 1024 bytes at 0x08C00 ends
        // at offset 4096 and is accepted; 1025 bytes would be refused.
        if (request.address < m_staging_address ||
            request.address - m_staging_address + data.size() > m_staging.size())
            return refuse(Bad_Address);
        m_staging.replace(request.address - m_staging_address, data.size(), data);
        return reply;
    }
    case End: {
        // The 8 data bytes give the image length and its CRC-32; the address must be the one named
        // in Begin.
        if (m_staging_area == nullptr || request.address != m_staging_address)
            return refuse(No_Image_Begun);
        if (data.size() != 8 || Read_U32(data, 0) != m_staging.size())
            return refuse(Bad_Length);
        if (Read_U32(data, 4) != Crc32(m_staging))
            return refuse(Crc_Mismatch);
        // The parameter block must also be exactly its full size and carry a valid checksum,
        // checked before anything is written.
        if (m_staging_area->base == kParameterBlockAddress) {
            if (m_staging.size() != kParameterBlockSize ||
                Parameter_Block_Checksum(m_staging) != Read_U32(m_staging, kChecksumOffset))
                return refuse(Bad_Block_Checksum);
        }
        std::error_code ec;
        std::filesystem::create_directories(m_dir, ec);
        // Stored whole, as flash is, but not flushed to the disk: a simulated device's memory
        // need not outlive a crash of the computer, and the flush would time the disk of the
        // computer rather than the update.
        if (!Write_Transient_File_Atomic(Area_Path(*m_staging_area), m_staging))
            return refuse(Storage_Failed);
        m_log.push_back("stored " + std::to_string(m_staging.size()) + " bytes in " +
                        m_staging_area->name);
        // The reply tells what the device now holds, read from its memory, so the uploader
        // can confirm it is the image it sent.
        const std::string *stored = Stored(*m_staging_area);
        Append_U32(reply.data, stored ? static_cast<std::uint32_t>(stored->size()) : 0);
        Append_U32(reply.data, stored ? Crc32(*stored) : 0);
        m_staging_area = nullptr;
        m_staging.clear();
        // Counts every stored image; with a restart count of 0 the test never holds, since
        // m_stores is at least 1 after the increment.
        m_restart_due = ++m_stores == m_restart_after_store;
        return reply;
    }
    case Query_Area: {
        if (!m_knows_area_query)
            return refuse(Unknown_Command);
        const MemoryArea *area = Area_At(request.address);
        if (area == nullptr || request.address != area->base)
            return refuse(Bad_Address);
        // Nothing stored holds no bytes: length 0, and the CRC-32 of no bytes is 0.
        const std::string *stored = Stored(*area);
        const std::string_view held = stored ? std::string_view(*stored) : std::string_view();
        Append_U32(reply.data, static_cast<std::uint32_t>(held.size()));
        // Proper gives 8 data bytes, Short 4 (length only), Long 12 with a trailing zero word.
        if (m_area_query_reply != AreaQueryReply::Short)
            Append_U32(reply.data, Crc32(held));
        if (m_area_query_reply == AreaQueryReply::Long)
            Append_U32(reply.data, 0);
        return reply;
    }
    case Read: {
        // Unlike Erase and Begin, a read may start anywhere in an area. Example: 1024 bytes at
        // 0x08400 give offset 1024 in the firmware area, so its file must hold at least 2048
        // bytes.
        const MemoryArea *area = Area_At(request.address);
        if (area == nullptr)
            return refuse(Bad_Address);
        if (data.size() != 2 || Read_U16(data, 0) > kMaxData)
            return refuse(Bad_Length);
        const std::string *stored = Stored(*area);
        const std::size_t offset = request.address - area->base;
        const std::size_t count = Read_U16(data, 0);
        if (!stored || offset + count > stored->size())
            return refuse(Bad_Address);
        reply.data = stored->substr(offset, count);
        return reply;
    }
    case Device_Command:
        // Any non-empty command in the control range 0x07800 up to 0x08000 is only logged.
        if (request.address < kControlBase || request.address >= kControlEnd || data.empty())
            return refuse(Bad_Address);
        m_log.push_back("command at " + Hex(request.address) + ", " + std::to_string(data.size()) +
                        " bytes");
        return reply;
    case Start_App:
        m_app_started = true;
        m_log.push_back("application started");
        return reply;
    case End_Session:
        return reply;
    default:
        return refuse(Unknown_Command);
    }
}

// Reads each file directly, without a DeviceSim's kept copies; the indices follow the order of
// Memory_Areas.
std::string Describe_Memory(const std::filesystem::path &memory_dir) {
    const auto &areas = Memory_Areas();
    const auto bank1 = Read_File_Bytes(memory_dir / areas[0].name);
    const auto bank2 = Read_File_Bytes(memory_dir / areas[2].name);
    const auto firmware = Read_File_Bytes(memory_dir / areas[1].name);
    std::string out;
    out += firmware ? "Firmware at 0x08000, " + std::to_string(firmware->size()) + " bytes\n"
                    : "Firmware at 0x08000: none stored\n";
    out += bank1 ? Describe_Parameter_Block(*bank1) : "Parameter block at 0x07000: none stored\n";
    out += bank2 ? Describe_Variable_Area(*bank2) : "Variable area at 0x80000: none stored\n";
    return out;
}

} // namespace gx::sim
