#include "params/panel_design.h"

namespace gx {

namespace {

using R = RowKind;
using O = OctetRole;

const std::vector<PanelDesign> &Designs() {
    static const std::vector<PanelDesign> designs = {
        {PanelId::Ethernet_Connection,
         {
             {.kind = R::Edit,
              .label = "L_EthConn_Device_Name",
              .caption = 1152,
              .edit = "E_EthConn_Device_Name",
              .edit_hint = 1153,
              .edit_key = "Eth_Conn_Device_Name",
              .max_length = 31},
             {.kind = R::Check,
              .caption = 1154,
              .check = "CB_EthConn_En_DHCP_Cable",
              .check_hint = 1155,
              .check_key = "Eth_Conn_DHCP_Cable",
              .relayout = true},
             {.kind = R::Check,
              .caption = 1156,
              .check = "CB_EthConn_En_DHCP_WiFi",
              .check_hint = 1157,
              .check_key = "Eth_Conn_DHCP_WiFi",
              .always_disabled = true,
              .relayout = true},
             {.kind = R::Check,
              .caption = 1158,
              .check = "CB_EthConn_Enable_DNS",
              .check_hint = 1159,
              .check_key = "Eth_Conn_Enable_DNS"},
             {.kind = R::Octets,
              .label = "L_EthConn_Pri_DNS",
              .caption = 1160,
              .edit = "E_EthConn_Pri_DNS_IP",
              .edit_hint = 1161,
              .edit_key = "Eth_Conn_Primary_DNS",
              .role = O::Dns,
              .dot_jump = true},
             {.kind = R::Octets,
              .label = "L_EthConn_Sec_DNS",
              .caption = 1165,
              .edit = "E_EthConn_Sec_DNS_IP",
              .edit_hint = 1166,
              .edit_key = "Eth_Conn_Secondary_DNS",
              .role = O::Dns,
              .dot_jump = true},
         }},
        {PanelId::OPC_UA_Server,
         {
             {.kind = R::Octets,
              .label = "L_OPC_UA_Server_IP",
              .caption = 407,
              .edit = "E_OPC_UA_Server_IP",
              .edit_hint = 408,
              .edit_key = "OPC_UA_Server_IP",
              .role = O::Address,
              .dot_jump = true},
             {.kind = R::Octets,
              .label = "L_OPC_UA_Server_SM",
              .caption = 412,
              .edit = "E_OPC_UA_Server_SM",
              .edit_hint = 413,
              .edit_key = "OPC_UA_Server_SM",
              .role = O::Mask,
              .dot_jump = true},
             {.kind = R::Check_Octets,
              .caption = 417,
              .check = "CB_OPC_UA_Server_En_GAT",
              .check_hint = 418,
              .check_key = "OPC_UA_Server_EN_GAT",
              .edit = "E_OPC_UA_Server_GAT",
              .edit_hint = 419,
              .edit_key = "OPC_UA_Server_GAT",
              .role = O::Gateway,
              .dot_jump = true},
             {.kind = R::Edit,
              .label = "L_OPC_UA_Server_Port",
              .caption = 1134,
              .edit = "E_OPC_UA_Server_Port",
              .edit_hint = 1135,
              .edit_key = "OPC_UA_Server_Port"},
         }},
        {PanelId::EtherNetIP,
         {
             {.kind = R::Octets,
              .label = "L_EtherNetIP_IP",
              .caption = 640,
              .edit = "E_EtherNetIP_IP",
              .edit_hint = 641,
              .edit_key = "EtherNetIP_IP",
              .role = O::Address,
              .dot_jump = true},
             {.kind = R::Octets,
              .label = "L_EtherNetIP_SM",
              .caption = 645,
              .edit = "E_EtherNetIP_SM",
              .edit_hint = 646,
              .edit_key = "EtherNetIP_SM",
              .role = O::Mask,
              .dot_jump = true},
             {.kind = R::Check_Octets,
              .caption = 650,
              .check = "CB_EtherNetIP_GAT",
              .check_hint = 651,
              .check_key = "EtherNetIP_EN_GAT",
              .edit = "E_EtherNetIP_GAT",
              .edit_hint = 652,
              .edit_key = "EtherNetIP_GAT",
              .role = O::Gateway,
              .dot_jump = true},
             {.kind = R::Edit,
              .label = "L_EtherNetIP_TunnelPort",
              .caption = 656,
              .edit = "E_EtherNetIP_TunnelPort",
              .edit_hint = 657,
              .always_disabled = true,
              .fixed_text = "44818"},
             {.kind = R::Edit,
              .label = "L_EtherNetIP_NByte_In",
              .caption = 658,
              .edit = "E_EtherNetIP_NByte_In",
              .edit_hint = 659,
              .edit_key = "EtherNetIP_NB_Input"},
             {.kind = R::Edit,
              .label = "L_EtherNetIP_NByte_Out",
              .caption = 660,
              .edit = "E_EtherNetIP_NByte_Out",
              .edit_hint = 661,
              .edit_key = "EtherNetIP_NB_Output"},
         }},
        {PanelId::NTP,
         {
             {.kind = R::Edit,
              .label = "L_NTP_Server_URL",
              .caption = 565,
              .edit = "E_NTP_Server_URL",
              .edit_hint = 566,
              .edit_key = "NTP_Server_URL"},
             {.kind = R::Edit,
              .label = "L_NTP_Poll_Time",
              .caption = 567,
              .edit = "E_NTP_Poll_Time",
              .edit_hint = 568,
              .edit_key = "NTP_Poll_Time"},
         }},
    };
    return designs;
}

} // namespace

const PanelDesign *Panel_Design(PanelId panel) {
    for (const PanelDesign &design : Designs()) {
        if (design.panel == panel)
            return &design;
    }
    return nullptr;
}

std::string Octet_Name(std::string_view stem, int octet) {
    return std::string(stem) + std::to_string(octet);
}

} // namespace gx
