#pragma once

#include "tables/rule_tables.h"

#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The SNMP agent table (TFSNMP_Trap_Access, SNMP_Trap.xml): the objects the gateway publishes
// (read table, with the traps sent for them) and the objects a manager may set (write table).
// Column 0 of each table holds the running index of its enabled rows: the object's number in
// the MIB.
class SNMPTrapTables : public RuleTables {
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    static constexpr int kRows = 256;
    static constexpr int kDataBytes = 1440; // NByte_IN and NByte_OUT

    enum ReadColumn {
        kReadEnable = 1,
        kReadCommunity,
        kReadType,
        kReadOnChange,
        kReadOnCommand,
        kReadOnTimer,
        kReadTime,
        kReadPosition,
        kReadBit,
        kReadNumBits,
        kReadDescription,
        kReadIPAddress,
        kReadConversion,
        kReadMnemonic,
    };
    enum WriteColumn {
        kWriteEnable = 1,
        kWriteCommunity,
        kWriteType,
        kWritePosition,
        kWriteBit,
        kWriteNumBits,
        kWriteDescription,
        kWriteConversion,
        kWriteMnemonic,
    };

    SNMPTrapTables();
    std::optional<CheckFailure> Controllo_dati() const override;
    // A click on an Enable box renumbers the objects of its table.
    bool On_Cell_Edited(int table, int row, int column) override;
    // Index_Row_Build: column 0 = 1, 2, ... over the enabled rows, empty in disabled rows.
    void Index_Row_Build(int table);

protected:
    void On_Loaded() override;

private:
    std::optional<CheckFailure> Check_Table(int table,
                                            std::vector<std::string> &descriptions) const;
};

// Check_Error_CommName_Desc: true when `text` breaks the name rule. Every character must be
// an ASCII letter or digit; with `description` the first must be a lower-case letter. The
// empty text passes.
bool Check_Error_CommName_Desc(std::string_view text, bool description);

RuleDocumentSchema SNMP_Trap_Schema();

} // namespace gx
