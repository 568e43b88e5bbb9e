#include "params/panel_design.h"

#include "text/text_table.h"

#include <memory>

namespace gx {

namespace {

using R = RowKind;
using O = OctetRole;

// Builders for the rows of the other models' panels (the build's model's panels are spelled
// out below with designated initialisers).
PanelRow Edit(std::string_view label, int caption, std::string_view edit, int hint,
              std::string_view key, std::string_view def, int max_length = 0) {
    return {.kind = R::Edit,
            .label = label,
            .caption = caption,
            .edit = edit,
            .edit_hint = hint,
            .edit_key = key,
            .max_length = max_length,
            .edit_default = def};
}

PanelRow Check(std::string_view check, int caption, int hint, std::string_view key,
               bool def = false, bool relayout = false) {
    return {.kind = R::Check,
            .caption = caption,
            .check = check,
            .check_hint = hint,
            .check_key = key,
            .relayout = relayout,
            .check_default = def};
}

PanelRow Octets(std::string_view label, int caption, std::string_view stem, int hint,
                std::string_view key, O role, std::array<std::string_view, 4> def) {
    return {.kind = R::Octets,
            .label = label,
            .caption = caption,
            .edit = stem,
            .edit_hint = hint,
            .edit_key = key,
            .role = role,
            .octet_defaults = def};
}

PanelRow Gateway(std::string_view check, int caption, std::string_view check_key,
                 std::string_view stem, std::string_view key, O role,
                 std::array<std::string_view, 4> def, bool relayout = false) {
    return {.kind = R::Check_Octets,
            .caption = caption,
            .check = check,
            .check_hint = caption + 1,
            .check_key = check_key,
            .edit = stem,
            .edit_hint = caption + 2,
            .edit_key = key,
            .role = role,
            .relayout = relayout,
            .octet_defaults = def};
}

PanelRow List(std::string_view label, int caption, std::string_view list, int hint,
              std::string_view key, std::vector<std::string_view> items, int def) {
    return {.kind = R::List,
            .label = label,
            .caption = caption,
            .list = list,
            .list_hint = hint,
            .list_key = key,
            .items = std::move(items),
            .list_default = def};
}

// A list whose items are text-table entries, refilled whenever the language changes.
PanelRow Text_List(std::string_view label, int caption, std::string_view list, int hint,
                   std::string_view key, int first_item_text, int item_count) {
    return {.kind = R::List,
            .label = label,
            .caption = caption,
            .list = list,
            .list_hint = hint,
            .list_key = key,
            .first_item_text = first_item_text,
            .item_count = item_count};
}

PanelRow Memo(std::string_view label, int caption, std::string_view edit, int hint,
              std::string_view key) {
    return {.kind = R::Memo,
            .label = label,
            .caption = caption,
            .edit = edit,
            .edit_hint = hint,
            .edit_key = key};
}

PanelRow Hidden(PanelRow row) {
    row.always_hidden = true;
    return row;
}

PanelRow Short(PanelRow row) {
    row.short_field = true;
    return row;
}

// Control names and keys composed from a stem live as long as the designs: in this store.
std::string_view Keep_Name(std::string text) {
    static std::vector<std::unique_ptr<std::string>> store;
    store.push_back(std::make_unique<std::string>(std::move(text)));
    return *store.back();
}

constexpr std::array<std::string_view, 4> kSideAddress{"192", "168", "0", "5"};
constexpr std::array<std::string_view, 4> kMask{"255", "255", "255", "0"};
constexpr std::array<std::string_view, 4> kGatewayAddress{"192", "168", "0", "1"};

// The address, mask and Gateway rows of a network panel. Texts: address label `first`, its
// hints the next four; mask label `first` + 5; Gateway box `first` + 10, its hint, then the
// gateway octet hints. Controls are `E_<stem>_IP`, `_SM`, `_GAT`; keys `<key>_IP`, `_SM`,
// `_GAT` and `<key>_EN_GAT`.
void Add_Network_Rows(std::vector<PanelRow> &rows, std::string_view stem, std::string_view key,
                      std::string_view gateway_box, int first) {
    const std::string s(stem);
    const std::string k(key);
    rows.push_back(Octets(Keep_Name("L_" + s + "_IP"), first, Keep_Name("E_" + s + "_IP"),
                          first + 1, Keep_Name(k + "_IP"), O::Address, kSideAddress));
    rows.push_back(Octets(Keep_Name("L_" + s + "_SM"), first + 5, Keep_Name("E_" + s + "_SM"),
                          first + 6, Keep_Name(k + "_SM"), O::Mask, kMask));
    rows.push_back(Gateway(gateway_box, first + 10, Keep_Name(k + "_EN_GAT"),
                           Keep_Name("E_" + s + "_GAT"), Keep_Name(k + "_GAT"), O::Gateway,
                           kGatewayAddress));
}

std::vector<PanelRow> Network_Panel(std::string_view stem, std::string_view key,
                                    std::string_view gateway_box, int first,
                                    std::vector<PanelRow> more) {
    std::vector<PanelRow> rows;
    Add_Network_Rows(rows, stem, key, gateway_box, first);
    for (PanelRow &row : more)
        rows.push_back(std::move(row));
    return rows;
}

const std::vector<std::string_view> kSerialPorts{"RS232", "RS485"};
const std::vector<std::string_view> kSerialBaudrates{"1200",  "2400",  "4800",  "9600",
                                                     "19200", "38400", "57600", "115200"};
const std::vector<std::string_view> kParities{"NONE", "ODD", "EVEN"};
const std::vector<std::string_view> kStopBits{"1 Stop Bits", "2 Stop Bits"};
const std::vector<std::string_view> kCanBaudrates{"10K",  "20K",  "50K",  "62.5K", "100K",
                                                  "125K", "250K", "500K", "800K",  "1000K"};
const std::vector<std::string_view> kMstpBaudrates{"9600",  "19200", "38400",
                                                   "57600", "76800", "115200"};
const std::vector<std::string_view> kDeviceNetBaudrates{"125K", "250K", "500K"};

// The four serial lists of the Serial, Modbus Master and Modbus Slave panels (texts from
// `first`: Serial, Baudrate, Parity, Stop Bits, each a caption and its hint).
void Add_Serial_Rows(std::vector<PanelRow> &rows, std::string_view stem, std::string_view key,
                     std::string_view parity_list, int first) {
    const std::string s(stem);
    const std::string k(key);
    rows.push_back(List(Keep_Name("L_" + s + "_Serial"), first, Keep_Name("CB_" + s + "_Serial"),
                        first + 1, Keep_Name(k + "_Serial"), kSerialPorts, 0));
    rows.push_back(List(Keep_Name("L_" + s + "_Baudrate"), first + 2,
                        Keep_Name("CB_" + s + "_Baudrate"), first + 3, Keep_Name(k + "_Baudrate"),
                        kSerialBaudrates, 7));
    rows.push_back(List(Keep_Name("L_" + s + "_Parity"), first + 4, parity_list, first + 5,
                        Keep_Name(k + "_Parity"), kParities, 0));
    rows.push_back(List(Keep_Name("L_" + s + "_StopBits"), first + 6,
                        Keep_Name("CB_" + s + "_StopBits"), first + 7, Keep_Name(k + "_StopBits"),
                        kStopBits, 0));
}

// BACnet Master and Slave: the type list, the IP group, the MS/TP group. Texts from `first`
// (the Type caption); the master has the polling row, the slave the network row and the
// 32-character box.
std::vector<PanelRow> BACnet_Rows(bool master) {
    const int t = master ? 796 : 837;
    std::vector<PanelRow> rows;
    if (master) {
        rows.push_back(List("L_BACnet_Master_Type", t, "CB_BACnet_Master_Type", t + 1,
                            "BACnet_Master_Type", {"BACnet/IP", "BACnet MS/TP"}, 0));
        Add_Network_Rows(rows, "BACnet_IP_Master", "BACnet_IP_Master", "CB_BACnet_IP_Master_GAT",
                         t + 2);
        rows.push_back(Edit("L_BACnet_IP_Master_Port", t + 18, "E_BACnet_IP_Master_Port", t + 19,
                            "BACnet_IP_Master_Port", "47808"));
        rows.push_back(Edit("L_BACnet_IP_Master_Device_Name", t + 20,
                            "E_BACnet_IP_Master_Device_Name", t + 21,
                            "BACnet_IP_Master_Device_Name", "devicename1", 15));
        rows.push_back(Edit("L_BACnet_IP_Master_Device_Identifier", t + 22,
                            "E_BACnet_IP_Master_Device_Identifier", t + 23,
                            "BACnet_IP_Master_Device_Identifier", "1"));
        rows.push_back(Edit("L_BACnet_IP_Master_TimeOut_Polling", t + 24,
                            "E_BACnet_IP_Master_TimeOut_Polling", t + 25,
                            "BACnet_IP_Master_TimeOut_Polling", "2000"));
        const int m = t + 26;
        rows.push_back(List("L_BACnet_MSTP_Master_Baudrate", m, "CB_BACnet_MSTP_Master_Baudrate",
                            m + 1, "BACnet_MSTP_Master_Baudrate", kMstpBaudrates, 5));
        rows.push_back(List("L_BACnet_MSTP_Master_Parity", m + 2, "CB_BACnet_MSTP_Master_Parity",
                            m + 3, "BACnet_MSTP_Master_Parity", kParities, 0));
        rows.push_back(Edit("L_BACnet_MSTP_Master_Device_Name", m + 4,
                            "E_BACnet_MSTP_Master_Device_Name", m + 5,
                            "BACnet_MSTP_Master_Device_Name", "devicename1", 15));
        rows.push_back(Edit("L_BACnet_MSTP_Master_MAC_Address", m + 6,
                            "E_BACnet_MSTP_Master_MAC_Address", m + 7,
                            "BACnet_MSTP_Master_MAC_Address", "1"));
        rows.push_back(Edit("L_BACnet_MSTP_Master_Max_Master", m + 8,
                            "E_BACnet_MSTP_Master_Max_Master", m + 9,
                            "BACnet_MSTP_Master_Max_Master", "127"));
        rows.push_back(Edit("L_BACnet_MSTP_Master_Max_Info_Frame", m + 10,
                            "E_BACnet_MSTP_Master_Max_Info_Frame", m + 11,
                            "BACnet_MSTP_Master_Max_Info_Frame", "1"));
        rows.push_back(Edit("L_BACnet_MSTP_Master_Device_Instance", m + 12,
                            "E_BACnet_MSTP_Master_Device_Instance", m + 13,
                            "BACnet_MSTP_Master_Device_Instance", "1"));
        return rows;
    }
    rows.push_back(List("L_BACnet_Slave_Type", t, "CB_BACnet_Slave_Type", t + 1, "BACnet_Type",
                        {"BACnet/IP", "BACnet MS/TP"}, 0));
    Add_Network_Rows(rows, "BACnet_IP_Slave", "BACnet_IP_Slave", "CB_BACnet_IP_Slave_GAT", t + 2);
    rows.push_back(Edit("L_BACnet_IP_Slave_Port", t + 18, "E_BACnet_IP_Slave_Port", t + 19,
                        "BACnet_IP_Slave_Port", "47808"));
    rows.push_back(Edit("L_BACnet_IP_Slave_Device_Name", t + 20, "E_BACnet_IP_Slave_Device_Name",
                        t + 21, "BACnet_IP_Slave_Device_Name", "devicename1", 15));
    rows.push_back(Edit("L_BACnet_IP_Slave_Device_Identifier", t + 22,
                        "E_BACnet_IP_Slave_Device_Identifier", t + 23, "BACnet_DEV_IDE", "1"));
    const int m = t + 24;
    rows.push_back(List("L_BACnet_MSTP_Slave_Baudrate", m, "CB_BACnet_MSTP_Slave_Baudrate", m + 1,
                        "BACnet_MSTP_Slave_Baudrate", kMstpBaudrates, 5));
    rows.push_back(List("L_BACnet_MSTP_Slave_Parity", m + 2, "CB_BACnet_MSTP_Slave_Parity", m + 3,
                        "BACnet_MSTP_Slave_Parity", kParities, 0));
    rows.push_back(Edit("L_BACnet_MSTP_Slave_Device_Name", m + 4, "E_BACnet_MSTP_Slave_Device_Name",
                        m + 5, "BACnet_MSTP_Slave_Device_Name", "devicename1", 15));
    rows.push_back(Edit("L_BACnet_MSTP_Slave_MAC_Address", m + 6, "E_BACnet_MSTP_Slave_MAC_Address",
                        m + 7, "BACnet_MSTP_Slave_MAC_Address", "1"));
    rows.push_back(Edit("L_BACnet_MSTP_Slave_Max_Master", m + 8, "E_BACnet_MSTP_Slave_Max_Master",
                        m + 9, "BACnet_MSTP_Slave_Max_Master", "127"));
    rows.push_back(Edit("L_BACnet_MSTP_Slave_Max_Info_Frame", m + 10,
                        "E_BACnet_MSTP_Slave_Max_Info_Frame", m + 11,
                        "BACnet_MSTP_Slave_Max_Info_Frame", "1"));
    rows.push_back(Edit("L_BACnet_MSTP_Slave_Device_Instance", m + 12,
                        "E_BACnet_MSTP_Slave_Device_Instance", m + 13, "BACnet_Ser_DEV_IDE", "1"));
    rows.push_back(Edit("L_BACnet_MSTP_Slave_Network", m + 14, "E_BACnet_MSTP_Slave_Network",
                        m + 15, "BACnet_MSTP_Slave_Network", "1"));
    rows.push_back(
        Check("CB_BACnet_Slave_Desc_32_Chars", m + 16, m + 17, "BACnet_Desc_Chars_Limit"));
    return rows;
}

std::vector<PanelDesign> Other_Designs() {
    using P = PanelId;
    std::vector<PanelDesign> designs;

    std::vector<PanelRow> serial;
    Add_Serial_Rows(serial, "Serial", "Serial", "Cb_Serial_Parity", 914);
    designs.push_back({P::Serial, serial});

    std::vector<PanelRow> modbus_master;
    Add_Serial_Rows(modbus_master, "ModbusMaster", "ModbusMaster", "CB_ModbusMaster_Parity", 880);
    modbus_master.push_back(Edit("L_ModbusMaster_TimeOut", 888, "E_ModbusMaster_TimeOut", 889,
                                 "ModbusMaster_TimeOut", "1000"));
    modbus_master.push_back(Edit("L_ModbusMaster_CyclicDelay", 890, "E_ModbusMaster_CyclicDelay",
                                 891, "ModbusMaster_CyclicDelay", "100"));
    designs.push_back({P::Modbus_Master, modbus_master});

    std::vector<PanelRow> modbus_slave;
    Add_Serial_Rows(modbus_slave, "ModbusSlave", "ModbusSlave", "CB_ModbusSlave_Parity", 570);
    modbus_slave.push_back(Edit("L_ModbusSlave_IDDevice", 578, "E_ModbusSlave_IDDevice", 579,
                                "ModbusSlave_IDDevice", "1"));
    modbus_slave.push_back(Check("CB_ModbusSlave_ReadInput", 580, 581, "ModbusSlave_ReadInput"));
    designs.push_back({P::Modbus_Slave, modbus_slave});

    designs.push_back(
        {P::Modbus_TCP_Master,
         Network_Panel("ModbusTCPMaster", "ModbusTCPMaster", "CB_ModbusTCPMaster_En_GAT", 893,
                       {Edit("L_ModbusTCPMaster_TimeOut", 909, "E_ModbusTCPMaster_TimeOut", 910,
                             "ModbusTCPMaster_TimeOut", "1000"),
                        Edit("L_ModbusTCPMaster_CyclicDelay", 911, "E_ModbusTCPMaster_CyclicDelay",
                             912, "ModbusTCPMaster_CyclicDelay", "100")})});
    designs.push_back(
        {P::Modbus_TCP_Slave,
         Network_Panel("ModbusTCPSlave", "ModbusTCPSlave", "CB_ModbusTCPSlave_En_GAT", 583,
                       {Edit("L_ModbusTCPSlave_Port", 599, "E_ModbusTCPSlave_Port", 600,
                             "ModbusTCPSlave_Port", "502")})});
    designs.push_back({P::BACnet_Master, BACnet_Rows(true)});
    designs.push_back({P::BACnet_Slave, BACnet_Rows(false)});

    designs.push_back(
        {P::CAN,
         {List("L_CAN_Baudrate", 602, "CB_CAN_Baudrate", 603, "CAN_Baudrate", kCanBaudrates, 9)}});
    designs.push_back(
        {P::CANopen,
         {Short(Edit("L_CANopen_IDDevice", 605, "E_CANopen_IDDevice", 606, "CANopen_IDDevice",
                     "1")),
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
                     "CANopen_SDO_Timeout", "1"))}});
    designs.push_back({P::DeviceNet_Master,
                       {Edit("L_DeviceNet_Master_IDDevice", 635, "E_DeviceNet_Master_IDDevice", 636,
                             "DeviceNet_Master_IDDevice", "0"),
                        List("L_DeviceNet_Master_Baudrate", 637, "CB_DeviceNet_Master_Baudrate",
                             638, "DeviceNet_Master_Baudrate", kDeviceNetBaudrates, 2)}});
    designs.push_back({P::DeviceNet_Slave,
                       {Edit("L_DeviceNet_Slave_IDDevice", 626, "E_DeviceNet_Slave_IDDevice", 627,
                             "DeviceNet_Slave_IDDevice", "1"),
                        List("L_DeviceNet_Slave_Baudrate", 628, "CB_DeviceNet_Slave_Baudrate", 629,
                             "DeviceNet_Slave_Baudrate", kDeviceNetBaudrates, 2),
                        Edit("L_DeviceNet_Slave_NumByteIn", 630, "E_DeviceNet_Slave_NumByteIn", 631,
                             "DeviceNet_Slave_NB_IN", "455"),
                        Edit("L_DeviceNet_Slave_NumByteOut", 632, "E_DeviceNet_Slave_NumByteOut",
                             633, "DeviceNet_Slave_NB_OUT", "455")}});
    designs.push_back(
        {P::DMX,
         {List("L_DMX_DMX", 710, "CB_DMX_DMX", 711, "DMX_Type", {"IN", "OUT"}, 1),
          Edit("L_DMX_ChannelNum", 712, "E_DMX_ChannelNum", 713, "DMX_Num_Channels", "512")}});
    designs.push_back({P::EtherNetIP_Master, Network_Panel("EtherNetIP_Master", "EtherNetIP_Master",
                                                           "CB_EtherNetIP_Master_GAT", 759,
                                                           {{.kind = R::Edit,
                                                             .label = "L_EtherNetIP_Master_Port",
                                                             .caption = 775,
                                                             .edit = "E_EtherNetIP_Master_Port",
                                                             .edit_hint = 776,
                                                             .always_disabled = true,
                                                             .fixed_text = "44818"}})});
    designs.push_back(
        {P::J1939,
         {List("L_J1939_Baudrate", 617, "CB_J1939_Baudrate", 618, "J1939_Baudrate", kCanBaudrates,
               9),
          Edit("L_J1939_TimeOut", 619, "E_J1939_TimeOut", 620, "J1939_TimeOut", "5"),
          Check("CB_J1939_Enable_Peer_To_Peer", 621, 622, "J1939_Peer_To_Peer"),
          Edit("L_J1939_ID_Device", 623, "E_J1939_ID_Device", 624, "J1939_ID_Device", "1")}});
    {
        PanelRow type = List("L_KNX_Type", 715, "CB_KNX_Type", 716, "", {"KNX TP", "KNXnet/IP"}, 0);
        type.always_disabled = true;
        designs.push_back(
            {P::KNX,
             {type, Edit("L_KNX_IDDevice", 717, "E_KNX_IDDevice", 718, "KNX_IDDevice", "1.1.20")}});
    }
    designs.push_back(
        {P::NMEA2000,
         {List("L_NMEA2000_Baudrate", 703, "CB_NMEA2000_Baudrate", 704, "NMEA2000_Baudrate",
               kCanBaudrates, 6),
          Edit("L_NMEA2000_TimeOut", 705, "E_NMEA2000_TimeOut", 706, "NMEA2000_TimeOut", "5"),
          Check("CB_NMEA2000_Peer_To_Peer", 707, 708, "NMEA2000_Peer_To_Peer")}});
    {
        PanelRow baudrate =
            List("L_PROFIBUS_Baudrate", 696, "CB_PROFIBUS_Baudrate", 697, "", {"Auto Baudrate"}, 0);
        baudrate.always_disabled = true;
        designs.push_back(
            {P::PROFIBUS,
             {Edit("L_PROFIBUS_IDDevice", 694, "E_PROFIBUS_IDDevice", 695, "PROFIBUS_IDDevice",
                   "1"),
              baudrate,
              Edit("L_PROFIBUS_NByte_In", 698, "E_PROFIBUS_NByte_In", 699, "PROFIBUS_NB_IN", "244"),
              Edit("L_PROFIBUS_NByte_Out", 700, "E_PROFIBUS_NByte_Out", 701, "PROFIBUS_NB_OUT",
                   "244")}});
    }
    designs.push_back(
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
                                             .edit_default = "0"})})});
    designs.push_back(
        {P::SNMP_Manager,
         Network_Panel("SNMP_Manager", "SNMP_Manager", "CB_SNMP_Manager_GAT", 778,
                       {Edit("L_SNMP_Manager_NameStation", 794, "E_SNMP_Manager_NameStation", 0,
                             "SNMP_Manager_NameStation", "", 15)})});
    designs.push_back(
        {P::SNMP_Agent,
         Network_Panel(
             "SNMP_Agent", "SNMP_Agent", "CB_SNMP_Agent_GAT", 720,
             {Edit("L_SNMP_Agent_NameStation", 736, "E_SNMP_Agent_NameStation", 737,
                   "SNMP_Agent_NameStation", "", 15),
              Edit("L_SNMP_Agent_Contact", 738, "E_SNMP_Agent_Contact", 739, "SNMP_Agent_Contact",
                   "", 16),
              Edit("L_SNMP_Agent_Location", 740, "E_SNMP_Agent_Location", 741,
                   "SNMP_Agent_Location", "", 16),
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
               .items = {"DES", "AES"}}})});
    designs.push_back(
        {P::MQTT,
         {Edit("L_MQTT_Server", 424, "E_MQTT_Server", 425, "MQTT_Server", ""),
          Edit("L_MQTT_Server_Port", 426, "E_MQTT_Server_Port", 427, "MQTT_Server_Port", "1883"),
          Edit("L_MQTT_Client_ID", 428, "E_MQTT_Client_ID", 429, "MQTT_Client_ID", ""),
          Edit("L_MQTT_Keep_Alive", 430, "E_MQTT_Keep_Alive", 431, "MQTT_Keep_Alive", "60"),
          Check("CB_MQTT_Clean_Session", 432, 433, "MQTT_Clean_Session"),
          Check("CB_MQTT_WillFlag", 434, 435, "MQTT_Will_Flag", false, true),
          Edit("L_MQTT_Will_TopicName", 436, "E_MQTT_Will_TopicName", 437, "MQTT_Will_TopicName",
               ""),
          Edit("L_MQTT_Will_Message", 438, "E_MQTT_Will_Message", 439, "MQTT_Will_Message", ""),
          Check("CB_MQTT_Will_Retained", 440, 441, "MQTT_Will_Retained"),
          List("L_MQTT_Will_QoS", 442, "CB_MQTT_Will_QoS", 443, "MQTT_Will_QoS", {"0", "1", "2"},
               0),
          Check("CB_MQTT_PublishTopicConnection", 1143, 1144, "MQTT_Connection_Publish", false,
                true),
          Edit("L_MQTT_Connection_TopicName", 1145, "E_MQTT_Connection_TopicName", 1146,
               "MQTT_Connection_TopicName", ""),
          Edit("L_MQTT_Connection_Message", 1147, "E_MQTT_Connection_Message", 1148,
               "MQTT_Connection_Message", ""),
          Check("CB_MQTT_Connection_Retained", 1149, 1150, "MQTT_Connection_Retained"),
          Edit("L_MQTT_Username", 444, "E_MQTT_Username", 445, "MQTT_Username", ""),
          Memo("L_MQTT_Password", 446, "E_MQTT_Password", 447, "MQTT_Password"),
          Hidden(Edit("L_MQTT_ASync_Send_Time", 448, "E_MQTT_ASync_Send_Time", 449,
                      "MQTT_ASync_Send_Time", "1"))}});
    designs.push_back(
        {P::Ethernet, Network_Panel("Ethernet", "Ethernet", "CB_Ethernet_En_GAT", 451,
                                    {Hidden({.kind = R::Edit, .edit = "E_Ethernet_TCP_Port"}),
                                     Hidden({.kind = R::Edit, .edit = "E_Ethernet_UDP_Port"})})});
    {
        std::vector<PanelRow> wifi;
        wifi.push_back(Text_List("L_WiFi_Type", 474, "CB_WiFi_Type", 475, "WiFi_Type", 476, 3));
        wifi.push_back(Check("CB_WiFi_IP_Auto", 479, 480, "WiFi_IP_Auto", false, true));
        wifi.push_back(Edit("L_WiFi_Name", 531, "E_WiFi_Name", 532, "WiFi_Name", ""));
        wifi.push_back(Octets("L_WiFi_IP", 481, "E_WiFi_IP", 482, "WiFi_IP", O::None,
                              {"192", "168", "4", "1"}));
        wifi.push_back(Octets("L_WiFi_SM", 486, "E_WiFi_SM", 487, "WiFi_SM", O::None, kMask));
        wifi.push_back(Gateway("CB_WiFi_En_Gat", 491, "WiFi_EN_GAT", "E_WiFi_GAT", "WiFi_GAT",
                               O::None, {"192", "168", "4", "1"}));
        wifi.push_back(Gateway("CB_WiFi_En_DNS", 497, "WiFi_EN_DNS", "E_WiFi_DNS", "WiFi_DNS",
                               O::Dns, {"8", "8", "8", "8"}));
        wifi.push_back(Edit("L_WiFi_Port", 503, "E_WiFi_Port", 504, "WiFi_Port", "1883"));
        wifi.push_back(Check("CB_WiFi_En_WPS", 505, 506, "WiFi_EN_WPS"));
        wifi.push_back(Edit("L_WiFi_SSID", 507, "E_WiFi_SSID", 508, "WiFi_SSID", ""));
        wifi.push_back(Text_List("L_WiFi_Secure_Type", 511, "CB_WiFi_Secure_Type", 512,
                                 "WiFi_Secure_Type", 513, 4));
        wifi.push_back(Edit("L_WiFi_Password", 509, "E_WiFi_Password", 510, "WiFi_Password", ""));
        wifi.push_back(Check("CB_WiFi_En_DHCP", 517, 518, "WiFi_EN_DHCP", false, true));
        wifi.push_back(Octets("L_WiFi_DHCP_First_IP", 519, "E_WiFi_DHCP_First_IP", 520,
                              "WiFi_DHCP_First_IP", O::None, {"192", "168", "4", "2"}));
        wifi.push_back(
            Octets("L_WiFi_DHCP_SM", 524, "E_WiFi_DHCP_SM", 525, "WiFi_DHCP_SM", O::None, kMask));
        wifi.push_back(
            Edit("L_WiFi_Lease_Time", 529, "E_WiFi_Lease_Time", 530, "WiFi_Lease_Time", "86400"));
        wifi.push_back(List("L_WiFi_Max_Client", 533, "CB_WiFi_Max_Client", 534, "WiFi_Max_Client",
                            {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 9));
        wifi.push_back(
            Text_List("L_WiFi_Channel", 535, "CB_WiFi_Channel", 536, "WiFi_Channel", 537, 12));
        designs.push_back({P::WiFi, wifi});
    }
    designs.push_back(
        {P::TLS,
         {Check("CB_TLS_Enable", 550, 551, "TLS_Enable", false, true),
          Check("CB_TLS_En_Server_Auth", 552, 553, "TLS_Server_Auth", false, true),
          Memo("L_TLS_Server_Cert", 554, "E_TLS_Server_Cert", 555, "TLS_Server_Cert"),
          Check("CB_TLS_En_Client_Auth", 556, 557, "TLS_Client_Auth", false, true),
          Memo("L_TLS_Client_Cert", 558, "E_TLS_Client_Cert", 559, "TLS_Client_Cert"),
          Memo("L_TLS_Client_Cert_Key", 560, "E_TLS_Client_Cert_Key", 561, "TLS_Client_Key"),
          Edit("L_TLS_Client_Cert_Key_Pass", 562, "E_TLS_Client_Cert_Key_Pass", 563,
               "TLS_Client_Key_Password", "")}});
    return designs;
}

const std::vector<PanelDesign> &Designs() {
    static const std::vector<PanelDesign> designs = [] {
        std::vector<PanelDesign> list = {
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
        for (PanelDesign &design : Other_Designs())
            list.push_back(std::move(design));
        return list;
    }();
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

namespace gx {

int List_Item_Count(const PanelRow &row) {
    return row.item_count > 0 ? row.item_count : static_cast<int>(row.items.size());
}

std::string List_Item_Text(const PanelRow &row, int index) {
    if (index < 0 || index >= List_Item_Count(row))
        return {};
    if (row.item_count > 0)
        return Text(row.first_item_text + index);
    return std::string(row.items[static_cast<std::size_t>(index)]);
}

int Row_Steps(const PanelRow &row) {
    return row.kind == RowKind::Memo ? 2 : 1;
}

std::vector<RowValue> Row_Values(const PanelRow &row) {
    std::vector<RowValue> values;
    const bool octets = row.kind == RowKind::Octets || row.kind == RowKind::Check_Octets;
    if (!row.check_key.empty() && !octets)
        values.push_back({std::string(row.check_key), row.check_default ? "1" : "0"});
    if (!row.edit_key.empty()) {
        if (octets) {
            for (int k = 0; k < 4; ++k)
                values.push_back({Octet_Name(row.edit_key, k + 1),
                                  std::string(row.octet_defaults[static_cast<std::size_t>(k)])});
        } else {
            values.push_back({std::string(row.edit_key), std::string(row.edit_default)});
        }
    }
    if (!row.check_key.empty() && octets)
        values.push_back({std::string(row.check_key), row.check_default ? "1" : "0"});
    if (!row.list_key.empty())
        values.push_back({std::string(row.list_key), std::to_string(row.list_default)});
    for (const GroupCheck &box : row.group)
        values.push_back({std::string(box.key), box.checked ? "1" : "0"});
    return values;
}

const PanelRow *Find_Row(const PanelDesign &design, std::string_view name) {
    for (const PanelRow &row : design.rows) {
        if (row.edit == name || row.check == name || row.list == name || row.label == name)
            return &row;
        for (const GroupCheck &box : row.group) {
            if (box.name == name)
                return &row;
        }
    }
    return nullptr;
}

} // namespace gx
