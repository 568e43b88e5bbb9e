#pragma once

#include "canopen/canopen_columns.h"
#include "tables/rule_tables.h"

namespace gx {

// The CANopen PDO editor (TFSet_PDO_Access, PDO_CANopen.xml): the process data objects the
// gateway receives (each data byte stored in its input array) and transmits (each data byte
// taken from its output array).
class PDOTables : public RuleTables {
public:
    static constexpr int kReceive = 0;
    static constexpr int kTransmit = 1;
    static constexpr int kRows = 30; // PDOs per table
    enum Column {
        kCobId = 1,
        kDimension,
        kAddressB1,
        kTimeOut = kAddressB1 + 8, // receive
        kSendTime = kTimeOut,      // transmit
        kOnChange,                 // transmit
    };

    // Sizes of the gateway's input and output data arrays (bounds of the byte positions).
    int PROFINET_NByte_IN = kCANopenDataBytes;
    int PROFINET_NByte_OUT = kCANopenDataBytes;

    PDOTables();
    std::optional<CheckFailure> Controllo_dati() const override;

protected:
    void On_Reset() override;
};

RuleDocumentSchema PDO_CANopen_Schema();

} // namespace gx
