#pragma once

#include "tables/rule_tables.h"

namespace gx {

// The BACnet server objects tables (TFBACnetSlaveSetAccess, BACnet_Slave.xml): the objects the
// gateway offers, each with its data (object) type, engineering unit and the place of its
// value in the gateway's incoming ("BACnet in Read") or outgoing ("BACnet in Write") bytes.
// These rows are what the EDE export lists.
class BACnetServerTables : public RuleTables {
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    static constexpr int kDataBytes = 1500; // NByte_IN and NByte_OUT
    static constexpr int kRows = 2000;
    static constexpr int kRowsLongNames = 1000; // with the long descriptions

    enum Column { kData_Type = 1, kEng_Unit, kPosition, kStart_Bit, kLength, kSwap, kMnemonic };

    int NByte_IN = kDataBytes;
    int NByte_OUT = kDataBytes;

    BACnetServerTables();

    // Desc_Lenght: the parameter BACnet_Desc_Chars_Limit is "1" (32-character names), which
    // halves the number of objects the gateway holds.
    bool Desc_Lenght() const { return m_long_names; }
    void Set_Desc_Lenght(bool long_names);
    // The most objects both tables may hold together.
    int Max_Requests() const { return m_long_names ? kRowsLongNames : kRows; }

    std::optional<CheckFailure> Controllo_dati() const override;
    // A Data Type chosen in the write table proposes its Length.
    bool On_Cell_Edited(int table, int row, int column) override;

protected:
    void On_Reset() override;
    void On_Show(const ProjectContext &context) override;

private:
    std::optional<CheckFailure> Check_Table(int table) const;

    bool m_long_names = false;
};

RuleDocumentSchema BACnet_Server_Schema();

// The Length that a write-table Data Type proposes ("4" for "Analog Out"); empty: none.
std::string Proposed_Length(std::string_view data_type);

} // namespace gx
