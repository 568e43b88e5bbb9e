#include "run_tool.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using gx::test::Run_Tool;
using gx::test::ToolOutput;

namespace fs = std::filesystem;

class DeviceCliTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_conf); }
    std::string Quoted() const { return "'" + m_conf.string() + "'"; }

    const gx::test::TempDir m_root{"gx_cli_device"};
    const fs::path m_conf = m_root / "Plant 1";
};

TEST_F(DeviceCliTest, CompileWritesBothBankFilesSilently) {
    std::ofstream(m_conf / "ParGen.xml") << "<Par_Gen><NTP_Server_URL>10.0.0.1</NTP_Server_URL>"
                                            "<NTP_Poll_Time>1000</NTP_Poll_Time></Par_Gen>";
    std::ofstream(m_conf / "OPC_UA_Server.xml")
        << R"(<OPC_UA_Server><OPC_UA_Server_Variables><row Enable="Y" Type="Int16" Position="10" Length="2" Name="Temp" ReadWrite="Read/Write"/></OPC_UA_Server_Variables></OPC_UA_Server>)";
    const ToolOutput r = Run_Tool("compile " + Quoted());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(fs::file_size(m_conf / "bin" / "bank1.bin"), 2048u);
    EXPECT_EQ(fs::file_size(m_conf / "bin" / "bank2.bin"), 47u);

    const ToolOutput d = Run_Tool("decode " + Quoted());
    EXPECT_EQ(d.exit_code, 0);
    EXPECT_NE(d.out.find("Checksum                  6459 (0x0000193B), correct"), std::string::npos)
        << d.out;
    EXPECT_NE(d.out.find("  1    Int16        10        2       Read/Write  \"Temp\" at 0x8002A"),
              std::string::npos);
}

// A configuration from an archive whose bin/bank1.bin is a link to a file outside it: compile
// refuses and the file elsewhere keeps its content.
TEST_F(DeviceCliTest, CompileNeverWritesThroughALinkOutOfTheConfiguration) {
    std::ofstream(m_conf / "ParGen.xml")
        << "<Par_Gen><NTP_Poll_Time>1000</NTP_Poll_Time></Par_Gen>";
    fs::create_directories(m_root / "elsewhere");
    std::ofstream(m_root / "elsewhere" / "notes.txt") << "notes";
    fs::create_directories(m_conf / "bin");
    fs::create_symlink("../../elsewhere/notes.txt", m_conf / "bin" / "bank1.bin");
    const ToolOutput r = Run_Tool("compile " + Quoted());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("leads out of the folder"), std::string::npos) << r.err;
    EXPECT_EQ(gx::test::File_Text(m_root / "elsewhere" / "notes.txt"), "notes");
    EXPECT_FALSE(fs::exists(m_conf / "bin" / "bank2.bin"));
}

TEST_F(DeviceCliTest, RefusalsAndFailuresExitOneWithTheMessage) {
    gx::Texts().Fill_Default_Texts();
    // Rows the check accepts (distinct names of 700 characters), too many bytes for the device.
    std::string rows;
    for (int i = 0; i < 200; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        rows += R"(<row Enable="Y" Type="Byte" Position=")" + std::to_string(i) +
                R"(" Length="1" Name=")" + std::string(697, 'v') + number + R"("/>)";
    }
    std::ofstream(m_conf / "OPC_UA_Server.xml")
        << "<OPC_UA_Server><OPC_UA_Server_Variables>" << rows
        << "</OPC_UA_Server_Variables></OPC_UA_Server>";
    const ToolOutput r = Run_Tool("compile " + Quoted());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, gx::Text_Format(1238, {16 + 200 * 16 + 1 + 200 * 701, 131072}) + "\n");
    EXPECT_FALSE(fs::exists(m_conf / "bin" / "bank1.bin"));

    // A table the editor's check refuses is not compiled: the editor's message.
    std::ofstream(m_conf / "OPC_UA_Server.xml")
        << R"(<OPC_UA_Server><OPC_UA_Server_Variables><row Enable="Y" Type="String" Position="0" Length="abc" Name="a"/></OPC_UA_Server_Variables></OPC_UA_Server>)";
    const ToolOutput c = Run_Tool("compile " + Quoted());
    EXPECT_EQ(c.exit_code, 1);
    EXPECT_EQ(c.err, "Error row 1!! Length must be between 1 and 2000\n");
    EXPECT_FALSE(fs::exists(m_conf / "bin" / "bank1.bin"));

    std::ofstream(m_conf / "OPC_UA_Server.xml")
        << "<OPC_UA_Server><OPC_UA_Server_Variables/></OPC_UA_Server>";
    fs::create_directories(m_conf / "bin");
    std::ofstream(m_conf / "bin" / "bank1.bin") << "old bank 1";
    fs::create_directories(m_conf / "bin" / "bank2.bin"); // cannot be replaced by a file
    const ToolOutput w = Run_Tool("compile " + Quoted());
    EXPECT_EQ(w.exit_code, 1);
    EXPECT_TRUE(w.err.starts_with(gx::Text(1239))) << w.err;
    EXPECT_NE(w.err.find("bank2.bin: Is a directory"), std::string::npos) << w.err;
    // The two banks are one image: bank 1 was not replaced either.
    EXPECT_EQ(fs::file_size(m_conf / "bin" / "bank1.bin"), 10u);

    // Nothing compiled yet in another folder: decode says what is missing.
    fs::create_directories(m_root / "empty");
    EXPECT_EQ(Run_Tool("decode '" + (m_root / "empty").string() + "'").exit_code, 1);
}

// A compile the variable check refuses writes nothing, and the banks of the compile before it
// no longer pass for the configuration's: decode refuses them (exit 1, saying why) until a
// compile succeeds again.
TEST_F(DeviceCliTest, ARefusedCompileLeavesNoBanksThatPassForTheConfiguration) {
    gx::Texts().Fill_Default_Texts();
    const std::string good =
        R"(<OPC_UA_Server><OPC_UA_Server_Variables><row Enable="Y" Type="Int16" Position="10" Length="2" Name="Old" ReadWrite="Read/Write"/></OPC_UA_Server_Variables></OPC_UA_Server>)";
    std::ofstream(m_conf / "OPC_UA_Server.xml") << good;
    ASSERT_EQ(Run_Tool("compile " + Quoted()).exit_code, 0);
    ASSERT_NE(Run_Tool("decode " + Quoted()).out.find("\"Old\""), std::string::npos);

    std::ofstream(m_conf / "OPC_UA_Server.xml")
        << R"(<OPC_UA_Server><OPC_UA_Server_Variables><row Enable="Y" Type="Int16" Position="10" Length="2" Name="New"/><row Enable="Y" Type="Int16" Position="12" Length="2" Name="New"/></OPC_UA_Server_Variables></OPC_UA_Server>)";
    const ToolOutput refused = Run_Tool("compile " + Quoted());
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, gx::Text_Format(1457, {2, 1}) + "\n");

    const ToolOutput d = Run_Tool("decode " + Quoted());
    EXPECT_EQ(d.exit_code, 1);
    EXPECT_EQ(d.out, "");
    EXPECT_EQ(d.err, gx::Text(2456) + (m_conf / "bin").string() + "\n");

    std::ofstream(m_conf / "OPC_UA_Server.xml") << good;
    ASSERT_EQ(Run_Tool("compile " + Quoted()).exit_code, 0);
    EXPECT_EQ(Run_Tool("decode " + Quoted()).exit_code, 0);
}

// A document that exists but cannot be read is never taken for a missing one: compile keeps
// the old banks and check reports it, both with the system's reason and exit code 1.
TEST_F(DeviceCliTest, AnUnreadableDocumentIsReportedAndNeverCompiledOver) {
    gx::Texts().Fill_Default_Texts();
    const std::vector<std::pair<std::function<void(const fs::path &)>, std::string>> cases = {
        {[](const fs::path &p) { fs::create_directory(p); }, "Is a directory"},
        {[](const fs::path &p) { fs::create_symlink(p.filename(), p); },
         "Too many levels of symbolic links"},
        {[](const fs::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
    };
    fs::create_directories(m_conf / "bin");
    std::ofstream(m_conf / "bin" / "bank1.bin") << "old 1";
    std::ofstream(m_conf / "bin" / "bank2.bin") << "old 2";
    for (const char *document : {"ParGen.xml", "OPC_UA_Server.xml"}) {
        for (const auto &[make, reason] : cases) {
            SCOPED_TRACE(std::string(document) + ": " + reason);
            const fs::path path = m_conf / document;
            fs::remove_all(path);
            make(path);
            const std::string expected = path.string() + " cannot be read: " + reason;

            const ToolOutput c = Run_Tool("compile " + Quoted());
            EXPECT_EQ(c.exit_code, 1);
            EXPECT_EQ(c.err, gx::Text(1240) + "\n" + expected + "\n");
            EXPECT_EQ(fs::file_size(m_conf / "bin" / "bank1.bin"), 5u);
            EXPECT_EQ(fs::file_size(m_conf / "bin" / "bank2.bin"), 5u);

            const ToolOutput k = Run_Tool("check " + Quoted());
            EXPECT_EQ(k.exit_code, 1);
            EXPECT_NE(k.out.find(std::string(document) + ": " + expected + "\n"), std::string::npos)
                << k.out;
            fs::remove_all(path);
        }
    }
}

// A compile interrupted between its renames leaves a new bank1.bin beside an old bank2.bin:
// decode refuses the pair, which differs from the record compiled with it. A pair without
// record (compiled by an older version) is decoded as it is, with a note that it is unverified.
TEST_F(DeviceCliTest, DecodeRefusesATornPairAndNotesAnUnrecordedOne) {
    gx::Texts().Fill_Default_Texts();
    std::ofstream(m_conf / "ParGen.xml") << "<Par_Gen/>";
    ASSERT_EQ(Run_Tool("compile " + Quoted()).exit_code, 0);
    const fs::path bin = m_conf / "bin";
    const ToolOutput whole = Run_Tool("decode " + Quoted());
    EXPECT_EQ(whole.exit_code, 0);
    EXPECT_EQ(whole.err, "");

    const std::string old_bytes = gx::test::File_Text(bin / "bank2.bin");
    std::ofstream(m_conf / "OPC_UA_Server.xml")
        << R"(<OPC_UA_Server><OPC_UA_Server_Variables><row Enable="Y" Type="Int16" Position="10" Length="2" Name="Temp" ReadWrite="Read/Write"/></OPC_UA_Server_Variables></OPC_UA_Server>)";
    ASSERT_EQ(Run_Tool("compile " + Quoted()).exit_code, 0);
    std::ofstream(bin / "bank2.bin", std::ios::binary | std::ios::trunc) << old_bytes;
    const ToolOutput torn = Run_Tool("decode " + Quoted());
    EXPECT_EQ(torn.exit_code, 1);
    EXPECT_EQ(torn.out, "");
    EXPECT_EQ(torn.err, gx::Text(1484) + "bank2.bin\n");

    fs::remove(bin / "banks.txt");
    const ToolOutput unrecorded = Run_Tool("decode " + Quoted());
    EXPECT_EQ(unrecorded.exit_code, 0);
    EXPECT_EQ(unrecorded.err, gx::Text(1486) + "\n");
    EXPECT_EQ(unrecorded.out, whole.out);
}

TEST_F(DeviceCliTest, UsageErrorsExitTwoAndAMissingFolderOne) {
    EXPECT_EQ(Run_Tool("compile").exit_code, 2);
    EXPECT_EQ(Run_Tool("compile a b").exit_code, 2);
    EXPECT_EQ(Run_Tool("decode").exit_code, 2);
    const ToolOutput missing = Run_Tool("compile /nonexistent/folder");
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "/nonexistent/folder cannot be read: No such file or directory\n");
    EXPECT_EQ(Run_Tool("decode /nonexistent/folder").exit_code, 1);
}

} // namespace
