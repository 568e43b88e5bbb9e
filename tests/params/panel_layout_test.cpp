/*
 * Tests the panel designs and the rules that lay them out. Visible_Rows decides from list items
 * and ticked boxes, supplied as LayoutInputs callbacks, which rows a panel shows. Row_Tops then
 * stacks the shown rows, and Enabled_Rows decides which parts of each row are greyed when DHCP for
 * cable is on. Cases name rows by their main control through Row_Name and compare them top to
 * bottom. Another test checks that every panel of the family has a design and that its caption and
 * hint text numbers fall in that panel's block of the text table.
 */
#include "params/panel_design.h"
#include "params/panel_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using gx::PanelId;

// One layout case: the panel, its choices (list items and ticked boxes by control name) and the
// rows expected visible, named by their main control, top to bottom.
struct LayoutCase {
    const char *name;
    PanelId panel;
    // Lists not named here read as item 0, and boxes not named are unticked.
    std::map<std::string, int> lists;
    std::set<std::string> ticked;
    std::vector<std::string> visible;
};

// The edit control takes precedence over the list, the list over the box, and the box over the
// label. A row holding both a box and an edit is therefore named by its edit.
std::string Row_Name(const gx::PanelRow &row) {
    if (!row.edit.empty())
        return std::string(row.edit);
    if (!row.list.empty())
        return std::string(row.list);
    if (!row.check.empty())
        return std::string(row.check);
    return std::string(row.label);
}

// The lambdas hold c by reference, so the inputs are valid only while the case lives. Here that is
// the GetParam() object, which outlasts the test body.
gx::LayoutInputs Inputs(const LayoutCase &c) {
    return {
        [&c](std::string_view list) {
            const auto found = c.lists.find(std::string(list));
            return found == c.lists.end() ? 0 : found->second;
        },
        [&c](std::string_view check) { return c.ticked.count(std::string(check)) != 0; },
    };
}

class PanelLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PanelLayoutTest, VisibleRowsStackWithoutGaps) {
    const LayoutCase &c = GetParam();
    const gx::PanelDesign *design = gx::Panel_Design(c.panel);
    ASSERT_NE(design, nullptr);
    // No value means the rules give no layout for these choices. The Wi-Fi Direct test shows this
    // case.
    const auto visible = gx::Visible_Rows(*design, Inputs(c));
    ASSERT_TRUE(visible.has_value());
    std::vector<std::string> shown;
    for (std::size_t k = 0; k < design->rows.size(); ++k) {
        // The visibility vector runs parallel to design->rows, one flag per row.
        if ((*visible)[k])
            shown.push_back(Row_Name(design->rows[k]));
    }
    EXPECT_EQ(shown, c.visible);

    // Visible rows stand one under the other at 28-pixel steps (a memo takes two).
    const std::vector<int> tops = gx::Row_Tops(*design, *visible);
    // With top T and step S, a one-step row at T is followed by a two-step memo at T+S and then
    // the next row at T+3S. Hidden rows take no space.
    int expected = gx::kPanelRowTop;
    for (std::size_t k = 0; k < design->rows.size(); ++k) {
        // Tops of hidden rows are not checked, since they are not shown.
        if (!(*visible)[k])
            continue;
        EXPECT_EQ(tops[k], expected) << Row_Name(design->rows[k]);
        expected += gx::kPanelRowStep * gx::Row_Steps(design->rows[k]);
    }
}

// These are the BACnet Slave rows for the IP type. Item 0 is also what an unset list reads as, so
// the case can pass empty inputs.
const std::vector<std::string> kBACnetSlaveIp = {"CB_BACnet_Slave_Type",
                                                 "E_BACnet_IP_Slave_IP",
                                                 "E_BACnet_IP_Slave_SM",
                                                 "E_BACnet_IP_Slave_GAT",
                                                 "E_BACnet_IP_Slave_Port",
                                                 "E_BACnet_IP_Slave_Device_Name",
                                                 "E_BACnet_IP_Slave_Device_Identifier",
                                                 "CB_BACnet_Slave_Desc_32_Chars"};

// A child row shows only through its parent. In TlsOff both authentication boxes are ticked, yet
// only the enable box shows. SnmpAgentWithoutVersion3 hides the user rows at any security level. A
// Wi-Fi client with an automatic address drops the IP, mask, gateway and DNS rows that a fixed
// address shows. An access point hides the automatic-address box, and without security it also
// hides the password.
INSTANTIATE_TEST_SUITE_P(
    Rules, PanelLayoutTest,
    ::testing::Values(
        LayoutCase{"BACnetSlaveIp", PanelId::BACnet_Slave, {}, {}, kBACnetSlaveIp},
        LayoutCase{"BACnetSlaveMstp",
                   PanelId::BACnet_Slave,
                   {{"CB_BACnet_Slave_Type", 1}},
                   {},
                   {"CB_BACnet_Slave_Type", "CB_BACnet_MSTP_Slave_Baudrate",
                    "CB_BACnet_MSTP_Slave_Parity", "E_BACnet_MSTP_Slave_Device_Name",
                    "E_BACnet_MSTP_Slave_MAC_Address", "E_BACnet_MSTP_Slave_Max_Master",
                    "E_BACnet_MSTP_Slave_Max_Info_Frame", "E_BACnet_MSTP_Slave_Device_Instance",
                    "E_BACnet_MSTP_Slave_Network", "CB_BACnet_Slave_Desc_32_Chars"}},
        LayoutCase{"BACnetMasterIpHasPolling",
                   PanelId::BACnet_Master,
                   {},
                   {},
                   {"CB_BACnet_Master_Type", "E_BACnet_IP_Master_IP", "E_BACnet_IP_Master_SM",
                    "E_BACnet_IP_Master_GAT", "E_BACnet_IP_Master_Port",
                    "E_BACnet_IP_Master_Device_Name", "E_BACnet_IP_Master_Device_Identifier",
                    "E_BACnet_IP_Master_TimeOut_Polling"}},
        LayoutCase{"MqttNoWillConnectionTicked",
                   PanelId::MQTT,
                   {},
                   {"CB_MQTT_PublishTopicConnection"},
                   {"E_MQTT_Server", "E_MQTT_Server_Port", "E_MQTT_Client_ID", "E_MQTT_Keep_Alive",
                    "CB_MQTT_Clean_Session", "CB_MQTT_WillFlag", "CB_MQTT_PublishTopicConnection",
                    "E_MQTT_Connection_TopicName", "E_MQTT_Connection_Message",
                    "CB_MQTT_Connection_Retained", "E_MQTT_Username", "E_MQTT_Password"}},
        LayoutCase{"MqttWillTicked",
                   PanelId::MQTT,
                   {},
                   {"CB_MQTT_WillFlag"},
                   {"E_MQTT_Server", "E_MQTT_Server_Port", "E_MQTT_Client_ID", "E_MQTT_Keep_Alive",
                    "CB_MQTT_Clean_Session", "CB_MQTT_WillFlag", "E_MQTT_Will_TopicName",
                    "E_MQTT_Will_Message", "CB_MQTT_Will_Retained", "CB_MQTT_Will_QoS",
                    "CB_MQTT_PublishTopicConnection", "E_MQTT_Username", "E_MQTT_Password"}},
        LayoutCase{"WiFiClientAutomaticAddress",
                   PanelId::WiFi,
                   {{"CB_WiFi_Type", 1}},
                   {"CB_WiFi_IP_Auto"},
                   {"CB_WiFi_Type", "CB_WiFi_IP_Auto", "E_WiFi_Name", "E_WiFi_Port", "E_WiFi_SSID",
                    "E_WiFi_Password"}},
        LayoutCase{"WiFiClientFixedAddress",
                   PanelId::WiFi,
                   {{"CB_WiFi_Type", 1}, {"CB_WiFi_Secure_Type", 0}},
                   {},
                   {"CB_WiFi_Type", "CB_WiFi_IP_Auto", "E_WiFi_IP", "E_WiFi_SM", "E_WiFi_GAT",
                    "E_WiFi_DNS", "E_WiFi_Port", "E_WiFi_SSID", "E_WiFi_Password"}},
        LayoutCase{"WiFiAccessPointUnsecured",
                   PanelId::WiFi,
                   {{"CB_WiFi_Type", 0}, {"CB_WiFi_Secure_Type", 0}},
                   {"CB_WiFi_IP_Auto"},
                   {"CB_WiFi_Type", "E_WiFi_IP", "E_WiFi_SM", "E_WiFi_GAT", "E_WiFi_DNS",
                    "E_WiFi_Port", "E_WiFi_SSID", "CB_WiFi_Secure_Type", "CB_WiFi_En_DHCP",
                    "CB_WiFi_Max_Client", "CB_WiFi_Channel"}},
        LayoutCase{"WiFiAccessPointWpaWithDhcp",
                   PanelId::WiFi,
                   {{"CB_WiFi_Type", 0}, {"CB_WiFi_Secure_Type", 1}},
                   {"CB_WiFi_En_DHCP"},
                   {"CB_WiFi_Type", "E_WiFi_IP", "E_WiFi_SM", "E_WiFi_GAT", "E_WiFi_DNS",
                    "E_WiFi_Port", "E_WiFi_SSID", "CB_WiFi_Secure_Type", "E_WiFi_Password",
                    "CB_WiFi_En_DHCP", "E_WiFi_DHCP_First_IP", "E_WiFi_DHCP_SM",
                    "E_WiFi_Lease_Time", "CB_WiFi_Max_Client", "CB_WiFi_Channel"}},
        LayoutCase{"TlsOff",
                   PanelId::TLS,
                   {},
                   {"CB_TLS_En_Server_Auth", "CB_TLS_En_Client_Auth"},
                   {"CB_TLS_Enable"}},
        LayoutCase{"TlsServerOnly",
                   PanelId::TLS,
                   {},
                   {"CB_TLS_Enable", "CB_TLS_En_Server_Auth"},
                   {"CB_TLS_Enable", "CB_TLS_En_Server_Auth", "E_TLS_Server_Cert",
                    "CB_TLS_En_Client_Auth"}},
        LayoutCase{"TlsBoth",
                   PanelId::TLS,
                   {},
                   {"CB_TLS_Enable", "CB_TLS_En_Server_Auth", "CB_TLS_En_Client_Auth"},
                   {"CB_TLS_Enable", "CB_TLS_En_Server_Auth", "E_TLS_Server_Cert",
                    "CB_TLS_En_Client_Auth", "E_TLS_Client_Cert", "E_TLS_Client_Cert_Key",
                    "E_TLS_Client_Cert_Key_Pass"}},
        LayoutCase{"SnmpAgentVersion3AuthorityNoPrivacy",
                   PanelId::SNMP_Agent,
                   {{"CB_SNMP_Agent_SecurityLevel", 1}},
                   {"CB_SNMP_Agent_Version3"},
                   {"E_SNMP_Agent_IP", "E_SNMP_Agent_SM", "E_SNMP_Agent_GAT",
                    "E_SNMP_Agent_NameStation", "E_SNMP_Agent_Contact", "E_SNMP_Agent_Location",
                    "L_SNMP_Agent_Version", "E_SNMP_Agent_User", "CB_SNMP_Agent_SecurityLevel",
                    "E_SNMP_Agent_Authority"}},
        LayoutCase{"SnmpAgentWithoutVersion3",
                   PanelId::SNMP_Agent,
                   {{"CB_SNMP_Agent_SecurityLevel", 2}},
                   {},
                   {"E_SNMP_Agent_IP", "E_SNMP_Agent_SM", "E_SNMP_Agent_GAT",
                    "E_SNMP_Agent_NameStation", "E_SNMP_Agent_Contact", "E_SNMP_Agent_Location",
                    "L_SNMP_Agent_Version"}},
        LayoutCase{"EthernetHidesItsPorts",
                   PanelId::Ethernet,
                   {},
                   {},
                   {"E_Ethernet_IP", "E_Ethernet_SM", "E_Ethernet_GAT"}},
        LayoutCase{"ProfinetHidesTheDiagnostic",
                   PanelId::PROFINET,
                   {},
                   {"CB_PROFINET_Diagnostic"},
                   {"E_PROFINET_IP", "E_PROFINET_SM", "E_PROFINET_GAT", "E_PROFINET_TunnelPort",
                    "E_PROFINET_NameStation", "E_PROFINET_NByte_In", "E_PROFINET_NByte_Out"}}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

TEST(PanelLayout, WiFiDirectLeavesThePanelAsItStands) {
    const gx::PanelDesign *design = gx::Panel_Design(PanelId::WiFi);
    ASSERT_NE(design, nullptr);
    // Every list answers item 2 and no box is ticked, which stands for Wi-Fi Direct on the type
    // list.
    const gx::LayoutInputs direct{[](std::string_view) { return 2; },
                                  [](std::string_view) { return false; }};
    EXPECT_FALSE(gx::Visible_Rows(*design, direct).has_value());
    // Checking the values needs an answer: Wi-Fi Direct is checked as an Access Point.
    const auto as_access_point = gx::Visible_Rows(*design, direct, true);
    ASSERT_TRUE(as_access_point.has_value());
    EXPECT_FALSE((*as_access_point)[1]); // "Obtain an IP Address automatically"
}

// A panel must have a design with at least one row. Every caption or hint number it uses must lie
// after the panel's title text, or in 1134 to 1169.
TEST(PanelLayout, EveryPanelOfTheFamilyIsDesignedWithItsTitleBlock) {
    for (const gx::PanelInfo &info : gx::All_Panels()) {
        const gx::PanelDesign *design = gx::Panel_Design(info.id);
        ASSERT_NE(design, nullptr) << info.name;
        EXPECT_FALSE(design->rows.empty()) << info.name;
        // Every caption and hint of a panel lies in its block of the text table, after its
        // title (the MQTT connection rows use the block appended at 1143).
        for (const gx::PanelRow &row : design->rows) {
            for (int text : {row.caption, row.check_hint, row.edit_hint, row.list_hint}) {
                // A text number of 0 means the row has no text in that place.
                if (text == 0)
                    continue;
                EXPECT_TRUE(text > info.title_text || (text >= 1134 && text <= 1169))
                    << info.name << " " << text;
            }
        }
    }
}

} // namespace

namespace {

// One enabling case: the panel, its type choice, whether "DHCP for cable" is ticked, and the
// rows (by main control) whose octets and whose box are then greyed.
struct EnablingCase {
    const char *name;
    PanelId panel;
    // This item is answered for every list of the panel, not only the type list.
    int type_item;
    bool dhcp_cable;
    // These are the rows whose address octets are greyed. Rows that are always disabled are left
    // out.
    std::vector<std::string> greyed_octets;
    std::vector<std::string> greyed_boxes;
};

class PanelEnablingTest : public ::testing::TestWithParam<EnablingCase> {};

TEST_P(PanelEnablingTest, DhcpGreysTheNetworkRowsItsPanelFollows) {
    const EnablingCase &c = GetParam();
    const gx::PanelDesign *design = gx::Panel_Design(c.panel);
    ASSERT_NE(design, nullptr);
    // No box is ticked, so only the type item and the DHCP flag steer the enabling.
    const gx::LayoutInputs inputs{[&c](std::string_view) { return c.type_item; },
                                  [](std::string_view) { return false; }};
    const std::vector<gx::RowEnabling> enabling = gx::Enabled_Rows(*design, inputs, c.dhcp_cable);
    // One enabling entry per design row, in the same order, so index k matches rows[k].
    ASSERT_EQ(enabling.size(), design->rows.size());
    std::vector<std::string> octets, boxes;
    for (std::size_t k = 0; k < design->rows.size(); ++k) {
        const gx::PanelRow &row = design->rows[k];
        // Always-disabled rows are skipped here, so the expected lists hold only rows greyed by
        // the rules.
        if (!enabling[k].octets && !row.always_disabled)
            octets.push_back(Row_Name(row));
        if (!enabling[k].check && !row.always_disabled)
            boxes.push_back(Row_Name(row));
        // A row marked always disabled never takes input, whatever the rules say.
        if (row.always_disabled) {
            // None of the row's parts may be enabled: controls, box or octets.
            EXPECT_FALSE(enabling[k].controls || enabling[k].check || enabling[k].octets)
                << Row_Name(row);
        }
    }
    EXPECT_EQ(octets, c.greyed_octets);
    EXPECT_EQ(boxes, c.greyed_boxes);
}

// With DHCP, the IP type of either BACnet panel greys its IP, mask and gateway octets, while MSTP
// greys nothing. The Modbus TCP Master also greys the gateway row's box. Without DHCP nothing is
// greyed, and Ethernet_Connection greys nothing even with DHCP on.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelEnablingTest,
    ::testing::Values(
        EnablingCase{"BACnetMasterIpWithDhcp",
                     PanelId::BACnet_Master,
                     0,
                     true,
                     {"E_BACnet_IP_Master_IP", "E_BACnet_IP_Master_SM", "E_BACnet_IP_Master_GAT"},
                     {}},
        EnablingCase{"BACnetMasterMstpWithDhcp", PanelId::BACnet_Master, 1, true, {}, {}},
        EnablingCase{"BACnetSlaveIpWithDhcp",
                     PanelId::BACnet_Slave,
                     0,
                     true,
                     {"E_BACnet_IP_Slave_IP", "E_BACnet_IP_Slave_SM", "E_BACnet_IP_Slave_GAT"},
                     {}},
        EnablingCase{"BACnetSlaveMstpWithDhcp", PanelId::BACnet_Slave, 1, true, {}, {}},
        EnablingCase{"ModbusTcpMasterWithDhcp",
                     PanelId::Modbus_TCP_Master,
                     0,
                     true,
                     {"E_ModbusTCPMaster_IP", "E_ModbusTCPMaster_SM", "E_ModbusTCPMaster_GAT"},
                     {"E_ModbusTCPMaster_GAT"}},
        EnablingCase{"ModbusTcpMasterWithoutDhcp", PanelId::Modbus_TCP_Master, 0, false, {}, {}},
        EnablingCase{
            "EthernetConnectionIgnoresDhcp", PanelId::Ethernet_Connection, 0, true, {}, {}}),
    [](const ::testing::TestParamInfo<EnablingCase> &info) {
        return std::string(info.param.name);
    });

} // namespace
