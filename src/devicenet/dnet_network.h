#pragma once

#include "tables/rule_tables.h"

namespace gx {

// The DeviceNet network table (TFDNet, DNETM_Net.xml): the slaves the gateway polls, with
// their input and output byte counts.
class DeviceNetNetworkTables : public RuleTables {
public:
    enum Column { kId = 1, kByteIn, kByteOut, kMnemonic };
    static constexpr int kRows = 64;

    DeviceNetNetworkTables();
    std::optional<CheckFailure> Controllo_dati() const override;
};

RuleDocumentSchema DeviceNet_Network_Schema();

} // namespace gx
