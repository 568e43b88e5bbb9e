#pragma once

#include "tables/rule_tables.h"

namespace gx {

// The KNX table (TFKNXAccess, KNX_SetAccess.xml): one rule per KNX data point with its
// addresses, APCI service, priority, data format and place in the gateway's data array.
class KNXAccessTables : public RuleTables {
public:
    enum Column {
        kEnable = 1,
        kSourceAddress,
        kDestination,
        kApci,
        kPriority,
        kFormat,
        kMulFactor,
        kExtended,
        kReTest,
        kOnCommand,
        kOnChange,
        kOnTimer,
        kPollTime,
        kPosition,
        kBitMode,
        kLength,
        kTimeOut,
        kMnemonic,
    };
    static constexpr int kRows = 1024;
    static constexpr int kDataBytes = 1500; // Max_Num_Byte at every show

    // Size of the gateway's data array: the Position list and the check bounds.
    int Max_Num_Byte = kDataBytes;

    KNXAccessTables();
    std::optional<CheckFailure> Controllo_dati() const override;

protected:
    void On_Reset() override;
    // A stored priority that is not one of the four names loads as "Normal".
    void Load_Cell(int table, int row, int column, std::string_view value,
                   std::string &cell) override;
};

RuleDocumentSchema KNX_Access_Schema();

// The most the Length cell may hold: bits in bit mode, bytes otherwise, more when the frame
// is extended.
int KNX_Length_Limit(bool bit_mode, bool extended);

} // namespace gx
