/*
 * Builds the panel designs of the build's model: for each of the Ethernet connection, OPC UA
 * server, EtherNet/IP and NTP panels, a list of rows made with the panel_rows helpers. Every list
 * goes through Parameter_Set_Rows, so these panels show the values the parameter set holds instead
 * of design defaults. The result is a fresh vector on each call to Build_Model_Designs.
 */
#include "params/panel_rows.h"
#include "params/panel_sets.h"

namespace gx {

namespace {

using namespace panel_rows;
using O = OctetRole;

// The rows of the build's model's panels take their values from the parameter set, not from
// defaults of the design, and "." in one of their octets moves on along the panel's chain.
std::vector<PanelRow> Parameter_Set_Rows(std::vector<PanelRow> rows) {
    // The rows come in by value, so each one is changed in place and the edited copy is returned.
    // Clearing octet_defaults drops any defaults the helpers filled in. Only Octets and
    // Check_Octets rows get dot_jump; rows of other kinds keep the value they were built with.
    for (PanelRow &row : rows) {
        row.octet_defaults = {};
        if (row.kind == RowKind::Octets || row.kind == RowKind::Check_Octets)
            row.dot_jump = true;
    }
    return rows;
}

// The device name edit is limited to 31 characters, the same limit Device_Text_Fields gives
// Eth_Conn_Device_Name. The WiFi DHCP check goes through Disabled, unlike the cable one.
std::vector<PanelRow> Ethernet_Connection_Rows() {
    return {
        Edit("L_EthConn_Device_Name", 1152, "E_EthConn_Device_Name", 1153, "Eth_Conn_Device_Name",
             {}, 31),
        Check("CB_EthConn_En_DHCP_Cable", 1154, 1155, "Eth_Conn_DHCP_Cable", false, true),
        Disabled(Check("CB_EthConn_En_DHCP_WiFi", 1156, 1157, "Eth_Conn_DHCP_WiFi", false, true)),
        Check("CB_EthConn_Enable_DNS", 1158, 1159, "Eth_Conn_Enable_DNS"),
        Octets("L_EthConn_Pri_DNS", 1160, "E_EthConn_Pri_DNS_IP", 1161, "Eth_Conn_Primary_DNS",
               O::Dns),
        Octets("L_EthConn_Sec_DNS", 1165, "E_EthConn_Sec_DNS_IP", 1166, "Eth_Conn_Secondary_DNS",
               O::Dns)};
}

} // namespace

// OPC UA and EtherNet/IP rows are built by Network_Panel, which takes a title key, a gateway check
// and its text, and the panel's extra rows. The EtherNet/IP tunnel port is a Fixed_Edit showing
// "44818".
std::vector<PanelDesign> Build_Model_Designs() {
    using P = PanelId;
    return {
        {P::Ethernet_Connection, Parameter_Set_Rows(Ethernet_Connection_Rows())},
        {P::OPC_UA_Server, Parameter_Set_Rows(Network_Panel(
                               "OPC_UA_Server", "OPC_UA_Server", "CB_OPC_UA_Server_En_GAT", 407,
                               {Edit("L_OPC_UA_Server_Port", 1134, "E_OPC_UA_Server_Port", 1135,
                                     "OPC_UA_Server_Port")}))},
        {P::EtherNetIP,
         Parameter_Set_Rows(Network_Panel(
             "EtherNetIP", "EtherNetIP", "CB_EtherNetIP_GAT", 640,
             {Fixed_Edit("L_EtherNetIP_TunnelPort", 656, "E_EtherNetIP_TunnelPort", 657, "44818"),
              Edit("L_EtherNetIP_NByte_In", 658, "E_EtherNetIP_NByte_In", 659,
                   "EtherNetIP_NB_Input"),
              Edit("L_EtherNetIP_NByte_Out", 660, "E_EtherNetIP_NByte_Out", 661,
                   "EtherNetIP_NB_Output")}))},
        {P::NTP, Parameter_Set_Rows(
                     {Edit("L_NTP_Server_URL", 565, "E_NTP_Server_URL", 566, "NTP_Server_URL"),
                      Edit("L_NTP_Poll_Time", 567, "E_NTP_Poll_Time", 568, "NTP_Poll_Time")})},
    };
}

} // namespace gx
