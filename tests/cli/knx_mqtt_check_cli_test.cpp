/*
 * Runs the check command of the gx114 tool on fixture folders, and on single MQTT documents
 * written into temporary folders, then compares the printed lines and the exit code exactly. Each
 * document gets a line "NAME: OK" or its error in the editor's wording, and the failing folders
 * exit 1. Mqtt_Document builds a minimal publish row that differs only in its topic or template.
 * Check_Mqtt writes that row as MQTT_Set_Topic.xml in a fresh folder and returns what the tool
 * printed.
 */
#include "run_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    // The lines follow a fixed order of documents that is not alphabetical, so the order is part
    // of what is checked.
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
    // DNETM_DefOff.xml fails only because the network document beside it fails, and its message
    // repeats the network's error word for word.
    EXPECT_EQ(r.out,
              "MQTT_Set_Topic.xml: Error row 2!! [MQTT Publish] Topic must not hold the wildcards "
              "+ and #\n"
              "DNETM_Net.xml: Error in row 2!! ID must be 0 or 63\n"
              "DNETM_DefOff.xml: Correct the DeviceNet network in the DeviceNet Network window "
              "and save it first. The network window says: Error in row 2!! ID must be 0 or 63\n"
              "DMX_Default_Values.xml: Error row 3!! Default Value must be between 0 and 255\n"
              "KNX_SetAccess.xml: Error row 1!! [KNX in Write] Destination Address must be a "
              "valid KNX Address (Ex. 230.240)\n");
}

// Offsets matched by slave ID: the second slave of the network (ID 7) is the first element.
TEST(CheckCommandKnxMqtt, DuplicateOutputOffsetsNameBothSlaves) {
    const ToolOutput r = Run_Tool("check " + Fixture("knx-mqtt-fail-offsets"));
    EXPECT_EQ(r.exit_code, 1);
    // The expected text keeps the "\n\r" between the two parts of the message exactly as the tool
    // prints it.
    EXPECT_EQ(r.out, "DNETM_Net.xml: OK\n"
                     "DNETM_DefOff.xml: Error in ByteOUT! The same byte of OPC UA is used in two "
                     "bytes DeviceNet.\n\r( First ID = 5 Byte = 0, Second ID = 7 Byte = 1)\n");
}

// The smallest MQTT documents: one publish row whose template or topic is the case.
std::string Mqtt_Document(const std::string &topic, const std::string &templ) {
    // The topic and template go in as raw attribute text, so a quote must already be escaped as
    // &quot;, as the template tests do.
    return "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"" + topic +
           "\" Retained=\"N\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"0\" "
           "Template=\"" +
           templ + "\" Mnemonic=\"\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>";
}

std::string Check_Mqtt(const std::string &document, int *exit_code) {
    const gx::test::TempDir dir("gx_cli_mqtt");
    // Binary mode writes the document's bytes unchanged, including the raw UTF-8 sequences of the
    // topic tests.
    std::ofstream(dir / "MQTT_Set_Topic.xml", std::ios::binary) << document;
    const ToolOutput r = Run_Tool("check " + dir.path().string());
    *exit_code = r.exit_code;
    return r.out;
}

// Only an odd number of "$" is refused; a keyword outside the template window's list is a
// warning line after the OK (exit 0).
TEST(CheckCommandKnxMqtt, TemplateKeywordsAreWarningsOddDollarsFailures) {
    int exit_code = -1;
    // Both keywords are closed by a second dollar, and only $TIME$ is reported, so $VALUE$ is in
    // the template window's list.
    EXPECT_EQ(Check_Mqtt(Mqtt_Document("a", "{&quot;t&quot;:$TIME$,&quot;v&quot;:$VALUE$}"),
                         &exit_code),
              "MQTT_Set_Topic.xml: OK\n"
              "MQTT_Set_Topic.xml: warning: MQTT Publish: Row 1, column \"Template\" uses the "
              "keyword $TIME$, which is not in the list of keywords of the template window: the "
              "device must know it.\n");
    EXPECT_EQ(exit_code, 0);
    // "$$" is an even count of dollars, read as an empty keyword, so it is only a warning like any
    // unknown keyword.
    EXPECT_EQ(Check_Mqtt(Mqtt_Document("a", "$$"), &exit_code),
              "MQTT_Set_Topic.xml: OK\n"
              "MQTT_Set_Topic.xml: warning: MQTT Publish: Row 1, column \"Template\" uses the "
              "keyword $$, which is not in the list of keywords of the template window: the "
              "device must know it.\n");
    EXPECT_EQ(exit_code, 0);
    // The third dollar has no partner, which makes the count odd and gives the failure with exit
    // 1.
    EXPECT_EQ(Check_Mqtt(Mqtt_Document("a", "$VALUE$ $"), &exit_code),
              "MQTT_Set_Topic.xml: Error row 1!! [MQTT Publish] Template not Correct, Check the "
              "Keywords\n");
    EXPECT_EQ(exit_code, 1);
}

// C1 control characters and non-characters are refused like the C0 ones.
TEST(CheckCommandKnxMqtt, TopicControlAndNonCharacters) {
    // Each topic holds one refused character, written once as an XML character reference and
    // otherwise as raw UTF-8 bytes, and every one fails with the same message and exit 1.
    for (const char *topic : {"a&#x7F;", "a\xC2\x80", "a\xC2\x9F", "a\xEF\xBF\xBE",
                              "a\xEF\xB7\x90", "a\xF0\x9F\xBF\xBF"}) {
        int exit_code = -1;
        EXPECT_EQ(Check_Mqtt(Mqtt_Document(topic, "$VALUE$"), &exit_code),
                  "MQTT_Set_Topic.xml: Error row 1!! [MQTT Publish] Topic must be text without "
                  "control characters\n")
            << topic;
        EXPECT_EQ(exit_code, 1);
    }
    int exit_code = -1;
    // Characters outside the refused ranges pass, so this topic gives only the OK line.
    EXPECT_EQ(Check_Mqtt(Mqtt_Document("a\xC2\xA0\xEF\xBF\xBD", "$VALUE$"), &exit_code),
              "MQTT_Set_Topic.xml: OK\n");
}

} // namespace
