/*
 * Tests how a model's parameter document is loaded, written back and checked. Load wraps a body in
 * a Par_Gen root, parses it and turns the values into a ParameterSet for one model code.
 * ParGen_Xml writes the set out again, and Controllo_Dati and Field_Problems judge it. Values
 * shared by every model are members of ParameterSet, while a model's own panels live in the family
 * map, which the tests read by key. The fixture fills the text table before each test because
 * expected messages are built with gx::Text. The check cases start from a set that passes and
 * change a few values through Set_Value.
 */
#include "params/family_check.h"
#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "params/station_name.h"

#include "common/xml_doc.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gx::ParameterSet;

class FamilyParamsTest : public ::testing::Test {
protected:
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }

    // Missing keys take the model's defaults, so an empty body gives a new configuration and a
    // body of a few elements changes only those.
    static ParameterSet Load(const std::string &body, std::string_view model) {
        return gx::Parameters_From_Values(
            gx::Parse_ParGen_Values("<Par_Gen>" + body + "</Par_Gen>"), model);
    }
    // The element names of a written document, in order.
    static std::vector<std::string> Keys(const std::string &xml) {
        std::vector<std::string> keys;
        // A document that fails to load is reported here. EXPECT rather than ASSERT is used
        // because ASSERT cannot return from a function that yields a value.
        auto doc = gx::Load_Xml_Text(xml);
        EXPECT_TRUE(doc);
        for (pugi::xml_node child : gx::Document_Root(**doc).children())
            keys.push_back(child.name());
        return keys;
    }
    // The failure message of a set, empty when it passes.
    static std::string Check(const ParameterSet &set, std::string_view model) {
        // Only the first failure is returned, so a set with several faults names just the one met
        // first in panel order.
        const auto failure = gx::Controllo_Dati(set, model);
        return failure ? failure->message : std::string();
    }
    // This is the base of every check case. FamilyCheckTest asserts that this set passes for the
    // model before applying its changes.
    static ParameterSet Valid(std::string_view model) {
        ParameterSet set = Load("", model);
        set.NTP_Poll_Time = "1000";
        return set;
    }
};

// GX114 has no BACnet panel, so the BACnet_Type element is dropped and the family map stays empty.
// The written document holds 43 keys, from the device name through EtherNetIP_NB_Output at index
// 40 to NTP_Poll_Time last.
TEST_F(FamilyParamsTest, BuildModelDocumentHoldsOnlyItsFortyThreeKeys) {
    const ParameterSet set = Load("<BACnet_Type>1</BACnet_Type>", "GX114");
    EXPECT_TRUE(set.family.empty());
    const std::vector<std::string> keys = Keys(gx::ParGen_Xml(set, "GX114"));
    ASSERT_EQ(keys.size(), 43u);
    EXPECT_EQ(keys.front(), "Eth_Conn_Device_Name");
    EXPECT_EQ(keys[40], "EtherNetIP_NB_Output");
    EXPECT_EQ(keys.back(), "NTP_Poll_Time");
}

// An empty body loaded for a model with its own panels fills the family map with that model's
// defaults. A list value such as the baud rate is stored as its item index.
TEST_F(FamilyParamsTest, NewConfigurationOfAnotherModelHasTheDesignDefaults) {
    const ParameterSet bacnet = Load("", "GX107");
    EXPECT_EQ(bacnet.family.at("BACnet_Type"), "0");
    EXPECT_EQ(bacnet.family.at("BACnet_IP_Slave_Port"), "47808");
    EXPECT_EQ(bacnet.family.at("BACnet_Desc_Chars_Limit"), "0");
    EXPECT_EQ(bacnet.family.at("BACnet_MSTP_Slave_Baudrate"), "5"); // 115200
    const ParameterSet profinet = Load("", "GX121");
    EXPECT_EQ(profinet.family.at("PROFINET_NB_IN"), "1438");
    EXPECT_EQ(profinet.family.at("PROFINET_NAME_STA"), "SERIAL");
    EXPECT_EQ(Load("", "GX112").family.at("DMX_Num_Channels"), "512");
    EXPECT_EQ(Load("", "GX117").family.at("MQTT_Server_Port"), "1883");
}

// The BACnet Master keys start at index 26, so the Ethernet Connection and OPC UA Server panels
// take 26 keys before them. The last assertion checks that writing and reading the set back gives
// an equal set.
TEST_F(FamilyParamsTest, SaveWritesTheModelsPanelsInOrderAndLoadsBack) {
    ParameterSet set = Load("", "GX106");
    set.family["BACnet_Master_Type"] = "1";
    set.family["BACnet_MSTP_Master_Device_Name"] = "plant7";
    set.NTP_Server_URL = "pool.ntp.org";
    const std::string xml = gx::ParGen_Xml(set, "GX106");
    const std::vector<std::string> keys = Keys(xml);
    // Ethernet Connection, OPC UA Server, BACnet Master, NTP; no EtherNet/IP key.
    EXPECT_EQ(keys[26], "BACnet_Master_Type");
    EXPECT_EQ(keys[27], "BACnet_IP_Master_IP1");
    EXPECT_EQ(keys.back(), "NTP_Poll_Time");
    for (const std::string &key : keys)
        EXPECT_EQ(key.rfind("EtherNetIP_", 0), std::string::npos) << key;
    EXPECT_EQ(gx::Parameters_From_Values(gx::Parse_ParGen_Values(xml), "GX106"), set);
}

TEST_F(FamilyParamsTest, DocumentOfAnotherModelGivesDefaultsForTheMissingKeys) {
    // A GX114 document opened as GX121: the shared panels keep their values, the PROFINET
    // values take their defaults, the EtherNet/IP values are gone after the next save.
    const ParameterSet set = Load(
        "<OPC_UA_Server_Port>4841</OPC_UA_Server_Port><EtherNetIP_NB_Input>5</EtherNetIP_NB_Input>",
        "GX121");
    // Values of panels shared by both models survive the change of model.
    EXPECT_EQ(set.OPC_UA_Server_Port, "4841");
    EXPECT_EQ(set.family.at("PROFINET_NB_OUT"), "1438");
    // Keys that GX121 does not have are not written, so the EtherNet/IP value is lost on save.
    EXPECT_EQ(gx::ParGen_Xml(set, "GX121").find("EtherNetIP_NB_Input"), std::string::npos);
}

// A flag given as "true" instead of a digit reads as "0". Out-of-list indexes and texts with
// blanks are kept as stored.
TEST_F(FamilyParamsTest, FlagsAndListsReadStrictly) {
    const ParameterSet set = Load("<BACnet_Desc_Chars_Limit>true</BACnet_Desc_Chars_Limit>"
                                  "<BACnet_Type>7</BACnet_Type>"
                                  "<BACnet_MSTP_Slave_Parity>2</BACnet_MSTP_Slave_Parity>"
                                  "<BACnet_DEV_IDE> 010</BACnet_DEV_IDE>",
                                  "GX107");
    EXPECT_EQ(set.family.at("BACnet_Desc_Chars_Limit"), "0");
    // No eighth item: kept as stored, so that the check names it (a default in its place
    // would reach the device as another choice than the document's).
    EXPECT_EQ(set.family.at("BACnet_Type"), "7");
    EXPECT_EQ(set.family.at("BACnet_MSTP_Slave_Parity"), "2");
    EXPECT_EQ(set.family.at("BACnet_DEV_IDE"), " 010"); // texts as typed
}

// A check case: the model, the values changed from a valid set, the message expected.
struct CheckCase {
    const char *name;
    const char *model;
    std::vector<std::pair<std::string, std::string>> values;
    // This is a text-table number. The expected message is gx::Text(text) followed by appended.
    int text; // 0: passes
    // For example, ProfinetInputSize expects text 1107 followed by "1438", the largest size the
    // check allows.
    std::string appended = {};
};

class FamilyCheckTest : public FamilyParamsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FamilyCheckTest, FirstFailureInPanelOrder) {
    const CheckCase &c = GetParam();
    ParameterSet set = Valid(c.model);
    // ASSERT stops the case here, so a failure caused by the defaults is not mistaken for one
    // caused by the changed values.
    ASSERT_EQ(Check(set, c.model), "") << "the defaults must pass";
    for (const auto &[key, value] : c.values)
        gx::Set_Value(set, key, value);
    EXPECT_EQ(Check(set, c.model), c.text == 0 ? "" : gx::Text(c.text) + c.appended);
}

// Panel order is shown by pairs of faults. In SharedPanelsRunFirst, GX105 has both a Modbus TCP
// slave port of 10000 (966) and an OPC UA address octet of 300, and 922 is reported, so the shared
// panel is checked first. In NtpRunsLast, a blank poll time with the same port still gives 966.
// Gated fields, such as a gateway octet of 300 or a CANopen delay of 256, pass until their box is
// ticked.
INSTANTIATE_TEST_SUITE_P(
    Models, FamilyCheckTest,
    ::testing::Values(
        CheckCase{"SerialTwoStopBitsWithParity",
                  "GX101",
                  {{"Serial_StopBits", "1"}, {"Serial_Parity", "2"}},
                  934},
        CheckCase{"SerialTwoStopBitsWithoutParity", "GX101", {{"Serial_StopBits", "1"}}, 0},
        CheckCase{"ModbusSlaveId", "GX103", {{"ModbusSlave_IDDevice", "248"}}, 939},
        CheckCase{"ModbusTcpSlavePort10000", "GX105", {{"ModbusTCPSlave_Port", "10000"}}, 966},
        CheckCase{"SharedPanelsRunFirst",
                  "GX105",
                  {{"ModbusTCPSlave_Port", "10000"}, {"OPC_UA_Server_IP1", "300"}},
                  922},
        CheckCase{
            "NtpRunsLast", "GX105", {{"ModbusTCPSlave_Port", "10000"}, {"NTP_Poll_Time", ""}}, 966},
        CheckCase{"GatewayOnlyWhenTicked", "GX104", {{"ModbusTCPMaster_GAT2", "300"}}, 0},
        CheckCase{"GatewayTicked",
                  "GX104",
                  {{"ModbusTCPMaster_GAT2", "300"}, {"ModbusTCPMaster_EN_GAT", "1"}},
                  949},
        CheckCase{"BACnetIpName", "GX106", {{"BACnet_IP_Master_Device_Name", "Plant"}}, 980},
        CheckCase{"BACnetMstpFieldsNotCheckedInIpType",
                  "GX106",
                  {{"BACnet_MSTP_Master_Max_Master", "0"}},
                  0},
        CheckCase{"BACnetMstpFieldsCheckedInMstpType",
                  "GX106",
                  {{"BACnet_MSTP_Master_Max_Master", "0"}, {"BACnet_Master_Type", "1"}},
                  985},
        CheckCase{"BACnetIpFieldsNotCheckedInMstpType",
                  "GX106",
                  {{"BACnet_IP_Master_IP1", "x"}, {"BACnet_Master_Type", "1"}},
                  0},
        CheckCase{"BACnetSlavePort10001", "GX107", {{"BACnet_IP_Slave_Port", "10001"}}, 1000},
        CheckCase{"BACnetSlaveNetwork",
                  "GX107",
                  {{"BACnet_Type", "1"}, {"BACnet_MSTP_Slave_Network", "65535"}},
                  1008},
        CheckCase{"CANopenDelayOnlyWhenTicked", "GX109", {{"CANopen_NetOpe_Delay", "256"}}, 0},
        CheckCase{"CANopenDelayTicked",
                  "GX109",
                  {{"CANopen_NetOpe_Delay", "256"}, {"CANopen_NetOpe", "1"}},
                  1010},
        CheckCase{"DeviceNetSlaveSize", "GX111", {{"DeviceNet_Slave_NB_OUT", "456"}}, 1015},
        CheckCase{"DmxChannels", "GX112", {{"DMX_Num_Channels", "23"}}, 1016},
        CheckCase{"J1939Id", "GX115", {{"J1939_ID_Device", "256"}}, 1046},
        CheckCase{"KnxAddress", "GX116", {{"KNX_IDDevice", "16.1.1"}}, 1047},
        CheckCase{"Nmea2000TimeOut", "GX119", {{"NMEA2000_TimeOut", "-1"}}, 1093},
        CheckCase{"ProfinetTunnelPort", "GX121", {{"PROFINET_TunnelPort", "34963"}}, 1106},
        CheckCase{"ProfinetInputSize", "GX121", {{"PROFINET_NB_IN", "1439"}}, 1107, "1438"},
        CheckCase{"ProfinetStationName", "GX121", {{"PROFINET_NAME_STA", "plant_1"}}, 1270},
        CheckCase{"ProfinetBlankStationName", "GX121", {{"PROFINET_NAME_STA", "  "}}, 0},
        CheckCase{"ProfinetHiddenDiagnosticNotChecked",
                  "GX121",
                  {{"PROFINET_EN_DIAG", "1"}, {"PROFINET_DIAG_ADDR", "5000"}},
                  0},
        CheckCase{"SnmpAgentGateway",
                  "GX123",
                  {{"SNMP_Agent_EN_GAT", "1"}, {"SNMP_Agent_GAT4", ""}},
                  1133},
        CheckCase{"MqttKeepAlive", "GX117", {{"MQTT_Keep_Alive", "65536"}}, 1272},
        CheckCase{"EthernetAddress", "GX117", {{"Ethernet_SM3", "256"}}, 1054},
        CheckCase{"WiFiLeaseOnlyWithDhcp", "GX117", {{"WiFi_Lease_Time", "0"}}, 0},
        CheckCase{
            "WiFiLeaseWithDhcp", "GX117", {{"WiFi_Lease_Time", "0"}, {"WiFi_EN_DHCP", "1"}}, 1091},
        CheckCase{"WiFiClientSkipsTheAccessPointRows",
                  "GX117",
                  {{"WiFi_Type", "1"}, {"WiFi_EN_DHCP", "1"}, {"WiFi_Lease_Time", "0"}},
                  0},
        CheckCase{"WiFiPort", "GX117", {{"WiFi_Port", "10000"}}, 1082}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

// Underscores, blanks, a hyphen at either end of a label, an empty label, an IPv4 address and
// non-ASCII letters are refused. "port-12" passes while "port-123" fails. A 64-character name is
// refused.
TEST(StationName, DnsCompatibleNames) {
    for (const char *good : {"plant-1", "SERIAL", "a", "line1.hall-2", "port-12"})
        EXPECT_TRUE(gx::Is_Dns_Compatible_Station_Name(good)) << good;
    for (const char *bad : {"", "plant_1", "-plant", "plant-", "a..b", "192.168.0.1", "port-123",
                            "port-123-45678", "plant 1",
                            "gr\xC3\xBC"
                            "n"})
        EXPECT_FALSE(gx::Is_Dns_Compatible_Station_Name(bad)) << bad;
    EXPECT_FALSE(gx::Is_Dns_Compatible_Station_Name(std::string(64, 'a')));
}

TEST(ModelDocumentKeys, ModelsWithoutPanelsStoreNothing) {
    // GX118 and an unknown code alike give no keys, so their documents store no model fields.
    EXPECT_TRUE(gx::Model_Document_Keys("GX118").empty());
    EXPECT_TRUE(gx::Model_Document_Keys("GX999").empty());
}

} // namespace

namespace {

// A list index the list does not have and a text longer than its field: refused with the
// panel, the field and its items or limit, before the panel's own checks that would read the
// index as something else (Parity "5" must not pass two stop bits as NONE).
struct FieldRuleCase {
    const char *name;
    const char *model;
    std::vector<std::pair<std::string, std::string>> values;
    std::string message; // empty: passes
};

class FamilyFieldRuleTest : public FamilyParamsTest,
                            public ::testing::WithParamInterface<FieldRuleCase> {};

TEST_P(FamilyFieldRuleTest, ListsAndTextsAreHeldToTheirField) {
    const FieldRuleCase &c = GetParam();
    // There is no base assertion here, because the cases' expected messages already cover the set
    // as changed.
    ParameterSet set = Valid(c.model);
    for (const auto &[key, value] : c.values)
        gx::Set_Value(set, key, value);
    EXPECT_EQ(Check(set, c.model), c.message);
    // The document holds what was stored, and reads back to the same refusal.
    const ParameterSet again =
        gx::Parameters_From_Values(gx::Parse_ParGen_Values(gx::ParGen_Xml(set, c.model)), c.model);
    // The written document keeps the refused value rather than replacing it, so loading it again
    // must yield the same message.
    EXPECT_EQ(Check(again, c.model), c.message);
    // Field_Problems is keyed by field name, so the first listed value must be the field at fault,
    // and it must be reported once.
    if (!c.message.empty())
        EXPECT_EQ(gx::Field_Problems(set, c.model).count(c.values.front().first), 1u);
}

// ParityOutsideItsList pairs Parity "5" with two stop bits, and the item refusal comes out instead
// of the two-stop-bits check. Index 9 is the last CAN item and passes. The BACnet name limit is
// 15: 16 letters fail, 15 pass. Fifteen accented letters pass although they take more than 15
// bytes. An MSTP name of 17 letters passes while the type is IP.
INSTANTIATE_TEST_SUITE_P(
    Panels, FamilyFieldRuleTest,
    ::testing::Values(
        FieldRuleCase{"ParityOutsideItsList",
                      "GX101",
                      {{"Serial_Parity", "5"}, {"Serial_StopBits", "1"}},
                      "Error Serial!! Parity holds item \"5\", which its list does not have "
                      "(0 NONE, 1 ODD, 2 EVEN)"},
        FieldRuleCase{"ListIndexNotANumber",
                      "GX108",
                      {{"CAN_Baudrate", "fast"}},
                      "Error CAN!! Baudrate holds item \"fast\", which its list does not have "
                      "(0 10K, 1 20K, 2 50K, 3 62.5K, 4 100K, 5 125K, 6 250K, 7 500K, 8 800K, "
                      "9 1000K)"},
        FieldRuleCase{"LastItemPasses", "GX108", {{"CAN_Baudrate", "9"}}, ""},
        FieldRuleCase{"BACnetNameOfSixteen",
                      "GX106",
                      {{"BACnet_IP_Master_Device_Name", "abcdefghijklmnop"}},
                      "Error BACnet Master!! BACnet Device Name must have at most 15 characters"},
        FieldRuleCase{"BACnetNameOfFifteen",
                      "GX106",
                      {{"BACnet_IP_Master_Device_Name", "abcdefghijklmno"}},
                      ""},
        FieldRuleCase{"SnmpManagerStationOfTwenty",
                      "GX122",
                      {{"SNMP_Manager_NameStation", "station-name-of-20ch"}},
                      "Error SNMP Manager!! Name of Station must have at most 15 characters"},
        // Characters, not bytes: fifteen accented letters fit.
        FieldRuleCase{"LimitCountsCharacters",
                      "GX122",
                      {{"SNMP_Manager_NameStation", "ééééééééééééééé"}},
                      ""},
        // A field that its panel does not show for the values held is not judged.
        FieldRuleCase{"HiddenGroupIsNotJudged",
                      "GX106",
                      {{"BACnet_MSTP_Master_Device_Name", "abcdefghijklmnopq"}},
                      ""}),
    [](const ::testing::TestParamInfo<FieldRuleCase> &info) { return info.param.name; });

} // namespace
