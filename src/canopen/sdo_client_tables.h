#pragma once

#include "canopen/canopen_columns.h"
#include "tables/rule_tables.h"

namespace gx {

// The CANopen SDO client editor (TFSet_SDO_Client_Access, SDO_Client_CANopen.xml): the SDO
// requests the gateway sends to other CANopen devices, reading object values into its input
// array or writing values taken from its output array.
class SDOClientTables : public RuleTables {
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    static constexpr int kRows = 256;
    enum Column {
        kDeviceId = 1,
        kIndex,
        kSubIndex,
        kNByte,
        kPollTime,
        kReadAddressB1,      // read table
        kOnChange = 6,       // write table
        kWriteAddressB1 = 7, // write table
    };

    int PROFINET_NByte_IN = kCANopenDataBytes;
    int PROFINET_NByte_OUT = kCANopenDataBytes;

    SDOClientTables();
    std::optional<CheckFailure> Controllo_dati() const override;

protected:
    void On_Reset() override;
};

RuleDocumentSchema SDO_Client_CANopen_Schema();

} // namespace gx
