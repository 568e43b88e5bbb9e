#pragma once

#include "opcua/variable_tables.h"
#include "params/par_gen_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gx::test {

// The configuration a user makes before updating a gateway: a few parameters and four variables
// (the second one disabled), saved into `dir` (made when missing) by the editors' own writers.
// `mnemonic` goes into every variable's row: the device's images cannot hold it.
inline void Write_Plant_Configuration(const std::filesystem::path &dir,
                                      const std::string &mnemonic = {}) {
    std::filesystem::create_directories(dir);
    ParameterSet set;
    set.Eth_Conn_Device_Name = "Halle-3 Gateway \xC3\xA4";
    set.Eth_Conn_Enable_DNS = true;
    set.OPC_UA_Server_IP = {"10", "0", "3", "20"};
    set.OPC_UA_Server_EN_GAT = true;
    set.OPC_UA_Server_GAT = {"10", "0", "3", "1"};
    set.EtherNetIP_NB_Input = "64";
    set.NTP_Server_URL = "pool.ntp.org";
    set.NTP_Poll_Time = "600";
    ASSERT_TRUE(Save_ParGen(set, dir / "ParGen.xml").ok());

    using V = OpcUaVariableTables;
    V tables;
    const char *rows[][5] = {{"Int16", "0", "2", "Temperature", "Read Only"},
                             {"Float", "2", "4", "Setpoint", "Read/Write"},
                             {"String", "6", "32", "Label \xC3\xA9", "Read/Write"},
                             {"Boolean", "38", "1", "", "Read Only"}};
    for (int i = 0; i < 4; ++i) {
        const int row = i + 1;
        for (int column : {V::kType, V::kPosition, V::kLength, V::kName, V::kReadWrite})
            tables.Set_Cell(0, row, column, rows[i][column - V::kType]);
        tables.Set_Cell(0, row, V::kMnemonic, mnemonic);
    }
    tables.Set_Cell(0, 2, V::kEnable, "N");
    ASSERT_TRUE(tables.Save(dir / "OPC_UA_Server.xml").ok());
}

} // namespace gx::test
