#include "run_tool.h"
#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace {

using gx::test::Run_Tool;
using gx::test::ToolOutput;

std::string Fixture(const std::string &name) {
    return std::string(GX_TEST_DATA_DIR) + "/map/" + name;
}

// The GX114 as a new user sets it up: 25 variables at positions 0 to 120, some read-only and
// some writable, all inside the 496 bytes each way that the EtherNet/IP scanner exchanges.
TEST(MapCommand, SoundGx114ConfigurationMapsWithNoProblem) {
    const ToolOutput r = Run_Tool("map " + Fixture("gx114"));
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out.find("Bytes"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0\t3\tDefinition of OPC UA Server Variables\t1\tTag_01\n"), std::string::npos);
    EXPECT_NE(r.out.find("120\t123\tDefinition of OPC UA Server Variables\t25\tTag_25\n"), std::string::npos);
}

// The same with one variable moved to bytes the scanner never exchanges: one true line.
TEST(MapCommand, AVariableBeyondTheExchangedAreaGetsOneLine) {
    const ToolOutput r = Run_Tool("map " + Fixture("gx114-beyond"));
    EXPECT_EQ(r.exit_code, 1);
    const std::string line =
        "Bytes 1500 to 1507 of Tag_13 lie outside the 496 bytes the EtherNet/IP scanner sends\n";
    ASSERT_GE(r.out.size(), line.size());
    EXPECT_EQ(r.out.substr(r.out.size() - line.size()), line) << r.out;
    EXPECT_EQ(r.out.find("Bytes"), r.out.size() - line.size()) << r.out;
}

// Every OPC UA variable filled by rules that touch without overlapping: no problems. The
// BACnet server model's variables are filled by its rules.
TEST(MapCommand, CleanConfigurationListsItsSpans) {
    const ToolOutput r = Run_Tool("--model GX107 map " + Fixture("clean"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "0\t3\tDefinition of OPC UA Server Variables\t1\tTemp\n"
                     "4\t7\tDefinition of OPC UA Server Variables\t2\tHum\n"
                     "0\t3\tBACnet Set Access (BACnet in Read)\t1\tTemp\n"
                     "4\t7\tBACnet Set Access (BACnet in Read)\t2\tHum\n");
}

// A one-bit object on the last byte of a four-byte object, a variable no rule fills; the
// SNMP rule lies in its own array and its disabled row is left out.
TEST(MapCommand, OverlapAtTheEdgeAndUnfilledBytesAreReported) {
    const ToolOutput r = Run_Tool("--model GX107 map " + Fixture("overlap"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "0\t7\tDefinition of OPC UA Server Variables\t1\tBlock\n"
                     "12\t15\tDefinition of OPC UA Server Variables\t2\tLost\n"
                     "0\t3\tBACnet Set Access (BACnet in Read)\t1\tTemp\n"
                     "4\t7\tBACnet Set Access (BACnet in Read)\t2\tHum\n"
                     "7\t7\tBACnet Set Access (BACnet in Read)\t3\tAlarm\n"
                     "0\t3\tSet SNMP Manager Access\t1\tuptime\n"
                     "Bytes 7 to 7 are used by 2 rules: BACnet Set Access (BACnet in Read) row 2 "
                     "\"Hum\" and row 3 \"Alarm\"\n"
                     "Bytes 12 to 15 are read by OPC UA and filled by no rule: "
                     "Definition of OPC UA Server Variables row 2 \"Lost\"\n");
}

// Tables without a position column: J1939 receive groups packed from byte 0 as their check
// counts them (a 12-byte transport span, then a whole frame of 8), an NMEA 2000 transmit group,
// two DMX channels on the first bytes of the output array, and a DeviceNet slave's input bytes
// placed by the offset document.
TEST(MapCommand, PackedFramesChannelsAndDeviceNetOffsetsAreMapped) {
    const ToolOutput r = Run_Tool("map " + Fixture("frames"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "0\t11\tDefinition of OPC UA Server Variables\t1\tEngine\n"
                     "12\t19\tDefinition of OPC UA Server Variables\t2\tFluid\n"
                     "20\t21\tDefinition of OPC UA Server Variables\t3\tValve\n"
                     "20\t21\tDefine Offset (Byte In)\t1\tvalve\n"
                     "0\t0\tDMX Default Value\t1\tdim\n"
                     "1\t1\tDMX Default Value\t2\thue\n"
                     "0\t11\tReceive J1939 Frames\t1\tengine\n"
                     "12\t19\tReceive J1939 Frames\t2\tfluid\n"
                     "0\t7\tTransmit NMEA 2000 Frames\t1\theading\n"
                     "Bytes 0 to 1 are used by 3 rules: DMX Default Value row 1 \"dim\", "
                     "Transmit NMEA 2000 Frames row 1 \"heading\" and DMX Default Value row 2 \"hue\"\n");
}

TEST(MapCommand, SvgFileHoldsOneShapePerSpan) {
    const gx::test::TempDir dir("gx_map_cli");
    const std::string file = (dir / "map.svg").string();
    const ToolOutput r = Run_Tool("map " + Fixture("overlap") + " --svg '" + file + "'");
    EXPECT_EQ(r.exit_code, 1);
    const std::string svg = gx::test::File_Text(file);
    std::size_t shapes = 0;
    for (std::size_t at = svg.find("class=\"span\""); at != std::string::npos;
         at = svg.find("class=\"span\"", at + 1))
        ++shapes;
    EXPECT_EQ(shapes, 6u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// The picture is not written over a named pipe (a link to one included): refused, exit 1.
TEST(MapCommand, SvgOverANamedPipeIsRefused) {
    const gx::test::TempDir dir("gx_map_cli_pipe");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink("pipe", dir / "map.svg");
    const std::string file = (dir / "map.svg").string();
    const ToolOutput r = Run_Tool("map " + Fixture("gx114") + " --svg '" + file + "'");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "gx114 map: Cannot write " + file + ": it leads to " +
                         (dir / "pipe").string() +
                         ", a named pipe, not a regular file, and is left as it is\n");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "map.svg"));
}

TEST(MapCommand, MissingFolderAndMissingArgument) {
    const ToolOutput missing = Run_Tool("map " + Fixture("no-such-folder"));
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos);
    EXPECT_EQ(Run_Tool("map").exit_code, 2);
    EXPECT_EQ(Run_Tool("map " + Fixture("clean") + " --svg").exit_code, 2);
}

} // namespace
