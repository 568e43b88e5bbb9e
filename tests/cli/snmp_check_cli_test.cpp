/*
 * Runs the built tool's check and export mib commands as a script would and judges each run by its
 * exit code, its captured output streams and the file it writes. Fixtures come from the test data
 * folder; each mib test gets its own temporary folder, which holds the targets and any document it
 * plants.
 */
#include "run_tool.h"
#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using gx::test::File_Text;
using gx::test::Run_Tool;
using gx::test::ToolOutput;

// The returned path goes onto the command line unquoted, so the data folder path must hold no
// blanks or shell characters.
std::string Fixture(const std::string &name) {
    return std::string(GX_TEST_DATA_DIR) + "/check/" + name;
}

TEST(SnmpCheckCommand, PassingDocuments) {
    const ToolOutput r = Run_Tool("check " + Fixture("snmp-pass"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "SNMP_Manager.xml: OK\nSNMP_Trap.xml: OK\n");
}

TEST(SnmpCheckCommand, FailingDocumentsShowTheEditorsMessages) {
    const ToolOutput r = Run_Tool("check " + Fixture("snmp-fail"));
    // One failing document makes the exit code 1, and each failing document's line carries its
    // editor's message.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "SNMP_Manager.xml: Error in rows 1 and 2!! Same IP Address, Version and OID "
                     "used\n"
                     "SNMP_Trap.xml: Error!! The Descriptions must be all differents\n");
}

class ExportMibCommand : public ::testing::Test {
protected:
    const gx::test::TempDir m_temp{"gx_cli_mib"};
    // m_temp is declared before dir, so it exists when path() is read.
    const fs::path dir = m_temp.path();
};

TEST_F(ExportMibCommand, WritesTheMibOfTheAgentTable) {
    const fs::path target = dir / "GATEWAY.mib";
    const ToolOutput r =
        Run_Tool("export mib " + Fixture("snmp-pass") + " '" + target.string() + "'");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string mib = File_Text(target);
    // rfind with position 0 can only match at the start, so this checks that the file begins with
    // the header, ending in CRLF.
    EXPECT_EQ(mib.rfind("GATEWAY DEFINITIONS ::= BEGIN\r\n", 0), 0u);
    EXPECT_NE(mib.find("temp1 OBJECT-TYPE SYNTAX Integer32 MAX-ACCESS read-only"),
              std::string::npos);
    EXPECT_NE(mib.find("label OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write"),
              std::string::npos);
    EXPECT_NE(mib.find("trapval1 NOTIFICATION-TYPE OBJECTS { temp1 }"), std::string::npos);
}

TEST_F(ExportMibCommand, FolderWithoutAgentTableGivesTheFixedObjects) {
    const fs::path target = dir / "empty.mib";
    EXPECT_EQ(Run_Tool("export mib '" + dir.string() + "' '" + target.string() + "'").exit_code, 0);
    EXPECT_NE(File_Text(target).find("bufferoutblk8"), std::string::npos);
}

TEST_F(ExportMibCommand, FailuresAndUsage) {
    // A truncated document, so reading the folder fails.
    std::ofstream(dir / "SNMP_Trap.xml") << "<SNMP_Trap><SNMP_Trap_Read>";
    const ToolOutput bad =
        Run_Tool("export mib '" + dir.string() + "' '" + (dir / "x.mib").string() + "'");
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_EQ(bad.err.rfind("Error! The input could not be read, so nothing was written: " +
                                (dir / "SNMP_Trap.xml").string() + ":\n",
                            0),
              0u)
        << bad.err;
    // A failed read leaves no partial target behind.
    EXPECT_FALSE(fs::exists(dir / "x.mib"));

    const ToolOutput no_folder = Run_Tool("export mib " + Fixture("snmp-pass") + " '" +
                                          (dir / "none" / "x.mib").string() + "'");
    EXPECT_EQ(no_folder.exit_code, 1);
    EXPECT_FALSE(no_folder.err.empty());

    // Usage errors exit 2, unlike read or write failures, which exit 1.
    EXPECT_EQ(Run_Tool("export mib").exit_code, 2);
    EXPECT_EQ(Run_Tool("export mib " + Fixture("snmp-pass")).exit_code, 2);
    EXPECT_EQ(Run_Tool("export mib " + Fixture("none-such") + " x.mib").exit_code, 2);
}

} // namespace
