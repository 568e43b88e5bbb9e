#include "device/device_image.h"
#include "opcua_server.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
