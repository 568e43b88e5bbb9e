// The simulated boot loader's session rules, request by request.
#include "device_sim.h"

#include "common/little_endian.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace gx::boot;
using gx::sim::DeviceSim;

class DeviceSimTest : public ::testing::Test {
protected:
    // Sends one request; the reply, nothing when the device does not answer.
    std::optional<Packet> Ask(std::uint32_t session, std::uint32_t sequence, std::uint8_t command,
                              std::uint32_t address = 0, std::string data = {},
                              DeviceSim::Clock::duration after = {}) {
        Packet request;
        request.command = command;
        request.session = session;
        request.sequence = sequence;
        request.address = address;
        request.data = std::move(data);
        const auto reply = m_device.Handle({0x0100007F, 5000}, Encode(request), m_start + after);
        return reply ? Decode(*reply) : std::nullopt;
    }
    // The same; the reply's status, or -1 when the device does not answer.
    int Send(std::uint32_t session, std::uint32_t sequence, std::uint8_t command,
             std::uint32_t address = 0, std::string data = {},
             DeviceSim::Clock::duration after = {}) {
        const auto reply = Ask(session, sequence, command, address, std::move(data), after);
        return reply ? reply->status : -1;
    }
    static std::string U32(std::uint32_t value) {
        std::string out;
        gx::Append_U32(out, value);
        return out;
    }
    // A whole variable-area image in session `session` from sequence 2 on (after its hello).
    void Store_Variable_Area(std::uint32_t session, const std::string &image) {
        ASSERT_EQ(Send(session, 2, Erase, 0x80000, U32(16)), Ok);
        ASSERT_EQ(Send(session, 3, Begin, 0x80000, U32(image.size())), Ok);
        ASSERT_EQ(Send(session, 4, Write, 0x80000, image), Ok);
        ASSERT_EQ(Send(session, 5, End, 0x80000, U32(image.size()) + U32(Crc32(image))), Ok);
    }
    std::string Stored() const {
        std::ifstream in(m_dir / "variable-area-80000.bin", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The simulator makes its memory folder itself, on the first write.
    const gx::test::TempDir m_temp{"gx_sim"};
    const fs::path m_dir = m_temp / "memory";
    DeviceSim m_device{m_dir, "GX114 test", std::chrono::seconds(5)};
    DeviceSim::Clock::time_point m_start = DeviceSim::Clock::now();
};

// A read-back asks for an image 1 KB at a time: the stored file is read once (to confirm the
// store), not once per read; a file replaced behind the device's back is read again.
// The protocol's CRC-32: the standard check values, and a long buffer as the bitwise
// definition gives it (the device computes it so over a whole image).
TEST(BootCrc32Test, IsTheStandardCrc32) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    std::string image(100000, '\0');
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 7919) >> 3);
    const auto bitwise = [](std::string_view bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char c : bytes) {
            crc ^= static_cast<unsigned char>(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        return crc ^ 0xFFFFFFFFu;
    };
    EXPECT_EQ(Crc32(image), bitwise(image));
    // Eight bytes are summed at a time: every length of the rest, from every start.
    const std::string_view bytes(image);
    for (std::size_t start = 0; start < 8; ++start)
        for (std::size_t length = 0; length <= 24; ++length)
            EXPECT_EQ(Crc32(bytes.substr(start, length)), bitwise(bytes.substr(start, length)))
                << start << " " << length;
}

TEST_F(DeviceSimTest, ReadBackReadsTheStoredFileOnce) {
    std::string image(16 * 1024, '\0');
    for (std::size_t k = 0; k < image.size(); ++k)
        image[k] = static_cast<char>(k * 7 + k / 256);
    std::uint32_t sequence = 1;
    ASSERT_EQ(Send(7, sequence++, Hello), Ok);
    ASSERT_EQ(Send(7, sequence++, Begin, 0x80000, U32(image.size())), Ok);
    for (std::size_t at = 0; at < image.size(); at += 1024)
        ASSERT_EQ(Send(7, sequence++, Write, 0x80000 + at, image.substr(at, 1024)), Ok);
    ASSERT_EQ(Send(7, sequence++, End, 0x80000, U32(image.size()) + U32(Crc32(image))), Ok);
    EXPECT_EQ(m_device.Stored_File_Reads(), 1);

    std::string read_back;
    for (std::size_t at = 0; at < image.size(); at += 1024) {
        std::string count;
        gx::Append_U16(count, 1024);
        const auto reply = Ask(7, sequence++, Read, 0x80000 + at, count);
        ASSERT_TRUE(reply && reply->status == Ok) << at;
        read_back += reply->data;
    }
    EXPECT_EQ(read_back, image);
    EXPECT_EQ(m_device.Stored_File_Reads(), 1);

    std::ofstream(m_dir / "variable-area-80000.bin", std::ios::binary | std::ios::trunc)
        << "replaced";
    std::string count;
    gx::Append_U16(count, 8);
    const auto replaced = Ask(7, sequence++, Read, 0x80000, count);
    ASSERT_TRUE(replaced && replaced->status == Ok);
    EXPECT_EQ(replaced->data, "replaced");
    EXPECT_EQ(m_device.Stored_File_Reads(), 2);
}

TEST_F(DeviceSimTest, LateDuplicatesNeverUndoAFinishedUpdate) {
    ASSERT_EQ(Send(7, 1, Hello), Ok);
    Store_Variable_Area(7, "0123456789abcdef");
    // The last request repeated is answered again; anything older is not performed.
    EXPECT_EQ(Send(7, 5, End, 0x80000, U32(16) + U32(Crc32("0123456789abcdef"))), Ok);
    EXPECT_EQ(Send(7, 2, Erase, 0x80000, U32(16)), -1);
    EXPECT_EQ(Send(7, 3, Begin, 0x80000, U32(16)), -1);
    EXPECT_EQ(Stored(), "0123456789abcdef");
    ASSERT_EQ(Send(7, 6, End_Session), Ok);
    EXPECT_EQ(Send(7, 6, End_Session), Ok); // its reply was lost: answered again
    // After the session, none of its requests is performed, not even a newer-looking one.
    EXPECT_EQ(Send(7, 1, Hello), -1);
    EXPECT_EQ(Send(7, 2, Erase, 0x80000, U32(16)), -1);
    EXPECT_EQ(Send(7, 9, Erase, 0x80000, U32(16)), -1);
    EXPECT_EQ(Stored(), "0123456789abcdef");
}

TEST_F(DeviceSimTest, OneSessionAtATimeUntilItEndsOrFallsSilent) {
    ASSERT_EQ(Send(7, 1, Hello), Ok);
    ASSERT_EQ(Send(7, 2, Begin, 0x80000, U32(4)), Ok);
    EXPECT_EQ(Send(8, 1, Hello, 0, {}, std::chrono::seconds(1)), Busy);
    // Nor any other request of another session.
    EXPECT_EQ(Send(9, 1, Write, 0x80000, "abcd", std::chrono::seconds(1)), Busy);
    // Silent for longer than the time-out: the device is free again, the image begun is gone.
    EXPECT_EQ(Send(8, 1, Hello, 0, {}, std::chrono::seconds(7)), Ok);
    EXPECT_EQ(Send(8, 2, Write, 0x80000, "abcd", std::chrono::seconds(7)), No_Image_Begun);
    EXPECT_EQ(Send(7, 3, Write, 0x80000, "abcd", std::chrono::seconds(7)), -1);
    ASSERT_EQ(Send(8, 3, Start_App, 0, {}, std::chrono::seconds(7)), Ok);
    EXPECT_TRUE(m_device.Application_Started());
    EXPECT_EQ(Send(10, 1, Write, 0x80000, "abcd", std::chrono::seconds(8)), No_Session);
}

// A device that restarts right after storing (it flashes the image and boots again) loses
// the reply and every session: the end sent again finds no session. A new session can ask what
// each area holds (its length and CRC-32; nothing stored is 0 and 0); an older boot loader
// does not know the question.
TEST_F(DeviceSimTest, ARestartAfterStoringForgetsTheSessionAndTheAreaTellsWhatItHolds) {
    const std::string image = "0123456789abcdef";
    const std::string held = U32(16) + U32(Crc32(image));
    m_device.Set_Restart_After_Store(1);
    ASSERT_EQ(Send(7, 1, Hello), Ok);
    ASSERT_EQ(Send(7, 2, Begin, 0x80000, U32(16)), Ok);
    ASSERT_EQ(Send(7, 3, Write, 0x80000, image), Ok);
    EXPECT_EQ(Send(7, 4, End, 0x80000, held), -1);
    EXPECT_EQ(Stored(), image);
    EXPECT_EQ(Send(7, 4, End, 0x80000, held), No_Session);

    ASSERT_EQ(Send(8, 1, Hello), Ok);
    const auto variables = Ask(8, 2, Query_Area, 0x80000);
    ASSERT_TRUE(variables);
    EXPECT_EQ(variables->status, Ok);
    EXPECT_EQ(variables->data, held);
    const auto firmware = Ask(8, 3, Query_Area, 0x08000);
    ASSERT_TRUE(firmware);
    EXPECT_EQ(firmware->data, U32(0) + U32(0));
    EXPECT_EQ(Send(8, 4, Query_Area, 0x80010), Bad_Address); // not the start of an area
    ASSERT_EQ(Send(8, 5, End_Session), Ok);
    // Only the first store restarts the device.
    ASSERT_EQ(Send(9, 1, Hello), Ok);
    Store_Variable_Area(9, "fedcba9876543210");
    m_device.Set_Knows_Area_Query(false);
    EXPECT_EQ(Send(9, 6, Query_Area, 0x80000), Unknown_Command);
}

} // namespace
