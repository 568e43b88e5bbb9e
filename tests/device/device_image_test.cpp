/*
 * Checks that compiling a configuration folder turns ParGen.xml and OPC_UA_Server.xml into two
 * banks: a 2048-byte parameter block (bank1) whose last four bytes, 0x7FC to 0x7FF, hold its
 * checksum, and a variable area (bank2) of a 16-byte header, one 16-byte descriptor per enabled
 * row, then zero-ended strings. The fixture writes the documents into a temporary folder, and
 * Compile reads them through Compile_Device_Image without writing anything. Build_Device_Image
 * also writes bin/bank1.bin and bin/bank2.bin, and is checked for refusals, whole replacement and
 * skipped unchanged files. The small readers below decode fields at fixed offsets, little-endian,
 * and the decoder tests read both banks back into text and into the server record.
 */
#include "device/device_image.h"

#include "common/file_io.h"
#include "device/bank_record.h"
#include "device/image_decoder.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds the value from the highest byte down, shifting each lower byte in below the last, so E8
// 12 00 00 gives 0x12E8 = 4840; offset + 4 must stay within bytes.
std::uint32_t U32(const std::string &bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}
// Low byte first; << binds tighter than |, so the second byte lands in bits 8 to 15, and 10 27
// gives 0x2710 = 10000.
std::uint32_t U16(const std::string &bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]) | static_cast<unsigned char>(bytes[offset + 1])
                                                           << 8;
}
// The four bytes as a dotted address, in the order they are stored.
std::string Ip(const std::string &bytes, std::size_t offset) {
    return std::to_string(static_cast<unsigned char>(bytes[offset])) + "." +
           std::to_string(static_cast<unsigned char>(bytes[offset + 1])) + "." +
           std::to_string(static_cast<unsigned char>(bytes[offset + 2])) + "." +
           std::to_string(static_cast<unsigned char>(bytes[offset + 3]));
}
// Each int is cut to a char, so 0xE8 becomes the single byte E8.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// A configuration folder with the documents a test gives (nothing for a missing one).
class DeviceImageTest : public ::testing::Test {
protected:
    // Refusal messages are compared with gx::Text and gx::Text_Format, which read the text table
    // filled here.
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }

    // The version comment after the root is what later appears as "1.001" in the 8 bytes at 0x66C.
    void Params(const std::string &children) {
        std::ofstream(m_dir / "ParGen.xml", std::ios::binary)
            << "<Par_Gen>" << children << "</Par_Gen><!--SW_VERSION = 1.001-->";
    }
    // Each row's attributes are the variable's columns; a missing attribute is simply left out of
    // the row text.
    void Variables(const std::string &rows) {
        std::ofstream(m_dir / "OPC_UA_Server.xml", std::ios::binary)
            << "<OPC_UA_Server><OPC_UA_Server_Variables>" << rows
            << "</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->";
    }
    // On failure the error is reported and an empty image is returned, so the checks that follow
    // fail on values instead of reading an image that is not there.
    gx::DeviceImage Compile() {
        auto image = gx::Compile_Device_Image(m_dir);
        EXPECT_TRUE(image.ok()) << (image.ok() ? "" : image.error());
        return image.ok() ? *image : gx::DeviceImage{};
    }

    // m_temp is declared before m_dir, which is built from it; members are initialised in
    // declaration order, so swapping them would read an unbuilt folder.
    const gx::test::TempDir m_temp{"gx_device_image"};
    const fs::path m_dir = m_temp.path();
};

// With no ParGen.xml at all, the compiler's starting values stay, which differ from the defaults
// used when the document exists but is empty (checksum 3466 here, 6459 there).
TEST_F(DeviceImageTest, WithoutParameterDocumentTheStartingValuesStay) {
    const gx::DeviceImage image = Compile();
    ASSERT_EQ(image.bank1.size(), 2048u);
    EXPECT_EQ(U32(image.bank1, 0x7FC), 3466u);
    EXPECT_EQ(U32(image.bank1, 0x000), 250000u);
    EXPECT_EQ(U32(image.bank1, 0x004), 250000u);
    EXPECT_EQ(U32(image.bank1, 0x00C), 9600u);
    EXPECT_EQ(Ip(image.bank1, 0x028), "192.168.2.205");
    EXPECT_EQ(Ip(image.bank1, 0x02C), "255.255.255.0");
    EXPECT_EQ(Ip(image.bank1, 0x030), "255.255.255.255");
    EXPECT_EQ(U16(image.bank1, 0x034), 10000u);
    EXPECT_EQ(U16(image.bank1, 0x036), 10001u);
    EXPECT_EQ(U16(image.bank1, 0x038), 10001u);
    EXPECT_EQ(U32(image.bank1, 0x074), 0u);
    EXPECT_EQ(Ip(image.bank1, 0x184), "0.0.0.0");
    EXPECT_EQ(image.bank1.substr(0x1B4, 8), std::string(8, '\x08'));
    EXPECT_EQ(U32(image.bank1, 0x620), 0x80000u);
    EXPECT_EQ(image.bank1.substr(0x66C, 8), std::string(8, '\0'));
    // Port 4840, no variables, NTP empty, poll time 10.
    EXPECT_EQ(image.bank2, Bytes({0xE8, 0x12, 0, 0, 0x10, 0, 8, 0, 0x10, 0, 8, 0, 10, 0, 0, 0, 0}));
}

// With ParGen.xml present but without keys, every field takes the compiler's default, and the
// document's version comment fills the 8 bytes at 0x66C with zero padding.
TEST_F(DeviceImageTest, EmptyParameterDocumentGivesTheCompilerDefaults) {
    Params("");
    const gx::DeviceImage image = Compile();
    EXPECT_EQ(U32(image.bank1, 0x7FC), 6459u);
    EXPECT_EQ(Ip(image.bank1, 0x028), "192.168.0.5");
    EXPECT_EQ(Ip(image.bank1, 0x02C), "255.255.255.0");
    EXPECT_EQ(Ip(image.bank1, 0x030), "255.255.255.255");
    EXPECT_EQ(U16(image.bank1, 0x036), 2000u);
    EXPECT_EQ(U16(image.bank1, 0x038), 2000u);
    EXPECT_EQ(U32(image.bank1, 0x074), 496u);
    EXPECT_EQ(U32(image.bank1, 0x078), 496u);
    EXPECT_EQ(Ip(image.bank1, 0x184), "192.168.0.10");
    EXPECT_EQ(Ip(image.bank1, 0x188), "255.255.255.0");
    EXPECT_EQ(Ip(image.bank1, 0x18C), "255.255.255.255");
    EXPECT_EQ(Ip(image.bank1, 0x58C), "0.0.0.0");
    EXPECT_EQ(image.bank1.substr(0x66C, 8), std::string("1.001\0\0\0", 8));
    // Without the three keys and without variables: the 17 bytes.
    EXPECT_EQ(image.bank2,
              Bytes({0xE8, 0x12, 0, 0, 0x10, 0, 8, 0, 0x10, 0, 8, 0, 0xE8, 3, 0, 0, 0}));
}

// Each key changes just its own field: "010" reads as ten, "0x7" as 7, "$10" as 16, an unreadable
// "x" leaves the default, and 300 keeps its low 8 bits, 300 - 256 = 44.
TEST_F(DeviceImageTest, EveryParameterKeyReachesItsPlace) {
    Params(
        "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable><Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"
        "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS><Eth_Conn_Primary_DNS1>1</"
        "Eth_Conn_Primary_DNS1>"
        "<Eth_Conn_Secondary_DNS4>x</Eth_Conn_Secondary_DNS4>"
        "<OPC_UA_Server_IP1>10</OPC_UA_Server_IP1><OPC_UA_Server_IP4>010</OPC_UA_Server_IP4>"
        "<OPC_UA_Server_EN_GAT>1</OPC_UA_Server_EN_GAT><OPC_UA_Server_GAT3>0x7</OPC_UA_Server_GAT3>"
        "<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT><EtherNetIP_PORT>44818</EtherNetIP_PORT>"
        "<EtherNetIP_NB_Input>12</EtherNetIP_NB_Input><EtherNetIP_NB_Output>$10</"
        "EtherNetIP_NB_Output>"
        "<EtherNetIP_IP4>300</EtherNetIP_IP4>");
    const gx::DeviceImage image = Compile();
    // Both DHCP flags set give 3.
    EXPECT_EQ(U16(image.bank1, 0x4E8), 3u);
    // With DNS switched on, only the first octet of the primary server comes from its key; the
    // rest keep their defaults.
    EXPECT_EQ(Ip(image.bank1, 0x58C), "1.8.8.8");
    EXPECT_EQ(Ip(image.bank1, 0x53C), "8.8.4.4"); // unreadable octet: its default
    EXPECT_EQ(Ip(image.bank1, 0x184), "10.168.0.10");
    // A gateway switched on without its address keys is the default gateway.
    EXPECT_EQ(Ip(image.bank1, 0x18C), "192.168.7.1");
    EXPECT_EQ(Ip(image.bank1, 0x030), "192.168.0.1");
    EXPECT_EQ(Ip(image.bank1, 0x028), "192.168.0.44"); // 300 keeps its low 8 bits
    EXPECT_EQ(U16(image.bank1, 0x036), 44818u);
    EXPECT_EQ(U16(image.bank1, 0x038), 44818u);
    EXPECT_EQ(U32(image.bank1, 0x074), 12u);
    // The "$" prefix reads the rest as hexadecimal.
    EXPECT_EQ(U32(image.bank1, 0x078), 16u);
    // The checksum is recomputed over the changed block, not a fixed number.
    EXPECT_EQ(U32(image.bank1, 0x7FC), gx::Parameter_Block_Checksum(image.bank1));
}

TEST_F(DeviceImageTest, FlagsAreSetOnlyByTheExactText) {
    Params("<Eth_Conn_DHCP_Cable> "
           "1</Eth_Conn_DHCP_Cable><Eth_Conn_Enable_DNS>true</Eth_Conn_Enable_DNS>"
           "<OPC_UA_Server_EN_GAT>01</OPC_UA_Server_EN_GAT>");
    const gx::DeviceImage image = Compile();
    EXPECT_EQ(U16(image.bank1, 0x4E8), 0u);
    EXPECT_EQ(Ip(image.bank1, 0x58C), "0.0.0.0");
    EXPECT_EQ(Ip(image.bank1, 0x18C), "255.255.255.255");
}

// One typed device name and the 32-byte field expected at 0x514.
struct NameCase {
    const char *name;   // UTF-8 as typed
    std::string stored; // the 32-byte field
};

class DeviceNameTest : public DeviceImageTest, public ::testing::WithParamInterface<NameCase> {};

// 0x514 + 31 = 0x533 is the field's last byte and stays zero for every name, so at most 31
// characters are kept.
TEST_P(DeviceNameTest, FirstThirtyOneCharactersOneBytePerCharacter) {
    Params(std::string("<Eth_Conn_Device_Name>") + GetParam().name + "</Eth_Conn_Device_Name>");
    const gx::DeviceImage image = Compile();
    EXPECT_EQ(image.bank1.substr(0x514, 32), GetParam().stored);
    EXPECT_EQ(image.bank1[0x533], '\0');
    EXPECT_EQ(U32(image.bank1, 0x7FC), gx::Parameter_Block_Checksum(image.bank1));
}

// A 40-letter name keeps its first 31; two-byte UTF-8 letters such as C3 A9 store as one byte, E9.
INSTANTIATE_TEST_SUITE_P(
    Names, DeviceNameTest,
    ::testing::Values(
        NameCase{"gateway", std::string("gateway") + std::string(25, '\0')},
        NameCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn",
                 std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcde") + '\0'},
        // Latin-1 letters are one byte each on the device.
        NameCase{"Stra\xC3\x9F"
                 "e-\xC3\xA9t\xC3\xA9",
                 std::string("Stra\xDF"
                             "e-\xE9t\xE9") +
                     std::string(22, '\0')},
        // 31 two-byte characters plus more: 31 device bytes, the field still ends with zero.
        NameCase{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                 "\xC3\xA9\xC3\xA9\xC3\xA9",
                 std::string(31, '\xE9') + '\0'},
        // Beyond Latin-1 only the low 8 bits remain (U+20AC euro sign gives 0xAC).
        NameCase{"\xE2\x82\xAC"
                 "1",
                 std::string("\xAC"
                             "1") +
                     std::string(30, '\0')}));

TEST_F(DeviceImageTest, OneEnabledRowGivesTheFortySevenBytes) {
    Params("<OPC_UA_Server_Port>4840</OPC_UA_Server_Port><NTP_Server_URL>10.0.0.1</NTP_Server_URL>"
           "<NTP_Poll_Time>1000</NTP_Poll_Time>");
    Variables(
        R"(<row Enable="Y" Type="Int16" Position="10" Length="2" Name="Temp" ReadWrite="Read/Write" Mnemonic="m"/>)");
    const gx::DeviceImage image = Compile();
    // Header offset 8 holds 0x80021, the NTP text right after the empty string at 0x80020; the
    // descriptor is type 3, position 10, length 2, options 1 for Read/Write, and name address
    // 0x80021 + 9 = 0x8002A.
    const std::string expected =
        Bytes({0xE8, 0x12, 1, 0,    0x10, 0, 8, 0, 0x21, 0, 8, 0,    0xE8, 3, 0, 0, 3,
               0,    0,    0, 0x0A, 0,    2, 0, 1, 0,    0, 0, 0x2A, 0,    8, 0, 0}) +
        std::string("10.0.0.1\0Temp\0", 14);
    EXPECT_EQ(image.bank2.size(), 47u);
    EXPECT_EQ(image.bank2, expected);
}

// Only Enable exactly "Y" counts: of six rows, the "N" and "y" rows drop out, leaving four
// descriptors.
TEST_F(DeviceImageTest, DescriptorsFollowTheEnabledRowsOnly) {
    Params("");
    Variables(
        R"(<row Enable="N" Type="Int32" Position="1" Length="4" Name="Off" ReadWrite="Read/Write"/>)"
        R"(<row Enable="Y" Type="Double" Position="8" Length="8" Name="" ReadWrite="Read Only"/>)"
        R"(<row Enable="y" Type="Byte" Position="2" Length="1" Name="Lower" ReadWrite="Read/Write"/>)"
        R"(<row Enable="Y" Type="ByteString" Position="x" Length="abc" Name="Blob" ReadWrite=""/>)"
        R"(<row Enable="Y" Type="Float" Name="NoNumbers" ReadWrite="read/write"/>)"
        R"(<row Enable="Y" Type="Decimal" Position="70000" Length="-1"/>)");
    const gx::DeviceImage image = Compile();
    const std::string &a = image.bank2;
    ASSERT_GE(a.size(), 16u + 4 * 16u);
    EXPECT_EQ(U16(a, 2), 4u);
    // Addresses in the area are offsets plus 0x80000; the shared empty string follows the header
    // and the four descriptors.
    const std::uint32_t empty = 0x80000 + 16 + 4 * 16;
    // Double, no name: its name is the shared empty string; "Read Only" is not writable.
    EXPECT_EQ(U32(a, 16), 10u);
    EXPECT_EQ(U16(a, 20), 8u);
    EXPECT_EQ(U32(a, 24), 0u);
    EXPECT_EQ(U32(a, 28), empty);
    // ByteString: an unreadable Position is 0, an unreadable Length 1; empty access not writable.
    EXPECT_EQ(U32(a, 32), 14u);
    EXPECT_EQ(U16(a, 36), 0u);
    EXPECT_EQ(U16(a, 38), 1u);
    EXPECT_EQ(U32(a, 40), 0u);
    EXPECT_EQ(U32(a, 44), empty + 1); // the NTP text is empty: the first name comes next
    // Missing Position and Length are 0; another spelling of the access is not writable.
    EXPECT_EQ(U32(a, 48), 9u);
    EXPECT_EQ(U16(a, 52), 0u);
    EXPECT_EQ(U16(a, 54), 0u);
    EXPECT_EQ(U32(a, 56), 0u);
    EXPECT_EQ(U32(a, 60), empty + 1 + 5);
    // An unknown type is code 0; numbers keep their low 16 bits; no name, no access.
    EXPECT_EQ(U32(a, 64), 0u);
    // 70000 - 65536 = 4464, and Length "-1" keeps its low 16 bits, 0xFFFF.
    EXPECT_EQ(U16(a, 68), 70000u & 0xFFFF);
    EXPECT_EQ(U16(a, 70), 0xFFFFu);
    EXPECT_EQ(U32(a, 76), empty);
    // From offset 80: the shared empty string, then each enabled row's non-empty name with its
    // zero; the empty NTP text and the nameless rows add no bytes.
    EXPECT_EQ(a.substr(80), std::string("\0Blob\0NoNumbers\0", 16));
}

// Each character takes one byte, so addresses step by characters, not UTF-8 bytes: "zürich.ntp"
// has 10 characters, so the first name starts 11 after the NTP text, and "Température" has 11, so
// the next starts 12 further.
TEST_F(DeviceImageTest, NonAsciiNamesAreOneBytePerCharacterAndAddressesCountCharacters) {
    Params("<NTP_Server_URL>z\xC3\xBCrich.ntp</NTP_Server_URL>");
    Variables(R"(<row Enable="Y" Type="Boolean" Name="Temp&#xE9;rature"/>)"
              R"(<row Enable="Y" Type="String" Name="&#x20AC;x"/>)");
    const gx::DeviceImage image = Compile();
    const std::uint32_t empty = 0x80000 + 16 + 2 * 16;
    EXPECT_EQ(U32(image.bank2, 8), empty + 1);
    EXPECT_EQ(U32(image.bank2, 16 + 12), empty + 1 + 11);
    EXPECT_EQ(U32(image.bank2, 32 + 12), empty + 1 + 11 + 12);
    // ü and é are stored as FC and E9; the euro sign keeps its low 8 bits, AC.
    EXPECT_EQ(image.bank2.substr(empty - 0x80000),
              std::string("\0z\xFCrich.ntp\0Temp\xE9rature\0\xACx\0", 27));
}

// 130 rows with 1000-character names need 16 + 130 × 16 + 1 + 130 × 1001 = 132227 bytes, above the
// 131072 the device holds; the message names both numbers and neither bank file is created.
TEST_F(DeviceImageTest, AVariableAreaBeyondTheDeviceIsRefusedAndNothingIsWritten) {
    Params("");
    std::string rows;
    const std::string long_name(1000, 'n');
    for (int i = 0; i < 130; ++i)
        rows += R"(<row Enable="Y" Type="Byte" Name=")" + long_name + R"("/>)";
    Variables(rows);
    const gx::Status status = gx::Build_Device_Image(m_dir);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), gx::Text_Format(1238, {16 + 130 * 16 + 1 + 130 * 1001, 131072}));
    EXPECT_FALSE(fs::exists(m_dir / "bin" / "bank1.bin"));
    EXPECT_FALSE(fs::exists(m_dir / "bin" / "bank2.bin"));
}

TEST_F(DeviceImageTest, AVariableAreaOfExactlyTheCapacityIsAccepted) {
    Params("");
    // 16 header + 16 descriptor + 1 empty string + name and zero = 131072.
    const std::string name(131072 - 16 - 16 - 1 - 1, 'a');
    // The name is 131038 characters, so the area reaches 131072 exactly and is still accepted.
    Variables(R"(<row Enable="Y" Type="Byte" Name=")" + name + R"("/>)");
    EXPECT_EQ(Compile().bank2.size(), 131072u);
}

// The old bank2.bin of 5000 bytes is longer than the new one; reading back exactly the new bytes
// shows the file was replaced whole, with no old tail left.
TEST_F(DeviceImageTest, WritesBothBankFilesWholeAndReplacesOldOnes) {
    Params("");
    fs::create_directories(m_dir / "bin");
    std::ofstream(m_dir / "bin" / "bank2.bin", std::ios::binary) << std::string(5000, 'x');
    ASSERT_TRUE(gx::Build_Device_Image(m_dir).ok());
    // Compiling the same documents again gives the bytes the build should have written.
    const gx::DeviceImage image = Compile();
    EXPECT_EQ(*gx::Read_File_Bytes(m_dir / "bin" / "bank1.bin"), image.bank1);
    EXPECT_EQ(*gx::Read_File_Bytes(m_dir / "bin" / "bank2.bin"), image.bank2);
}

TEST_F(DeviceImageTest, AFileThatCannotBeWrittenIsReported) {
    Params("");
    // A folder where bank1.bin should be: the file cannot be created.
    fs::create_directories(m_dir / "bin" / "bank1.bin");
    const gx::Status status = gx::Build_Device_Image(m_dir);
    ASSERT_FALSE(status.ok());
    // The message starts with the write-failure text and names the file that failed.
    EXPECT_TRUE(status.error().starts_with(gx::Text(1239)));
    EXPECT_NE(status.error().find("bank1.bin"), std::string::npos);
}

// ParGen.xml is valid but OPC_UA_Server.xml stops in the middle of a tag: the build fails with the
// unreadable-document text instead of compiling defaults, and bank1.bin is not written either.
TEST_F(DeviceImageTest, AMalformedDocumentIsRefusedRatherThanReplacedByDefaults) {
    Params("");
    std::ofstream(m_dir / "OPC_UA_Server.xml", std::ios::binary) << "<OPC_UA_Server><row";
    const gx::Status status = gx::Build_Device_Image(m_dir);
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().starts_with(gx::Text(1240)));
    EXPECT_FALSE(fs::exists(m_dir / "bin" / "bank1.bin"));
}

// After both documents are removed, the second compile shows the starting checksum 3466 and the
// 17-byte bank2 of an empty configuration: nothing from the first compile carries over.
TEST_F(DeviceImageTest, CompilingAgainStartsFromScratch) {
    Params("<NTP_Server_URL>pool</NTP_Server_URL>");
    Variables(R"(<row Enable="Y" Type="Int16" Name="A"/>)");
    const gx::DeviceImage first = Compile();
    fs::remove(m_dir / "ParGen.xml");
    fs::remove(m_dir / "OPC_UA_Server.xml");
    const gx::DeviceImage second = Compile();
    EXPECT_EQ(U32(second.bank1, 0x7FC), 3466u);
    EXPECT_EQ(second.bank2.size(), 17u);
    EXPECT_NE(first.bank2, second.bank2);
}

// Documents compiled again unchanged leave the banks as they are (no write, no wait for the
// disk); an edited document gives new banks; a bank that is a link is written as before.
TEST_F(DeviceImageTest, UnchangedBanksAreNotWrittenAgain) {
    Params("<NTP_Server_URL>pool</NTP_Server_URL>");
    Variables(R"(<row Enable="Y" Type="Int16" Name="A"/>)");
    ASSERT_TRUE(gx::Build_Device_Image(m_dir).ok());
    const fs::path bin = m_dir / "bin";
    // A second name of each file: a file written again is a new file, the old one stays.
    for (const char *name : {"bank1.bin", "bank2.bin", "banks.txt"})
        fs::create_hard_link(bin / name, bin / (std::string(name) + ".seen"));
    const auto same_file = [&](const char *name) {
        return fs::equivalent(bin / name, bin / (std::string(name) + ".seen"));
    };

    // The same documents built again leave each file sharing its data with its .seen link, so none
    // of the three was written.
    ASSERT_TRUE(gx::Build_Device_Image(m_dir).ok());
    for (const char *name : {"bank1.bin", "bank2.bin", "banks.txt"})
        EXPECT_TRUE(same_file(name)) << name;

    // Renaming the row changes only the variable area, so bank2.bin and its record in banks.txt
    // become new files.
    Variables(R"(<row Enable="Y" Type="Int16" Name="B"/>)");
    ASSERT_TRUE(gx::Build_Device_Image(m_dir).ok());
    EXPECT_FALSE(same_file("bank2.bin"));
    EXPECT_FALSE(same_file("banks.txt"));
    EXPECT_EQ(*gx::Read_File_Bytes(bin / "bank2.bin"), Compile().bank2);
    // The rewritten bank2.bin and banks.txt agree with each other.
    EXPECT_TRUE(gx::Check_Bank_Pair(bin).ok());

    // A bank made a link to a copy of itself is not taken as written: the write judges it.
    fs::rename(bin / "bank1.bin", m_dir / "bank1-copy.bin");
    fs::create_symlink(m_dir / "bank1-copy.bin", bin / "bank1.bin");
    // After the build bin/bank1.bin is still a link, but its target is no longer the file held by
    // the .seen link: the bank was written through the link and its target replaced.
    ASSERT_TRUE(gx::Build_Device_Image(m_dir).ok());
    EXPECT_TRUE(fs::is_symlink(bin / "bank1.bin"));
    EXPECT_FALSE(fs::equivalent(m_dir / "bank1-copy.bin", bin / "bank1.bin.seen"));
}

// One line of the account: the label in a column of 26, then the value.
std::string Field(const std::string &label, const std::string &value) {
    // label must be at most 26 characters; "Version" (7) gets 19 blanks.
    return "  " + label + std::string(26 - label.size(), ' ') + value + "\n";
}

TEST(ImageDecoderTest, DescribesWhatTheConfigurationSays) {
    gx::Texts().Fill_Default_Texts();
    gx::ImageSource source;
    source.has_params = true;
    source.param = [](std::string_view key) -> std::optional<std::string> {
        if (key == "NTP_Server_URL")
            return "10.0.0.1";
        if (key == "Eth_Conn_Device_Name")
            return "Gate\xC3\xA9";
        return std::nullopt;
    };
    source.rows.push_back({"Y", "Int16", "10", "2", "Temp", "Read/Write"});
    source.rows.push_back({"Y", "String", "20", "32", "", "Read Only"});
    const auto image = gx::Compile_Image(source);
    ASSERT_TRUE(image.ok());
    const std::string text = gx::Describe_Device_Image(image->bank1, image->bank2);
    EXPECT_NE(text.find(Field("EtherNet/IP address", "192.168.0.5")), std::string::npos) << text;
    EXPECT_NE(text.find(Field("EtherNet/IP port", "2000 (copy 2000)")), std::string::npos);
    // The device name stored one byte per character is shown as UTF-8 again.
    EXPECT_NE(text.find(Field("Device name", "\"Gate\xC3\xA9\"")), std::string::npos);
    EXPECT_NE(text.find(Field("Version", "\"1.001\"")), std::string::npos);
    EXPECT_NE(text.find("correct"), std::string::npos);
    // With two descriptors the empty string sits at 0x80030, so the NTP text is at 0x80031 and
    // "Temp" at 0x80031 + 9 = 0x8003A; the nameless second row points at 0x80030.
    EXPECT_NE(text.find(Field("NTP server", "\"10.0.0.1\" at 0x80031")), std::string::npos) << text;
    EXPECT_NE(text.find("  1    Int16        10        2       Read/Write  \"Temp\" at 0x8003A\n"),
              std::string::npos);
    EXPECT_NE(text.find("  2    String       20        32      Read Only   \"\" at 0x80030\n"),
              std::string::npos);
}

TEST(ImageDecoderTest, DamagedImagesAreDescribedNotTrusted) {
    std::string block(2048, '\0');
    block[3] = 1;
    // A block of zeros with one byte set is described with "WRONG" beside its checksum.
    EXPECT_NE(gx::Describe_Parameter_Block(block).find("WRONG"), std::string::npos);
    // Inputs too short for a block or a header are described as damaged, not read.
    EXPECT_NE(gx::Describe_Parameter_Block("abc").find("damaged"), std::string::npos);
    EXPECT_NE(gx::Describe_Variable_Area("abc").find("damaged"), std::string::npos);
    // Many variables announced, none present; a name address far away.
    std::string area =
        Bytes({0xE8, 0x12, 0xFF, 0xFF, 0x10, 0, 8, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    // Count 0xFFFF and an NTP address of 0xFFFFFFFF in a 16-byte area: both the text and the first
    // descriptor are reported as lying outside.
    const std::string text = gx::Describe_Variable_Area(area);
    EXPECT_NE(text.find("outside the variable area"), std::string::npos);
    EXPECT_NE(text.find("descriptor 1 lies outside"), std::string::npos);
}

// What the simulator serves comes from reading the variable area back: every field of each
// variable as compiled, names as characters again.
TEST_F(DeviceImageTest, TheVariableAreaReadsBackIntoItsServerRecord) {
    Params("<OPC_UA_Server_Port>4841</OPC_UA_Server_Port><NTP_Server_URL>z\xC3\xBCrich</"
           "NTP_Server_URL>");
    Variables(
        R"(<row Enable="Y" Type="Int16" Position="10" Length="2" Name="Temp" ReadWrite="Read/Write"/>)"
        R"(<row Enable="Y" Type="ByteString" Position="12" Length="20" Name="" ReadWrite="Read Only"/>)"
        R"(<row Enable="Y" Type="String" Position="40" Length="32" Name="Label &#xE9;" ReadWrite="Read Only"/>)");
    const gx::DeviceImage image = Compile();
    // The read-back port, NTP text and each variable's fields must equal what the compile kept in
    // image.server.
    const auto read = gx::Read_Variable_Area(image.bank2);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->Port, 4841);
    EXPECT_EQ(read->NTP, "z\xC3\xBCrich");
    ASSERT_EQ(read->Variables.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const gx::TOPC_UA_Var &got = read->Variables[k];
        const gx::TOPC_UA_Var &compiled = image.server.Variables[k];
        EXPECT_EQ(got.VarType, compiled.VarType) << k;
        EXPECT_EQ(got.Position, compiled.Position) << k;
        EXPECT_EQ(got.Length, compiled.Length) << k;
        EXPECT_EQ(got.Options, compiled.Options) << k;
        EXPECT_EQ(got.Add_Name, compiled.Add_Name) << k;
    }
    EXPECT_EQ(read->Variables[0].Name, "Temp");
    EXPECT_EQ(read->Variables[1].Name, "");
    // é stored as the byte E9 comes back as the UTF-8 pair C3 A9.
    EXPECT_EQ(read->Variables[2].Name, "Label \xC3\xA9");
}

TEST(VariableAreaReadTest, DamagedAreasAreRefused) {
    EXPECT_FALSE(gx::Read_Variable_Area("abc").ok());
    // A header for one variable: port 4840, count 1, then 0x80010, NTP text at 0x80020 and poll
    // time 0.
    const std::string header = Bytes({0xE8, 0x12, 1, 0, 0x10, 0, 8, 0, 0x20, 0, 8, 0, 0, 0, 0, 0});
    // One variable announced, its descriptor missing.
    EXPECT_EQ(gx::Read_Variable_Area(header + std::string(1, '\0')).error(),
              "descriptor 1 lies outside the variable area");
    // A name address beyond the end, and a name without its zero.
    const std::string descriptor = Bytes({3, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 0});
    // 0x90000 lies far past an area of 16 + 16 + 1 = 33 bytes.
    const std::string far_name = Bytes({0, 0, 0x09, 0});
    EXPECT_EQ(gx::Read_Variable_Area(header + descriptor + far_name + std::string(1, '\0')).error(),
              "the name of variable 1 lies outside the variable area");
    // 0x80021 is offset 33, right after the zero at offset 32 that the NTP address points at; "Te"
    // without its zero runs off the end and is refused, while with the zero it reads.
    const std::string own_name = Bytes({0x21, 0, 0x08, 0});
    EXPECT_FALSE(
        gx::Read_Variable_Area(header + descriptor + own_name + std::string("\0Te", 3)).ok());
    EXPECT_TRUE(
        gx::Read_Variable_Area(header + descriptor + own_name + std::string("\0Te\0", 4)).ok());
}

} // namespace
