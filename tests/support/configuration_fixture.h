#pragma once

#include "modbus/modbus_master.h"
#include "opcua/variable_tables.h"
#include "params/par_gen_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gx::test {

// A small configuration held as the editors hold it (a parameter set, the variables, the
// Modbus TCP master rules) and written into a folder with the editors' own document writers,
// so that comparisons see documents exactly as the configurator writes them. A test changes
// the fields it is about and writes the two versions.
struct ConfigurationFixture {
    using Rule = std::map<std::string, std::string>; // attribute -> cell text

    std::optional<ParameterSet> parameters = Base_Parameters();
    std::optional<std::vector<Rule>> variables = Base_Variables();
    std::optional<std::vector<Rule>> modbus_read =
        std::vector<Rule>{Read_Rule("192.168.1.125", "Level"), Read_Rule("192.168.1.126", "Flow")};
    std::optional<std::vector<Rule>> modbus_write =
        std::vector<Rule>{Write_Rule("192.168.1.127", "Valve")};

    static ParameterSet Base_Parameters() {
        ParameterSet set;
        set.NTP_Poll_Time = "1000";
        return set;
    }

    static Rule Variable(std::string type, std::string position, std::string length,
                         std::string name, std::string access, std::string mnemonic = {}) {
        return {{"Enable", "Y"},
                {"Type", std::move(type)},
                {"Position", std::move(position)},
                {"Length", std::move(length)},
                {"Name", std::move(name)},
                {"ReadWrite", std::move(access)},
                {"Mnemonic", std::move(mnemonic)}};
    }

    static std::vector<Rule> Base_Variables() {
        return {Variable("Int16", "0", "2", "Temperature", "Read/Write"),
                Variable("Float", "2", "4", "Pressure", "Read Only", "bar")};
    }

    // A configuration of one Int16 variable `name`, its OPC UA server address ending in
    // `octet`, without Modbus rules: two of them with other names and octets differ in both
    // banks a device update sends.
    static ConfigurationFixture One_Variable(std::string name, int octet) {
        ConfigurationFixture conf;
        conf.parameters->OPC_UA_Server_IP = {"10", "0", "3", std::to_string(octet)};
        conf.variables =
            std::vector<Rule>{Variable("Int16", "0", "2", std::move(name), "Read Only")};
        conf.modbus_read.reset();
        conf.modbus_write.reset();
        return conf;
    }

    static Rule Read_Rule(std::string ip, std::string mnemonic) {
        return {{"Enable", "Y"},
                {"IP_Address", std::move(ip)},
                {"Port", "502"},
                {"Slave_ID", "1"},
                {"Type", "Holding Register"},
                {"Address", "0"},
                {"NPoint", "10"},
                {"PollTime", "1000"},
                {"MaxError", "0"},
                {"Position", "0"},
                {"Bit", ""},
                {"Swap", "N"},
                {"SwapWord", "N"},
                {"Mnemonic", std::move(mnemonic)}};
    }

    static Rule Write_Rule(std::string ip, std::string mnemonic) {
        Rule rule = Read_Rule(std::move(ip), std::move(mnemonic));
        rule["OnChange"] = "N";
        rule["OnCMD"] = "N";
        return rule;
    }

    // Writes the documents the fixture holds into `dir` (made when missing).
    void Write(const std::filesystem::path &dir) const {
        std::filesystem::create_directories(dir);
        if (parameters) {
            ASSERT_TRUE(Save_ParGen(*parameters, dir / "ParGen.xml").ok());
        }
        if (variables) {
            OpcUaVariableTables tables;
            Put(tables, 0, variables);
            ASSERT_TRUE(tables.Save(dir / "OPC_UA_Server.xml").ok());
        }
        if (modbus_read || modbus_write) {
            ModbusTCPMasterTables tables;
            Put(tables, ModbusMasterTables::kRead, modbus_read);
            Put(tables, ModbusMasterTables::kWrite, modbus_write);
            ASSERT_TRUE(tables.Save(dir / "ModbusTCPM_SetAccess.xml").ok());
        }
    }

private:
    static void Put(RuleTables &tables, int table, const std::optional<std::vector<Rule>> &rules) {
        if (!rules)
            return;
        for (std::size_t r = 0; r < rules->size(); ++r) {
            for (const auto &[attribute, text] : (*rules)[r]) {
                const int column = tables.table_schema(table).Column_Of(attribute);
                ASSERT_GE(column, 0) << attribute;
                tables.Set_Cell(table, static_cast<int>(r) + 1, column, text);
            }
        }
    }
};

} // namespace gx::test
