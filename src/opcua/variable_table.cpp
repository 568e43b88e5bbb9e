#include "opcua/variable_table.h"

#include "common/lenient_int.h"
#include "common/text_util.h"
#include "text/text_table.h"

namespace gx {

namespace {

constexpr std::array<OpcUaTypeRule, kOpcUaTypeNames.size()> kTypeRules = {{
    {"Boolean", "1", false},
    {"Signed Byte", "1", false},
    {"Byte", "1", false},
    {"Int16", "2", false},
    {"UInt16", "2", false},
    {"Int32", "4", false},
    {"UInt32", "4", false},
    {"Int64", "8", false},
    {"UInt64", "8", false},
    {"Float", "4", false},
    {"Double", "8", false},
    {"String", "10", true},
    {"ByteString", "10", true},
}};

constexpr int kPositionErrorText = 1427;

} // namespace

const OpcUaTypeRule *Find_OPC_UA_Type(std::string_view type_name) {
    for (const auto &rule : kTypeRules) {
        if (rule.name == type_name)
            return &rule;
    }
    return nullptr;
}

bool OpcUaVariable::Is_Empty() const {
    return Trim_View(Type).empty();
}

bool OpcUaVariable::Holds_Data() const {
    for (const std::string *cell : {&Type, &Position, &Length, &Name, &ReadWrite, &Mnemonic}) {
        if (!Trim_View(*cell).empty())
            return true;
    }
    return false;
}

void Reset(OpcUaVariableTable &table) {
    table.rows.fill(OpcUaVariable{});
}

void VarSetLength(OpcUaVariable &row, std::string_view type_name) {
    if (const OpcUaTypeRule *rule = Find_OPC_UA_Type(type_name)) {
        row.Length = std::string(rule->length);
        row.Length_Read_Only = !rule->length_editable;
    }
    if (row.ReadWrite.empty())
        row.ReadWrite = std::string(kOpcUaReadWrite);
}

Status Controllo_dati(const OpcUaVariableTable &table, int *error_row) {
    for (int number = 1; number <= kOpcUaVariableRows; ++number) {
        const OpcUaVariable &row = table.row(number);
        if (row.Is_Empty() || !row.Enable)
            continue;
        const std::int32_t position = Lenient_Int(row.Position, -1);
        if (position < 0 || position >= kOpcUaPositionLimit) {
            if (error_row)
                *error_row = number;
            return Failure{Text_Format(kPositionErrorText, {number, kOpcUaPositionLimit})};
        }
    }
    return Status::Ok();
}

RowGap Find_Unsaved_Rows(const OpcUaVariableTable &table) {
    return Find_Row_Gap(
        kOpcUaVariableRows, [&](int number) { return table.row(number).Is_Empty(); },
        [&](int number) { return table.row(number).Holds_Data(); });
}

} // namespace gx
