// The worked example of docs/rule-tables.md, compiled and run by the suite (tests/docs/).
#pragma once

#include "tables/rule_tables.h"

namespace gx {

// The register table of the Modbus TCP slave (TFModbusSlaveRegisters,
// ModbusS_Registers.xml): each rule lays a run of holding registers over the data array.
class ModbusSlaveRegisterTables : public RuleTables {
public:
    enum Column { kEnable = 1, kRegister, kPosition, kCount, kMnemonic };
    ModbusSlaveRegisterTables();
    std::optional<CheckFailure> Controllo_dati() const override;
};

} // namespace gx
