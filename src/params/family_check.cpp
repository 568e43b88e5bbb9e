/*
 * Builds, for each panel, the checks on the family parameters a ParameterSet holds as text, and
 * evaluates them. Build combines checks drawn from the panel's design (a list's stored index, an
 * edit's length) with rules written out per panel: numeric ranges, the octets of address, mask and
 * gateway, stop bits against parity, BACnet names, a KNX address and a station name. Family_Checks
 * builds these for every panel once and caches them. For one FamilyCheck, Family_Check_Applies
 * decides whether it counts, using its only_when tick and whether its row is visible.
 * Family_Check_Passes judges the value, and Family_Check_Message builds the text shown.
 */
#include "params/family_check.h"

#include "common/checks.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "params/panel_layout.h"
#include "params/station_name.h"
#include "text/text_table.h"

#include <algorithm>
#include <map>
#include <memory>

namespace gx {

namespace {

using K = FamilyCheckKind;

// Four octet checks of keys stem1..stem4 with texts first..first+3.
void Add_Octets(std::vector<FamilyCheck> &checks, std::string_view stem, int first,
                std::string_view only_when = {}) {
    // The checks hold their keys as string_views, so the strings must outlive them. Each string
    // sits behind a unique_ptr, so growing the vector moves pointers and never the strings the
    // views point to.
    static std::vector<std::unique_ptr<std::string>> store; // keys live as long as the program
    for (int k = 0; k < 4; ++k) {
        // For example, stem "WiFi_IP" gives keys WiFi_IP1 to WiFi_IP4, each with max 255 and texts
        // first to first + 3.
        store.push_back(std::make_unique<std::string>(std::string(stem) + std::to_string(k + 1)));
        checks.push_back(
            {.key = *store.back(), .max = 255, .text = first + k, .only_when = only_when});
    }
}

// Address, mask and gateway (while the Gateway box is ticked) of a network panel; the
// messages run in that order from `first`.
void Add_Network(std::vector<FamilyCheck> &checks, std::string_view ip, std::string_view sm,
                 std::string_view gat, std::string_view en_gat, int first) {
    // Twelve checks in all: texts first to first + 3 for the address, + 4 to + 7 for the mask, + 8
    // to + 11 for the gateway. Ethernet at 1048 uses 1048 to 1059. Only the gateway octets depend
    // on en_gat.
    Add_Octets(checks, ip, first);
    Add_Octets(checks, sm, first + 4);
    Add_Octets(checks, gat, first + 8, en_gat);
}

// Both bounds are inclusive, and an excluded value fails even inside them. For example,
// PROFINET_TunnelPort 34962 fails.
FamilyCheck Range(std::string_view key, int min, int max, int text,
                  std::vector<int> excluded = {}) {
    return {.key = key, .min = min, .max = max, .excluded = std::move(excluded), .text = text};
}

// Messages of the checks that every list and limited text field of a design gets.
constexpr int kTextListItem = 1661;  // "Error %s!! %s holds item \"%s\", which its list ..."
constexpr int kTextMaxLength = 1660; // "Error %s!! %s must have at most %d characters"

// A list's stored index must name one of its items, and a text must fit its edit field: a
// document written by another hand may hold either, and the device would take something else.
void Add_Design_Checks(std::vector<FamilyCheck> &checks, PanelId panel) {
    const PanelDesign *design = Panel_Design(panel);
    // A panel with no design gets no design checks, only the rules from the switch in Build.
    if (design == nullptr)
        return;
    for (const PanelRow &row : design->rows) {
        if (!row.list_key.empty())
            checks.push_back({.kind = K::List_Item,
                              .key = row.list_key,
                              .max = List_Item_Count(row) - 1,
                              .text = kTextListItem,
                              .caption = row.caption});
        // Octet rows are left out here, and so are edits with no positive max_length.
        if (!row.edit_key.empty() && row.max_length > 0 && row.kind != RowKind::Octets &&
            row.kind != RowKind::Check_Octets)
            checks.push_back({.kind = K::Max_Length,
                              .key = row.edit_key,
                              .max = row.max_length,
                              .text = kTextMaxLength,
                              .caption = row.caption});
    }
}

std::vector<FamilyCheck> Build(PanelId panel) {
    std::vector<FamilyCheck> c;
    // Design checks come first in the vector, then the panel's own rules. A panel the switch does
    // not name gets only the design checks.
    Add_Design_Checks(c, panel);
    switch (panel) {
    case PanelId::Serial:
        c.push_back({.kind = K::Two_Stop_Bits,
                     .key = "Serial_StopBits",
                     .text = 934,
                     .other_key = "Serial_Parity"});
        break;
    case PanelId::Modbus_Master:
        c.push_back({.kind = K::Two_Stop_Bits,
                     .key = "ModbusMaster_StopBits",
                     .text = 935,
                     .other_key = "ModbusMaster_Parity"});
        c.push_back(Range("ModbusMaster_TimeOut", 0, 100000, 936));
        c.push_back(Range("ModbusMaster_CyclicDelay", 0, 10000, 937));
        break;
    case PanelId::Modbus_Slave:
        c.push_back({.kind = K::Two_Stop_Bits,
                     .key = "ModbusSlave_StopBits",
                     .text = 938,
                     .other_key = "ModbusSlave_Parity"});
        c.push_back(Range("ModbusSlave_IDDevice", 1, 247, 939));
        break;
    case PanelId::Modbus_TCP_Master:
        Add_Network(c, "ModbusTCPMaster_IP", "ModbusTCPMaster_SM", "ModbusTCPMaster_GAT",
                    "ModbusTCPMaster_EN_GAT", 940);
        c.push_back(Range("ModbusTCPMaster_TimeOut", 0, 100000, 952));
        c.push_back(Range("ModbusTCPMaster_CyclicDelay", 0, 10000, 953));
        break;
    case PanelId::Modbus_TCP_Slave:
        Add_Network(c, "ModbusTCPSlave_IP", "ModbusTCPSlave_SM", "ModbusTCPSlave_GAT",
                    "ModbusTCPSlave_EN_GAT", 954);
        // The port may be 0 to 65535, except 10000.
        c.push_back(Range("ModbusTCPSlave_Port", 0, 65535, 966, {10000}));
        break;
    case PanelId::BACnet_Master:
        Add_Network(c, "BACnet_IP_Master_IP", "BACnet_IP_Master_SM", "BACnet_IP_Master_GAT",
                    "BACnet_IP_Master_EN_GAT", 967);
        c.push_back(Range("BACnet_IP_Master_Port", 0, 65535, 979, {10000}));
        c.push_back({.kind = K::BACnet_Name, .key = "BACnet_IP_Master_Device_Name", .text = 980});
        c.push_back(Range("BACnet_IP_Master_Device_Identifier", 0, 4194303, 981));
        c.push_back(Range("BACnet_IP_Master_TimeOut_Polling", 0, 1000000000, 982));
        c.push_back({.kind = K::BACnet_Name, .key = "BACnet_MSTP_Master_Device_Name", .text = 983});
        c.push_back(Range("BACnet_MSTP_Master_MAC_Address", 0, 127, 984));
        c.push_back(Range("BACnet_MSTP_Master_Max_Master", 1, 127, 985));
        c.push_back(Range("BACnet_MSTP_Master_Max_Info_Frame", 1, 100, 986));
        c.push_back(Range("BACnet_MSTP_Master_Device_Instance", 0, 4194303, 987));
        break;
    case PanelId::BACnet_Slave:
        Add_Network(c, "BACnet_IP_Slave_IP", "BACnet_IP_Slave_SM", "BACnet_IP_Slave_GAT",
                    "BACnet_IP_Slave_EN_GAT", 988);
        c.push_back(Range("BACnet_IP_Slave_Port", 0, 65535, 1000, {10000, 10001}));
        c.push_back({.kind = K::BACnet_Name, .key = "BACnet_IP_Slave_Device_Name", .text = 1001});
        c.push_back(Range("BACnet_DEV_IDE", 0, 4194303, 1002));
        c.push_back({.kind = K::BACnet_Name, .key = "BACnet_MSTP_Slave_Device_Name", .text = 1003});
        c.push_back(Range("BACnet_MSTP_Slave_MAC_Address", 0, 127, 1004));
        c.push_back(Range("BACnet_MSTP_Slave_Max_Master", 1, 127, 1005));
        c.push_back(Range("BACnet_MSTP_Slave_Max_Info_Frame", 1, 100, 1006));
        c.push_back(Range("BACnet_Ser_DEV_IDE", 0, 4194303, 1007));
        c.push_back(Range("BACnet_MSTP_Slave_Network", 1, 65534, 1008));
        break;
    case PanelId::CANopen:
        c.push_back(Range("CANopen_IDDevice", 1, 127, 1009));
        // Checked against 255 only while CANopen_NetOpe holds exactly "1".
        c.push_back({.key = "CANopen_NetOpe_Delay",
                     .max = 255,
                     .text = 1010,
                     .only_when = "CANopen_NetOpe"});
        c.push_back(Range("CANopen_SDO_Timeout", 0, 100000, 1011));
        break;
    case PanelId::DeviceNet_Master:
        c.push_back(Range("DeviceNet_Master_IDDevice", 0, 63, 1012));
        break;
    case PanelId::DeviceNet_Slave:
        c.push_back(Range("DeviceNet_Slave_IDDevice", 0, 63, 1013));
        c.push_back(Range("DeviceNet_Slave_NB_IN", 0, 455, 1014));
        c.push_back(Range("DeviceNet_Slave_NB_OUT", 0, 455, 1015));
        break;
    case PanelId::DMX:
        c.push_back(Range("DMX_Num_Channels", 24, 512, 1016));
        break;
    case PanelId::EtherNetIP_Master:
        Add_Network(c, "EtherNetIP_Master_IP", "EtherNetIP_Master_SM", "EtherNetIP_Master_GAT",
                    "EtherNetIP_Master_EN_GAT", 1017);
        break;
    case PanelId::J1939:
        c.push_back(Range("J1939_TimeOut", 0, 100000, 1045));
        c.push_back(Range("J1939_ID_Device", 0, 255, 1046));
        break;
    case PanelId::KNX:
        c.push_back({.kind = K::KNX_Address, .key = "KNX_IDDevice", .text = 1047});
        break;
    case PanelId::NMEA2000:
        c.push_back(Range("NMEA2000_TimeOut", 0, 100000, 1093));
        break;
    case PanelId::PROFINET:
        Add_Network(c, "PROFINET_IP", "PROFINET_SM", "PROFINET_GAT", "PROFINET_EN_GAT", 1094);
        c.push_back(
            Range("PROFINET_TunnelPort", 0, 65535, 1106, {0, 34962, 34963, 34964, 10000, 10001}));
        c.push_back({.kind = K::Station_Name, .key = "PROFINET_NAME_STA", .text = 1270});
        // appended adds 1438 after text 1107 in Family_Check_Message.
        c.push_back({.key = "PROFINET_NB_IN", .max = 1438, .text = 1107, .appended = 1438});
        c.push_back({.key = "PROFINET_NB_OUT", .max = 1438, .text = 1108, .appended = 1438});
        // The diagnostic address is checked only while PROFINET_EN_DIAG holds "1".
        c.push_back({.key = "PROFINET_DIAG_ADDR",
                     .max = 1438,
                     .text = 1109,
                     .appended = 1438,
                     .only_when = "PROFINET_EN_DIAG"});
        break;
    case PanelId::SNMP_Manager:
        Add_Network(c, "SNMP_Manager_IP", "SNMP_Manager_SM", "SNMP_Manager_GAT",
                    "SNMP_Manager_EN_GAT", 1110);
        break;
    case PanelId::SNMP_Agent:
        Add_Network(c, "SNMP_Agent_IP", "SNMP_Agent_SM", "SNMP_Agent_GAT", "SNMP_Agent_EN_GAT",
                    1122);
        break;
    case PanelId::MQTT:
        c.push_back(Range("MQTT_Server_Port", 0, 65535, 1271));
        c.push_back(Range("MQTT_Keep_Alive", 0, 65535, 1272));
        break;
    case PanelId::Ethernet:
        Add_Network(c, "Ethernet_IP", "Ethernet_SM", "Ethernet_GAT", "Ethernet_EN_GAT", 1048);
        break;
    case PanelId::WiFi:
        // WiFi lists its octets one group at a time because it also has DNS octets, with their own
        // tick. Texts run on from 1066 through 1081, then the port at 1082, the DHCP octets 1083
        // to 1090 and the lease at 1091.
        Add_Octets(c, "WiFi_IP", 1066);
        Add_Octets(c, "WiFi_SM", 1070);
        Add_Octets(c, "WiFi_GAT", 1074, "WiFi_EN_GAT");
        Add_Octets(c, "WiFi_DNS", 1078, "WiFi_EN_DNS");
        c.push_back(Range("WiFi_Port", 0, 65535, 1082, {10000}));
        Add_Octets(c, "WiFi_DHCP_First_IP", 1083);
        Add_Octets(c, "WiFi_DHCP_SM", 1087);
        c.push_back(Range("WiFi_Lease_Time", 1, 99999999, 1091));
        break;
    default:
        break;
    }
    return c;
}

std::string Family_Text(const ParameterSet &set, std::string_view key) {
    // A missing key reads as empty text, which the numeric checks read as -1.
    const auto found = set.family.find(key);
    return found != set.family.end() ? found->second : std::string();
}

bool Is_BACnet_Name(std::string_view name) {
    // Only lowercase ASCII letters and digits, with at least one character: "dev1" passes, while
    // "Dev-1" and "" fail.
    if (name.empty())
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// The row of the panel that stores `key`.
const PanelRow *Row_Of_Key(const PanelDesign &design, std::string_view key) {
    // Returns the first row whose values include key, or nullptr when no row stores it.
    for (const PanelRow &row : design.rows) {
        for (const RowValue &value : Row_Values(row)) {
            if (value.key == key)
                return &row;
        }
    }
    return nullptr;
}

// The layout inputs of a panel read from the values held: a control's value through the key
// of its row.
LayoutInputs Inputs_From_Values(const PanelDesign &design, const ParameterSet &set) {
    // Maps a control name to the key its row stores: the row's check, its list, or one of its
    // group boxes. An unknown control gives an empty key, which Family_Text reads as empty.
    auto key_of = [&design](std::string_view control) -> std::string {
        const PanelRow *row = Find_Row(design, control);
        if (row == nullptr)
            return {};
        if (row->check == control)
            return std::string(row->check_key);
        if (row->list == control)
            return std::string(row->list_key);
        for (const GroupCheck &box : row->group) {
            if (box.name == control)
                return std::string(box.key);
        }
        return {};
    };
    // The returned callbacks keep references to design and set, so they must not outlive them. A
    // list reads as its index (-1 when not a number), and a check counts as ticked only when its
    // text is exactly "1".
    return {
        [&set, key_of](std::string_view list) {
            return Lenient_Int(Family_Text(set, key_of(list)), -1);
        },
        [&set, key_of](std::string_view check) { return Family_Text(set, key_of(check)) == "1"; },
    };
}

} // namespace

const std::vector<FamilyCheck> &Family_Checks(PanelId panel) {
    // Built on the first call only. at throws std::out_of_range for a panel that All_Panels does
    // not list.
    static const std::map<PanelId, std::vector<FamilyCheck>> checks = [] {
        std::map<PanelId, std::vector<FamilyCheck>> map;
        for (const PanelInfo &info : All_Panels())
            map[info.id] = Build(info.id);
        return map;
    }();
    return checks.at(panel);
}

bool Family_Check_Passes(const FamilyCheck &check, const ParameterSet &set) {
    const std::string text = Family_Text(set, check.key);
    switch (check.kind) {
    case K::Two_Stop_Bits:
        // Fails only when the stop-bits value reads as 1 and the other key is not 0. For example,
        // "1" with parity "2" fails, while "0" passes with any parity.
        return Lenient_Int(text, -1) != 1 ||
               Lenient_Int(Family_Text(set, check.other_key), -1) == 0;
    case K::BACnet_Name:
        return Is_BACnet_Name(text);
    case K::KNX_Address:
        return Check_KNX_Address(text, false, false) == 0;
    case K::Station_Name:
        // An empty or blank station name passes.
        return Trim(text).empty() || Is_Dns_Compatible_Station_Name(text);
    case K::List_Item: {
        std::int32_t index = -1;
        // A text that is not a number fails even if the fallback would land in range.
        return Try_Lenient_Int(text, index) && index >= 0 && index <= check.max;
    }
    case K::Max_Length:
        // Counts characters, not bytes: "é" counts as one.
        return Utf8_Length(text) <= static_cast<std::size_t>(check.max);
    case K::Range:
        break;
    }
    // Range checks land here: a missing or unreadable value becomes -1 and fails any check whose
    // min is 0 or more.
    const int value = Lenient_Int(text, -1);
    return value >= check.min && value <= check.max &&
           std::find(check.excluded.begin(), check.excluded.end(), value) == check.excluded.end();
}

std::string Family_Check_Message(PanelId panel, const FamilyCheck &check, const ParameterSet &set) {
    const std::string panel_title = Trim(Text(Panel_Info(panel).title_text));
    const std::string field = Trim(Text(check.caption));
    switch (check.kind) {
    case K::List_Item: {
        // The items as the user knows them, each after the index the document stores.
        std::string items;
        const PanelDesign *design = Panel_Design(panel);
        const PanelRow *row = design != nullptr ? Row_Of_Key(*design, check.key) : nullptr;
        for (int i = 0; row != nullptr && i < List_Item_Count(*row); ++i)
            items += (i == 0 ? "" : ", ") + std::to_string(i) + " " + List_Item_Text(*row, i);
        return Fill_Words(Text(check.text),
                          {panel_title, field, Family_Text(set, check.key), items});
    }
    case K::Max_Length:
        // Text_Format first puts max into the %d; Fill_Words then fills the title and caption.
        return Fill_Words(Text_Format(check.text, {check.max}), {panel_title, field});
    default:
        break;
    }
    // Every other kind uses the plain text, followed by the appended number when one is set.
    std::string message = Text(check.text);
    if (check.appended)
        message += std::to_string(*check.appended);
    return message;
}

bool Family_Check_Applies(PanelId panel, const FamilyCheck &check, const ParameterSet &set) {
    // A check tied to a tick applies only while that tick holds exactly "1".
    if (!check.only_when.empty() && Family_Text(set, check.only_when) != "1")
        return false;
    const PanelDesign *design = Panel_Design(panel);
    // With no design, or no row storing the key, the check applies.
    if (design == nullptr)
        return true;
    const PanelRow *row = Row_Of_Key(*design, check.key);
    if (row == nullptr)
        return true;
    const auto visible = Visible_Rows(*design, Inputs_From_Values(*design, set), true);
    // The row's index comes from its address in design->rows. A Visible_Rows result with no value
    // leaves the check applying.
    return !visible.has_value() || (*visible)[static_cast<std::size_t>(row - design->rows.data())];
}

} // namespace gx
