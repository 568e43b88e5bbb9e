#pragma once

#include "canopen/canopen_columns.h"
#include "tables/rule_tables.h"

namespace gx {

// The CANopen SDO server editor (TFSet_SDO_Server_Access, SDO_Server_CANopen.xml): the objects
// the gateway offers as an SDO server, each tied to positions of its input array (SDO in Read:
// a master reads the value from there) or of its output array (SDO in Write: a value a master
// writes is stored there). The EDS file describes each of them.
class SDOServerTables : public RuleTables {
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    static constexpr int kRows = 500;
    enum Column { kIndex = 1, kSubIndex, kNByte, kAddressB1 };

    int PROFINET_NByte_IN = kCANopenDataBytes;
    int PROFINET_NByte_OUT = kCANopenDataBytes;

    SDOServerTables();
    // The rows' fields, then across both tables: one object entry (Index and SubIndex) per
    // row, and SubIndex 0 only for an Index that has no other SubIndex (sub-index 0 of an
    // object with several entries holds their number).
    std::optional<CheckFailure> Controllo_dati() const override;

protected:
    void On_Reset() override;

private:
    std::optional<CheckFailure> Check_Object_Entries() const;
};

RuleDocumentSchema SDO_Server_CANopen_Schema();

} // namespace gx
