#include "common/file_io.h"
#include "device/device_image.h"
#include "opcua_server.h"
#include "support/node_script.h"
#include "support/spawn.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// What the simulator serves is what its variable area holds: a code that no OPC UA type has is
// left out and named, the others keep their place numbers in the names made for them.
TEST(SimulatorOpcUaTest, ServesTheVariablesOfTheAreaItHolds) {
    gx::ImageSource source;
    source.rows.push_back({"Y", "Int16", "0", "2", "Temp", "Read/Write"});
    source.rows.push_back({"Y", "Byte", "2", "1", "Odd", "Read Only"});
    source.rows.push_back({"Y", "String", "4", "16", "", "Read Only"});
    auto image = gx::Compile_Image(source);
    ASSERT_TRUE(image.ok());
    std::string area = image->bank2;
    area[16 + 16] = 12; // the second descriptor's type code: no type has it

    const auto served = gx::sim::Served_Variables(area);
    ASSERT_TRUE(served.ok()) << served.error();
    ASSERT_EQ(served->left_out.size(), 1u);
    EXPECT_EQ(served->left_out[0], "variable 2 \"Odd\": type code 12");
    EXPECT_NE(served->nodeset.find("BrowseName=\"1:Temp\" ParentNodeId=\"ns=1;s=GX114\" "
                                   "DataType=\"Int16\" ValueRank=\"-1\" AccessLevel=\"3\""),
              std::string::npos);
    EXPECT_EQ(served->nodeset.find("Odd"), std::string::npos);
    EXPECT_NE(served->nodeset.find("BrowseName=\"1:Variable_2\" ParentNodeId=\"ns=1;s=GX114\" "
                                   "DataType=\"String\" ValueRank=\"-1\" AccessLevel=\"1\""),
              std::string::npos);
    EXPECT_NE(served->nodeset.find("<uax:UInt32>16</uax:UInt32>"), std::string::npos);
}

TEST(SimulatorOpcUaTest, NothingHeldServesTheDeviceAloneAndADamagedAreaIsRefused) {
    const auto none = gx::sim::Served_Variables("");
    ASSERT_TRUE(none.ok());
    EXPECT_NE(none->nodeset.find("<UAObject NodeId=\"ns=1;s=GX114\""), std::string::npos);
    EXPECT_EQ(none->nodeset.find("<UAVariable"), std::string::npos);
    const std::string header = Bytes({0xE8, 0x12, 3, 0, 0x10, 0, 8, 0, 0x40, 0, 8, 0, 0, 0, 0, 0});
    EXPECT_FALSE(gx::sim::Served_Variables(header).ok());
}

// The simulator says that its OPC UA server listens only once the server has said so (its
// ready file), and says when it has stopped. Two stand-in server programs: one ends at once,
// one ends right after it has written its ready file.
TEST(SimulatorOpcUaTest, TheServerIsAnnouncedOnceItListensAndItsEndIsTold) {
    if (gx::test::Node_Program().empty())
        GTEST_SKIP() << "node is not installed (./test.sh installs it from the Debian package "
                        "nodejs)";
    const gx::test::TempDir temp{"gx_sim_watch"};
    const std::string endpoint = "opc.tcp://127.0.0.1:4999";
    const struct {
        std::string name;
        std::string script;
        std::vector<std::string> log;
    } cases[] = {
        {"ends_at_once",
         "process.exit(3);\n",
         {"OPC UA server on " + endpoint + " stopped before it listened (exit code 3)"}},
        {"listens_then_ends",
         "const at = process.argv.indexOf(\"--ready\");\n"
         "require(\"fs\").writeFileSync(process.argv[at + 1], \"listening\");\n"
         "process.exit(0);\n",
         {"OPC UA server started on " + endpoint,
          "OPC UA server on " + endpoint + " stopped (exit code 0)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path script = temp / (c.name + ".js");
        ASSERT_TRUE(gx::Write_File_Atomic(script, c.script));
        gx::sim::OpcUaServerProcess server(temp / c.name, 4999, script);
        std::vector<std::string> log;
        ASSERT_TRUE(server.Restart(log));
        EXPECT_EQ(log, std::vector<std::string>{"OPC UA server starting on " + endpoint});
        log.clear();
        EXPECT_TRUE(gx::test::Poll_Until(
            [&] {
                server.Watch(log);
                return !log.empty() && log.back().find(" stopped") != std::string::npos;
            },
            std::chrono::seconds(30)));
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(std::filesystem::exists(temp / c.name / gx::sim::kServerReadyFile));
    }
}

} // namespace
