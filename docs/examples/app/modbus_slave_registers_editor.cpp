// The worked example of docs/rule-tables.md, compiled and run by the suite (tests/docs/).
#include "app/modbus_slave_registers_editor.h"

#include "modbus/modbus_slave_registers.h"
#include "project/modbus_slave_registers_document.h"

namespace gx {

// In the program this is one row of Editors() (src/app/editor_registry.cpp), in the creation
// order, with the include of the table's header.
EditorDescriptor Modbus_Slave_Registers_Editor() {
    return {.window = "TFModbusSlaveRegisters",
            .language_rank = 34,
            .document = kModbusSlaveRegistersDocument,
            .button = {.name = "Btn_Modbus_Slave_Registers",
                       .caption = 4147,
                       .hint = 4148,
                       .row = 4,
                       .models = {"GX105"}},
            .tables = Make_Tables<ModbusSlaveRegisterTables>};
}

} // namespace gx
