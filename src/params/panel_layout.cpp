/*
 * Works out, from a panel design and the current list and check choices, which rows of a panel
 * show, which controls of each row take input, and where each row sits. Visible_Rows starts with
 * every row shown. It lets the panel's own rule switch rows by control name through RowSwitch,
 * then forces the always-hidden rows off. Row_Tops stacks the rows from that visibility.
 * Enabled_Rows joins each row's always_disabled flag and octet role with the panel's DHCP rule
 * from Dhcp_Enabling. Every rule reads the choices only through the LayoutInputs callbacks and
 * keeps no state between calls.
 */
#include "params/panel_layout.h"

#include "params/panels.h"

namespace gx {

namespace {

// Applies `show` to the row that holds the control `name`.
class RowSwitch {
public:
    // Holds references to the design and to the visibility vector, so both must outlive the
    // switch. The vector needs one entry per design row, which Visible_Rows sizes it to.
    RowSwitch(const PanelDesign &design, std::vector<bool> &visible)
        : m_design(design), m_visible(visible) {}

    void operator()(std::string_view name, bool show) const {
        // A name that matches no row changes nothing. The index is the row's offset in
        // design.rows, which is valid because Find_Row returns a pointer into that same vector.
        const PanelRow *row = Find_Row(m_design, name);
        if (row != nullptr)
            m_visible[static_cast<std::size_t>(row - m_design.rows.data())] = show;
    }

private:
    const PanelDesign &m_design;
    std::vector<bool> &m_visible;
};

// Whether a panel's BACnet type is BACnet/IP: item 1 of its type list is MS/TP, anything else
// counts as IP. A panel without a type list is not a BACnet panel: true.
bool BACnet_IP_Type(PanelId panel, const LayoutInputs &in) {
    // Only item 1 counts as MS/TP, so "no choice" (-1) and any other item give the IP rows.
    if (panel == PanelId::BACnet_Master)
        return in.list_index("CB_BACnet_Master_Type") != 1;
    if (panel == PanelId::BACnet_Slave)
        return in.list_index("CB_BACnet_Slave_Type") != 1;
    return true;
}

// The IP rows show in the IP type, the MS/TP rows in the other.
void BACnet_Rule(const PanelDesign &design, const LayoutInputs &in, std::vector<bool> &visible) {
    const bool ip = BACnet_IP_Type(design.panel, in);
    for (std::size_t k = 0; k < design.rows.size(); ++k) {
        const PanelRow &row = design.rows[k];
        // Writes the vector directly because it matches names by substring. A row with neither an
        // edit nor a list name, such as a check row, has an empty name and keeps its visibility.
        const std::string_view name = !row.edit.empty() ? row.edit : row.list;
        if (name.find("BACnet_IP_") != std::string_view::npos)
            visible[k] = ip;
        else if (name.find("BACnet_MSTP_") != std::string_view::npos)
            visible[k] = !ip;
    }
}

void MQTT_Rule(const LayoutInputs &in, const RowSwitch &show) {
    const bool will = in.checked("CB_MQTT_WillFlag");
    for (std::string_view name : {"E_MQTT_Will_TopicName", "E_MQTT_Will_Message",
                                  "CB_MQTT_Will_Retained", "CB_MQTT_Will_QoS"})
        show(name, will);
    const bool connection = in.checked("CB_MQTT_PublishTopicConnection");
    for (std::string_view name : {"E_MQTT_Connection_TopicName", "E_MQTT_Connection_Message",
                                  "CB_MQTT_Connection_Retained"})
        show(name, connection);
}

// Items of CB_WiFi_Type. Any other index, including 0 and -1, takes the Access Point rows.
constexpr int kWiFiClient = 1;
constexpr int kWiFiDirect = 2;

// Shows every address and server row. The password shows only when the security type is not item
// 0, and the DHCP range rows follow the En_DHCP box.
void WiFi_Access_Point(const LayoutInputs &in, const RowSwitch &show) {
    show("CB_WiFi_IP_Auto", false);
    show("E_WiFi_Name", false);
    show("CB_WiFi_En_WPS", false);
    for (std::string_view name :
         {"E_WiFi_IP", "E_WiFi_SM", "E_WiFi_GAT", "E_WiFi_DNS", "E_WiFi_Port", "E_WiFi_SSID",
          "CB_WiFi_Secure_Type", "CB_WiFi_En_DHCP", "CB_WiFi_Max_Client", "CB_WiFi_Channel"})
        show(name, true);
    show("E_WiFi_Password", in.list_index("CB_WiFi_Secure_Type") != 0);
    const bool dhcp = in.checked("CB_WiFi_En_DHCP");
    for (std::string_view name : {"E_WiFi_DHCP_First_IP", "E_WiFi_DHCP_SM", "E_WiFi_Lease_Time"})
        show(name, dhcp);
}

// With the automatic box ticked, IP, SM, GAT and DNS hide and E_WiFi_Name shows; unticked, the
// reverse.
void WiFi_Client(const LayoutInputs &in, const RowSwitch &show) {
    show("CB_WiFi_IP_Auto", true);
    const bool automatic = in.checked("CB_WiFi_IP_Auto");
    for (std::string_view name : {"E_WiFi_IP", "E_WiFi_SM", "E_WiFi_GAT", "E_WiFi_DNS"})
        show(name, !automatic);
    show("E_WiFi_Name", automatic);
    for (std::string_view name : {"E_WiFi_Port", "E_WiFi_SSID", "E_WiFi_Password"})
        show(name, true);
    for (std::string_view name :
         {"CB_WiFi_Secure_Type", "CB_WiFi_En_WPS", "CB_WiFi_En_DHCP", "E_WiFi_DHCP_First_IP",
          "E_WiFi_DHCP_SM", "E_WiFi_Lease_Time", "CB_WiFi_Max_Client", "CB_WiFi_Channel"})
        show(name, false);
}

void TLS_Rule(const LayoutInputs &in, const RowSwitch &show) {
    const bool enabled = in.checked("CB_TLS_Enable");
    // With TLS unticked, both auth boxes and every certificate row hide, whatever their own ticks.
    const bool server = enabled && in.checked("CB_TLS_En_Server_Auth");
    const bool client = enabled && in.checked("CB_TLS_En_Client_Auth");
    show("CB_TLS_En_Server_Auth", enabled);
    show("E_TLS_Server_Cert", server);
    show("CB_TLS_En_Client_Auth", enabled);
    for (std::string_view name :
         {"E_TLS_Client_Cert", "E_TLS_Client_Cert_Key", "E_TLS_Client_Cert_Key_Pass"})
        show(name, client);
}

void SNMP_Agent_Rule(const LayoutInputs &in, const RowSwitch &show) {
    const bool v3 = in.checked("CB_SNMP_Agent_Version3");
    // For example, version 3 with level 0 shows the user and level rows but neither passphrase
    // row. Level 1 adds Authority, and level 2 adds Privacy too.
    const int level = in.list_index("CB_SNMP_Agent_SecurityLevel");
    show("E_SNMP_Agent_User", v3);
    show("CB_SNMP_Agent_SecurityLevel", v3);
    show("E_SNMP_Agent_Authority", v3 && (level == 1 || level == 2));
    show("E_SNMP_Agent_Privacy", v3 && level == 2);
}

} // namespace

std::optional<std::vector<bool>> Visible_Rows(const PanelDesign &design, const LayoutInputs &in,
                                              bool wifi_direct_as_access_point) {
    // Panels without a rule (the default case) keep every row except the always-hidden ones.
    std::vector<bool> visible(design.rows.size(), true);
    const RowSwitch show(design, visible);
    switch (design.panel) {
    case PanelId::BACnet_Master:
    case PanelId::BACnet_Slave:
        BACnet_Rule(design, in, visible);
        break;
    case PanelId::MQTT:
        MQTT_Rule(in, show);
        break;
    case PanelId::WiFi: {
        const int type = in.list_index("CB_WiFi_Type");
        // Returning nothing tells the caller to leave the panel as it stands. With the flag set,
        // Direct falls to the Access Point rows below.
        if (type == kWiFiDirect && !wifi_direct_as_access_point)
            return std::nullopt;
        if (type == kWiFiClient)
            WiFi_Client(in, show);
        else
            WiFi_Access_Point(in, show);
        break;
    }
    case PanelId::TLS:
        TLS_Rule(in, show);
        break;
    case PanelId::SNMP_Agent:
        SNMP_Agent_Rule(in, show);
        break;
    default:
        break;
    }
    // Runs after the panel rules so that no rule can bring back an always-hidden row.
    for (std::size_t k = 0; k < design.rows.size(); ++k) {
        if (design.rows[k].always_hidden)
            visible[k] = false;
    }
    return visible;
}

std::vector<RowEnabling> Enabled_Rows(const PanelDesign &design, const LayoutInputs &in,
                                      bool dhcp_cable) {
    // BACnet_IP_Type is true for non-BACnet panels, so only a BACnet panel in MS/TP type can
    // switch off a rule marked ip_type_only.
    const DhcpEnabling dhcp =
        Dhcp_Enabling(design.panel, dhcp_cable, BACnet_IP_Type(design.panel, in));
    std::vector<RowEnabling> enabling;
    for (const PanelRow &row : design.rows) {
        const bool takes_input = !row.always_disabled;
        const bool dhcp_greys = row.role == OctetRole::Address || row.role == OctetRole::Mask ||
                                row.role == OctetRole::Gateway;
        // Only a Check_Octets row whose role is address, mask or gateway can lose its box, and
        // only when the DHCP result does not enable the gateway box.
        const bool box_greyed =
            row.kind == RowKind::Check_Octets && dhcp_greys && !dhcp.gateway_box;
        // always_disabled overrides the DHCP result. Octet rows with the DNS or None role keep
        // their octets enabled.
        enabling.push_back({.controls = takes_input,
                            .check = takes_input && !box_greyed,
                            .octets = takes_input && (!dhcp_greys || dhcp.octets)});
    }
    return enabling;
}

std::vector<int> Row_Tops(const PanelDesign &design, const std::vector<bool> &visible) {
    std::vector<int> tops;
    // Every row gets a top, but only visible rows advance it. For example, visible Edit, visible
    // Memo, hidden Edit, then Edit give tops 8, 36, 92, 92. A visibility vector shorter than the
    // rows counts the missing rows as hidden.
    int top = kPanelRowTop;
    for (std::size_t k = 0; k < design.rows.size(); ++k) {
        tops.push_back(top);
        if (k < visible.size() && visible[k])
            top += kPanelRowStep * Row_Steps(design.rows[k]);
    }
    return tops;
}

} // namespace gx
