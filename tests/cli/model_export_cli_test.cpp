/*
 * Runs the gx114 tool with `--model`, `check`, `compile` and `export` against a fresh
 * configuration folder per test, set up by the ModelCliTest fixture. The tests build their inputs
 * with Write_ParGen or by writing OPC_UA_Server.xml directly, run the tool, and compare its exit
 * code, its messages and any file it wrote. Usage errors exit 2 and failed checks exit 1. A failed
 * export must leave the target file as it was: absent, with its previous text, or still a named
 * pipe.
 */
#include "run_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using gx::test::File_Text;
using gx::test::Run_Tool;
using gx::test::ToolOutput;

// A configuration folder of its own for each test.
class ModelCliTest : public ::testing::Test {
protected:
    // Replaces ParGen.xml on each call; the body goes inside the Par_Gen root element.
    void Write_ParGen(const std::string &body) {
        std::ofstream(m_dir / "ParGen.xml") << "<Par_Gen>" << body << "</Par_Gen>";
    }
    // Declared before m_dir so it is constructed first; m_dir reads its path, and swapping the two
    // declarations would read an unbuilt TempDir.
    const gx::test::TempDir m_temp{"gx_model_cli"};
    const fs::path m_dir = m_temp.path();
};

TEST_F(ModelCliTest, ModelOptionChoosesTheProfile) {
    // Without --model the build's profile, GX114, is used.
    EXPECT_EQ(Run_Tool("--version").out, "SWGX114 1.001\n");
    const ToolOutput r = Run_Tool("--model GX106 --version");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "SWGX106 1.001\n");
    // The value may follow the option as a separate word or after "=".
    EXPECT_EQ(Run_Tool("--model=GX123 --version").out, "SWGX123 1.001\n");
}

TEST_F(ModelCliTest, UnknownOrMissingModelIsAUsageErrorListingTheCodes) {
    // These cases cover an unknown code, a lowercase code (matching is case-sensitive) and a
    // missing value. Each exits 2 with nothing on standard output and the list of codes on
    // standard error.
    for (const char *args : {"--model GX124 --version", "--model gx114 --version", "--model"}) {
        const ToolOutput r = Run_Tool(args);
        EXPECT_EQ(r.exit_code, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_NE(r.err.find("GX101, GX102,"), std::string::npos) << args;
        EXPECT_NE(r.err.find("GX123"), std::string::npos) << args;
    }
    EXPECT_NE(Run_Tool("--model GX124 --version").err.find("unknown model code \"GX124\""),
              std::string::npos);
}

TEST_F(ModelCliTest, CheckRunsTheModelsPanelChecks) {
    // Only the DMX channel count, 600, is out of its 24 to 512 range, so GX112 reports one error.
    Write_ParGen("<NTP_Poll_Time>60</NTP_Poll_Time><DMX_Num_Channels>600</DMX_Num_Channels>");
    const ToolOutput dmx = Run_Tool("--model GX112 check " + m_dir.string());
    EXPECT_EQ(dmx.exit_code, 1);
    EXPECT_EQ(dmx.out, "ParGen.xml: Error DMX!! Channel Number must be between 24 and 512\n");
    // The build's model does not look at another model's keys.
    EXPECT_EQ(Run_Tool("check " + m_dir.string()).out.substr(0, 15), "ParGen.xml: OK\n");
}

TEST_F(ModelCliTest, CompileIsTheBuildModelsAlone) {
    // A model without a device image is a usage error, and no bin folder is created.
    const ToolOutput r = Run_Tool("--model GX121 compile " + m_dir.string());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "no device image is defined for GX121\n");
    EXPECT_FALSE(fs::exists(m_dir / "bin"));
}

TEST_F(ModelCliTest, ExportGsdmlWritesTheDocument) {
    Write_ParGen("<PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>200</PROFINET_NB_OUT>");
    const fs::path file = m_dir / "out.xml";
    const ToolOutput r = Run_Tool("export gsdml " + m_dir.string() + " " + file.string());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string text = File_Text(file);
    EXPECT_NE(text.find("Length=\"200\" TextId=\"IDT_Input_1\""), std::string::npos);
    EXPECT_NE(text.find("Length=\"100\" TextId=\"IDT_Output_1\""), std::string::npos);
}

TEST_F(ModelCliTest, ExportErrors) {
    // These cases each exit 2: no export kind, an unknown kind, no output file, and a
    // configuration folder that does not exist.
    EXPECT_EQ(Run_Tool("export").exit_code, 2);
    EXPECT_EQ(Run_Tool("export nothing").exit_code, 2);
    EXPECT_EQ(Run_Tool("export gsdml " + m_dir.string()).exit_code, 2);
    EXPECT_EQ(Run_Tool("export gsdml " + (m_dir / "none").string() + " x.xml").exit_code, 2);
    // A station name containing a blank fails the check with exit 1, and no output file is
    // created.
    Write_ParGen("<PROFINET_NAME_STA>hall 2</PROFINET_NAME_STA>");
    const ToolOutput bad =
        Run_Tool("export gsdml " + m_dir.string() + " " + (m_dir / "out.xml").string());
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("not a valid PROFINET name: hall 2"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir / "out.xml"));
}

TEST_F(ModelCliTest, ExportNodesetWritesTheEnabledVariablesAfterTheCheck) {
    // Writes one enabled Double row at the given position and one disabled row named "Off".
    const auto write_variables = [&](const std::string &position) {
        std::ofstream(m_dir / "OPC_UA_Server.xml")
            << "<OPC_UA_Server><OPC_UA_Server_Variables>"
               "<row Enable=\"Y\" Type=\"Double\" Position=\"" +
                   position +
                   "\" Length=\"8\" Name=\"Flow\" ReadWrite=\"Read/Write\" Mnemonic=\"\"/>"
                   "<row Enable=\"N\" Type=\"Byte\" Position=\"1\" Length=\"1\" Name=\"Off\" "
                   "ReadWrite=\"Read Only\" Mnemonic=\"\"/>"
                   "</OPC_UA_Server_Variables></OPC_UA_Server>";
    };
    const fs::path file = m_dir / "GX114.NodeSet2.xml";
    write_variables("0");
    const ToolOutput r = Run_Tool("export nodeset " + m_dir.string() + " " + file.string());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string text = File_Text(file);
    // The Read/Write row is expected with AccessLevel 3; the disabled row must not appear at all.
    EXPECT_NE(text.find("BrowseName=\"1:Flow\" ParentNodeId=\"ns=1;s=GX114\" DataType=\"Double\" "
                        "ValueRank=\"-1\" AccessLevel=\"3\""),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Off"), std::string::npos);

    // A position that is not a number fails the row check before anything is written.
    write_variables("abc");
    const ToolOutput bad = Run_Tool("export nodeset " + m_dir.string() + " " + file.string());
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_EQ(bad.err, "Error row 1!! Position Must be Between 0 and 2000\n");
    // The file still holds the previous run's text, so a failed export leaves the old document
    // whole.
    EXPECT_EQ(File_Text(file), text);
    // No output file argument exits 2.
    EXPECT_EQ(Run_Tool("export nodeset " + m_dir.string()).exit_code, 2);

    // A named pipe under the file's name is refused and stays.
    write_variables("0");
    const fs::path pipe = m_dir / "pipe.xml";
    // Opening a FIFO for writing blocks until a reader opens it, so the tool must refuse it rather
    // than open it; the pipe must still exist afterwards.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const ToolOutput piped = Run_Tool("export nodeset " + m_dir.string() + " " + pipe.string());
    EXPECT_EQ(piped.exit_code, 1);
    EXPECT_NE(piped.err.find(": it is a named pipe, not a regular file, and is left as it is"),
              std::string::npos)
        << piped.err;
    EXPECT_TRUE(fs::is_fifo(pipe));
}

} // namespace
