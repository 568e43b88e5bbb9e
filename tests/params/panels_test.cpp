/*
 * Checks how panels are chosen and arranged for each model code, when DHCP leaves address controls
 * enabled, and how the GX114 panel designs bind parameter keys to controls. Headers walks a
 * model's arranged placements, requires tab orders 0, 1, 2 in sequence, and collects their
 * headers, which come from the shared text table. The fixture refills the default texts before and
 * after each test, so an edited text cannot reach another test.
 */
#include "params/panel_design.h"
#include "params/panels.h"
#include "params/parameter_set.h"

#include "text/text_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using gx::PanelId;

// Returns the headers in tab order. A placement whose tab_order differs from its position fails
// the calling test, but its header is still collected so the later checks can run.
std::vector<std::string> Headers(std::string_view model) {
    std::vector<std::string> headers;
    int expected_order = 0;
    for (const gx::PanelPlacement &placement : gx::Order_TAB_Panels(model)) {
        EXPECT_EQ(placement.tab_order, expected_order++);
        headers.push_back(placement.header);
    }
    return headers;
}

class PanelSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }
    void TearDown() override { gx::Texts().Fill_Default_Texts(); }
};

// The build model shows the common frame of Ethernet connection, OPC UA server, one protocol panel
// and NTP, and its headers number them 1 to 4.
TEST_F(PanelSelectionTest, BuildModelShowsItsFourNumberedPanels) {
    EXPECT_EQ(gx::Build_Model_Code(), "GX114");
    EXPECT_EQ(gx::Model_Panels("GX114"),
              (std::vector<PanelId>{PanelId::Ethernet_Connection, PanelId::OPC_UA_Server,
                                    PanelId::EtherNetIP, PanelId::NTP}));
    EXPECT_EQ(Headers("GX114"),
              (std::vector<std::string>{"1. Ethernet Connection", "2. OPC UA Server",
                                        "3. EtherNet/IP", "4. NTP (Network Time Protocol)"}));
}

TEST_F(PanelSelectionTest, OtherModelsFromTheSameTable) {
    // GX117 has seven panels, so each header number follows the arranged position; the trailing
    // space after MQTT is part of the expected text.
    EXPECT_EQ(Headers("GX117"), (std::vector<std::string>{
                                    "1. Ethernet Connection", "2. OPC UA Server", "3. MQTT ",
                                    "4. Ethernet", "5. Wi-Fi", "6. TLS (Transport Layer Security)",
                                    "7. NTP (Network Time Protocol)"}));
    // GX118, GX120, an unknown code and a lower-case form of a known code all give empty lists, so
    // codes must match exactly.
    EXPECT_TRUE(gx::Model_Panels("GX118").empty());
    EXPECT_TRUE(gx::Model_Panels("GX120").empty());
    EXPECT_TRUE(gx::Model_Panels("GX999").empty());
    EXPECT_TRUE(gx::Model_Panels("gx114").empty());

    // Models with one protocol panel; the loop below expects each to show that panel third,
    // between OPC UA server and NTP.
    const std::map<std::string_view, PanelId> single = {
        {"GX101", PanelId::Serial},
        {"GX102", PanelId::Modbus_Master},
        {"GX103", PanelId::Modbus_Slave},
        {"GX104", PanelId::Modbus_TCP_Master},
        {"GX105", PanelId::Modbus_TCP_Slave},
        {"GX106", PanelId::BACnet_Master},
        {"GX107", PanelId::BACnet_Slave},
        {"GX108", PanelId::CAN},
        {"GX109", PanelId::CANopen},
        {"GX110", PanelId::DeviceNet_Master},
        {"GX111", PanelId::DeviceNet_Slave},
        {"GX112", PanelId::DMX},
        {"GX113", PanelId::EtherNetIP_Master},
        {"GX114", PanelId::EtherNetIP},
        {"GX115", PanelId::J1939},
        {"GX116", PanelId::KNX},
        {"GX119", PanelId::NMEA2000},
        {"GX121", PanelId::PROFINET},
        {"GX122", PanelId::SNMP_Manager},
        {"GX123", PanelId::SNMP_Agent},
    };
    ASSERT_EQ(gx::Model_Codes().size(), 23u);
    std::set<PanelId> shown;
    for (std::string_view code : gx::Model_Codes()) {
        const auto panels = gx::Model_Panels(code);
        for (PanelId id : panels)
            shown.insert(id);
        // Codes without an entry, such as GX117, only add their panels to shown.
        const auto it = single.find(code);
        if (it == single.end())
            continue;
        EXPECT_EQ(panels, (std::vector<PanelId>{PanelId::Ethernet_Connection,
                                                PanelId::OPC_UA_Server, it->second, PanelId::NTP}))
            << code;
    }
    // Every panel but PROFIBUS is shown by some model.
    EXPECT_EQ(shown.size(), gx::kPanelCount - 1);
    EXPECT_EQ(shown.count(PanelId::PROFIBUS), 0u);
}

TEST_F(PanelSelectionTest, HeadersTakeTheLanguageActiveWhenArranged) {
    // The text is changed after the fixture filled the defaults, and the next arrangement already
    // shows it behind the number, so headers are read from the table on each call.
    gx::Texts().set(406, "Server OPC UA");
    EXPECT_EQ(Headers("GX114")[1], "2. Server OPC UA");
}

// Dhcp_Enabling reports which controls stay enabled: the octet boxes and the gateway box. With the
// second argument true, most panels keep only the gateway box, the Modbus TCP panels and Ethernet
// disable both, and BACnet Slave with ip_type false, Ethernet_Connection and WiFi keep both. With
// it false, both stay enabled for every listed panel.
TEST(PanelRulesTest, DhcpRuleAndHeightRule) {
    struct Case {
        PanelId panel;
        bool ip_type;
        gx::DhcpEnabling expected;
    };
    const Case cases[] = {
        {PanelId::OPC_UA_Server, true, {false, true}},
        {PanelId::EtherNetIP, true, {false, true}},
        {PanelId::EtherNetIP_Master, true, {false, true}},
        {PanelId::Modbus_TCP_Master, true, {false, false}},
        {PanelId::Modbus_TCP_Slave, true, {false, false}},
        {PanelId::Ethernet, true, {false, false}},
        {PanelId::PROFINET, true, {false, true}},
        {PanelId::SNMP_Manager, true, {false, true}},
        {PanelId::SNMP_Agent, true, {false, true}},
        {PanelId::BACnet_Master, true, {false, true}},
        {PanelId::BACnet_Slave, false, {true, true}},
        {PanelId::Ethernet_Connection, true, {true, true}},
        {PanelId::WiFi, true, {true, true}},
    };
    for (const Case &c : cases) {
        const auto on = gx::Dhcp_Enabling(c.panel, true, c.ip_type);
        EXPECT_EQ(on.octets, c.expected.octets) << gx::Panel_Info(c.panel).name;
        EXPECT_EQ(on.gateway_box, c.expected.gateway_box) << gx::Panel_Info(c.panel).name;
        const auto off = gx::Dhcp_Enabling(c.panel, false, c.ip_type);
        EXPECT_TRUE(off.octets && off.gateway_box);
    }
    // With 24 and 100 the height is 136, which is 12 more than their sum.
    EXPECT_EQ(gx::Panel_Height(24, 100), 136);
}

TEST(PanelDesignTest, BuildPanelsBindEveryParameterOnceToItsControl) {
    std::map<std::string, std::string> bound; // key -> control
    std::set<std::string> controls;
    for (PanelId id : gx::Model_Panels("GX114")) {
        const gx::PanelDesign *design = gx::Panel_Design(id);
        ASSERT_NE(design, nullptr) << gx::Panel_Info(id).name;
        for (const gx::PanelRow &row : design->rows) {
            // Each control may be claimed only once. An empty key marks a control that is shown
            // but not stored, and that control still counts as claimed.
            auto bind = [&](std::string_view key, std::string control) {
                EXPECT_TRUE(controls.insert(control).second) << control;
                if (key.empty())
                    return;
                EXPECT_TRUE(bound.emplace(std::string(key), control).second) << key;
            };
            if (!row.check.empty())
                bind(row.check_key, std::string(row.check));
            // Octet rows give four controls and, when they have an edit key, four keys, both named
            // by Octet_Name with positions 1 to 4.
            if (row.kind == gx::RowKind::Octets || row.kind == gx::RowKind::Check_Octets) {
                for (int k = 1; k <= 4; ++k)
                    bind(row.edit_key.empty() ? "" : gx::Octet_Name(row.edit_key, k),
                         gx::Octet_Name(row.edit, k));
            } else if (!row.edit.empty()) {
                bind(row.edit_key, std::string(row.edit));
            }
        }
    }
    // Exactly kParamCount keys are bound, so the four GX114 panels cover every parameter, and each
    // field's control must be the one its row named.
    ASSERT_EQ(bound.size(), gx::kParamCount);
    for (const gx::ParamField &field : gx::Param_Fields())
        EXPECT_EQ(bound[std::string(field.key)], field.control) << field.key;
    EXPECT_TRUE(controls.count("E_EtherNetIP_TunnelPort")); // shown but not stored
}

} // namespace
