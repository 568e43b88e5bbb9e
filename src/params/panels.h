#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The collapsible panels of the parameter window, one per protocol side of every model of the
// family. Which of them a build shows, in which order, comes from its model code.
enum class PanelId {
    Ethernet_Connection,
    OPC_UA_Server,
    NTP,
    Serial,
    Modbus_Master,
    Modbus_Slave,
    Modbus_TCP_Master,
    Modbus_TCP_Slave,
    BACnet_Master,
    BACnet_Slave,
    MQTT,
    Ethernet,
    WiFi,
    TLS,
    CAN,
    CANopen,
    J1939,
    DeviceNet_Slave,
    DeviceNet_Master,
    EtherNetIP,
    PROFINET,
    PROFIBUS,
    NMEA2000,
    DMX,
    KNX,
    SNMP_Agent,
    EtherNetIP_Master,
    SNMP_Manager,
};

inline constexpr std::size_t kPanelCount = 28;

// What ticking "DHCP for cable" greys out in a panel: its address, mask and gateway octets,
// and in some panels the Gateway box too. BACnet panels follow it only in their IP type.
struct DhcpRule {
    bool octets = false;
    bool gateway_box = false;
    bool ip_type_only = false;
};

struct PanelInfo {
    PanelId id;
    std::string_view name;   // the panel's control name, "CP_OPC_UA_Server"
    std::string_view layout; // its layout routine, "RePosition_Object_OPC_UA_Server"
    int title_text;          // text-table entry of its title
    DhcpRule dhcp;
};

const std::array<PanelInfo, kPanelCount> &All_Panels();
const PanelInfo &Panel_Info(PanelId id);

// The 23 model codes of the family, "GX101" to "GX123".
const std::vector<std::string_view> &Model_Codes();
// The model code the program runs as ("GX114" unless started as another model), from the
// model profile.
std::string_view Build_Model_Code();
// The panels a model shows, in order. Unknown codes, GX118 and GX120 show none.
std::vector<PanelId> Model_Panels(std::string_view model_code);

// One shown panel after arranging: its header ("2. OPC UA Server", in the language active
// when arranged) and its tab order.
struct PanelPlacement {
    PanelId id;
    int tab_order = 0;
    std::string header;
};

// Arranging the model's panels: order, numbered headers "1. ", "2. ", ... followed by the title
// from the text table, tab order 0, 1, 2, ... in the same order.
std::vector<PanelPlacement> Order_TAB_Panels(std::string_view model_code);
std::string Panel_Header(int position, int title_text);

// Enabling of a panel's controls under the DHCP rule.
struct DhcpEnabling {
    bool octets = true;
    bool gateway_box = true;
};
// `ip_type` is whether a BACnet panel is set to BACnet/IP (ignored by other panels).
DhcpEnabling Dhcp_Enabling(PanelId panel, bool dhcp_cable, bool ip_type = true);

// Height rule: a panel ends 12 pixels below the bottom of its lowest visible control, the
// header's height added (control positions are measured from the top of the panel's body).
inline constexpr int kPanelBottomMargin = 12;
int Panel_Height(int header_height, int lowest_control_bottom);

} // namespace gx
