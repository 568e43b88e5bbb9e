/*
 * Builds the two Modbus master editors: each hands the shared rule-table window its own tables
 * core and object name, then applies its texts.
 */
#include "tables/ui/modbus_windows.h"

#include <memory>

namespace gx {

TFModbus_TCP_Master_Set_Access::TFModbus_TCP_Master_Set_Access(AppState &state, QWidget *parent)
    : RuleTableWindow(state, std::make_unique<ModbusTCPMasterTables>(),
                      "TFModbus_TCP_Master_Set_Access", parent) {
    Set_Lang();
}

TFSetAccess::TFSetAccess(AppState &state, QWidget *parent)
    : RuleTableWindow(state, std::make_unique<ModbusRTUMasterTables>(), "TFSetAccess", parent) {
    Set_Lang();
}

} // namespace gx
