/*
 * Checks the model profiles: the build's profile keeps its fixed texts, Select_Model can switch to
 * every code of the family and fills the profile with texts made from that code, and a code that
 * is unknown or in another case is refused and leaves the current choice as it was.
 */
#include "project/model_profile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class ModelProfileTest : public ::testing::Test {
protected:
    // Select_Model changes the profile that every later test reads, so putting the build's code
    // back here keeps the tests independent of their order.
    void TearDown() override { gx::Select_Model(gx::kBuildModelCode); }
};

TEST_F(ModelProfileTest, BuildModelProfileIsUnchanged) {
    const gx::ModelProfile &p = gx::kModelProfile;
    EXPECT_EQ(p.sw_code, "SWGX114");
    EXPECT_EQ(p.sw_desc, "OPC UA Server / EtherNet/IP - Converter");
    EXPECT_EQ(p.main_caption, "Nolvexnet - Configurator SWGX114 - OPC UA Server / EtherNet/IP ");
    EXPECT_EQ(p.sw_version, "1.001");
    EXPECT_EQ(p.doc_code, "MNGX114");
    EXPECT_EQ(p.device_code, "HDGX114");
    EXPECT_EQ(p.firmware_image, "SimGX114.sim");
    EXPECT_EQ(p.model_code, "GX114");
    // The family's table gives the build's model the very same texts.
    const gx::ModelProfile *table = gx::Find_Model_Profile("GX114");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->main_caption, p.main_caption);
}

TEST_F(ModelProfileTest, EveryModelOfTheFamilyCanBeChosen) {
    ASSERT_EQ(gx::Family_Model_Codes().size(), 23u);
    for (std::string_view code : gx::Family_Model_Codes()) {
        ASSERT_TRUE(gx::Select_Model(code)) << code;
        EXPECT_EQ(gx::kModelProfile.model_code, code);
        EXPECT_EQ(gx::kModelProfile.sw_code, "SW" + std::string(code));
        // Each caption ends in a blank, like the build model's caption checked above.
        EXPECT_EQ(gx::kModelProfile.main_caption.back(), ' ');
        // Of the 23 codes, GX114 is the only one that reports a device update.
        EXPECT_EQ(gx::Model_Has_Device_Update(code), code == "GX114");
    }
    gx::Select_Model("GX109");
    EXPECT_EQ(gx::kModelProfile.sw_desc, "OPC UA Server / CANopen - Converter");
    EXPECT_EQ(gx::kModelProfile.device_code, "HDGX109");
}

TEST_F(ModelProfileTest, UnknownCodeChangesNothing) {
    ASSERT_TRUE(gx::Select_Model("GX121"));
    // Each refusal returns false, and the check below shows that GX121, chosen by the first call,
    // is still selected.
    EXPECT_FALSE(gx::Select_Model("GX124"));
    EXPECT_FALSE(gx::Select_Model("gx114"));
    EXPECT_FALSE(gx::Select_Model(""));
    EXPECT_EQ(gx::kModelProfile.model_code, "GX121");
    EXPECT_EQ(gx::Find_Model_Profile("GX100"), nullptr);
}

} // namespace
