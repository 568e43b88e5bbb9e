#include "app/editor_registry.h"

#include "bacnet/bacnet_client.h"
#include "bacnet/bacnet_server.h"
#include "can/can_frames.h"
#include "can/j1939_frames.h"
#include "can/nmea_frames.h"
#include "canopen/pdo_tables.h"
#include "canopen/sdo_client_tables.h"
#include "canopen/sdo_server_tables.h"
#include "devicenet/dnet_network.h"
#include "devicenet/dnet_offsets.h"
#include "dmx/dmx_default_values.h"
#include "ethernetip/ethernetip_master.h"
#include "knx/knx_access.h"
#include "modbus/modbus_master.h"
#include "mqtt/mqtt_topics.h"
#include "opcua/variable_tables.h"
#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "snmp/snmp_manager.h"
#include "snmp/snmp_trap.h"

#include <algorithm>

namespace gx {

namespace {

using P = ProjectFile;

} // namespace

const std::vector<EditorDescriptor> &Editors() {
    // Creation order. language_rank gives Change_Language's order.
    static const std::vector<EditorDescriptor> editors = {
        {.window = "TFZozerovFirmWare", .language_rank = 0},
        {.window = "TFNew_Project", .language_rank = 1, .button = "Btn_New"},
        {.window = "TFOpenConf", .language_rank = 2, .button = "Btn_Open"},
        {.window = "TFAbout", .language_rank = -1, .button = "Btn_Info"},
        {.window = "TFSoftOptions", .language_rank = 3, .button = "Btn_Opz"},
        {.window = "TFParGen",
         .language_rank = 5,
         .document = P::ParGen,
         .button = "Btn_Prm_Gen",
         .check = Check_ParGen_Document},
        {.window = "TFOPC_UA_Server_Access",
         .language_rank = 6,
         .document = P::OPC_UA_Server,
         .button = "Btn_OPC_UA_Server_Access",
         .tables = Make_Tables<OpcUaVariableTables>},
        {.window = "TFBoot", .language_rank = 4},
        {.window = "TFSetAccess",
         .language_rank = 7,
         .document = P::ModbusM_SetAccess,
         .tables = Make_Tables<ModbusRTUMasterTables>},
        {.window = "TFProfinetFileName", .language_rank = 32},
        {.window = "TFBACnet_Eng_Unit", .language_rank = 9},
        {.window = "TFBACnetSlaveSetAccess",
         .language_rank = 8,
         .document = P::BACnet_Slave,
         .tables = Make_Tables<BACnetServerTables>},
        {.window = "TFReceiveCAN",
         .language_rank = 10,
         .document = P::CAN_Rec_Frames,
         .button = "Btn_CAN_Rec_Frame",
         .tables = Make_Tables<ReceiveCANTables>},
        {.window = "TFTransmitCAN",
         .language_rank = 11,
         .document = P::CAN_Send_Frames,
         .button = "Btn_CAN_Send_Frame",
         .tables = Make_Tables<TransmitCANTables>},
        {.window = "TFBACnetAccess",
         .language_rank = 12,
         .document = P::BACnet_Master_Access,
         .button = "Btn_BACnet_SetAccess",
         .tables = Make_Tables<BACnetClientTables>},
        {.window = "TFImportEDEFile", .language_rank = 13},
        {.window = "TFModbus_TCP_Master_Set_Access",
         .language_rank = 14,
         .document = P::ModbusTCPM_SetAccess,
         .button = "Btn_Modbus_Set_Access",
         .tables = Make_Tables<ModbusTCPMasterTables>},
        {.window = "TFSet_PDO_Access",
         .language_rank = 15,
         .document = P::PDO_CANopen,
         .button = "Btn_PDO_CANopen",
         .tables = Make_Tables<PDOTables>},
        {.window = "TFSet_SDO_Client_Access",
         .language_rank = 16,
         .document = P::SDO_Client_CANopen,
         .button = "Btn_SDO_Client_CANopen",
         .tables = Make_Tables<SDOClientTables>},
        {.window = "TFSet_SDO_Server_Access",
         .language_rank = 17,
         .document = P::SDO_Server_CANopen,
         .button = "Btn_SDO_Server_CANopen",
         .tables = Make_Tables<SDOServerTables>},
        {.window = "TFMQTT_Set_Topic",
         .language_rank = 18,
         .document = P::MQTT_Set_Topic,
         .button = "Btn_MQTT_Set_Topic",
         .tables = Make_Tables<MQTTTopicTables>},
        {.window = "TFTopicTemplate", .language_rank = 19},
        {.window = "TFDefOffset",
         .language_rank = 21,
         .document = P::DNETM_DefOff,
         .button = "Btn_DNet_Offset",
         .check = Check_Offset_Document},
        {.window = "TFDNet",
         .language_rank = 20,
         .document = P::DNETM_Net,
         .button = "Btn_DNet_Net",
         .tables = Make_Tables<DeviceNetNetworkTables>},
        {.window = "TFDMXDefVal",
         .language_rank = 22,
         .document = P::DMX_Default_Values,
         .button = "Btn_DMX_Default",
         .tables = Make_Tables<DMXDefaultValueTables>},
        {.window = "TFReceiveJ1939",
         .language_rank = 23,
         .document = P::J1939_Rec_Frames,
         .tables = Make_Tables<ReceiveJ1939Tables>},
        {.window = "TFTransmitJ1939",
         .language_rank = 24,
         .document = P::J1939_Send_Frames,
         .tables = Make_Tables<TransmitJ1939Tables>},
        {.window = "TFKNXAccess",
         .language_rank = 25,
         .document = P::KNX_SetAccess,
         .button = "Btn_KNX_Access",
         .tables = Make_Tables<KNXAccessTables>},
        {.window = "TFReceiveNMEA",
         .language_rank = 26,
         .document = P::NMEA_Rec_Frames,
         .tables = Make_Tables<ReceiveNMEATables>},
        {.window = "TFTransmitNMEA",
         .language_rank = 27,
         .document = P::NMEA_Send_Frames,
         .tables = Make_Tables<TransmitNMEATables>},
        {.window = "TFSNMPManagerAccess",
         .language_rank = 28,
         .document = P::SNMP_Manager,
         .button = "Btn_SNMP_Manager_Access",
         .tables = Make_Tables<SNMPManagerTables>},
        {.window = "TFSNMP_Trap_Access",
         .language_rank = 29,
         .document = P::SNMP_Trap,
         .button = "Btn_SNMP_Trap",
         .tables = Make_Tables<SNMPTrapTables>},
        {.window = "TFEtherNetIP_Master_Access",
         .language_rank = 30,
         .document = P::EtherNetIP_Master_Rules,
         .button = "Btn_EtherNetIP_Access",
         .tables = Make_Tables<EtherNetIPMasterTables>},
        {.window = "TFEtherNEtIP_EDS", .language_rank = 31},
        {.window = "TFDataMap", .language_rank = 33, .button = "Btn_Map"},
    };
    return editors;
}

const EditorDescriptor *Editor_Named(std::string_view window) {
    for (const EditorDescriptor &editor : Editors())
        if (editor.window == window)
            return &editor;
    return nullptr;
}

const EditorDescriptor *Editor_For_Button(std::string_view button) {
    if (button.empty())
        return nullptr;
    for (const EditorDescriptor &editor : Editors())
        if (editor.button == button)
            return &editor;
    return nullptr;
}

std::vector<std::string_view> Language_Order() {
    std::vector<const EditorDescriptor *> ranked;
    for (const EditorDescriptor &editor : Editors())
        if (editor.language_rank >= 0)
            ranked.push_back(&editor);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto *a, const auto *b) {
        return a->language_rank < b->language_rank;
    });
    std::vector<std::string_view> order;
    for (const EditorDescriptor *editor : ranked)
        order.push_back(editor->window);
    return order;
}

bool Has_Document_Check(const EditorDescriptor &editor) {
    return editor.document != ProjectFile::Count &&
           (editor.check != nullptr || editor.tables != nullptr);
}

std::optional<CheckFailure> Check_Document(const EditorDescriptor &editor,
                                           const std::filesystem::path &document) {
    if (editor.check != nullptr)
        return editor.check(document);
    if (editor.tables != nullptr) {
        std::unique_ptr<RuleTables> tables = editor.tables();
        return Check_Rule_Document(*tables, document);
    }
    return std::nullopt;
}

std::vector<CheckFailure> Document_Warnings(const EditorDescriptor &editor,
                                            const std::filesystem::path &document) {
    if (editor.tables == nullptr)
        return {};
    std::unique_ptr<RuleTables> tables = editor.tables();
    if (!Load_Rule_Document(*tables, document))
        return {};
    return tables->Warnings();
}

} // namespace gx
