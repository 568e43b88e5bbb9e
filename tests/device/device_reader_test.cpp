// Reading the device images over the boot protocol from the device simulator on loopback.
#include "device/device_reader.h"

#include "common/file_io.h"
#include "common/little_endian.h"
#include "device/device_image.h"
#include "support/device_simulator.h"
#include "support/temp_dir.h"
#include "uploader/protocol.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The two file names under which Store puts the images in the simulator's memory folder; the tests
// that damage or drop them rely on the same names.
const char *const kParameterBlockFile = "parameter-block-07000.bin";
const char *const kVariableAreaFile = "variable-area-80000.bin";

// Short waits where nothing answers, so that a dead port costs little.
gx::DeviceReadOptions Quick() {
    // Every test that expects silence or a refusal uses these timing values, so a port where
    // nothing answers fails after a few short waits.
    gx::DeviceReadOptions options;
    options.timing = {100, 3};
    return options;
}

// A loopback port where nothing listens: bound once for a free number, then closed.
std::uint16_t Dead_Port() {
    // Port 0 lets the system pick a free number; the socket is closed when it leaves scope at
    // return, so the number is free and nothing answers on it. A failed Open gives 0.
    gx::boot::UdpSocket socket;
    std::string error;
    return socket.Open("127.0.0.1", 0, error) ? socket.Local_Port() : 0;
}

// A compiled image with `names` variables named at length; the NTP text when `ntp`.
gx::DeviceImage Image(int names, std::size_t name_length, bool ntp) {
    // The parameter lookup answers only the device name and, when ntp is set, the NTP server URL;
    // every other key is left unset.
    gx::ImageSource source;
    source.has_params = true;
    source.param = [ntp](std::string_view key) -> std::optional<std::string> {
        if (key == "NTP_Server_URL" && ntp)
            return std::string("pool.ntp.org");
        if (key == "Eth_Conn_Device_Name")
            return std::string("reader test");
        return std::nullopt;
    };
    // The names live in a static vector that each call clears and refills, so a later call
    // replaces the names an earlier one made.
    static std::vector<std::string> texts;
    texts.clear();
    texts.reserve(static_cast<std::size_t>(names));
    // Each name is name_length letters 'n' followed by a four-digit index, so the names stay
    // distinct: k = 7 with name_length 4 gives "nnnn0007". Eight bytes hold the four digits and
    // the terminator for every k below 10000.
    for (int k = 0; k < names; ++k) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", k);
        texts.push_back(std::string(name_length, 'n') + number);
    }
    for (const std::string &name : texts)
        source.rows.push_back({"Y", "Int16", "0", "2", name, "Read/Write"});
    // A failed compile gives an empty image, which the first test's size assertion then stops on.
    auto image = gx::Compile_Image(source);
    return image.ok() ? *image : gx::DeviceImage{};
}

// Each test gets its own temporary folder; m_memory is the folder the simulator serves as device
// memory.
class DeviceReaderTest : public ::testing::Test {
protected:
    // Puts images into the device's memory as an update would have stored them.
    void Store(const std::string &bank1, const std::optional<std::string> &bank2) {
        // bank2 is written only when present, so a case without it leaves the device with no
        // variable area file.
        fs::create_directories(m_memory);
        std::ofstream(m_memory / kParameterBlockFile, std::ios::binary) << bank1;
        if (bank2)
            std::ofstream(m_memory / kVariableAreaFile, std::ios::binary) << *bank2;
    }
    // The options are passed to the simulator as given, such as "--drop" or "--identity" in the
    // tests below.
    std::unique_ptr<gx::test::DeviceSimulator> Start(std::vector<std::string> options = {}) {
        return gx::test::Start_Device_Simulator(GX_SIMULATOR, m_memory, std::move(options));
    }

    const gx::test::TempDir m_temp{"gx_device_reader"};
    const fs::path m_memory = m_temp / "memory";
};

// Variable areas of one piece and of many, and one whose last text ends past a piece: each is
// read exactly to the zero after its last text.
TEST_F(DeviceReaderTest, ReadsExactlyWhatTheDeviceHolds) {
    struct Case {
        const char *name;
        gx::DeviceImage image;
    };
    // The cases grow from an empty area to many pieces: 300 names of 50 + 4 characters come to
    // 16,200 bytes of text before their zeros, and the last case's names are 3,004 characters
    // each.
    const Case cases[] = {{"no variables, no NTP text", Image(0, 0, false)},
                          {"one variable and the NTP text", Image(1, 4, true)},
                          {"300 variables, 16 KB of names", Image(300, 50, true)},
                          {"a last name longer than a read", Image(2, 3000, false)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A parameter block of any other size means Image failed to compile, which would make the
        // rest of the case meaningless.
        ASSERT_EQ(c.image.bank1.size(), gx::kParameterBlockSize);
        Store(c.image.bank1, c.image.bank2);
        // A new simulator for each case serves the memory just stored; it stops when sim leaves
        // scope at the end of the iteration.
        const auto sim = Start();
        // Default options are used here, since a live simulator answers and the short waits are
        // not needed.
        auto images = gx::Read_Device_Images("127.0.0.1", sim->Port());
        ASSERT_TRUE(images.ok()) << images.error() << sim->Log();
        EXPECT_EQ(images->bank1, c.image.bank1);
        EXPECT_EQ(images->bank2, c.image.bank2);
        EXPECT_EQ(images->identity, "GX114 boot loader (simulator)");
        EXPECT_EQ(images->where, "127.0.0.1:" + std::to_string(sim->Port()));
        // Nothing is dropped on loopback, so no request needed to be sent again.
        EXPECT_EQ(images->repeats, 0);
        // Reading writes nothing, and asks for nothing beyond what the device holds.
        EXPECT_EQ(*gx::Read_File_Bytes(m_memory / kVariableAreaFile), c.image.bank2);
        // The simulator logs "refused" for any request it turns down, so its absence shows every
        // read stayed within what the device holds.
        EXPECT_EQ(sim->Log().find("refused"), std::string::npos) << sim->Log();
    }
}

// The simulator is told to drop requests, and the reader gets more attempts than Quick allows; it
// must still bring back both images unchanged and count the repeats it needed.
TEST_F(DeviceReaderTest, RequestsLostOnTheLinkAreSentAgain) {
    const gx::DeviceImage image = Image(40, 30, true);
    Store(image.bank1, image.bank2);
    const auto sim = Start({"--drop", "3"});
    gx::DeviceReadOptions options;
    options.timing = {100, 8};
    auto images = gx::Read_Device_Images("127.0.0.1", sim->Port(), options);
    ASSERT_TRUE(images.ok()) << images.error() << sim->Log();
    EXPECT_EQ(images->bank1, image.bank1);
    EXPECT_EQ(images->bank2, image.bank2);
    EXPECT_GT(images->repeats, 0);
}

// The first port has nothing listening, so the images can come only from the secondary port, and
// where names that port.
TEST_F(DeviceReaderTest, TheSecondaryPortIsTriedWhenTheFirstIsSilent) {
    const gx::DeviceImage image = Image(1, 4, false);
    Store(image.bank1, image.bank2);
    const auto sim = Start();
    gx::DeviceReadOptions options = Quick();
    options.secondary_port = sim->Port();
    auto images = gx::Read_Device_Images("127.0.0.1", Dead_Port(), options);
    ASSERT_TRUE(images.ok()) << images.error();
    EXPECT_EQ(images->where, "127.0.0.1:" + std::to_string(sim->Port()));
    EXPECT_EQ(images->bank2, image.bank2);
}

// The refusal names the port tried, then both ports when a secondary is set, and an address that
// is not an IPv4 literal is refused before anything is sent.
TEST_F(DeviceReaderTest, ADeviceThatDoesNotAnswerIsNamedWithItsPorts) {
    const std::uint16_t first = Dead_Port();
    gx::DeviceReadOptions options = Quick();
    auto alone = gx::Read_Device_Images("127.0.0.1", first, options);
    ASSERT_FALSE(alone.ok());
    EXPECT_EQ(alone.error(),
              "the device at 127.0.0.1 does not answer on port " + std::to_string(first));

    // The secondary port is the next number, or 65534 when the first is the highest, so the sum
    // stays within 16 bits.
    options.secondary_port = static_cast<std::uint16_t>(first == 65535 ? 65534 : first + 1);
    auto both = gx::Read_Device_Images("127.0.0.1", first, options);
    ASSERT_FALSE(both.ok());
    EXPECT_EQ(both.error(), "the device at 127.0.0.1 does not answer on port " +
                                std::to_string(first) + " nor on port " +
                                std::to_string(*options.secondary_port));

    // A host name is not looked up; only a dotted IPv4 address is accepted.
    auto no_address = gx::Read_Device_Images("gateway.local", gx::kBootPort);
    ASSERT_FALSE(no_address.ok());
    EXPECT_EQ(no_address.error(), "the device address \"gateway.local\" is not an IPv4 address");
}

// Memory that holds nothing, or less than its header announces, is refused with the reason;
// nothing comes back.
TEST_F(DeviceReaderTest, EmptyOrDamagedMemoryIsRefused) {
    const gx::DeviceImage image = Image(1, 4, true);
    std::string too_many = image.bank2;
    // The 16-bit value at offset 2 is the variable count that the expected message reports, raised
    // to 9000 so the descriptors cannot fit the area.
    gx::Put_U16(too_many, 2, 9000);
    std::string outside = image.bank2;
    // Offset 8 holds the NTP server text address named in the expected message; 0x7FFFF lies one
    // byte below the area that starts at 0x80000.
    gx::Put_U32(outside, 8, 0x7FFFF);
    std::string no_zero = image.bank2;
    // Replacing the last byte removes the zero that ends the last text.
    no_zero.back() = 'x';
    // Twenty bytes keep the 16-byte header but cut the descriptors that follow it at 0x80010.
    std::string cut = image.bank2.substr(0, 20);
    struct Case {
        const char *name;
        // The field comment describes bank1; bank2 follows the same rule, so nullopt leaves that
        // file out.
        std::optional<std::string> bank1; // nothing: the device holds none
        std::optional<std::string> bank2;
        std::string message;
    };
    const std::string refused = "the address lies outside the device's memory areas";
    const Case cases[] = {
        {"empty memory", std::nullopt, std::nullopt,
         "the device holds no parameter block: reading it at 0x07000 is refused (" + refused + ")"},
        {"no variable area", image.bank1, std::nullopt,
         "the device holds no variable area: reading it at 0x80000 is refused (" + refused + ")"},
        {"more variables than the area holds", image.bank1, too_many,
         "the variable area's header is not valid: its 9000 variables at 0x80010 do not fit "
         "the area's 131072 bytes"},
        {"a text address outside the area", image.bank1, outside,
         "the variable area's header is not valid: the NTP server text at 0x7FFFF lies outside "
         "the area"},
        {"descriptors cut short", image.bank1, cut,
         "the variable area cannot be read whole at 0x80010: the device refuses: " + refused},
        {"a last text without its zero", image.bank1, no_zero,
         "the text at 0x8002E of the variable area has no terminating zero in the 55 bytes "
         "the device holds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The memory folder is emptied for each case, so files a previous case stored do not carry
        // over.
        fs::remove_all(m_memory);
        fs::create_directories(m_memory);
        // With no bank1 nothing is stored, and the device holds neither image.
        if (c.bank1)
            Store(*c.bank1, c.bank2);
        const auto sim = Start();
        auto images = gx::Read_Device_Images("127.0.0.1", sim->Port(), Quick());
        ASSERT_FALSE(images.ok());
        EXPECT_EQ(images.error(), c.message);
    }
}

// A boot loader that does not know the area query is read in pieces that shrink where it
// refuses: the images come back whole all the same, and a text without its zero is named.
TEST_F(DeviceReaderTest, ADeviceWithoutTheAreaQueryIsReadAllTheSame) {
    const gx::DeviceImage image = Image(2, 3000, true);
    Store(image.bank1, image.bank2);
    {
        const auto sim = Start({"--no-area-query"});
        auto images = gx::Read_Device_Images("127.0.0.1", sim->Port(), Quick());
        ASSERT_TRUE(images.ok()) << images.error() << sim->Log();
        EXPECT_EQ(images->bank2, image.bank2);
    }
    std::string no_zero = image.bank2;
    no_zero.back() = 'x';
    // Without the area query the reader does not know the area's size, so the expected message
    // speaks of what the device holds rather than a byte count.
    Store(image.bank1, no_zero);
    const auto sim = Start({"--no-area-query"});
    auto images = gx::Read_Device_Images("127.0.0.1", sim->Port(), Quick());
    ASSERT_FALSE(images.ok());
    EXPECT_NE(images.error().find("has no terminating zero in what the device holds"),
              std::string::npos)
        << images.error();
}

TEST_F(DeviceReaderTest, OnlyADeviceOfTheModelIsRead) {
    const gx::DeviceImage image = Image(1, 4, true);
    Store(image.bank1, image.bank2);
    // The simulator reports another identity, and the reader refuses before reading any image.
    const auto sim = Start({"--identity", "GX121 boot loader"});
    auto images = gx::Read_Device_Images("127.0.0.1", sim->Port(), Quick());
    ASSERT_FALSE(images.ok());
    EXPECT_EQ(images.error(), "the device at 127.0.0.1:" + std::to_string(sim->Port()) +
                                  " is \"GX121 boot loader\", not a GX114: nothing was read");
}

TEST_F(DeviceReaderTest, ADeviceBusyWithAnotherSessionIsNotRead) {
    const gx::DeviceImage image = Image(1, 4, true);
    Store(image.bank1, image.bank2);
    const auto sim = Start();
    // Another program holds a session open.
    gx::boot::UdpSocket other;
    std::string error;
    ASSERT_TRUE(other.Open("127.0.0.1", 0, error)) << error;
    gx::boot::Packet hello;
    hello.command = gx::boot::Hello;
    hello.session = 0x1234;
    hello.sequence = 1;
    const auto peer = gx::boot::UdpSocket::Make_Peer("127.0.0.1", sim->Port());
    ASSERT_TRUE(other.Send_To(*peer, gx::boot::Encode(hello)));
    // A null second argument is passed, and only the arrival of an answer within the wait is
    // checked.
    ASSERT_TRUE(other.Receive(2000, nullptr).has_value());

    auto images = gx::Read_Device_Images("127.0.0.1", sim->Port(), Quick());
    ASSERT_FALSE(images.ok());
    EXPECT_EQ(images.error(),
              "device busy: the device at 127.0.0.1:" + std::to_string(sim->Port()) +
                  " is serving another session; try again when it has ended");
}

} // namespace
