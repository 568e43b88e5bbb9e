#pragma once

#include "tables/rule_tables.h"
#include "tables/topic_list.h"

#include <string_view>
#include <vector>

namespace gx {

// True when `text` is NOT a dotted IPv4 address: empty, or one of its four parts (parts 1 to 3
// end before the first three "."; part 4 is all that follows the third ".") does not read as
// a number 0..255.
bool Check_IP_Address(std::string_view text);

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
    // Message texts of one editor's checks; -1 where the editor has no such step.
    struct CheckTexts {
        int ip, port, slave_id, type, address, npoint, poll_time, max_error, position, bit,
            data_end, topic;
    };
    ModbusMasterTables(RuleDocumentSchema schema, CheckTexts read, CheckTexts write);
    void On_Reset() override;
    int Topic_Column() const { return table_schema(kRead).Column_Of("Index_Topic"); }

private:
    std::optional<CheckFailure> Check_Table(int table, const CheckTexts &texts) const;

    CheckTexts m_read_texts;
    CheckTexts m_write_texts;
};

// The Modbus TCP master table (TFModbus_TCP_Master_Set_Access, ModbusTCPM_SetAccess.xml).
class ModbusTCPMasterTables : public ModbusMasterTables {
public:
    ModbusTCPMasterTables();

protected:
    std::string Load_Cell(int table, int row, int column, const std::string &value) override;
    std::string Save_Cell(int table, int row, int column, const std::string &cell) const override;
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
    void On_Cell_Edited(int table, int row, int column) override;

protected:
    void On_Reset() override;
    std::string Load_Cell(int table, int row, int column, const std::string &value) override;
    std::string Save_Cell(int table, int row, int column, const std::string &cell) const override;
};

RuleDocumentSchema Modbus_TCP_Master_Schema();
RuleDocumentSchema Modbus_RTU_Master_Schema();

} // namespace gx
