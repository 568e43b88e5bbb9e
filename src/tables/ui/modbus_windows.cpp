#include "tables/ui/modbus_windows.h"

#include <memory>

namespace gx {

TFModbus_TCP_Master_Set_Access::TFModbus_TCP_Master_Set_Access(AppState &state, QWidget *parent)
    : RuleTableWindow(state, std::make_unique<ModbusTCPMasterTables>(),
                      ProjectFile::ModbusTCPM_SetAccess, parent) {
    setObjectName("TFModbus_TCP_Master_Set_Access");
    Set_Lang();
}

TFSetAccess::TFSetAccess(AppState &state, QWidget *parent)
    : RuleTableWindow(state, std::make_unique<ModbusRTUMasterTables>(),
                      ProjectFile::ModbusM_SetAccess, parent) {
    setObjectName("TFSetAccess");
    Set_Lang();
}

} // namespace gx
