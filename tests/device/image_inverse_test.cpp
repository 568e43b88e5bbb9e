// Rebuilding a configuration's documents from its device image: compile, rebuild, compile
// again must give the same bytes; images that do not decode are refused with their reason.
#include "device/image_inverse.h"
#include "project/configuration_lock.h"

#include "common/file_io.h"
#include "common/little_endian.h"
#include "device/device_image.h"
#include "device/image_check.h"
#include "opcua/variable_tables.h"
#include "params/par_gen_document.h"
#include "project/project_files.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;

// The mnemonic is the same in every row; the image does not store it, which is why every rebuild
// gives a "Mnemonic" note first.
std::string Row(const std::string &enable, const std::string &type, const std::string &position,
                const std::string &length, const std::string &name, const std::string &access) {
    return "<row Enable=\"" + enable + "\" Type=\"" + type + "\" Position=\"" + position +
           "\" Length=\"" + length + "\" Name=\"" + name + "\" ReadWrite=\"" + access +
           "\" Mnemonic=\"kept only in the document\"/>";
}

// Wraps rows into a variable document ending in the version comment.
std::string Variables(const std::string &rows) {
    return "<OPC_UA_Server><OPC_UA_Server_Variables>" + rows +
           "</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->";
}

// Wraps parameter elements into a parameter document ending in the version comment.
std::string Params(const std::string &children) {
    return "<Par_Gen>" + children + "</Par_Gen><!--SW_VERSION = 1.001-->";
}

// One configuration of the round-trip table: its documents (nothing: no such file), the
// kinds of the notes that only some images give (the text before the colon) and the warnings
// of the checks the rebuilt documents fail (values no document the checks pass gives).
struct RoundTrip {
    const char *name;
    // Returns nullopt when the configuration has no parameter document; an empty string from
    // variables likewise means no variable document is written.
    std::function<std::optional<std::string>()> par_gen;
    std::function<std::string()> variables;
    // Compared with the text before the first colon of each note from the sixth on, as a set, so
    // their order does not matter.
    std::set<std::string> conditional_notes;
    // Expected exactly and in order; left empty for every configuration whose rebuilt documents
    // pass the checks.
    std::vector<std::string> warnings{};
};

gx::ParameterSet Edge_Parameters() {
    gx::ParameterSet set;
    // "Halle ", one two-byte UTF-8 letter and 24 x's make 31 characters in 32 bytes.
    set.Eth_Conn_Device_Name = "Halle \xC3\x9C" + std::string(24, 'x'); // 31 characters
    set.Eth_Conn_DHCP_Cable = true;
    set.Eth_Conn_Enable_DNS = true;
    // The rest sets addresses to all-zero and all-255 octets, the port to 65535 and the output
    // count to 496, the upper bound the check's message names, with every switch turned on.
    set.Eth_Conn_Primary_DNS = {"255", "255", "255", "255"};
    set.Eth_Conn_Secondary_DNS = {"0", "0", "0", "0"};
    set.OPC_UA_Server_IP = {"0", "0", "0", "0"};
    set.OPC_UA_Server_SM = {"255", "255", "255", "255"};
    set.OPC_UA_Server_GAT = {"10", "0", "0", "1"};
    set.OPC_UA_Server_EN_GAT = true;
    set.OPC_UA_Server_Port = "65535";
    set.EtherNetIP_IP = {"1", "2", "3", "4"};
    set.EtherNetIP_SM = {"0", "0", "0", "0"};
    set.EtherNetIP_GAT = {"255", "255", "255", "254"};
    set.EtherNetIP_EN_GAT = true;
    set.EtherNetIP_NB_Input = "0";
    set.EtherNetIP_NB_Output = "496";
    set.NTP_Server_URL = "time.example.org";
    set.NTP_Poll_Time = "10000000";
    return set;
}

// Thirteen rows, one for each type the table knows, at positions 0, 2, 4 and so on; after the
// String row (k = 11, position 22) the step is 1, so the ByteString row sits at 23.
std::string Every_Type_Rows() {
    const char *types[][2] = {{"Boolean", "1"},      {"Signed Byte", "1"}, {"Byte", "1"},
                              {"Int16", "2"},        {"UInt16", "2"},      {"Int32", "4"},
                              {"UInt32", "4"},       {"Int64", "8"},       {"UInt64", "8"},
                              {"Float", "4"},        {"Double", "8"},      {"String", "1"},
                              {"ByteString", "1977"}};
    std::string rows;
    int position = 0;
    for (int k = 0; k < 13; ++k) {
        // Row 3 has an empty name, the names carry a two-byte UTF-8 letter, and even rows are Read
        // Only while odd rows are Read/Write.
        rows += Row("Y", types[k][0], std::to_string(position), types[k][1],
                    k == 3 ? "" : "Var " + std::to_string(k) + " \xC3\xA9",
                    k % 2 == 0 ? "Read Only" : "Read/Write");
        // A disabled row between them is not compiled and does not come back.
        if (k == 5)
            rows += Row("N", "Int16", "5000", "2", "off", "Read");
        position += k == 11 ? 1 : 2;
    }
    return rows;
}

// count distinct Byte variables, v000 upward, each one byte after the last.
std::string Many_Rows(int count) {
    std::string rows;
    for (int k = 0; k < count; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "v%03d", k);
        rows += Row("Y", "Byte", std::to_string(k), "1", name, "Read/Write");
    }
    return rows;
}

// Each configuration is compiled, rebuilt and compiled again; the bytes must match even where the
// documents are written differently.
const RoundTrip kRoundTrips[] = {
    {"the check fixture",
     [] { return gx::test::File_Text(fs::path(GX_TEST_DATA_DIR) / "check/pass/ParGen.xml"); },
     [] {
         return gx::test::File_Text(fs::path(GX_TEST_DATA_DIR) / "check/pass/OPC_UA_Server.xml");
     },
     {"Switched-off addresses"}},
    {"every type, both accesses, string lengths, a disabled row",
     [] {
         gx::ParameterSet set;
         set.NTP_Poll_Time = "60";
         return gx::ParGen_Xml(set);
     },
     Every_Type_Rows,
     {"Switched-off addresses"}},
    {"parameters at their edges, every switch on",
     [] { return gx::ParGen_Xml(Edge_Parameters()); },
     [] { return Variables(Row("Y", "UInt32", "1996", "4", "last", "Read/Write")); },
     {"Device name"}},
    {"numbers as typed, not in decimal",
     [] {
         // The values are written with a leading zero, a space, a 0x or $ prefix and a plus sign;
         // the rebuilt document need not repeat that spelling, only compile to the same bytes.
         return Params("<OPC_UA_Server_IP1>010</OPC_UA_Server_IP1>"
                       "<OPC_UA_Server_IP2> 7</OPC_UA_Server_IP2>"
                       "<OPC_UA_Server_IP3>0x1F</OPC_UA_Server_IP3>"
                       "<OPC_UA_Server_IP4>$FF</OPC_UA_Server_IP4>"
                       "<OPC_UA_Server_Port>+4841</OPC_UA_Server_Port>"
                       "<NTP_Poll_Time>0x10</NTP_Poll_Time>");
     },
     [] { return Variables(Row("Y", "Int16", "0x10", "02", "hex", "Read/Write")); },
     {"Switched-off addresses"}},
    {"switched-off gateways and DNS with addresses typed",
     [] {
         gx::ParameterSet set = Edge_Parameters();
         set.Eth_Conn_Device_Name = "short";
         set.Eth_Conn_Enable_DNS = false;
         set.OPC_UA_Server_EN_GAT = false;
         set.EtherNetIP_EN_GAT = false;
         return gx::ParGen_Xml(set);
     },
     [] { return Variables(""); },
     {"Switched-off addresses"}},
    {"a long host name, Wi-Fi DHCP, values beyond their bits",
     [] {
         // Forty characters exceed the 31 the device name field keeps, and 300 and 70000 exceed an
         // octet and a 16-bit port; these cases expect the "Device name" and "Wi-Fi DHCP" notes.
         return Params("<Eth_Conn_Device_Name>" + std::string(40, 'n') +
                       "</Eth_Conn_Device_Name><Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"
                       "<EtherNetIP_IP1>300</EtherNetIP_IP1>"
                       "<OPC_UA_Server_Port>70000</OPC_UA_Server_Port>"
                       "<NTP_Poll_Time>1000</NTP_Poll_Time>");
     },
     [] { return Variables(Row("Y", "Float", "10", "4", "f", "")); },
     {"Device name", "Wi-Fi DHCP", "Switched-off addresses"}},
    {"no parameter document",
     [] { return std::nullopt; },
     [] { return Variables(Row("Y", "Double", "8", "8", "d", "Read Only")); },
     {"Parameters"}},
    {"a parameter document without keys",
     [] { return Params(""); },
     [] { return Variables(""); },
     {"Switched-off addresses"}},
    {"no variable document, port and poll time 0",
     [] {
         return Params("<OPC_UA_Server_Port>0</OPC_UA_Server_Port>"
                       "<NTP_Poll_Time>0</NTP_Poll_Time>");
     },
     [] { return std::string(); },
     {"Switched-off addresses"}},
    {"keys the window does not show, negative numbers",
     [] {
         // The negative input count is the only configuration here whose rebuilt parameter
         // document the check refuses, hence its warning.
         return Params("<EtherNetIP_PORT>44818</EtherNetIP_PORT>"
                       "<EtherNetIP_NB_Input>-3</EtherNetIP_NB_Input>"
                       "<EtherNetIP_NB_Output>-2147483648</EtherNetIP_NB_Output>"
                       "<NTP_Poll_Time>-5</NTP_Poll_Time>");
     },
     [] { return Variables(""); },
     {"EtherNet/IP port", "Switched-off addresses"},
     {"the parameter window's check refuses the rebuilt ParGen.xml: Error EtherNet/IP!! Number "
      "Byte Input must be between 0 and 496"}},
    {"texts with characters stored as a control character or 0",
     [] {
         return Params("<Eth_Conn_Device_Name>Joe\xE2\x80\x99s \xE2\x80\x9CGW\xE2\x80\x9D "
                       "d\xC4\x80x</Eth_Conn_Device_Name>"
                       "<NTP_Server_URL>a\xC4\x80\xF0\x9F\x98\x80b\r</NTP_Server_URL>"
                       "<NTP_Poll_Time>5</NTP_Poll_Time>");
     },
     [] { return Variables(Row("Y", "Byte", "0", "1", "n&#9;&#10;&#13;", "")); },
     {"Device name", "NTP server", "Switched-off addresses"}},
    {"a row without a type between typed rows",
     [] { return Params("<NTP_Poll_Time>5</NTP_Poll_Time>"); },
     [] {
         // A row with an empty type between two typed rows, which gives the "Rows without a type"
         // note.
         return Variables(Row("Y", "Int16", "0", "2", "a", "") +
                          "<row Enable=\"Y\" Type=\"\" Position=\"2500\"/>" +
                          Row("Y", "Int16", "2", "2", "b", ""));
     },
     {"Rows without a type", "Switched-off addresses"}},
};

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {
protected:
    // The expected warnings are built from the default message texts, so they are loaded before
    // each run.
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }

    const gx::test::TempDir m_temp{"gx_image_inverse"};
    const fs::path m_original = m_temp / "original";
    // The rebuilt configuration goes into a folder two levels deep that does not exist yet, with a
    // space in its name.
    const fs::path m_rebuilt = m_temp / "rebuilt" / "Plant 2";
};

TEST_P(RoundTripTest, CompilingTheRebuiltDocumentsGivesTheSameImages) {
    const RoundTrip &trip = GetParam();
    fs::create_directories(m_original);
    // A missing parameter document or an empty variable document means that file is simply not
    // written.
    if (const auto par_gen = trip.par_gen())
        std::ofstream(m_original / "ParGen.xml", std::ios::binary) << *par_gen;
    if (const std::string variables = trip.variables(); !variables.empty())
        std::ofstream(m_original / "OPC_UA_Server.xml", std::ios::binary) << variables;
    // As gx114 compile and the Update Device step compile.
    if (const auto refused =
            gx::Check_And_Build_Device_Image(m_original, "test", gx::kCommandLockPatience))
        FAIL() << refused->message;
    const std::string bank1 = gx::test::File_Text(m_original / "bin" / "bank1.bin");
    const std::string bank2 = gx::test::File_Text(m_original / "bin" / "bank2.bin");

    auto rebuilt = gx::Rebuild_Configuration(bank1, bank2);
    ASSERT_TRUE(rebuilt.ok()) << rebuilt.error();
    EXPECT_EQ(rebuilt->warnings, trip.warnings);
    ASSERT_TRUE(gx::Write_Rebuilt_Configuration(m_rebuilt, *rebuilt, "test").ok());
    // The images go into bin as they were read, the documents beside them.
    EXPECT_EQ(gx::test::File_Text(m_rebuilt / "bin" / "bank1.bin"), bank1);
    EXPECT_EQ(gx::test::File_Text(m_rebuilt / "bin" / "bank2.bin"), bank2);
    // A ParGen.xml is rebuilt only when the original configuration had one.
    EXPECT_EQ(fs::exists(m_rebuilt / "ParGen.xml"), trip.par_gen().has_value());

    // Compiling the rebuilt folder overwrites the images in its bin folder, so the comparisons
    // below test the recompiled bytes.
    if (const auto refused =
            gx::Check_And_Build_Device_Image(m_rebuilt, "test", gx::kCommandLockPatience))
        FAIL() << refused->message;
    EXPECT_EQ(gx::test::File_Text(m_rebuilt / "bin" / "bank1.bin"), bank1);
    EXPECT_EQ(gx::test::File_Text(m_rebuilt / "bin" / "bank2.bin"), bank2);

    // Every image gives the notes of what no image holds, then those of its own.
    ASSERT_GE(rebuilt->notes.size(), 5u);
    EXPECT_TRUE(rebuilt->notes[0].starts_with("Mnemonic: ")) << rebuilt->notes[0];
    std::set<std::string> conditional;
    for (std::size_t i = 5; i < rebuilt->notes.size(); ++i)
        conditional.insert(rebuilt->notes[i].substr(0, rebuilt->notes[i].find(':')));
    EXPECT_EQ(conditional, trip.conditional_notes);
}

// gtest names allow only letters, digits and underscores, so every other character of the case
// name becomes '_': "no parameter document" becomes "no_parameter_document".
INSTANTIATE_TEST_SUITE_P(Configurations, RoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip> &info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A device that holds more variables than the table's 250 rows (compiled before the check
// refused such a document): the rebuilt document recompiles to the same images, keeps the
// variables after the 250th at its end, and says that the check refuses it.
TEST(RebuildTest, MoreVariablesThanTheTableAreRebuiltAndTheRefusalSaid) {
    const gx::test::TempDir temp{"gx_image_inverse_beyond"};
    std::ofstream(temp / "OPC_UA_Server.xml") << Variables(Many_Rows(300));
    // Compiling without the check accepts all 300 rows; the check alone refuses them.
    const gx::Result<gx::DeviceImage> image = gx::Compile_Device_Image(temp.path());
    ASSERT_TRUE(image.ok()) << image.error();
    // Refused at the first row after the 250th, which the check names.
    const gx::CheckedImage checked = gx::Check_And_Compile_Device_Image(temp.path());
    ASSERT_TRUE(std::holds_alternative<gx::CheckFailure>(checked));
    EXPECT_EQ(std::get<gx::CheckFailure>(checked).row, 251);

    const auto rebuilt = gx::Rebuild_Configuration(image->bank1, image->bank2);
    ASSERT_TRUE(rebuilt.ok()) << rebuilt.error();
    // The only warning is the variable check's refusal naming row 251, and a note reports the
    // variables kept after the 250th.
    ASSERT_EQ(rebuilt->warnings.size(), 1u);
    EXPECT_NE(rebuilt->warnings[0].find("Error row 251!! "), std::string::npos)
        << rebuilt->warnings[0];
    EXPECT_TRUE(std::any_of(rebuilt->notes.begin(), rebuilt->notes.end(), [](const auto &note) {
        return note.starts_with("Variables after the 250th");
    }));
}

// The fields come back where the editors show them: a parameter set typed in decimal, with
// every switch on, is rebuilt exactly; the variables with their type, place, access and name.
TEST(RebuildTest, TheEditorsLoadWhatTheyHadSaved) {
    const gx::test::TempDir temp{"gx_image_inverse"};
    const gx::ParameterSet original = Edge_Parameters();
    std::ofstream(temp / "ParGen.xml") << gx::ParGen_Xml(original);
    std::ofstream(temp / "OPC_UA_Server.xml")
        << Variables(Row("Y", "String", "20", "32", "Label \xC3\xA9", "Read/Write") +
                     Row("N", "Int16", "0", "2", "off", "Read/Write") +
                     Row("Y", "Int64", "100", "8", "", "Read Only"));
    auto image = gx::Compile_Device_Image(temp.path());
    ASSERT_TRUE(image.ok());
    auto rebuilt = gx::Rebuild_Configuration(image->bank1, image->bank2);
    ASSERT_TRUE(rebuilt.ok()) << rebuilt.error();
    ASSERT_TRUE(rebuilt->parameters.has_value());
    EXPECT_EQ(*rebuilt->parameters, original);
    EXPECT_EQ(gx::Parameters_From_Values(gx::Parse_ParGen_Values(rebuilt->par_gen_xml)), original);

    EXPECT_EQ(rebuilt->variable_count, 2u);
    using V = gx::OpcUaVariableTables;
    const V &tables = *rebuilt->variables;
    EXPECT_EQ(
        tables.grid(0).Row_Texts(1),
        (std::vector<std::string>{"Y", "String", "20", "32", "Label \xC3\xA9", "Read/Write", ""}));
    EXPECT_EQ(tables.grid(0).Row_Texts(2),
              (std::vector<std::string>{"Y", "Int64", "100", "8", "", "Read Only", ""}));
    EXPECT_EQ(tables.Rule_Count(0), 2);
    // The document is the variable window's own.
    EXPECT_EQ(rebuilt->opc_ua_xml, tables.Document_Text());
}

// Values the device holds that its editors would refuse: the documents are still written as
// the device holds them, with the checks' messages as warnings.
TEST(RebuildTest, ValuesTheEditorsRefuseAreWarnedAbout) {
    gx::Texts().Fill_Default_Texts();
    const gx::test::TempDir temp{"gx_image_inverse"};
    // An input count of 1000 is above the check's bound of 496, and position 2500 is refused by
    // the variable check, so both documents carry a warning.
    std::ofstream(temp / "ParGen.xml") << Params(
        "<EtherNetIP_NB_Input>1000</EtherNetIP_NB_Input><NTP_Poll_Time>5</NTP_Poll_Time>");
    std::ofstream(temp / "OPC_UA_Server.xml")
        << Variables(Row("Y", "Int16", "2500", "2", "far", "Read Only"));
    auto image = gx::Compile_Device_Image(temp.path());
    ASSERT_TRUE(image.ok());
    auto rebuilt = gx::Rebuild_Configuration(image->bank1, image->bank2);
    ASSERT_TRUE(rebuilt.ok()) << rebuilt.error();
    ASSERT_EQ(rebuilt->warnings.size(), 2u);
    EXPECT_TRUE(rebuilt->warnings[0].starts_with("the parameter window's check refuses the "
                                                 "rebuilt ParGen.xml: "))
        << rebuilt->warnings[0];
    EXPECT_EQ(rebuilt->warnings[1],
              "the variable window's check, which gx114 compile runs too, refuses the rebuilt "
              "OPC_UA_Server.xml: " +
                  gx::Text_Format(1427, {1, 2000}));
    // The position is kept as the device holds it, even though the check refuses it.
    EXPECT_EQ(rebuilt->variables->Cell(0, 1, gx::OpcUaVariableTables::kPosition), "2500");
}

// A well-formed image of the starting block and a variable area, to damage in each case.
struct Images {
    std::string bank1;
    std::string bank2;
};

// A small configuration with one variable and an NTP text; its variable area is 47 bytes, which
// the damage test asserts before applying any damage. A failed compile gives empty images.
Images Sample_Images() {
    const gx::test::TempDir temp{"gx_image_inverse"};
    std::ofstream(temp / "ParGen.xml")
        << Params("<OPC_UA_Server_Port>4840</OPC_UA_Server_Port>"
                  "<NTP_Server_URL>10.0.0.1</NTP_Server_URL><NTP_Poll_Time>1000</NTP_Poll_Time>");
    std::ofstream(temp / "OPC_UA_Server.xml")
        << Variables(Row("Y", "Int16", "10", "2", "Temp", "Read/Write"));
    auto image = gx::Compile_Device_Image(temp.path());
    return image.ok() ? Images{image->bank1, image->bank2} : Images{};
}

// Damage that edits a field calls this afterwards, so the refusal comes from the later check of
// that field rather than the checksum.
void Fix_Checksum(std::string &bank1) {
    gx::Put_U32(bank1, gx::kChecksumOffset, gx::Parameter_Block_Checksum(bank1));
}

struct Damage {
    const char *name;
    std::function<void(Images &)> damage;
    // Compared as a prefix of the refusal, so details that follow it are not part of the test.
    std::string message; // the start of the refusal
};

const Damage kDamages[] = {
    {"a short parameter block", [](Images &i) { i.bank1.pop_back(); },
     "the parameter block has 2047 bytes, not 2048"},
    {"an erased parameter block", [](Images &i) { i.bank1.assign(2048, '\xFF'); },
     "the parameter block is empty (every byte is 0xFF): the device holds no configuration"},
    {"a wrong checksum", [](Images &i) { i.bank1[0x100] = 1; },
     "the parameter block's checksum is wrong: it holds 6459, its bytes add up to 6460; the "
     "block is damaged and is not used"},
    {"another fixed value",
     [](Images &i) {
         gx::Put_U32(i.bank1, 0x00C, 19200);
         Fix_Checksum(i.bank1);
     },
     "not a parameter block of this device: offset 0x00C holds 0x00004B00 where the device's "
     "fixed value is 0x00002580"},
    {"a device name without the zero that ends it",
     [](Images &i) {
         // All 32 bytes of the name field at 0x514 are filled, leaving no room for the terminating
         // zero.
         std::fill_n(i.bank1.begin() + 0x514, 32, 'n');
         Fix_Checksum(i.bank1);
     },
     "the Device name fills all 32 bytes of its field, without the 0 that ends it: compile "
     "keeps at most 31 characters, so no document gives that"},
    {"a name holding a control character", [](Images &i) { i.bank2[i.bank2.size() - 3] = '\x19'; },
     "the name of variable 1 holds the byte 0x19, which no name the variable window accepts "
     "gives"},
    {"a name holding a zero", [](Images &i) { i.bank2[i.bank2.size() - 3] = '\0'; },
     "the name of variable 1 holds the byte 0x00, which no name the variable window accepts "
     "gives"},
    {"a port copy that differs",
     [](Images &i) {
         gx::Put_U16(i.bank1, 0x038, 2001);
         Fix_Checksum(i.bank1);
     },
     "the parameter block differs at offset 0x038, the EtherNet/IP port (its copy), which the "
     "rebuilt documents cannot express"},
    {"a flag bit no key has",
     [](Images &i) {
         i.bank1[0x4E8] = 4;
         Fix_Checksum(i.bank1);
     },
     "the parameter block differs at offset 0x4E8, the DHCP (cable)"},
    {"a byte the compiler leaves 0",
     [](Images &i) {
         i.bank1[0x100] = 1;
         Fix_Checksum(i.bank1);
     },
     "the parameter block differs at offset 0x100, a byte the compiler leaves 0"},
    {"another version",
     [](Images &i) {
         i.bank1[0x670] = '0';
         Fix_Checksum(i.bank1);
     },
     "the parameter block differs at offset 0x670, the Version"},
    {"a block without version whose values are not the starting ones",
     [](Images &i) {
         // The eight bytes at 0x66C are cleared, so the block is compared with the starting
         // values, and the first mismatch is the EtherNet/IP address at 0x02A.
         std::fill_n(i.bank1.begin() + 0x66C, 8, '\0');
         Fix_Checksum(i.bank1);
     },
     "the parameter block differs at offset 0x02A, the EtherNet/IP address"},
    {"a variable area shorter than its header", [](Images &i) { i.bank2.resize(10); },
     "the variable area does not decode: the variable area is shorter than its 16-byte header"},
    {"an erased variable area", [](Images &i) { i.bank2.assign(47, '\xFF'); },
     "the variable area is empty (every byte is 0xFF): the device holds no variables"},
    {"a variable area beyond the device's", [](Images &i) { i.bank2.resize(131073); },
     "the variable area has 131073 bytes, more than the device's 131072"},
    {"a descriptor outside the area", [](Images &i) { gx::Put_U16(i.bank2, 2, 3); },
     "the variable area does not decode: descriptor 2 lies outside the variable area"},
    {"a name outside the area", [](Images &i) { gx::Put_U32(i.bank2, 28, 0x90000); },
     "the variable area does not decode: the name of variable 1 lies outside the variable area"},
    {"a name without its terminating zero", [](Images &i) { i.bank2.back() = 'x'; },
     "the variable area does not decode: the name of variable 1 lies outside the variable area"},
    {"a type code no type has", [](Images &i) { gx::Put_U32(i.bank2, 16, 12); },
     "variable 1 has the type code 12, which is no OPC UA type of the table"},
    {"an access bit no access text gives", [](Images &i) { gx::Put_U32(i.bank2, 24, 3); },
     "the variable area differs at offset 0x00018, the access of variable 1"},
    {"bytes after the last text", [](Images &i) { i.bank2 += '\0'; },
     "the variable area has 48 bytes where its texts end after 47"},
    {"names in another order than the compiler's",
     [](Images &i) { gx::Put_U32(i.bank2, 8, 0x80000 + 42); },
     "the variable area differs at offset 0x00008, the address of the NTP server text"},
};

class DamagedImageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedImageTest, IsRefusedWithItsReason) {
    Images images = Sample_Images();
    ASSERT_EQ(images.bank2.size(), 47u);
    // The undamaged images must rebuild first, so the refusal below can only come from the damage.
    ASSERT_TRUE(gx::Rebuild_Configuration(images.bank1, images.bank2).ok());
    GetParam().damage(images);
    auto rebuilt = gx::Rebuild_Configuration(images.bank1, images.bank2);
    ASSERT_FALSE(rebuilt.ok());
    EXPECT_TRUE(rebuilt.error().starts_with(GetParam().message)) << rebuilt.error();
}

INSTANTIATE_TEST_SUITE_P(Images, DamagedImageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage> &info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(RebuildTest, ImageFilesThatCannotBeReadAreNamed) {
    const gx::test::TempDir temp{"gx_image_inverse"};
    // Neither file exists in the empty folder; the error names bank1.bin, the first one read.
    auto rebuilt = gx::Rebuild_Configuration_From_Files(temp / "bank1.bin", temp / "bank2.bin");
    ASSERT_FALSE(rebuilt.ok());
    EXPECT_TRUE(rebuilt.error().starts_with(gx::Path_Text(temp / "bank1.bin") + " cannot be read"))
        << rebuilt.error();
}

// A configuration is never written over: only an empty or new folder takes the documents.
TEST(PullTargetTest, OnlyAnEmptyOrNewFolderIsWrittenInto) {
    const gx::test::TempDir temp{"gx_pull_target"};
    fs::create_directories(temp / "empty");
    fs::create_directories(temp / "configuration");
    std::ofstream(temp / "configuration" / "Notes.txt") << "mine";
    // A folder holding only an empty subfolder still counts as not empty.
    fs::create_directories(temp / "only a folder" / "bin");
    std::ofstream(temp / "file") << "x";

    EXPECT_EQ(gx::Pull_Target_Problem(temp / "empty"), std::nullopt);
    EXPECT_EQ(gx::Pull_Target_Problem(temp / "new" / "deeper"), std::nullopt);
    const std::string refused = " is not empty: a configuration is rebuilt only into an empty or "
                                "new folder, never over one";
    EXPECT_EQ(gx::Pull_Target_Problem(temp / "configuration"),
              gx::Path_Text(temp / "configuration") + refused);
    EXPECT_EQ(gx::Pull_Target_Problem(temp / "only a folder"),
              gx::Path_Text(temp / "only a folder") + refused);
    EXPECT_EQ(gx::Pull_Target_Problem(temp / "file"),
              gx::Path_Text(temp / "file") + " is not a folder");

    const Images images = Sample_Images();
    auto rebuilt = gx::Rebuild_Configuration(images.bank1, images.bank2);
    ASSERT_TRUE(rebuilt.ok());
    // Writing into a folder that is not empty is refused with the same text, and the user's file
    // is left untouched and no bin folder is made.
    const gx::Status refusal =
        gx::Write_Rebuilt_Configuration(temp / "configuration", *rebuilt, "test");
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.error(), gx::Path_Text(temp / "configuration") + refused);
    EXPECT_EQ(gx::test::File_Text(temp / "configuration" / "Notes.txt"), "mine");
    EXPECT_FALSE(fs::exists(temp / "configuration" / "bin"));

    // A folder that cannot be made: nothing is left behind.
    const gx::Status failed =
        gx::Write_Rebuilt_Configuration(temp / "file" / "Plant", *rebuilt, "test");
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().find("cannot be created") != std::string::npos) << failed.error();
    EXPECT_EQ(gx::test::File_Text(temp / "file"), "x");

    // A new folder several levels deep is made with the four files and the banks' record in
    // it, and the lock the pull held while writing; nothing else.
    ASSERT_TRUE(gx::Write_Rebuilt_Configuration(temp / "new" / "deeper", *rebuilt, "test").ok());
    // The listing is taken relative to the new folder, so the expected set holds the four files,
    // the banks' record, the bin folder and the lock file.
    std::set<std::string> written;
    for (const auto &entry : fs::recursive_directory_iterator(temp / "new" / "deeper"))
        written.insert(fs::relative(entry.path(), temp / "new" / "deeper").string());
    EXPECT_EQ(written,
              (std::set<std::string>{".gx114-configuration.lock", "ParGen.xml", "OPC_UA_Server.xml",
                                     "bin", "bin/bank1.bin", "bin/bank2.bin", "bin/banks.txt"}));
}

} // namespace
