#include "run_tool.h"
#include <gtest/gtest.h>

#include <string>

namespace {

using gx::test::Run_Tool;
using gx::test::ToolOutput;

std::string Fixture(const std::string &name) {
    return std::string(GX_TEST_DATA_DIR) + "/check/" + name;
}

TEST(CheckCommandKnxMqtt, PassingDocumentsOfTheSixEditors) {
    const ToolOutput r = Run_Tool("check " + Fixture("knx-mqtt-pass"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "ParGen.xml: OK\n"
                     "MQTT_Set_Topic.xml: OK\n"
                     "DNETM_Net.xml: OK\n"
                     "DNETM_DefOff.xml: OK\n"
                     "DMX_Default_Values.xml: OK\n"
                     "KNX_SetAccess.xml: OK\n");
}

// The offsets are checked against the network document of the same folder: a network row that
// is not a slave is reported there too.
TEST(CheckCommandKnxMqtt, FailingDocumentsShowTheEditorsMessages) {
    const ToolOutput r = Run_Tool("check " + Fixture("knx-mqtt-fail"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out,
              "MQTT_Set_Topic.xml: Error row 2!! [MQTT Publish] Topic must not hold the wildcards "
              "+ and #\n"
              "DNETM_Net.xml: Error in row 2!! ID must be 0 or 63\n"
              "DNETM_DefOff.xml: Error!! Row 2 of the DeviceNet network document is not a valid "
              "slave (ID 0 to 63, byte counts 0 to 65535). Save the network in the DeviceNet "
              "Network window first.\n"
              "DMX_Default_Values.xml: Error row 3!! Default Value must be between 0 and 255\n"
              "KNX_SetAccess.xml: Error row 1!! [KNX in Write] Destination Address must be a "
              "valid KNX Address (Ex. 230.240)\n");
}

// Offsets matched by slave ID: the second slave of the network (ID 7) is the first element.
TEST(CheckCommandKnxMqtt, DuplicateOutputOffsetsNameBothSlaves) {
    const ToolOutput r = Run_Tool("check " + Fixture("knx-mqtt-fail-offsets"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "DNETM_Net.xml: OK\n"
                     "DNETM_DefOff.xml: Error in ByteOUT! The same byte of OPC UA is used in two "
                     "bytes DeviceNet.\n\r( First ID = 5 Byte = 0, Second ID = 7 Byte = 1)\n");
}

} // namespace
