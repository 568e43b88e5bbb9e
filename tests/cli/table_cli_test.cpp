#include "run_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::Run_Tool;

std::string Read(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

class TableCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(GX_TEST_DATA_DIR) / "check/pass/ModbusTCPM_SetAccess.xml",
                      dir / "ModbusTCPM_SetAccess.xml");
    }
    std::string Args(const std::string &verb, const std::string &document,
                     const std::string &file) {
        return "table " + verb + " '" + dir.path().string() + "' " + document + " '" +
               (dir / file).string() + "'";
    }
    const test::TempDir dir{"gx_table_cli"};
};

TEST_F(TableCliTest, ExportThenImportLeavesTheDocumentAsItWas) {
    // The first pass writes the document as the editor would (rules only, every attribute);
    // from then on a round trip changes nothing.
    std::string before;
    for (int pass = 0; pass < 2; ++pass) {
        for (const char *document :
             {"ModbusTCPM_SetAccess.xml", "ModbusTCPM_SetAccess.xml:Modbus_Write"}) {
            ASSERT_EQ(Run_Tool(Args("export", document, "t.csv")).exit_code, 0) << document;
            const auto imported = Run_Tool(Args("import", document, "t.csv"));
            EXPECT_EQ(imported.exit_code, 0) << imported.err;
        }
        if (pass == 0)
            before = Read(dir / "ModbusTCPM_SetAccess.xml");
    }
    EXPECT_EQ(Read(dir / "ModbusTCPM_SetAccess.xml"), before);
    EXPECT_NE(before.find("IP_Address=\"192.168.1.126\""), std::string::npos) << before;
}

TEST_F(TableCliTest, ABadLineChangesNothingAndIsNamed) {
    const std::string before = Read(dir / "ModbusTCPM_SetAccess.xml");
    Write(dir / "bad.csv", "IP_Address;Port;Slave_ID;Type;Address;NPoint;PollTime;MaxError;"
                           "Position;Bit;Mnemonic\r\n"
                           "10.0.0.1;502;1;Holding Register;0;1;1000;0;0;;ok\r\n"
                           "10.0.0.2;502;999;Holding Register;0;1;1000;0;0;;bad\r\n");
    const auto result = Run_Tool(Args("import", "ModbusTCPM_SetAccess.xml", "bad.csv"));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("Line 3: "), std::string::npos) << result.err;
    EXPECT_EQ(Read(dir / "ModbusTCPM_SetAccess.xml"), before);
}

TEST_F(TableCliTest, TheOpcUaVariablesRoundTripToo) {
    fs::copy_file(fs::path(GX_TEST_DATA_DIR) / "check/pass/OPC_UA_Server.xml",
                  dir / "OPC_UA_Server.xml");
    std::string before;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(Run_Tool(Args("export", "OPC_UA_Server.xml", "v.csv")).exit_code, 0);
        const auto imported = Run_Tool(Args("import", "OPC_UA_Server.xml", "v.csv"));
        EXPECT_EQ(imported.exit_code, 0) << imported.err;
        if (pass == 0)
            before = Read(dir / "OPC_UA_Server.xml");
    }
    EXPECT_EQ(Read(dir / "OPC_UA_Server.xml"), before);
    // A bad line changes nothing and is named.
    Write(dir / "bad.csv", "Enable,Type,Position,Length,Name,ReadWrite,Mnemonic\n"
                           "Y,Int32,1999,4,x,Read/Write,\n");
    const auto bad = Run_Tool(Args("import", "OPC_UA_Server.xml", "bad.csv"));
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("Line 2: "), std::string::npos) << bad.err;
    EXPECT_EQ(Read(dir / "OPC_UA_Server.xml"), before);
}

TEST_F(TableCliTest, UsageErrors) {
    EXPECT_EQ(Run_Tool("table export").exit_code, 2);
    EXPECT_EQ(Run_Tool(Args("export", "Nothing.xml", "t.csv")).exit_code, 2);
    EXPECT_EQ(Run_Tool(Args("export", "ModbusTCPM_SetAccess.xml:Nope", "t.csv")).exit_code, 2);
    EXPECT_EQ(Run_Tool(Args("import", "ModbusTCPM_SetAccess.xml", "missing.csv")).exit_code, 1);
}

} // namespace
} // namespace gx
