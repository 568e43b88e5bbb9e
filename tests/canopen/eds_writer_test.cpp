/*
 * Tests Build_EDS_Text and EDS_Time_Text on hand-built EdsContent: the fixed header sections, the
 * objects one receive PDO adds, the order and names of a full PDO configuration, and how SDO
 * server objects are written. Lines cuts the text at CR LF, and Section picks out the body of one
 * bracketed section. Each test then compares a section's lines with an expected list, and
 * Section_Headers gives the order of the sections. kTime fixes the time so the FileInfo lines
 * compare exactly.
 */
#include "canopen/eds_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace gx {
namespace {

// The lines of the file (CR LF removed; a line without its CR LF is kept as "<no CRLF>").
std::vector<std::string> Lines(const std::string &text) {
    // Splits on CR LF only, so a lone LF stays inside a line; a text ending in CR LF gives no
    // trailing empty entry, an empty text gives no lines, and a final piece without CR LF gets the
    // marker.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CRLF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The lines of section `name` after its header, up to the next section.
std::vector<std::string> Section(const std::string &text, const std::string &name) {
    // Collects the lines after "[name]" up to the next line starting with '['; the blank line
    // before that header belongs to the body, so expected lists end with "". A missing section
    // gives an empty list, and only its first occurrence is read.
    std::vector<std::string> body;
    bool inside = false;
    for (const std::string &line : Lines(text)) {
        if (!line.empty() && line.front() == '[') {
            if (inside)
                break;
            // The header must match whole, so Section(text, "1600") does not pick up "[1600sub0]".
            inside = line == "[" + name + "]";
            continue;
        }
        if (inside)
            body.push_back(line);
    }
    return body;
}

// Every line starting with '[', in file order.
std::vector<std::string> Section_Headers(const std::string &text) {
    std::vector<std::string> headers;
    for (const std::string &line : Lines(text))
        if (!line.empty() && line.front() == '[')
            headers.push_back(line);
    return headers;
}

const EdsTime kTime{.year = 2026, .month = 3, .day = 7, .hour = 13, .minute = 5};

struct ClockCase {
    int hour, minute;
    const char *text;
};

// Only hour and minute are set; EDS_Time_Text must show hours 0 and 12 as 12, use AM before noon
// and PM from 12 on, and zero-pad both fields to two digits.
class EdsClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(EdsClockTest, TwelveHourClock) {
    const EdsTime time{.hour = GetParam().hour, .minute = GetParam().minute};
    EXPECT_EQ(EDS_Time_Text(time), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, EdsClockTest,
                         ::testing::Values(ClockCase{13, 5, "01:05PM"}, ClockCase{12, 0, "12:00PM"},
                                           ClockCase{12, 30, "12:30PM"},
                                           ClockCase{0, 15, "12:15AM"}, ClockCase{0, 0, "12:00AM"},
                                           ClockCase{11, 59, "11:59AM"},
                                           ClockCase{23, 59, "11:59PM"},
                                           ClockCase{9, 7, "09:07AM"}));

// Empty content still yields every fixed section: DeviceInfo has 23 body lines with both PDO
// counts at 0, OptionalObjects lists eight fixed objects, and ManufacturerObjects lists none.
TEST(EdsWriterTest, EmptyConfiguration) {
    const std::string text = Build_EDS_Text({}, kTime);
    EXPECT_EQ(Section(text, "FileInfo"),
              (std::vector<std::string>{
                  "FileName=OPC_UA_Server_CANopen.eds", "FileVersion=1", "FileRevision=0",
                  "EDSVersion=4.0", "Description=OPC UA Server / CANopen - Converter",
                  "CreationTime=01:05PM", "CreationDate=03-07-2026", "CreatedBy=Nolvexnet",
                  "ModificationTime=01:05PM", "ModificationDate=03-07-2026", "ModifiedBy=Nolvexnet",
                  ""}));
    const std::vector<std::string> device = Section(text, "DeviceInfo");
    ASSERT_EQ(device.size(), 23u);
    EXPECT_EQ(device[3], "ProductNumber=109");
    EXPECT_EQ(device[20], "NrOfRXPDO=0");
    EXPECT_EQ(device[21], "NrOfTXPDO=0");
    EXPECT_EQ(
        Section(text, "OptionalObjects"),
        (std::vector<std::string>{"SupportedObjects=8", "1=0x1005", "2=0x1006", "3=0x1008",
                                  "4=0x1014", "5=0x1016", "6=0x1017", "7=0x1029", "8=0x1280", ""}));
    EXPECT_EQ(Section(text, "ManufacturerObjects"),
              (std::vector<std::string>{"SupportedObjects=0", ""}));
    // [1280sub3] is followed directly by the end of the file's last empty line.
    EXPECT_EQ(
        Section(text, "1280sub3"),
        (std::vector<std::string>{"ParameterName=Node ID of the SDO Server", "ObjectType=0x07",
                                  "DataType=0x0005", "AccessType=rw", "PDOMapping=0", ""}));
    EXPECT_EQ(Section_Headers(text).back(), "[1280sub3]");
    EXPECT_TRUE(text.ends_with("PDOMapping=0\r\n\r\n"));
    // No line lacks its CR LF, so the text never ends mid-line.
    EXPECT_EQ(Lines(text).back().find("<no CRLF>"), std::string::npos);
    EXPECT_EQ(text.find('\n', 0), text.find("\r\n", 0) + 1); // CR LF, not LF alone
}

// One receive PDO (COB-ID 0x201, two bytes), no transmit PDO.
TEST(EdsWriterTest, OneReceivePDO) {
    // A receive PDO adds communication 0x1400, mapping 0x1600 and data 0x7000 after the eight
    // fixed optional objects, giving SupportedObjects=11 and 13 body lines with the count and the
    // blank.
    const std::string text = Build_EDS_Text({.receive = {{0x201, 2}}}, kTime);
    const std::vector<std::string> optional = Section(text, "OptionalObjects");
    ASSERT_EQ(optional.size(), 13u);
    EXPECT_EQ(optional[0], "SupportedObjects=11");
    EXPECT_EQ(optional[9], "9=0x1400");
    EXPECT_EQ(optional[10], "10=0x1600");
    EXPECT_EQ(optional[11], "11=0x7000");
    EXPECT_EQ(Section(text, "DeviceInfo")[20], "NrOfRXPDO=1");
    EXPECT_EQ(Section(text, "1400"),
              (std::vector<std::string>{"SubNumber=4",
                                        "ParameterName=Receive PDO Communication Parameter 1",
                                        "ObjectType=0x09", ""}));
    // Sub 1 holds the COB-ID as eight hex digits; sub 2 holds 0xFE.
    EXPECT_EQ(Section(text, "1400sub1")[4], "DefaultValue=0x00000201");
    EXPECT_EQ(Section(text, "1400sub2")[4], "DefaultValue=0xFE");
    EXPECT_EQ(
        Section(text, "1600"),
        (std::vector<std::string>{"SubNumber=3", "ParameterName=Receive PDO Mapping Parameter",
                                  "ObjectType=0x09", ""}));
    // Mapping sub 0 holds the dimension 2; entry j packs index 0x7000, byte j and 8, giving
    // 0x70000108 and 0x70000208.
    EXPECT_EQ(Section(text, "1600sub0")[4], "DefaultValue=0x02");
    EXPECT_EQ(Section(text, "1600sub1"),
              (std::vector<std::string>{"ParameterName=Mapping Entry 1", "ObjectType=0x07",
                                        "DataType=0x0007", "AccessType=ro",
                                        "DefaultValue=0x70000108", "PDOMapping=0", ""}));
    EXPECT_EQ(Section(text, "1600sub2")[4], "DefaultValue=0x70000208");
    // SubNumber counts sub 0 plus one per byte, so dimension 2 gives 3 and no sub 3 section
    // exists.
    EXPECT_EQ(Section(text, "7000"), (std::vector<std::string>{"SubNumber=3", "ParameterName=RPDO1",
                                                               "ObjectType=0x08", ""}));
    EXPECT_EQ(
        Section(text, "7000sub1"),
        (std::vector<std::string>{"ParameterName=b1", "ObjectType=0x07", "DataType=0x0005",
                                  "AccessType=rww", "DefaultValue=0x00", "PDOMapping=1", ""}));
    EXPECT_EQ(Section(text, "7000sub2")[0], "ParameterName=b2");
    EXPECT_TRUE(Section(text, "7000sub3").empty());
}

// 30 receive and 30 transmit PDOs of 1 to 8 bytes: every object, in its order, with the names
// of the 30th entries of the name lists.
TEST(EdsWriterTest, FullPDOConfiguration) {
    // Each of the 60 PDOs adds three objects, so SupportedObjects is 8 + 180 = 188.
    EdsContent content;
    for (int k = 0; k < 30; ++k) {
        content.receive.push_back({static_cast<std::uint32_t>(0x200 + k), k % 8 + 1});
        content.transmit.push_back({static_cast<std::uint32_t>(0x180 + k), 8 - k % 8});
    }
    const std::string text = Build_EDS_Text(content, kTime);
    const std::vector<std::string> optional = Section(text, "OptionalObjects");
    EXPECT_EQ(optional[0], "SupportedObjects=188");
    // Entries 9 to 38 are the receive communication objects 0x1400 to 0x141D, and entry 188 is the
    // last data object, 0x706D.
    EXPECT_EQ(optional[38], "38=0x141D");
    EXPECT_EQ(optional[188], "188=0x706D");
    EXPECT_EQ(Section(text, "181D")[1], "ParameterName=Transmit PDO Communication Parameter 30");
    // Transmit PDO 30 has COB-ID 0x180 + 29 = 0x19D and size 8 - 29 % 8 = 3, so its third mapping
    // entry is 0x706D0308.
    EXPECT_EQ(Section(text, "181Dsub1")[4], "DefaultValue=0x0000019D");
    EXPECT_EQ(Section(text, "1A1D")[1], "ParameterName=Transmit PDO Mapping Parameter 30");
    EXPECT_EQ(Section(text, "1A1Dsub3")[4], "DefaultValue=0x706D0308");
    // Receive PDO 30 has size 29 % 8 + 1 = 6, hence sub 0 plus six bytes.
    EXPECT_EQ(Section(text, "701D")[0], "SubNumber=7"); // row 30: 6 bytes
    EXPECT_EQ(Section(text, "701Dsub6")[0], "ParameterName=av6");
    EXPECT_EQ(Section(text, "706D")[1], "ParameterName=TPDO30");
    // Transmit data objects have sub 0 rw and bytes rwr, where receive ones have sub 0 ro and
    // bytes rww.
    EXPECT_EQ(Section(text, "706Dsub0")[3], "AccessType=rw");
    EXPECT_EQ(Section(text, "706Dsub1")[0], "ParameterName=cv1");
    EXPECT_EQ(Section(text, "706Dsub1")[3], "AccessType=rwr");
    EXPECT_EQ(Section(text, "7009sub1")[0], "ParameterName=i1"); // entry 10 of the list

    // Objects in the order: communication and mapping of the receive PDOs, then of the
    // transmit PDOs, then the data objects of both.
    std::vector<std::string> order;
    // Keeps four-digit headers from [1400] up, without sub-entries; plain string comparison orders
    // them because all have the same length of six characters.
    for (const std::string &header : Section_Headers(text))
        if (header.find("sub") == std::string::npos && header.size() == 6 && header >= "[1400]")
            order.push_back(header);
    std::vector<std::string> expected;
    for (int base : {0x1400, 0x1600, 0x1800, 0x1A00, 0x7000, 0x7050})
        for (int k = 0; k < 30; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "[%04X]", base + k);
            expected.push_back(name);
        }
    EXPECT_EQ(order, expected);
}

// ManufacturerObjects lists each index once, in the order given.
TEST(EdsWriterTest, SDOServerObjects) {
    EdsContent content;
    content.objects = {
        {.index = 0x2000, .subs = {{1, 4, false}, {2, 2, true}}},
        {.index = 0x2100, .subs = {{0, 1, true}}},
        {.index = 0x5FFF, .subs = {{26, 1, false}, {255, 4, true}}},
    };
    const std::string text = Build_EDS_Text(content, kTime);
    EXPECT_EQ(
        Section(text, "ManufacturerObjects"),
        (std::vector<std::string>{"SupportedObjects=3", "1=0x2000", "2=0x2100", "3=0x5FFF", ""}));
    // An object with entries besides sub 0 is written as an array (ObjectType 0x9) whose SubNumber
    // is its entry count plus one, and its sub 0 holds the largest sub-index, 0x02 here.
    EXPECT_EQ(
        Section(text, "2000"),
        (std::vector<std::string>{"SubNumber=3", "ParameterName=App Vars", "ObjectType=0x9", ""}));
    EXPECT_EQ(Section(text, "2000sub0"),
              (std::vector<std::string>{"ParameterName=Largest Sub-Index supported",
                                        "ObjectType=0x7", "DataType=0x0005", "AccessType=ro",
                                        "DefaultValue=0x02", "PDOMapping=0", ""}));
    // Limits and default follow the value size: 4 bytes gives type 7 with eight digits, 2 bytes
    // type 6 with four, 1 byte type 5 with two; read_only gives ro, otherwise rw.
    EXPECT_EQ(
        Section(text, "2000sub1"),
        (std::vector<std::string>{"ParameterName=Application Variable", "ObjectType=0x7",
                                  "DataType=0x0007", "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF",
                                  "DefaultValue=0x00000000", "AccessType=rw", "PDOMapping=0", ""}));
    EXPECT_EQ(
        Section(text, "2000sub2"),
        (std::vector<std::string>{"ParameterName=Application Variable", "ObjectType=0x7",
                                  "DataType=0x0006", "LowLimit=0x0000", "HighLimit=0xFFFF",
                                  "DefaultValue=0x0000", "AccessType=ro", "PDOMapping=0", ""}));
    // A value at sub-index 0 alone is a plain variable.
    EXPECT_EQ(Section(text, "2100"),
              (std::vector<std::string>{"ParameterName=Application Variable", "ObjectType=0x7",
                                        "DataType=0x0005", "LowLimit=0x00", "HighLimit=0xFF",
                                        "DefaultValue=0x00", "AccessType=ro", "PDOMapping=0", ""}));
    // The plain variable 0x2100 therefore gets no sub-entry sections.
    EXPECT_TRUE(Section(text, "2100sub0").empty());
    // Sub-indexes in section names are hexadecimal.
    EXPECT_EQ(Section(text, "5FFFsub0")[4], "DefaultValue=0xFF");
    EXPECT_EQ(Section(text, "5FFFsub1A")[6], "AccessType=rw");
    EXPECT_EQ(Section(text, "5FFFsubFF")[6], "AccessType=ro");
    EXPECT_TRUE(Section(text, "5FFFsub26").empty());
    EXPECT_EQ(Section_Headers(text).back(), "[5FFFsubFF]");
    // The file ends with the last entry's blank line and one more empty line, unlike the empty
    // configuration, which ends after a single blank line.
    EXPECT_TRUE(text.ends_with("PDOMapping=0\r\n\r\n\r\n"));
}

} // namespace
} // namespace gx
