#pragma once

#include "uploader/protocol.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gx::sim {

// One memory area of the simulated gateway, kept as a file in the memory folder.
struct MemoryArea {
    std::string name; // file name in the memory folder
    std::uint32_t base = 0;
    std::uint32_t capacity = 0;
};

// The areas: parameter block at 0x07000, firmware at 0x8000, variable area at 0x80000, and the
// boot loader's control addresses (protection, internal data, checksum command) at 0x07800.
const std::vector<MemoryArea> &Memory_Areas();
inline constexpr std::uint32_t kControlBase = 0x07800;
inline constexpr std::uint32_t kControlEnd = 0x08000;
inline constexpr std::uint32_t kProtectionCode = 0x3C5;

// The simulated boot loader: answers requests and keeps written images in `memory_dir`.
// It serves one session at a time: a hello (or enter boot) of a new session opens it, and
// until it ends (end session, start application, or `session_timeout` without a request)
// every other session is answered "busy". Within the session only a request newer than the
// last one performed is performed; the last one repeated is answered again, anything older
// is ignored, and so is every request of a session that has ended.
class DeviceSim {
public:
    using Clock = std::chrono::steady_clock;

    explicit DeviceSim(std::filesystem::path memory_dir,
                       std::string identity = "GX114 boot loader (simulator)",
                       Clock::duration session_timeout = std::chrono::seconds(5));

    // The reply datagram for one request datagram; nothing for a datagram that is not a
    // request of the protocol or that is refused without an answer.
    std::optional<std::string> Handle(const boot::UdpSocket::Peer &from, std::string_view datagram,
                                      Clock::time_point now = Clock::now());

    // An older boot loader, which answers the area query "unknown command".
    void Set_Knows_Area_Query(bool knows) { m_knows_area_query = knows; }
    // A boot loader whose answer to the area query is malformed: the length and CRC-32
    // followed by 4 bytes more, or the length alone (4 bytes).
    enum class AreaQueryReply { Proper, Long, Short };
    void Set_Area_Query_Reply(AreaQueryReply reply) { m_area_query_reply = reply; }
    // The device restarts (it flashes the image and boots again) right after it has stored its
    // `count`-th image, before it answers: the reply is lost, and the open session and the
    // ended ones are forgotten. 0: never.
    void Set_Restart_After_Store(int count) { m_restart_after_store = count; }

    bool Application_Started() const { return m_app_started; }
    const std::vector<std::string> &Log() const { return m_log; }
    // How many times a stored area's file has been read from the memory folder.
    int Stored_File_Reads() const { return m_stored_file_reads; }

private:
    boot::Packet Perform(const boot::Packet &request);
    const MemoryArea *Area_At(std::uint32_t address) const;
    std::filesystem::path Area_Path(const MemoryArea &area) const;
    const std::string *Stored(const MemoryArea &area);
    void Close_Session(const std::string &why);
    void Restart();
    bool Finished(std::uint32_t session) const;

    std::filesystem::path m_dir;
    std::string m_identity;
    Clock::duration m_session_timeout;
    // The image being received (Begin .. End).
    const MemoryArea *m_staging_area = nullptr;
    std::uint32_t m_staging_address = 0;
    std::string m_staging;
    bool m_app_started = false;
    std::vector<std::string> m_log;
    bool m_knows_area_query = true;
    AreaQueryReply m_area_query_reply = AreaQueryReply::Proper;
    int m_restart_after_store = 0;
    // What each area's file holds, kept with the file's size and time: a read-back asks for
    // an image 1 KB at a time, and reading the whole file for each would make it quadratic.
    // A file changed or removed behind the simulator's back is read again.
    struct StoredArea {
        std::optional<std::string> bytes; // nothing: no file
        std::uintmax_t size = 0;
        std::int64_t time_ns = 0; // the file's modification time
    };
    std::map<const MemoryArea *, StoredArea> m_stored;
    int m_stored_file_reads = 0;
    int m_stores = 0;
    bool m_restart_due = false;

    // The open session, or the one that ended last (its last reply is still answered again
    // when its final request is repeated).
    struct Session {
        std::uint32_t id = 0;
        bool open = false;
        std::uint32_t last_sequence = 0;
        std::string last_reply;
        Clock::time_point last_request;
    };
    std::optional<Session> m_session;
    std::deque<std::uint32_t> m_finished; // identities of ended sessions, newest last
};

// The decoded account of the parameter block and variable area kept in `memory_dir`.
std::string Describe_Memory(const std::filesystem::path &memory_dir);

} // namespace gx::sim
