// The worked example of docs/rule-tables.md, compiled and run by the suite (tests/docs/).
#include "modbus/modbus_slave_registers.h"

#include "project/modbus_slave_registers_document.h"

namespace gx {

namespace {

using T = ModbusSlaveRegisterTables;

RuleDocumentSchema Modbus_Slave_Registers_Schema() {
    RuleDocumentSchema schema{.file = kModbusSlaveRegistersDocument,
                              .root = "Modbus_Slave_Registers",
                              .version = "1.000",
                              .error_row_text = 4146};
    // Caption 4135, description 4136, OK, Cancel, Delete and Insert Row 4137 to 4140, their
    // hints 4141 to 4144: the block states only what departs from the usual one.
    schema.window = Standard_Window_Texts({.first = 4135,
                                           .delete_question = 4145,
                                           .width = 700,
                                           .commands = {.copy = false, .paste = false}});
    RuleTableSchema table{
        .grid_object = "ACG_Registers", .key_column = T::kRegister, .enable_column = T::kEnable};
    table.columns = {
        Row_Number_Column(4149),
        // Ticked when its text, trimmed, is "Y" (the usual reading; Enable_Column's last
        // argument names another TickRule).
        Enable_Column(4150, -1),
        {.attribute = "Register", .header = 4151, .missing = "", .check = In_Range(0, 65535, 4155)},
        {.attribute = "Position", .header = 4152, .missing = "", .check = In_Range(0, 1439, 4156)},
        {.attribute = "NReg", .header = 4153, .missing = "1", .check = In_Range(1, 125, 4157)},
        {.attribute = "Mnemonic", .header = 4154, .missing = ""},
    };
    // Where the rules lie in the data arrays, for the data-array map (docs/data-map.md).
    table.spans = {{.array = DataArray::Shared,
                    .position = "Position",
                    .size = "NReg",
                    .rule = SpanSize::Modbus_Points}};
    schema.tables.push_back(std::move(table));
    return schema;
}

} // namespace

ModbusSlaveRegisterTables::ModbusSlaveRegisterTables()
    : RuleTables(Modbus_Slave_Registers_Schema()) {}

std::optional<CheckFailure> ModbusSlaveRegisterTables::Controllo_dati() const {
    return Check_Enabled_Rules(*this, 0, [](RowCheck &row) {
        row.Apply({kRegister, kPosition, kCount});
    });
}

} // namespace gx
