// Any bytes as a conversation with the simulated boot loader. Random bytes rarely pass the
// CRC, so the input is read as a list of requests, each built into a well-formed datagram
// (or, when its flag says so, sent as the raw bytes): flags u8, command u8, session u8,
// sequence u8, address u32, time step u8 (x 100 ms), length u8, data. Whatever arrives, the
// device must answer only well-formed replies, keep every stored area within its size, and
// store a parameter block only with a right checksum.
#include "common/file_io.h"
#include "common/little_endian.h"
#include "device/device_image.h"
#include "device_sim.h"
#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path &Memory_Dir() {
    static const fs::path dir = [] {
        const fs::path shm = "/dev/shm";
        const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
        const fs::path made = base / ("gx_fuzz_sim_" + std::to_string(::getpid()));
        Remove_At_Exit(made);
        return made;
    }();
    return dir;
}

void Check_Memory() {
    for (const gx::sim::MemoryArea &area : gx::sim::Memory_Areas()) {
        std::error_code ec;
        const fs::path path = Memory_Dir() / area.name;
        if (!fs::exists(path, ec))
            continue;
        if (fs::file_size(path, ec) > area.capacity)
            std::abort();
        if (area.base == gx::kParameterBlockAddress) {
            const auto block = gx::Read_File_Bytes(path);
            if (!block || block->size() != gx::kParameterBlockSize ||
                gx::Read_U32(*block, gx::kChecksumOffset) != gx::Parameter_Block_Checksum(*block))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    std::error_code ec;
    fs::remove_all(Memory_Dir(), ec);
    gx::sim::DeviceSim device(Memory_Dir(), "GX114 fuzz", std::chrono::seconds(5));
    auto now = gx::sim::DeviceSim::Clock::time_point();
    const std::string input(reinterpret_cast<const char *>(data), size);
    constexpr std::size_t kHead = 10;
    for (std::size_t at = 0; at + kHead <= input.size();) {
        const std::uint8_t flags = data[at];
        gx::boot::Packet request;
        request.command = data[at + 1];
        request.session = data[at + 2];
        request.sequence = data[at + 3];
        request.address = gx::Read_U32(input, at + 4);
        now += std::chrono::milliseconds(100 * data[at + 8]);
        // Begin and end of a whole parameter block are worth reaching: a long length.
        const std::size_t length = (flags & 2) != 0 ? std::size_t(data[at + 9]) * 16 : data[at + 9];
        const std::string body = input.substr(at + kHead, length);
        at += kHead + body.size();
        request.data = body;
        const std::string datagram = (flags & 1) != 0 ? body : gx::boot::Encode(request);
        if (const auto reply = device.Handle({0x0100007F, 4000}, datagram, now)) {
            const auto decoded = gx::boot::Decode(*reply);
            if (!decoded || (decoded->command & gx::boot::kReplyFlag) == 0)
                std::abort();
        }
    }
    Check_Memory();
    return 0;
}
