/*
 * Holds a fixed table of facts per panel, indexed by PanelId: the control names, title text and
 * DHCP rule. It also holds a table of the protocol panels each model code shows. Model_Panels
 * wraps a model's protocol panels between Ethernet Connection and OPC UA Server at the front and
 * NTP at the end. Order_TAB_Panels numbers that list into headers. Dhcp_Enabling turns a panel's
 * DhcpRule, the DHCP-for-cable tick and the BACnet type into which octets and boxes stay enabled,
 * which Enabled_Rows in the layout uses.
 */
#include "params/panels.h"

#include "project/model_profile.h"
#include "text/text_table.h"

#include <map>

namespace gx {

namespace {

using P = PanelId;

// kNoDhcp is the rule's default value. The other rules set octets, the gateway box or the IP-type
// limit, matching the fields Dhcp_Enabling reads.
constexpr DhcpRule kNoDhcp{};
constexpr DhcpRule kOctets{true, false, false};
constexpr DhcpRule kOctetsAndBox{true, true, false};
constexpr DhcpRule kIpTypeOctets{true, false, true};

// Panel_Info indexes this array by the integer value of PanelId, so the entries must stay in the
// enum's order, one per id.
constexpr std::array<PanelInfo, kPanelCount> kPanels = {{
    {P::Ethernet_Connection, "CP_Ethernet_Connection", "RePosition_Object_Ethernet_Connection",
     1151, kNoDhcp},
    {P::OPC_UA_Server, "CP_OPC_UA_Server", "RePosition_Object_OPC_UA_Server", 406, kOctets},
    {P::NTP, "CP_NTP", "RePosition_Object_NTP", 564, kNoDhcp},
    {P::Serial, "CP_Serial", "RePosition_Object_Serial", 913, kNoDhcp},
    {P::Modbus_Master, "CP_Modbus_Master", "RePosition_Object_Modbus_Master", 879, kNoDhcp},
    {P::Modbus_Slave, "CP_Modbus_Slave", "RePosition_Object_Modbus_Slave", 569, kNoDhcp},
    {P::Modbus_TCP_Master, "CP_Modbus_TCP_Master", "RePosition_Object_Modbus_TCP_Master", 892,
     kOctetsAndBox},
    {P::Modbus_TCP_Slave, "CP_Modbus_TCP_Slave", "RePosition_Object_Modbus_TCP_Slave", 582,
     kOctetsAndBox},
    {P::BACnet_Master, "CP_BACnet_Master", "RePosition_Object_BACnet_Master", 795, kIpTypeOctets},
    {P::BACnet_Slave, "CP_BACnet_Slave", "RePosition_Object_BACnet_Slave", 836, kIpTypeOctets},
    {P::MQTT, "CP_MQTT", "RePosition_Object_MQTT", 423, kNoDhcp},
    {P::Ethernet, "CP_Ethernet", "RePosition_Object_Ethernet", 450, kOctetsAndBox},
    {P::WiFi, "CP_WiFi", "RePosition_Object_WiFi", 473, kNoDhcp},
    {P::TLS, "CP_TLS", "RePosition_Object_TLS", 549, kNoDhcp},
    {P::CAN, "CP_CAN", "RePosition_Object_CAN", 601, kNoDhcp},
    {P::CANopen, "CP_CANopen", "RePosition_Object_CANopen", 604, kNoDhcp},
    {P::J1939, "CP_J1939", "RePosition_Object_J1939", 616, kNoDhcp},
    {P::DeviceNet_Slave, "CP_DeviceNet_Slave", "RePosition_Object_DeviceNet_Slave", 625, kNoDhcp},
    {P::DeviceNet_Master, "CP_DeviceNet_Master", "RePosition_Object_DeviceNet_Master", 634,
     kNoDhcp},
    {P::EtherNetIP, "CP_EtherNetIP", "RePosition_Object_EtherNetIP", 639, kOctets},
    {P::PROFINET, "CP_PROFINET", "RePosition_Object_PROFINET", 665, kOctets},
    {P::PROFIBUS, "CP_PROFIBUS", "", 693, kNoDhcp}, // shown by no model, no layout routine
    {P::NMEA2000, "CP_NMEA2000", "RePosition_Object_NMEA2000", 702, kNoDhcp},
    {P::DMX, "CP_DMX", "RePosition_Object_DMX", 709, kNoDhcp},
    {P::KNX, "CP_KNX", "RePosition_Object_KNX", 714, kNoDhcp},
    {P::SNMP_Agent, "CP_SNMP_Agent", "RePosition_Object_SNMP_Agent", 719, kOctets},
    {P::EtherNetIP_Master, "CP_EtherNetIP_Master", "RePosition_Object_EtherNetIP_Master", 758,
     kOctets},
    {P::SNMP_Manager, "CP_SNMP_Manager", "RePosition_Object_SNMP_Manager", 777, kOctets},
}};

// The protocol panels between OPC UA Server and NTP, per model code. An empty list with
// `shows` false: the model shows no panel at all.
struct ModelPanels {
    std::string_view code;
    bool shows;
    std::vector<PanelId> protocol;
};

// Built on first call and kept for the run, so Model_Codes can hold views of its codes.
const std::vector<ModelPanels> &Model_Table() {
    static const std::vector<ModelPanels> table = {
        {"GX101", true, {P::Serial}},
        {"GX102", true, {P::Modbus_Master}},
        {"GX103", true, {P::Modbus_Slave}},
        {"GX104", true, {P::Modbus_TCP_Master}},
        {"GX105", true, {P::Modbus_TCP_Slave}},
        {"GX106", true, {P::BACnet_Master}},
        {"GX107", true, {P::BACnet_Slave}},
        {"GX108", true, {P::CAN}},
        {"GX109", true, {P::CANopen}},
        {"GX110", true, {P::DeviceNet_Master}},
        {"GX111", true, {P::DeviceNet_Slave}},
        {"GX112", true, {P::DMX}},
        {"GX113", true, {P::EtherNetIP_Master}},
        {"GX114", true, {P::EtherNetIP}},
        {"GX115", true, {P::J1939}},
        {"GX116", true, {P::KNX}},
        {"GX117", true, {P::MQTT, P::Ethernet, P::WiFi, P::TLS}},
        {"GX118", false, {}},
        {"GX119", true, {P::NMEA2000}},
        {"GX120", false, {}},
        {"GX121", true, {P::PROFINET}},
        {"GX122", true, {P::SNMP_Manager}},
        {"GX123", true, {P::SNMP_Agent}},
    };
    return table;
}

} // namespace

const std::array<PanelInfo, kPanelCount> &All_Panels() {
    return kPanels;
}

const PanelInfo &Panel_Info(PanelId id) {
    return kPanels[static_cast<std::size_t>(id)];
}

const std::vector<std::string_view> &Model_Codes() {
    static const std::vector<std::string_view> codes = [] {
        std::vector<std::string_view> list;
        for (const ModelPanels &model : Model_Table())
            list.push_back(model.code);
        return list;
    }();
    return codes;
}

std::string_view Build_Model_Code() {
    return kModelProfile.model_code;
}

// Takes the first entry with the code. An unknown code and a code marked not shown both give an
// empty list. For example, GX117 gives Ethernet_Connection, OPC_UA_Server, MQTT, Ethernet, WiFi,
// TLS, NTP.
std::vector<PanelId> Model_Panels(std::string_view model_code) {
    for (const ModelPanels &model : Model_Table()) {
        if (model.code != model_code)
            continue;
        if (!model.shows)
            return {};
        std::vector<PanelId> panels = {P::Ethernet_Connection, P::OPC_UA_Server};
        panels.insert(panels.end(), model.protocol.begin(), model.protocol.end());
        panels.push_back(P::NTP);
        return panels;
    }
    return {};
}

std::string Panel_Header(int position, int title_text) {
    return std::to_string(position) + ". " + Text(title_text);
}

std::vector<PanelPlacement> Order_TAB_Panels(std::string_view model_code) {
    std::vector<PanelPlacement> placements;
    int order = 0;
    for (PanelId id : Model_Panels(model_code)) {
        // order is zero-based and the header number one-based, so the first panel has order 0 and
        // a header starting "1. ".
        placements.push_back({id, order, Panel_Header(order + 1, Panel_Info(id).title_text)});
        ++order;
    }
    return placements;
}

DhcpEnabling Dhcp_Enabling(PanelId panel, bool dhcp_cable, bool ip_type) {
    const DhcpRule &rule = Panel_Info(panel).dhcp;
    // Returns the default value when the box is unticked, or when a BACnet panel whose rule is
    // IP-type-only is in MS/TP type. Otherwise each field is the negation of the rule's flag. For
    // example, kOctetsAndBox with the box ticked disables both the octets and the gateway box.
    if (!dhcp_cable || (rule.ip_type_only && !ip_type))
        return {};
    return {!rule.octets, !rule.gateway_box};
}

int Panel_Height(int header_height, int lowest_control_bottom) {
    // Header height, plus the bottom of the lowest control, plus the fixed bottom margin.
    return header_height + lowest_control_bottom + kPanelBottomMargin;
}

} // namespace gx
