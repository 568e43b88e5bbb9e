#pragma once

#include "uploader/protocol.h"

#include <cstdint>
#include <filesystem>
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

// The simulated boot loader: answers requests, keeps written images in `memory_dir`, and
// remembers the last reply per sender so that a repeated request is answered again without
// being performed twice.
class DeviceSim {
public:
    explicit DeviceSim(std::filesystem::path memory_dir);

    // The reply datagram for one request datagram; nothing for a datagram that is not a
    // request of the protocol.
    std::optional<std::string> Handle(const boot::UdpSocket::Peer &from, std::string_view datagram);

    bool Application_Started() const { return m_app_started; }
    const std::vector<std::string> &Log() const { return m_log; }

private:
    boot::Packet Perform(const boot::Packet &request);
    const MemoryArea *Area_At(std::uint32_t address) const;
    std::filesystem::path Area_Path(const MemoryArea &area) const;

    std::filesystem::path m_dir;
    // The image being received (Begin .. End).
    const MemoryArea *m_staging_area = nullptr;
    std::uint32_t m_staging_address = 0;
    std::string m_staging;
    bool m_app_started = false;
    std::vector<std::string> m_log;

    struct LastReply {
        boot::UdpSocket::Peer peer;
        std::uint32_t sequence = 0;
        std::uint8_t command = 0;
        std::string reply;
    };
    std::optional<LastReply> m_last;
};

// The decoded account of the parameter block and variable area kept in `memory_dir`.
std::string Describe_Memory(const std::filesystem::path &memory_dir);

} // namespace gx::sim
