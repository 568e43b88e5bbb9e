// Texts of the parameter document that the device holds otherwise than typed: one warning per
// field and kind, naming the field, each character with the byte it becomes, and what the
// device will hold.
#include "params/device_texts.h"

#include "text/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One case sets the two text fields on an otherwise default ParameterSet and lists the warnings
// expected in order. An empty list means both texts pass unchanged.
struct DeviceTextCase {
    const char *name;
    std::string device_name;
    std::string ntp_server;
    std::vector<std::string> messages;
};

// The test reads this prefix back to decide which field a warning must report. Any warning without
// it is taken to be for the NTP server.
const std::string kHost = "Device Name (Hostname): ";
const std::string kNtp = "NTP Server URL: ";
const std::string kOneByte = "the device stores one byte per character (codes up to 255) and "
                             "holds ";

// The expected messages show a character above 255 kept as its low byte, as U+2019 is held as
// 0x19. A character held as 0x00 ends the held text, as with "d". In "31 characters are kept
// whole", 30 letters plus one accented letter pass although they take 32 bytes, and a 300-letter
// NTP URL gives no warning. In "both at once", the byte warning comes first, and the length
// warning already shows the converted byte.
const DeviceTextCase kCases[] = {
    {"ascii, markup and every Latin-1 character pass",
     "a&<>\"'\x7F \xC2\x80\xC3\xBF",
     "\xC2\xA0\xC3\xA9\xC3\xBF time.example",
     {}},
    {"typographic quotes become control characters",
     "Joe\xE2\x80\x99s \xE2\x80\x9CGW\xE2\x80\x9D",
     "",
     {kHost + kOneByte +
      "\xE2\x80\x99 (U+2019) as 0x19, \xE2\x80\x9C (U+201C) as 0x1C, \xE2\x80\x9D (U+201D) as "
      "0x1D; it will hold \"Joe\\x19s \\x1CGW\\x1D\""}},
    {"a character stored as 0 ends the text there, and each character is named once",
     "d\xC4\x80x\xC4\x80",
     "",
     {kHost + kOneByte + "\xC4\x80 (U+0100) as 0x00; it will hold \"d\""}},
    {"beyond the first plane, and another letter",
     "",
     "\xC5\x81\xC3\xB3"
     "d\xC5\xBA \xF0\x9F\x98\x80",
     {kNtp + kOneByte +
      "\xC5\x81 (U+0141) as 0x41, \xC5\xBA (U+017A) as 0x7A, \xF0\x9F\x98\x80 (U+1F600) as "
      "0x00; it will hold \"A\xC3\xB3"
      "dz \""}},
    {"a text that is not UTF-8 is read as the compiler reads it",
     "",
     "a\xFF"
     "b",
     {kNtp + kOneByte +
      "\xEF\xBF\xBD (U+FFFD) as 0xFD; it will hold \"a\xC3\xBD"
      "b\""}},
    {"31 characters are kept whole", std::string(30, 'n') + "\xC3\xA9", std::string(300, 'u'), {}},
    {"a longer host name is cut, and what is cut away is not judged",
     std::string(31, 'n') + "\xE2\x82\xAC",
     "",
     {kHost + "the device holds only the first 31 characters; it will hold \"" +
      std::string(31, 'n') + "\""}},
    {"both at once",
     "\xE2\x82\xAC" + std::string(31, 'n'),
     "",
     {kHost + kOneByte + "\xE2\x82\xAC (U+20AC) as 0xAC; it will hold \"\xC2\xAC" +
          std::string(30, 'n') + "\"",
      kHost + "the device holds only the first 31 characters; it will hold \"\xC2\xAC" +
          std::string(30, 'n') + "\""}},
};

class DeviceTextTest : public ::testing::TestWithParam<DeviceTextCase> {
protected:
    // Warnings are built from the text table, so it is filled before each case.
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }
};

TEST_P(DeviceTextTest, WarnsWithFieldCharacterAndWhatTheDeviceHolds) {
    gx::ParameterSet set;
    set.Eth_Conn_Device_Name = GetParam().device_name;
    set.NTP_Server_URL = GetParam().ntp_server;
    std::vector<std::string> messages;
    for (const gx::CheckFailure &warning : gx::Device_Text_Warnings(set)) {
        messages.push_back(warning.message);
        // The field is checked for every warning, not only the first.
        EXPECT_EQ(warning.field,
                  messages.back().starts_with(kHost) ? "Eth_Conn_Device_Name" : "NTP_Server_URL");
    }
    // Comparing whole vectors checks the count and the order of the warnings as well as their
    // text.
    EXPECT_EQ(messages, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(Texts, DeviceTextTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DeviceTextCase> &info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes '_'; "both at once" gives "both_at_once".
                             // The cast keeps isalnum from receiving a negative char value.
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
