/*
 * Lays out the settings panels of the family's other models as PanelDesign entries, each pairing a
 * PanelId with its rows in display order. The rows come from the panel_rows helpers (edits, lists,
 * check boxes, serial and network blocks), and each row carries its control names, the numbers of
 * its texts, the ParameterSet key it is stored under, a default and, for some edits, a length
 * limit. Private builders cover serial, network, field-bus, MQTT, Wi-Fi and TLS panels, and
 * Family_Designs joins them in that order. The builders share only the constant baud-rate tables,
 * and every call builds new vectors.
 */
#include "params/panel_rows.h"
#include "params/panel_sets.h"

namespace gx {

namespace {

using namespace panel_rows;
using P = PanelId;
using R = RowKind;
using O = OctetRole;

// Items of the CAN, J1939 and NMEA2000 baud-rate lists. A list row stores an index into its items,
// so the defaults below count from 0: 9 is "1000K" and 6 is "250K". Inserting or reordering
// entries changes what every stored index means.
const std::vector<std::string_view> kCanBaudrates{"10K",  "20K",  "50K",  "62.5K", "100K",
                                                  "125K", "250K", "500K", "800K",  "1000K"};
// Items of both BACnet MS/TP baud-rate lists. Their default index 5 is the last entry, "115200",
// which is also the highest index a List_Item check allows here.
const std::vector<std::string_view> kMstpBaudrates{"9600",  "19200", "38400",
                                                   "57600", "76800", "115200"};
// Items of both DeviceNet baud-rate lists. Their default index 2 picks "500K".
const std::vector<std::string_view> kDeviceNetBaudrates{"125K", "250K", "500K"};

// Adds the rows of `more` to the end of `rows` in their given order. `more` is taken by value, so
// its rows can be moved out instead of copied.
void Append(std::vector<PanelRow> &rows, std::vector<PanelRow> more) {
    for (PanelRow &row : more)
        rows.push_back(std::move(row));
}

// Builds the three serial panels. Each panel's own extra rows start 8 texts after the number
// passed in, for example 880 to 888 and 570 to 578; the plain Serial panel passes 914 and has no
// extra rows.
std::vector<PanelDesign> Serial_Designs() {
    return {
        {P::Serial, Serial_Panel("Serial", "Serial", "Cb_Serial_Parity", 914)},
        {P::Modbus_Master,
         Serial_Panel("ModbusMaster", "ModbusMaster", "CB_ModbusMaster_Parity", 880,
                      {Edit("L_ModbusMaster_TimeOut", 888, "E_ModbusMaster_TimeOut", 889,
                            "ModbusMaster_TimeOut", "1000"),
                       Edit("L_ModbusMaster_CyclicDelay", 890, "E_ModbusMaster_CyclicDelay", 891,
                            "ModbusMaster_CyclicDelay", "100")})},
        {P::Modbus_Slave,
         Serial_Panel("ModbusSlave", "ModbusSlave", "CB_ModbusSlave_Parity", 570,
                      {Edit("L_ModbusSlave_IDDevice", 578, "E_ModbusSlave_IDDevice", 579,
                            "ModbusSlave_IDDevice", "1"),
                       Check("CB_ModbusSlave_ReadInput", 580, 581, "ModbusSlave_ReadInput")})},
    };
}

// BACnet Master: the type list (texts from 796), the IP group with the polling row, the MS/TP
// group.
std::vector<PanelRow> BACnet_Master_Rows() {
    // Every text number on this panel is an offset from t. The type list takes 796 and 797, and
    // the network block starts at 798.
    const int t = 796;
    // The stored default index 0 selects "BACnet/IP". Per family_check.h, the MS/TP fields below
    // go unchecked while this type is BACnet/IP, and the reverse holds for the IP fields.
    std::vector<PanelRow> rows{List("L_BACnet_Master_Type", t, "CB_BACnet_Master_Type", t + 1,
                                    "BACnet_Master_Type", {"BACnet/IP", "BACnet MS/TP"}, 0)};
    // This block's rows come right after the type list, and the panel's other rows continue at t +
    // 18 = 814, so the block's texts run from 798 to 813.
    Append(rows,
           Network_Rows("BACnet_IP_Master", "BACnet_IP_Master", "CB_BACnet_IP_Master_GAT", t + 2));
    // The MS/TP texts start at m = 822, just after the polling row's 820 and 821, and end at m +
    // 13 = 835. Adding an IP row means moving m as well, or the numbers will overlap.
    const int m = t + 26;
    // The device names have a limit of 15 characters. Their default "devicename1" fits that limit
    // and uses only the lowercase letters and digits that the BACnet_Name check accepts.
    Append(
        rows,
        {Edit("L_BACnet_IP_Master_Port", t + 18, "E_BACnet_IP_Master_Port", t + 19,
              "BACnet_IP_Master_Port", "47808"),
         Edit("L_BACnet_IP_Master_Device_Name", t + 20, "E_BACnet_IP_Master_Device_Name", t + 21,
              "BACnet_IP_Master_Device_Name", "devicename1", 15),
         Edit("L_BACnet_IP_Master_Device_Identifier", t + 22,
              "E_BACnet_IP_Master_Device_Identifier", t + 23, "BACnet_IP_Master_Device_Identifier",
              "1"),
         Edit("L_BACnet_IP_Master_TimeOut_Polling", t + 24, "E_BACnet_IP_Master_TimeOut_Polling",
              t + 25, "BACnet_IP_Master_TimeOut_Polling", "2000"),
         List("L_BACnet_MSTP_Master_Baudrate", m, "CB_BACnet_MSTP_Master_Baudrate", m + 1,
              "BACnet_MSTP_Master_Baudrate", kMstpBaudrates, 5),
         List("L_BACnet_MSTP_Master_Parity", m + 2, "CB_BACnet_MSTP_Master_Parity", m + 3,
              "BACnet_MSTP_Master_Parity", kParities, 0),
         Edit("L_BACnet_MSTP_Master_Device_Name", m + 4, "E_BACnet_MSTP_Master_Device_Name", m + 5,
              "BACnet_MSTP_Master_Device_Name", "devicename1", 15),
         Edit("L_BACnet_MSTP_Master_MAC_Address", m + 6, "E_BACnet_MSTP_Master_MAC_Address", m + 7,
              "BACnet_MSTP_Master_MAC_Address", "1"),
         Edit("L_BACnet_MSTP_Master_Max_Master", m + 8, "E_BACnet_MSTP_Master_Max_Master", m + 9,
              "BACnet_MSTP_Master_Max_Master", "127"),
         Edit("L_BACnet_MSTP_Master_Max_Info_Frame", m + 10, "E_BACnet_MSTP_Master_Max_Info_Frame",
              m + 11, "BACnet_MSTP_Master_Max_Info_Frame", "1"),
         Edit("L_BACnet_MSTP_Master_Device_Instance", m + 12,
              "E_BACnet_MSTP_Master_Device_Instance", m + 13, "BACnet_MSTP_Master_Device_Instance",
              "1")});
    return rows;
}

// BACnet Slave: the type list (texts from 837), the IP group, the MS/TP group with the network
// row, and the 32-character box.
std::vector<PanelRow> BACnet_Slave_Rows() {
    // The Slave's texts start at 837, two after the Master's last hint (835). Any number added to
    // the Master panel would collide with these.
    const int t = 837;
    // The type is stored under "BACnet_Type", not under a name built from the control's name. The
    // same holds for the "BACnet_DEV_IDE" and "BACnet_Ser_DEV_IDE" keys below, so renaming a
    // control never renames its key.
    std::vector<PanelRow> rows{List("L_BACnet_Slave_Type", t, "CB_BACnet_Slave_Type", t + 1,
                                    "BACnet_Type", {"BACnet/IP", "BACnet MS/TP"}, 0)};
    Append(rows,
           Network_Rows("BACnet_IP_Slave", "BACnet_IP_Slave", "CB_BACnet_IP_Slave_GAT", t + 2));
    // The Slave has no polling row, so MS/TP starts at m = t + 24 = 861, directly after the
    // identifier's 859 and 860.
    const int m = t + 24;
    // This group adds a network row (m + 14, m + 15) that the Master lacks. It ends with the check
    // box at m + 16 = 877 and m + 17 = 878.
    Append(rows,
           {Edit("L_BACnet_IP_Slave_Port", t + 18, "E_BACnet_IP_Slave_Port", t + 19,
                 "BACnet_IP_Slave_Port", "47808"),
            Edit("L_BACnet_IP_Slave_Device_Name", t + 20, "E_BACnet_IP_Slave_Device_Name", t + 21,
                 "BACnet_IP_Slave_Device_Name", "devicename1", 15),
            Edit("L_BACnet_IP_Slave_Device_Identifier", t + 22,
                 "E_BACnet_IP_Slave_Device_Identifier", t + 23, "BACnet_DEV_IDE", "1"),
            List("L_BACnet_MSTP_Slave_Baudrate", m, "CB_BACnet_MSTP_Slave_Baudrate", m + 1,
                 "BACnet_MSTP_Slave_Baudrate", kMstpBaudrates, 5),
            List("L_BACnet_MSTP_Slave_Parity", m + 2, "CB_BACnet_MSTP_Slave_Parity", m + 3,
                 "BACnet_MSTP_Slave_Parity", kParities, 0),
            Edit("L_BACnet_MSTP_Slave_Device_Name", m + 4, "E_BACnet_MSTP_Slave_Device_Name", m + 5,
                 "BACnet_MSTP_Slave_Device_Name", "devicename1", 15),
            Edit("L_BACnet_MSTP_Slave_MAC_Address", m + 6, "E_BACnet_MSTP_Slave_MAC_Address", m + 7,
                 "BACnet_MSTP_Slave_MAC_Address", "1"),
            Edit("L_BACnet_MSTP_Slave_Max_Master", m + 8, "E_BACnet_MSTP_Slave_Max_Master", m + 9,
                 "BACnet_MSTP_Slave_Max_Master", "127"),
            Edit("L_BACnet_MSTP_Slave_Max_Info_Frame", m + 10, "E_BACnet_MSTP_Slave_Max_Info_Frame",
                 m + 11, "BACnet_MSTP_Slave_Max_Info_Frame", "1"),
            Edit("L_BACnet_MSTP_Slave_Device_Instance", m + 12,
                 "E_BACnet_MSTP_Slave_Device_Instance", m + 13, "BACnet_Ser_DEV_IDE", "1"),
            Edit("L_BACnet_MSTP_Slave_Network", m + 14, "E_BACnet_MSTP_Slave_Network", m + 15,
                 "BACnet_MSTP_Slave_Network", "1"),
            Check("CB_BACnet_Slave_Desc_32_Chars", m + 16, m + 17, "BACnet_Desc_Chars_Limit")});
    return rows;
}

// The SNMP Agent panel adds to the network block the station name, contact, location, a group of
// version boxes, a user and security settings. Its own captions start at 736, 16 after the base
// 720.
std::vector<PanelRow> SNMP_Agent_Rows() {
    // Each of the two Edit_List rows pairs a limited text field (15 characters) with a two-item
    // mode list, and the two parts are stored under separate keys. The security level list
    // defaults to index 0, "NoAuthority NoPrivacy".
    return Network_Panel(
        "SNMP_Agent", "SNMP_Agent", "CB_SNMP_Agent_GAT", 720,
        {Edit("L_SNMP_Agent_NameStation", 736, "E_SNMP_Agent_NameStation", 737,
              "SNMP_Agent_NameStation", "", 15),
         Edit("L_SNMP_Agent_Contact", 738, "E_SNMP_Agent_Contact", 739, "SNMP_Agent_Contact", "",
              16),
         Edit("L_SNMP_Agent_Location", 740, "E_SNMP_Agent_Location", 741, "SNMP_Agent_Location", "",
              16),
         {.kind = R::Check_Group,
          .label = "L_SNMP_Agent_Version",
          .caption = 742,
          .group = {{"CB_SNMP_Agent_Version1", "1", 743, "SNMP_Agent_Version1", true, false},
                    {"CB_SNMP_Agent_Version2", "2", 744, "SNMP_Agent_Version2", false, false},
                    {"CB_SNMP_Agent_Version3", "3", 745, "SNMP_Agent_Version3", false, true}}},
         Edit("L_SNMP_Agent_User", 746, "E_SNMP_Agent_User", 747, "SNMP_Agent_User", "", 19),
         List("L_SNMP_Agent_SecurityLevel", 748, "CB_SNMP_Agent_SecurityLevel", 749,
              "SNMP_Agent_SecurityLevel",
              {"NoAuthority NoPrivacy", "Authority NoPrivacy", "Authority Privacy"}, 0),
         {.kind = R::Edit_List,
          .label = "L_SNMP_Agent_Authority",
          .caption = 750,
          .edit = "E_SNMP_Agent_Authority",
          .edit_hint = 751,
          .edit_key = "SNMP_Agent_Authority",
          .max_length = 15,
          .list = "CB_SNMP_Agent_AuthorityMode",
          .list_hint = 753,
          .list_key = "SNMP_Agent_AuthorityMode",
          .items = {"MD5", "SHA"}},
         {.kind = R::Edit_List,
          .label = "L_SNMP_Agent_Privacy",
          .caption = 754,
          .edit = "E_SNMP_Agent_Privacy",
          .edit_hint = 755,
          .edit_key = "SNMP_Agent_Privacy",
          .max_length = 15,
          .list = "CB_SNMP_Agent_PrivacyMode",
          .list_hint = 757,
          .list_key = "SNMP_Agent_PrivacyMode",
          .items = {"DES", "AES"}}});
}

// The panels that begin with the address, mask and Gateway rows.
std::vector<PanelDesign> Network_Designs() {
    // The panels that start with the network block all put their first own caption 16 texts after
    // the base number passed in: 893 to 909, 583 to 599, 759 to 775, 666 to 682, 778 to 794 and
    // 451 to 467 if used. BACnet builds its rows through BACnet_Master_Rows and BACnet_Slave_Rows
    // instead.
    return {
        {P::Modbus_TCP_Master,
         Network_Panel("ModbusTCPMaster", "ModbusTCPMaster", "CB_ModbusTCPMaster_En_GAT", 893,
                       {Edit("L_ModbusTCPMaster_TimeOut", 909, "E_ModbusTCPMaster_TimeOut", 910,
                             "ModbusTCPMaster_TimeOut", "1000"),
                        Edit("L_ModbusTCPMaster_CyclicDelay", 911, "E_ModbusTCPMaster_CyclicDelay",
                             912, "ModbusTCPMaster_CyclicDelay", "100")})},
        {P::Modbus_TCP_Slave,
         Network_Panel("ModbusTCPSlave", "ModbusTCPSlave", "CB_ModbusTCPSlave_En_GAT", 583,
                       {Edit("L_ModbusTCPSlave_Port", 599, "E_ModbusTCPSlave_Port", 600,
                             "ModbusTCPSlave_Port", "502")})},
        {P::BACnet_Master, BACnet_Master_Rows()},
        {P::BACnet_Slave, BACnet_Slave_Rows()},
        {P::EtherNetIP_Master,
         Network_Panel("EtherNetIP_Master", "EtherNetIP_Master", "CB_EtherNetIP_Master_GAT", 759,
                       {Fixed_Edit("L_EtherNetIP_Master_Port", 775, "E_EtherNetIP_Master_Port", 776,
                                   "44818")})},
        {P::PROFINET, Network_Panel("PROFINET", "PROFINET", "CB_PROFINET_GAT", 666,
                                    {Edit("L_PROFINET_TunnelPort", 682, "E_PROFINET_TunnelPort",
                                          683, "PROFINET_TunnelPort", "2000"),
                                     Edit("L_PROFINET_NameStation", 684, "E_PROFINET_NameStation",
                                          685, "PROFINET_NAME_STA", "SERIAL", 15),
                                     Edit("L_PROFINET_NByte_In", 686, "E_PROFINET_NByte_In", 687,
                                          "PROFINET_NB_IN", "1438"),
                                     Edit("L_PROFINET_NByte_Out", 688, "E_PROFINET_NByte_Out", 689,
                                          "PROFINET_NB_OUT", "1438"),
                                     Hidden({.kind = R::Check_Edit,
                                             .caption = 690,
                                             .check = "CB_PROFINET_Diagnostic",
                                             .check_hint = 691,
                                             .check_key = "PROFINET_EN_DIAG",
                                             .edit = "E_PROFINET_Diagnostic",
                                             .edit_hint = 692,
                                             .edit_key = "PROFINET_DIAG_ADDR",
                                             .edit_default = "0"})})},
        {P::SNMP_Manager,
         Network_Panel("SNMP_Manager", "SNMP_Manager", "CB_SNMP_Manager_GAT", 778,
                       {Edit("L_SNMP_Manager_NameStation", 794, "E_SNMP_Manager_NameStation", 0,
                             "SNMP_Manager_NameStation", "", 15)})},
        {P::SNMP_Agent, SNMP_Agent_Rows()},
        {P::Ethernet, Network_Panel("Ethernet", "Ethernet", "CB_Ethernet_En_GAT", 451,
                                    {Hidden({.kind = R::Edit, .edit = "E_Ethernet_TCP_Port"}),
                                     Hidden({.kind = R::Edit, .edit = "E_Ethernet_UDP_Port"})})},
    };
}

// The field-bus panels: a node ID, a baud rate and a few settings each.
std::vector<PanelDesign> Fieldbus_Designs() {
    // Each list's last argument is its default item index, for example 8 on CANopen's ten-entry
    // list ("1000K"), 1 on DMX ("OUT") and 2 on DeviceNet ("500K"). The KNX default "1.1.20" has
    // the same form as the KNX_Address check's example.
    return {
        {P::CAN,
         {List("L_CAN_Baudrate", 602, "CB_CAN_Baudrate", 603, "CAN_Baudrate", kCanBaudrates, 9)}},
        {P::CANopen,
         {Short(
              Edit("L_CANopen_IDDevice", 605, "E_CANopen_IDDevice", 606, "CANopen_IDDevice", "1")),
          List("L_CANopen_Baudrate", 607, "CB_CANopen_Baudrate", 608, "CANopen_Baudrate",
               {"10K", "20K", "50K", "100K", "125K", "250K", "500K", "800K", "1000K", ""}, 8),
          Check("CB_CANopen_SetOpe", 609, 610, "CANopen_SetOpe"),
          {.kind = R::Check_Edit,
           .caption = 611,
           .check = "CB_CANopen_NetOpe",
           .check_hint = 612,
           .check_key = "CANopen_NetOpe",
           .edit = "E_CANopen_NetOpe_Delay",
           .edit_hint = 613,
           .edit_key = "CANopen_NetOpe_Delay",
           .edit_default = "0"},
          Short(Edit("L_CANopen_SDO_Timeout", 614, "E_CANopen_SDO_Timeout", 615,
                     "CANopen_SDO_Timeout", "1"))}},
        {P::DeviceNet_Master,
         {Edit("L_DeviceNet_Master_IDDevice", 635, "E_DeviceNet_Master_IDDevice", 636,
               "DeviceNet_Master_IDDevice", "0"),
          List("L_DeviceNet_Master_Baudrate", 637, "CB_DeviceNet_Master_Baudrate", 638,
               "DeviceNet_Master_Baudrate", kDeviceNetBaudrates, 2)}},
        {P::DeviceNet_Slave,
         {Edit("L_DeviceNet_Slave_IDDevice", 626, "E_DeviceNet_Slave_IDDevice", 627,
               "DeviceNet_Slave_IDDevice", "1"),
          List("L_DeviceNet_Slave_Baudrate", 628, "CB_DeviceNet_Slave_Baudrate", 629,
               "DeviceNet_Slave_Baudrate", kDeviceNetBaudrates, 2),
          Edit("L_DeviceNet_Slave_NumByteIn", 630, "E_DeviceNet_Slave_NumByteIn", 631,
               "DeviceNet_Slave_NB_IN", "455"),
          Edit("L_DeviceNet_Slave_NumByteOut", 632, "E_DeviceNet_Slave_NumByteOut", 633,
               "DeviceNet_Slave_NB_OUT", "455")}},
        {P::DMX,
         {List("L_DMX_DMX", 710, "CB_DMX_DMX", 711, "DMX_Type", {"IN", "OUT"}, 1),
          Edit("L_DMX_ChannelNum", 712, "E_DMX_ChannelNum", 713, "DMX_Num_Channels", "512")}},
        {P::J1939,
         {List("L_J1939_Baudrate", 617, "CB_J1939_Baudrate", 618, "J1939_Baudrate", kCanBaudrates,
               9),
          Edit("L_J1939_TimeOut", 619, "E_J1939_TimeOut", 620, "J1939_TimeOut", "5"),
          Check("CB_J1939_Enable_Peer_To_Peer", 621, 622, "J1939_Peer_To_Peer"),
          Edit("L_J1939_ID_Device", 623, "E_J1939_ID_Device", 624, "J1939_ID_Device", "1")}},
        {P::KNX,
         {Disabled(List("L_KNX_Type", 715, "CB_KNX_Type", 716, "", {"KNX TP", "KNXnet/IP"}, 0)),
          Edit("L_KNX_IDDevice", 717, "E_KNX_IDDevice", 718, "KNX_IDDevice", "1.1.20")}},
        {P::NMEA2000,
         {List("L_NMEA2000_Baudrate", 703, "CB_NMEA2000_Baudrate", 704, "NMEA2000_Baudrate",
               kCanBaudrates, 6),
          Edit("L_NMEA2000_TimeOut", 705, "E_NMEA2000_TimeOut", 706, "NMEA2000_TimeOut", "5"),
          Check("CB_NMEA2000_Peer_To_Peer", 707, 708, "NMEA2000_Peer_To_Peer")}},
        {P::PROFIBUS,
         {Edit("L_PROFIBUS_IDDevice", 694, "E_PROFIBUS_IDDevice", 695, "PROFIBUS_IDDevice", "1"),
          Disabled(List("L_PROFIBUS_Baudrate", 696, "CB_PROFIBUS_Baudrate", 697, "",
                        {"Auto Baudrate"}, 0)),
          Edit("L_PROFIBUS_NByte_In", 698, "E_PROFIBUS_NByte_In", 699, "PROFIBUS_NB_IN", "244"),
          Edit("L_PROFIBUS_NByte_Out", 700, "E_PROFIBUS_NByte_Out", 701, "PROFIBUS_NB_OUT",
               "244")}},
    };
}

// The MQTT rows are listed in display order, not in text order. The connection rows (1143 to 1150)
// sit between the will QoS list (442, 443) and the username row (444, 445), so moving a row means
// moving its whole call.
std::vector<PanelRow> MQTT_Rows() {
    // Only the will QoS list ("0", "1", "2", default index 0) and the password memo are not plain
    // edits or check boxes here. The edits with an empty default get no length limit.
    return {
        Edit("L_MQTT_Server", 424, "E_MQTT_Server", 425, "MQTT_Server", ""),
        Edit("L_MQTT_Server_Port", 426, "E_MQTT_Server_Port", 427, "MQTT_Server_Port", "1883"),
        Edit("L_MQTT_Client_ID", 428, "E_MQTT_Client_ID", 429, "MQTT_Client_ID", ""),
        Edit("L_MQTT_Keep_Alive", 430, "E_MQTT_Keep_Alive", 431, "MQTT_Keep_Alive", "60"),
        Check("CB_MQTT_Clean_Session", 432, 433, "MQTT_Clean_Session"),
        Check("CB_MQTT_WillFlag", 434, 435, "MQTT_Will_Flag", false, true),
        Edit("L_MQTT_Will_TopicName", 436, "E_MQTT_Will_TopicName", 437, "MQTT_Will_TopicName", ""),
        Edit("L_MQTT_Will_Message", 438, "E_MQTT_Will_Message", 439, "MQTT_Will_Message", ""),
        Check("CB_MQTT_Will_Retained", 440, 441, "MQTT_Will_Retained"),
        List("L_MQTT_Will_QoS", 442, "CB_MQTT_Will_QoS", 443, "MQTT_Will_QoS", {"0", "1", "2"}, 0),
        Check("CB_MQTT_PublishTopicConnection", 1143, 1144, "MQTT_Connection_Publish", false, true),
        Edit("L_MQTT_Connection_TopicName", 1145, "E_MQTT_Connection_TopicName", 1146,
             "MQTT_Connection_TopicName", ""),
        Edit("L_MQTT_Connection_Message", 1147, "E_MQTT_Connection_Message", 1148,
             "MQTT_Connection_Message", ""),
        Check("CB_MQTT_Connection_Retained", 1149, 1150, "MQTT_Connection_Retained"),
        Edit("L_MQTT_Username", 444, "E_MQTT_Username", 445, "MQTT_Username", ""),
        Memo("L_MQTT_Password", 446, "E_MQTT_Password", 447, "MQTT_Password"),
        Hidden(Edit("L_MQTT_ASync_Send_Time", 448, "E_MQTT_ASync_Send_Time", 449,
                    "MQTT_ASync_Send_Time", "1"))};
}

// The Wi-Fi rows are also out of text order: the name row (531) comes third, and the password row
// (509) follows the security type (511). Each text list's trailing pair leaves its run of texts
// free before the next caption, for example 476 and 3 before 479, 513 and 4 before 517, and 537
// and 12 before TLS's 550.
std::vector<PanelRow> WiFi_Rows() {
    return {
        Text_List("L_WiFi_Type", 474, "CB_WiFi_Type", 475, "WiFi_Type", 476, 3),
        Check("CB_WiFi_IP_Auto", 479, 480, "WiFi_IP_Auto", false, true),
        Edit("L_WiFi_Name", 531, "E_WiFi_Name", 532, "WiFi_Name", ""),
        Octets("L_WiFi_IP", 481, "E_WiFi_IP", 482, "WiFi_IP", O::None, {"192", "168", "4", "1"}),
        Octets("L_WiFi_SM", 486, "E_WiFi_SM", 487, "WiFi_SM", O::None, kMask),
        Gateway("CB_WiFi_En_Gat", 491, "WiFi_EN_GAT", "E_WiFi_GAT", "WiFi_GAT", O::None,
                {"192", "168", "4", "1"}),
        Gateway("CB_WiFi_En_DNS", 497, "WiFi_EN_DNS", "E_WiFi_DNS", "WiFi_DNS", O::Dns,
                {"8", "8", "8", "8"}),
        Edit("L_WiFi_Port", 503, "E_WiFi_Port", 504, "WiFi_Port", "1883"),
        Check("CB_WiFi_En_WPS", 505, 506, "WiFi_EN_WPS"),
        Edit("L_WiFi_SSID", 507, "E_WiFi_SSID", 508, "WiFi_SSID", ""),
        Text_List("L_WiFi_Secure_Type", 511, "CB_WiFi_Secure_Type", 512, "WiFi_Secure_Type", 513,
                  4),
        Edit("L_WiFi_Password", 509, "E_WiFi_Password", 510, "WiFi_Password", ""),
        Check("CB_WiFi_En_DHCP", 517, 518, "WiFi_EN_DHCP", false, true),
        Octets("L_WiFi_DHCP_First_IP", 519, "E_WiFi_DHCP_First_IP", 520, "WiFi_DHCP_First_IP",
               O::None, {"192", "168", "4", "2"}),
        Octets("L_WiFi_DHCP_SM", 524, "E_WiFi_DHCP_SM", 525, "WiFi_DHCP_SM", O::None, kMask),
        Edit("L_WiFi_Lease_Time", 529, "E_WiFi_Lease_Time", 530, "WiFi_Lease_Time", "86400"),
        List("L_WiFi_Max_Client", 533, "CB_WiFi_Max_Client", 534, "WiFi_Max_Client",
             {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 9),
        Text_List("L_WiFi_Channel", 535, "CB_WiFi_Channel", 536, "WiFi_Channel", 537, 12)};
}

// The TLS rows use texts 550 to 563 in order. Three check boxes control certificates, keys and a
// key password, which are stored as memo or edit fields.
std::vector<PanelRow> TLS_Rows() {
    return {Check("CB_TLS_Enable", 550, 551, "TLS_Enable", false, true),
            Check("CB_TLS_En_Server_Auth", 552, 553, "TLS_Server_Auth", false, true),
            Memo("L_TLS_Server_Cert", 554, "E_TLS_Server_Cert", 555, "TLS_Server_Cert"),
            Check("CB_TLS_En_Client_Auth", 556, 557, "TLS_Client_Auth", false, true),
            Memo("L_TLS_Client_Cert", 558, "E_TLS_Client_Cert", 559, "TLS_Client_Cert"),
            Memo("L_TLS_Client_Cert_Key", 560, "E_TLS_Client_Cert_Key", 561, "TLS_Client_Key"),
            Edit("L_TLS_Client_Cert_Key_Pass", 562, "E_TLS_Client_Cert_Key_Pass", 563,
                 "TLS_Client_Key_Password", "")};
}

} // namespace

// Collects every family panel into one list in a fixed order: serial, network, field-bus, then
// MQTT, Wi-Fi and TLS. Code that looks panels up by PanelId is not affected by this order.
std::vector<PanelDesign> Family_Designs() {
    std::vector<PanelDesign> designs = Serial_Designs();
    // Each builder runs once to fill the initializer list, and each set is copied into `set` and
    // appended after the serial panels, network panels first.
    for (auto set : {Network_Designs(), Fieldbus_Designs()})
        designs.insert(designs.end(), set.begin(), set.end());
    // MQTT, Wi-Fi and TLS each make a single panel, so they are pushed one by one after the
    // field-bus panels.
    designs.push_back({P::MQTT, MQTT_Rows()});
    designs.push_back({P::WiFi, WiFi_Rows()});
    designs.push_back({P::TLS, TLS_Rows()});
    return designs;
}

} // namespace gx
