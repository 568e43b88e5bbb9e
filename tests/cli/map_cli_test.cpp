#include "run_tool.h"
#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using gx::test::Run_Tool;
using gx::test::ToolOutput;

std::string Fixture(const std::string &name) {
    return std::string(GX_TEST_DATA_DIR) + "/map/" + name;
}

// Every OPC UA variable filled by rules that touch without overlapping: no problems.
TEST(MapCommand, CleanConfigurationListsItsSpans) {
    const ToolOutput r = Run_Tool("map " + Fixture("clean"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "0\t3\tTFOPC_UA_Server_Access:1\t1\tTemp\n"
                     "4\t7\tTFOPC_UA_Server_Access:1\t2\tHum\n"
                     "0\t3\tTFBACnetSlaveSetAccess:1\t1\tTemp\n"
                     "4\t7\tTFBACnetSlaveSetAccess:1\t2\tHum\n");
}

// A one-bit object on the last byte of a four-byte object, a variable no rule fills; the
// SNMP rule lies in its own array and its disabled row is left out.
TEST(MapCommand, OverlapAtTheEdgeAndUnfilledBytesAreReported) {
    const ToolOutput r = Run_Tool("map " + Fixture("overlap"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "0\t7\tTFOPC_UA_Server_Access:1\t1\tBlock\n"
                     "12\t15\tTFOPC_UA_Server_Access:1\t2\tLost\n"
                     "0\t3\tTFBACnetSlaveSetAccess:1\t1\tTemp\n"
                     "4\t7\tTFBACnetSlaveSetAccess:1\t2\tHum\n"
                     "7\t7\tTFBACnetSlaveSetAccess:1\t3\tAlarm\n"
                     "0\t3\tTFSNMPManagerAccess:1\t1\tuptime\n"
                     "Bytes 7 to 7 are used by two rules: TFBACnetSlaveSetAccess table 1 row 2 "
                     "\"Hum\" and TFBACnetSlaveSetAccess table 1 row 3 \"Alarm\"\n"
                     "Bytes 12 to 15 are read by OPC UA and filled by no rule: "
                     "TFOPC_UA_Server_Access table 1 row 2 \"Lost\"\n");
}

// Tables without a position column: J1939 receive groups packed from byte 0 as their check
// counts them (a 12-byte transport span, then a whole frame of 8), an NMEA 2000 transmit group,
// two DMX channels on the first bytes of the output array, and a DeviceNet slave's input bytes
// placed by the offset document.
TEST(MapCommand, PackedFramesChannelsAndDeviceNetOffsetsAreMapped) {
    const ToolOutput r = Run_Tool("map " + Fixture("frames"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "0\t11\tTFOPC_UA_Server_Access:1\t1\tEngine\n"
                     "12\t19\tTFOPC_UA_Server_Access:1\t2\tFluid\n"
                     "20\t21\tTFOPC_UA_Server_Access:1\t3\tValve\n"
                     "20\t21\tTFDefOffset:1\t1\tvalve\n"
                     "0\t0\tTFDMXDefVal:1\t1\tdim\n"
                     "1\t1\tTFDMXDefVal:1\t2\thue\n"
                     "0\t11\tTFReceiveJ1939:1\t1\tengine\n"
                     "12\t19\tTFReceiveJ1939:1\t2\tfluid\n"
                     "0\t7\tTFTransmitNMEA:1\t1\theading\n"
                     "Bytes 0 to 0 are used by two rules: TFDMXDefVal table 1 row 1 \"dim\" and "
                     "TFTransmitNMEA table 1 row 1 \"heading\"\n"
                     "Bytes 1 to 1 are used by two rules: TFTransmitNMEA table 1 row 1 \"heading\" "
                     "and TFDMXDefVal table 1 row 2 \"hue\"\n");
}

TEST(MapCommand, SvgFileHoldsOneShapePerSpan) {
    const gx::test::TempDir dir("gx_map_cli");
    const std::string file = (dir / "map.svg").string();
    const ToolOutput r = Run_Tool("map " + Fixture("overlap") + " --svg '" + file + "'");
    EXPECT_EQ(r.exit_code, 1);
    std::ifstream in(file);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t shapes = 0;
    for (std::size_t at = svg.find("class=\"span\""); at != std::string::npos;
         at = svg.find("class=\"span\"", at + 1))
        ++shapes;
    EXPECT_EQ(shapes, 6u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(MapCommand, MissingFolderAndMissingArgument) {
    const ToolOutput missing = Run_Tool("map " + Fixture("no-such-folder"));
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos);
    EXPECT_EQ(Run_Tool("map").exit_code, 2);
    EXPECT_EQ(Run_Tool("map " + Fixture("clean") + " --svg").exit_code, 2);
}

} // namespace
