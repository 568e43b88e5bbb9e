#pragma once

#include <array>
#include <filesystem>
#include <string_view>

namespace gx {

// The project documents of a configuration folder, in their fixed order.
enum class ProjectFile {
    ParGen,
    OPC_UA_Server,
    ModbusM_SetAccess,
    BACnet_Slave,
    CAN_Rec_Frames,
    CAN_Send_Frames,
    BACnet_Master_Access,
    ModbusTCPM_SetAccess,
    SDO_Server_CANopen,
    SDO_Client_CANopen,
    PDO_CANopen,
    MQTT_Set_Topic,
    DNETM_Net,
    DNETM_DefOff,
    DMX_Default_Values,
    J1939_Rec_Frames,
    J1939_Send_Frames,
    KNX_SetAccess,
    NMEA_Rec_Frames,
    NMEA_Send_Frames,
    SNMP_Manager,
    SNMP_Trap,
    EtherNetIP_Master_Rules,
    Count
};

inline constexpr std::size_t kProjectFileCount = static_cast<std::size_t>(ProjectFile::Count);

// File names in the order of the enumeration.
inline constexpr std::array<std::string_view, kProjectFileCount> kProjectFileNames = {
    "ParGen.xml",           "OPC_UA_Server.xml",        "ModbusM_SetAccess.xml",
    "BACnet_Slave.xml",     "CAN_Rec_Frames.xml",       "CAN_Send_Frames.xml",
    "BACnet_Master_Access.xml", "ModbusTCPM_SetAccess.xml", "SDO_Server_CANopen.xml",
    "SDO_Client_CANopen.xml", "PDO_CANopen.xml",        "MQTT_Set_Topic.xml",
    "DNETM_Net.xml",        "DNETM_DefOff.xml",         "DMX_Default_Values.xml",
    "J1939_Rec_Frames.xml", "J1939_Send_Frames.xml",    "KNX_SetAccess.xml",
    "NMEA_Rec_Frames.xml",  "NMEA_Send_Frames.xml",     "SNMP_Manager.xml",
    "SNMP_Trap.xml",        "EtherNetIP_Master_Rules.xml"};

// The file name of a document ("ParGen.xml").
constexpr std::string_view Project_File_Name(ProjectFile file) {
    return kProjectFileNames[static_cast<std::size_t>(file)];
}

inline constexpr std::string_view kBinFolder = "bin";
inline constexpr std::string_view kBank1FileName = "bank1.bin";
inline constexpr std::string_view kBank2FileName = "bank2.bin";

// The record of the model a configuration was made for (app/configuration_model.h).
inline constexpr std::string_view kConfigurationModelFileName = "gx-model.txt";

// True when the folder holds at least one of the project documents or the model record
// (present, of whatever content): a configuration folder, not some other folder given by
// mistake.
bool Holds_Configuration_Document(const std::filesystem::path &conf_dir);

// Paths of every project document of the open configuration.
class ProjectFiles {
public:
    // Recomputes all paths from the configuration folder (empty when none is open).
    void Set_Files(const std::filesystem::path &conf_dir);
    const std::filesystem::path &path(ProjectFile file) const {
        return m_paths[static_cast<std::size_t>(file)];
    }

private:
    std::array<std::filesystem::path, kProjectFileCount> m_paths;
};

} // namespace gx
