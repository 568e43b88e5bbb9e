#include "run_tool.h"

#include "app/editor_registry.h"
#include "cli/commands.h"
#include "common/file_io.h"
#include "support/device_reading_tables.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using gx::test::Run_Tool;
using gx::test::ToolOutput;

std::string Fixture(const std::string &name) {
    return std::string(GX_TEST_DATA_DIR) + "/check/" + name;
}

TEST(CheckCommand, PassingConfigurationInDocumentOrder) {
    const ToolOutput r = Run_Tool("check " + Fixture("pass"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "ParGen.xml: OK\n"
                     "OPC_UA_Server.xml: OK\n"
                     "ModbusM_SetAccess.xml: OK\n"
                     "ModbusTCPM_SetAccess.xml: OK\n");
}

// One failing document per editor: the message exactly as the editor's error dialog shows it.
TEST(CheckCommand, FailingDocumentsShowTheEditorsMessages) {
    const ToolOutput r = Run_Tool("check " + Fixture("fail"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out,
              "ParGen.xml: Error OPC UA Server!! Port must be between 0 and 65535, and different "
              "from 10000\n"
              "OPC_UA_Server.xml: Error row 2!! Position Must be Between 0 and 2000\n"
              "ModbusM_SetAccess.xml: Error row 1!! [Modbus Write] NPoint must be between 1 and "
              "123\n"
              "ModbusTCPM_SetAccess.xml: Error row 3!! [Modbus Read] Port must be between 0 and "
              "65535\n");
}

// What the table would compile to something else is refused with the editor's message.
TEST(CheckCommand, TheImageChecksOfTheVariableTable) {
    const ToolOutput r = Run_Tool("check " + Fixture("image"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "OPC_UA_Server.xml: Error row 3!! The Name is already used by row 1\n");
}

TEST(CheckCommand, UnreadableAndIncompleteDocumentsFail) {
    const ToolOutput r = Run_Tool("check " + Fixture("incomplete"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("ModbusM_SetAccess.xml cannot be read: Malformed XML"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("ModbusTCPM_SetAccess.xml: Error!! The document is incomplete: row 1 of "
                         "Modbus_Write lacks the attribute Port. That row and the rows after it "
                         "were not loaded.\n"),
              std::string::npos)
        << r.out;
}

TEST(CheckCommand, UsageErrorsExitTwoAndAFolderThatCannotBeReadOne) {
    EXPECT_EQ(Run_Tool("check").exit_code, 2);
    EXPECT_EQ(Run_Tool("check a b").exit_code, 2);
    const ToolOutput missing = Run_Tool("check " + Fixture("none-such"));
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("none-such cannot be read: No such file or directory"),
              std::string::npos)
        << missing.err;
    const ToolOutput file = Run_Tool("check " + Fixture("pass/ParGen.xml"));
    EXPECT_EQ(file.exit_code, 1);
    EXPECT_NE(file.err.find("ParGen.xml cannot be read: Not a directory"), std::string::npos)
        << file.err;
}

// A folder with none of the configuration's documents is not a configuration: refused, so
// that a mistyped path is never reported as a configuration that passes.
TEST(CheckCommand, AFolderWithoutDocumentsIsRefused) {
    const ToolOutput r = Run_Tool("check " + Fixture(""));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(" holds no configuration: "), std::string::npos) << r.err;
}

// A parameter document without keys (written by hand, or before a key existed) is judged as
// the compiler reads it: what check passes is what compile builds, both or neither. The NTP
// poll time the window asks a new configuration for reaches the device as the compiler's 1000.
TEST(CheckCommand, AParameterDocumentWithoutKeysIsJudgedAsItIsCompiled) {
    const gx::test::TempDir dir("gx_check_par_gen");
    const struct {
        const char *document;
        int exit_code;
    } cases[] = {
        {"<Par_Gen/>", 0},
        {"<Par_Gen><NTP_Poll_Time>1000</NTP_Poll_Time></Par_Gen>", 0},
        {"<Par_Gen><NTP_Poll_Time></NTP_Poll_Time></Par_Gen>", 1},
        {"<Par_Gen><NTP_Poll_Time>10000001</NTP_Poll_Time></Par_Gen>", 1},
    };
    std::string compiled_without_key;
    for (const auto &c : cases) {
        std::ofstream(dir / "ParGen.xml") << c.document;
        const ToolOutput check = Run_Tool("check '" + dir.path().string() + "'");
        EXPECT_EQ(check.exit_code, c.exit_code) << c.document << '\n' << check.out;
        if (c.exit_code != 0)
            continue;
        ASSERT_EQ(Run_Tool("compile '" + dir.path().string() + "'").exit_code, 0) << c.document;
        const ToolOutput decoded = Run_Tool("decode '" + dir.path().string() + "'");
        ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
        if (compiled_without_key.empty())
            compiled_without_key = decoded.out;
        else
            EXPECT_EQ(decoded.out, compiled_without_key) << "the same image as the poll time 1000";
    }
}

// A box the device reads otherwise than the editor shows it is a warning line after the
// document's own line; it does not make the check fail.
TEST(CheckCommand, WarningsFollowTheDocumentsLineAndKeepTheExitCode) {
    using gx::test::DeviceReadingTables;
    gx::Texts().Fill_Default_Texts();
    const gx::test::TempDir dir("gx_check_warnings");
    ASSERT_TRUE(gx::Write_File_Atomic(dir.path() / "CAN_Rec_Frames.xml",
                                      DeviceReadingTables::Document(
                                          {{"Y", "a", "Y"}, {" Y", "b", "N"}, {"Y", "c", " y "}}))
                    .ok());
    const std::vector<gx::EditorDescriptor> editors = {
        {.window = "TFReading",
         .document = gx::ProjectFile::CAN_Rec_Frames,
         .tables = gx::Make_Tables<DeviceReadingTables>}};
    std::ostringstream out, err;
    EXPECT_EQ(gx::cli::Check_Documents({dir.path().string()}, editors, {out, err}), 0);
    EXPECT_EQ(out.str(), "CAN_Rec_Frames.xml: OK\n"
                         "CAN_Rec_Frames.xml: warning: Modbus Read: Row 2, column \"Enable\" is "
                         "ticked here, but the device will take it as not ticked.\n"
                         "CAN_Rec_Frames.xml: warning: Modbus Read: Row 3, column \"OnTimer\" is "
                         "not ticked here, but the device will take it as ticked.\n");
    EXPECT_EQ(err.str(), "");
}

// A text the device holds otherwise than typed (a character beyond code 255, a host name
// beyond the device's 31 characters) passes the check and compiles, with a warning naming the
// field, the character and what the device will hold, at check and at compile alike.
TEST(CheckCommand, TextsTheDeviceHoldsOtherwiseAreWarnedAtCheckAndCompile) {
    const gx::test::TempDir dir("gx_check_device_texts");
    std::ofstream(dir / "ParGen.xml")
        << "<Par_Gen><Eth_Conn_Device_Name>Joe\xE2\x80\x99s \xE2\x80\x9CGW\xE2\x80\x9D "
        << std::string(25, 'x')
        << "</Eth_Conn_Device_Name><NTP_Server_URL>d\xC4\x80x</NTP_Server_URL>"
           "<NTP_Poll_Time>60</NTP_Poll_Time></Par_Gen>";
    const std::string warnings =
        "ParGen.xml: warning: Device Name (Hostname): the device stores one byte per character "
        "(codes up to 255) and holds \xE2\x80\x99 (U+2019) as 0x19, \xE2\x80\x9C (U+201C) as "
        "0x1C, \xE2\x80\x9D (U+201D) as 0x1D; it will hold \"Joe\\x19s \\x1CGW\\x1D " +
        std::string(20, 'x') +
        "\"\n"
        "ParGen.xml: warning: Device Name (Hostname): the device holds only the first 31 "
        "characters; it will hold \"Joe\\x19s \\x1CGW\\x1D " +
        std::string(20, 'x') +
        "\"\n"
        "ParGen.xml: warning: NTP Server URL: the device stores one byte per character (codes up "
        "to 255) and holds \xC4\x80 (U+0100) as 0x00; it will hold \"d\"\n";
    const ToolOutput check = Run_Tool("check '" + dir.path().string() + "'");
    EXPECT_EQ(check.exit_code, 0);
    EXPECT_EQ(check.out, "ParGen.xml: OK\n" + warnings);
    const ToolOutput compile = Run_Tool("compile '" + dir.path().string() + "'");
    EXPECT_EQ(compile.exit_code, 0);
    EXPECT_EQ(compile.out, "");
    EXPECT_EQ(compile.err, warnings);
}

} // namespace

namespace {

// The OPC UA editor ticks every Enable but "N"; the device serves only an exact "Y". A stored
// document of "Y", "y", a missing Enable and " Y" passes the check with a warning for each row
// the device leaves out, and the map lists the one variable the device serves.
TEST(CheckCommand, OpcUaEnableReadOtherwiseByTheDeviceIsAWarning) {
    const gx::test::TempDir dir("gx_check_opcua_enable");
    std::string rows;
    int position = 0;
    for (const char *enable : {"Enable=\"Y\" ", "Enable=\"y\" ", "", "Enable=\" Y\" "}) {
        rows += std::string("<row ") + enable + "Type=\"Int16\" Position=\"" +
                std::to_string(position) + "\" Length=\"2\" Name=\"v" + std::to_string(position) +
                "\" ReadWrite=\"Read/Write\"/>";
        position += 2;
    }
    ASSERT_TRUE(gx::Write_File_Atomic(dir / "OPC_UA_Server.xml",
                                      "<OPC_UA_Server><OPC_UA_Server_Variables>" + rows +
                                          "</OPC_UA_Server_Variables></OPC_UA_Server>")
                    .ok());
    const gx::test::ToolOutput check =
        gx::test::Run_Tool("check " + gx::test::Quoted(dir.path().string()));
    EXPECT_EQ(check.exit_code, 0);
    std::string expected = "OPC_UA_Server.xml: OK\n";
    for (int row = 2; row <= 4; ++row)
        expected += "OPC_UA_Server.xml: warning: Row " + std::to_string(row) +
                    ", column \"Enable\" is ticked here, but the device will take it as not "
                    "ticked.\n";
    EXPECT_EQ(check.out, expected);
    const gx::test::ToolOutput map =
        gx::test::Run_Tool("map " + gx::test::Quoted(dir.path().string()));
    EXPECT_EQ(map.out.rfind("0\t1\tDefinition of OPC UA Server Variables\t1\tv0\n", 0), 0u)
        << map.out;
    EXPECT_EQ(map.out.find("\tv2\n"), std::string::npos) << map.out;
}

} // namespace
