#pragma once

#include "tables/modbus_master.h"
#include "tables/ui/rule_table_window.h"

namespace gx {

// The Modbus TCP master editor (ModbusTCPM_SetAccess.xml): read and write rules on two tabs.
class TFModbus_TCP_Master_Set_Access : public RuleTableWindow {
    Q_OBJECT
public:
    TFModbus_TCP_Master_Set_Access(AppState &state, QWidget *parent);
    ModbusTCPMasterTables &Modbus() { return static_cast<ModbusTCPMasterTables &>(Tables()); }
};

// The Modbus RTU master editor (ModbusM_SetAccess.xml).
class TFSetAccess : public RuleTableWindow {
    Q_OBJECT
public:
    TFSetAccess(AppState &state, QWidget *parent);
    ModbusRTUMasterTables &Modbus() { return static_cast<ModbusRTUMasterTables &>(Tables()); }
};

} // namespace gx
