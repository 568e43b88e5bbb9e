#include "run_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using gx::test::Run_Tool;
using gx::test::ToolOutput;

std::string Fixture(const std::string &name) {
    return std::string(GX_TEST_DATA_DIR) + "/check/" + name;
}

std::string Read(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CANopenCheckCommand, PassingDocumentsInDocumentOrder) {
    const ToolOutput r = Run_Tool("check " + Fixture("canopen-pass"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "SDO_Server_CANopen.xml: OK\n"
                     "SDO_Client_CANopen.xml: OK\n"
                     "PDO_CANopen.xml: OK\n");
}

TEST(CANopenCheckCommand, FailingDocumentsShowTheEditorsMessages) {
    const ToolOutput r = Run_Tool("check " + Fixture("canopen-fail"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "SDO_Server_CANopen.xml: Error!! Same Index and SubIndex in row 1 of SDO in "
                     "Read and row 2 of SDO in Write\n"
                     "SDO_Client_CANopen.xml: Error row 2!! [SDO Write] N Byte must be 1 or 2 or "
                     "4\n"
                     "PDO_CANopen.xml: Error row 2!! [Receive PDO] Address Byte2 must be between 0 "
                     "and 1499\n");
}

class ExportEdsCommand : public ::testing::Test {
protected:
    const gx::test::TempDir out_dir{"gx_export_eds"};
    fs::path target = out_dir / "gateway.eds";
};

TEST_F(ExportEdsCommand, WritesTheDataSheetOfTheFolder) {
    const ToolOutput r = Run_Tool("export eds " + Fixture("canopen-pass") + " " + target.string());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string eds = Read(target);
    EXPECT_TRUE(eds.starts_with("[FileInfo]\r\nFileName=OPC_UA_Server_CANopen.eds\r\n"));
    EXPECT_NE(eds.find("NrOfRXPDO=2\r\nNrOfTXPDO=1\r\n"), std::string::npos);
    EXPECT_NE(eds.find("[ManufacturerObjects]\r\nSupportedObjects=1\r\n1=0x2000\r\n"),
              std::string::npos);
    EXPECT_NE(eds.find("[1800sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\n"
                       "DataType=0x0007\r\nAccessType=rw\r\nDefaultValue=0x00000181\r\n"),
              std::string::npos);
}

TEST_F(ExportEdsCommand, FailureIsTheMessageAndNoFile) {
    const ToolOutput r = Run_Tool("export eds " + Fixture("canopen-fail") + " " + target.string());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Error!! The EDS file was not written, document PDO_CANopen.xml: Error row "
                     "2!! [Receive PDO] Address Byte2 must be between 0 and 1499\n");
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ExportEdsCommand, UsageErrors) {
    EXPECT_EQ(Run_Tool("export eds").exit_code, 2);
    EXPECT_EQ(Run_Tool("export eds " + Fixture("canopen-pass")).exit_code, 2);
    EXPECT_EQ(Run_Tool("export eds " + Fixture("none-such") + " " + target.string()).exit_code, 2);
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
