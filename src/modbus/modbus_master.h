#pragma once

#include "common/checks.h"
#include "modbus/topic_list.h"
#include "tables/rule_tables.h"

#include <vector>

namespace gx {

// The column numbers of one Modbus table; -1 where the table has no such column (the RTU
// tables have no slave IP address and port).
struct ModbusColumns {
    int ip = -1, port = -1, slave_id, type, address, npoint, poll_time, max_error, position, bit,
        topic = -1;
};

// The two Modbus master tables (read rules, write rules) shared by the Modbus TCP master
// editor and the Modbus RTU master editor: the same check machine, the same limits.
class ModbusMasterTables : public RuleTables {
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    static constexpr int kDataBytes = 1500; // NByte_IN and NByte_OUT at every show

    // Sizes of the gateway's input and output data arrays (Position lists and check bounds).
    int NByte_IN = kDataBytes;
    int NByte_OUT = kDataBytes;
    TopicList List_Publish_Topic;

    std::optional<CheckFailure> Controllo_dati() const override;

protected:
    // `data_end` is the message of the data-end step of each table (read, write).
    ModbusMasterTables(RuleDocumentSchema schema, ModbusColumns read, ModbusColumns write,
                       int read_data_end_text, int write_data_end_text);
    void On_Reset() override;
    int Topic_Column() const { return m_read.topic; }

private:
    std::optional<CheckFailure> Check_Table(int table) const;

    ModbusColumns m_read;
    ModbusColumns m_write;
    int m_data_end_texts[2];
};

// The Modbus TCP master table (TFModbus_TCP_Master_Set_Access, ModbusTCPM_SetAccess.xml).
class ModbusTCPMasterTables : public ModbusMasterTables {
public:
    ModbusTCPMasterTables();

protected:
    void Load_Cell(int table, int row, int column, std::string_view value,
                   std::string &cell) override;
    std::string_view Save_Cell(int table, int row, int column, const std::string &cell,
                               std::string &scratch) const override;
};

// The Modbus RTU master table (TFSetAccess, ModbusM_SetAccess.xml): the TCP table without
// the slave's IP address and port.
class ModbusRTUMasterTables : public ModbusMasterTables {
public:
    ModbusRTUMasterTables();

    // ComboItem_Topic: per read row, the topic index last picked in its Topic cell (-1: none).
    std::vector<int> ComboItem_Topic;
    // A pick of item `index` in the Topic cell of read row `row` (ComboChange).
    void ComboChange(int row, int index);
    bool On_Cell_Edited(int table, int row, int column) override;

protected:
    void On_Reset() override;
    void Load_Cell(int table, int row, int column, std::string_view value,
                   std::string &cell) override;
    std::string_view Save_Cell(int table, int row, int column, const std::string &cell,
                               std::string &scratch) const override;
};

RuleDocumentSchema Modbus_TCP_Master_Schema();
RuleDocumentSchema Modbus_RTU_Master_Schema();

} // namespace gx
