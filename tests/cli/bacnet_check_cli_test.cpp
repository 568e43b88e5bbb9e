/*
 * Runs the gx114 command line on the BACnet sample folders. check prints one line per document,
 * either OK or the editor's own message, and exits 1 when any document fails. export ede writes an
 * EDE list that ede-objects then reads back as tab-separated rows. Exit code 2 marks usage errors
 * such as missing arguments or a missing folder.
 */
#include "run_tool.h"
#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using gx::test::Run_Tool;
using gx::test::ToolOutput;

// Path of a sample under the test data folder given at build time.
std::string Data(const std::string &name) {
    return std::string(GX_TEST_DATA_DIR) + "/" + name;
}

std::string Quoted(const std::string &text) {
    return "'" + text + "'";
}

TEST(BACnetCheckCommand, PassingDocuments) {
    const ToolOutput r = Run_Tool("check " + Data("check/bacnet-pass"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "ParGen.xml: OK\nBACnet_Slave.xml: OK\nBACnet_Master_Access.xml: OK\n");
}

TEST(BACnetCheckCommand, FailingDocumentsShowTheEditorsMessages) {
    const ToolOutput r = Run_Tool("check " + Data("check/bacnet-fail"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "ParGen.xml: OK\n"
                     "BACnet_Slave.xml: Error row 2!! [BACnet in Read] Too many bytes to save "
                     "starting from the Position indicate\n"
                     "BACnet_Master_Access.xml: Error in Write, row 2!! Data Type is not "
                     "correct. Aspected Data Type is Unsigned Int\n");
}

class ExportEdeCommand : public ::testing::Test {
protected:
    const gx::test::TempDir dir{"gx_export_ede"};
};

// The file made beforehand holds "old", so a passing test shows that the export replaces an
// existing target.
TEST_F(ExportEdeCommand, WritesTheFileThatEdeObjectsReadsBack) {
    const std::string target = (dir / "plant.csv").string();
    {
        std::ofstream old(target);
        old << "old";
    }
    const ToolOutput r = Run_Tool("export ede " + Data("check/bacnet-pass") + " " + Quoted(target));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string text = gx::test::File_Text(target);
    EXPECT_NE(text.find("PROJECT_NAME; Nolvexnet--bacnet-pass;"), std::string::npos);
    // Rows are semicolon-separated with CRLF ends. The same object comes back from ede-objects
    // with tabs and three further columns, Y Y N.
    EXPECT_NE(text.find("\r\n1234_Temp_0;1234;Temp;0;0;Temp;;;;N;N;;;;62;\r\n"), std::string::npos)
        << text;

    const ToolOutput objects = Run_Tool("ede-objects " + Quoted(target));
    EXPECT_EQ(objects.exit_code, 0);
    EXPECT_EQ(objects.out,
              "1234_Temp_0\t1234\tTemp\t0\t0\tTemp\t\t\t\tN\tN\t\t\t\t62\t\tY\tY\tN\n"
              "1234_Hum_1\t1234\tHum\t0\t1\tHum\t\t\t\tN\tN\t\t\t\t29\t\tY\tY\tN\n"
              "1234_Alarm_0\t1234\tAlarm\t3\t0\tAlarm\t\t\t\tN\tN\t\t\t\t95\t\tY\tY\tN\n"
              "1234_Mode_0\t1234\tMode\t19\t0\tMode\t\t\t\tY\tN\t\t\t\t95\t\tY\tY\tY\n"
              "1234_Setpoint of the second floor_0\t1234\tSetpoint of the\t2\t0\tSetpoint of "
              "the\t\t\t\tY\tN\t\t\t\t62\t\tY\tY\tY\n");
}

// A missing folder counts as a usage error (2). A target that cannot be written counts as a
// failure (1), with the command's prefix on stderr.
TEST_F(ExportEdeCommand, FailuresAndUsage) {
    EXPECT_EQ(Run_Tool("export ede").exit_code, 2);
    EXPECT_EQ(Run_Tool("export ede " + Data("check/none-such") + " x.csv").exit_code, 2);
    // A target in a folder that does not exist.
    const ToolOutput r = Run_Tool("export ede " + Data("check/bacnet-pass") + " " +
                                  Quoted((dir / "no" / "x.csv").string()));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("gx114 export ede: "), std::string::npos);
}

TEST(EdeObjectsCommand, ReadsTheSampleAndRefusesWhatIsNoEdeFile) {
    const ToolOutput r = Run_Tool("ede-objects " + Data("bacnet-ede/hall-ede.csv"));
    EXPECT_EQ(r.exit_code, 0);
    // rfind at position 0 returning 0 means the output starts with this row.
    EXPECT_EQ(r.out.rfind("Hall2SupplyAirTemperature\t20\tSupplyTemp\t0\t301\tSupply air "
                          "temperature\t21\t\t\tN\tY\t35\t5\t\t62\tAI.2.301\tY\tY\tN\n",
                          0),
              0u)
        << r.out;
    // An XML document is not an EDE list. A missing file gives exit 1 here, whereas export ede
    // gives 2 for a missing folder.
    const ToolOutput none = Run_Tool("ede-objects " + Data("check/bacnet-pass/ParGen.xml"));
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_EQ(none.err, "gx114 ede-objects: Error!! The file is not an EDE object list: it has no "
                        "line of \"mandatory\" column definitions\n");
    EXPECT_EQ(Run_Tool("ede-objects " + Data("bacnet-ede/none-such.csv")).exit_code, 1);
    EXPECT_EQ(Run_Tool("ede-objects").exit_code, 2);
}

} // namespace
