#include "app/modbus_slave_registers_editor.h"
#include "modbus/modbus_slave_registers.h"

#include "support/file_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace gx {
namespace {

using T = ModbusSlaveRegisterTables;

using test::File_Text;
using test::Write_Text;

// The page's table saves what it was given and loads it back unchanged, under its root and
// version comment.
TEST(WorkedExample, TableSavesAndLoadsItsRules) {
    test::TempDir dir("gx_worked_example");
    T tables;
    tables.Set_Cell(0, 1, T::kRegister, "100");
    tables.Set_Cell(0, 1, T::kPosition, "20");
    tables.Set_Cell(0, 1, T::kCount, "4");
    tables.Set_Cell(0, 1, T::kMnemonic, "Pump speed");
    ASSERT_TRUE(tables.Save(dir / "ModbusS_Registers.xml"));

    const std::string text = File_Text(dir / "ModbusS_Registers.xml");
    EXPECT_TRUE(text.starts_with("<Modbus_Slave_Registers>")) << text;
    EXPECT_NE(text.find("SW_VERSION = 1.000"), std::string::npos) << text;

    T loaded;
    ASSERT_TRUE(loaded.Load(dir / "ModbusS_Registers.xml"));
    for (int column = T::kEnable; column <= T::kMnemonic; ++column)
        EXPECT_EQ(loaded.Cell(0, 1, column), tables.Cell(0, 1, column)) << "column " << column;
    EXPECT_EQ(loaded.Cell(0, 1, T::kEnable), "Y");
    EXPECT_EQ(loaded.Rule_Count(0), 1);
    EXPECT_FALSE(loaded.Controllo_dati());
}

// The registry row checks a document as `gx114 check` would: the first enabled rule out of
// range fails at its cell, with the column's message; a disabled rule is not checked.
TEST(WorkedExample, RegistryRowChecksTheDocument) {
    test::TempDir dir("gx_worked_example");
    const EditorDescriptor editor = Modbus_Slave_Registers_Editor();
    EXPECT_EQ(editor.window, "TFModbusSlaveRegisters");
    ASSERT_NE(editor.tables, nullptr);
    const auto document = dir / "ModbusS_Registers.xml";

    struct Case {
        const char *rows;
        int failing_row;
        int failing_column;
    };
    const Case cases[] = {
        {R"(<row Enable="Y" Register="1" Position="0" NReg="125"/>)", 0, -1},
        {R"(<row Enable="N" Register="1" Position="5000"/>)", 0, -1},
        {R"(<row Enable="Y" Register="1" Position="0"/><row Register="2" Position="1440"/>)", 2,
         T::kPosition},
        {R"(<row Register="65536" Position="0"/>)", 1, T::kRegister},
        {R"(<row Register="7" Position="3" NReg="0"/>)", 1, T::kCount},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        Write_Text(document,
                   std::string("<Modbus_Slave_Registers>") + c.rows + "</Modbus_Slave_Registers>");
        const std::optional<CheckFailure> failure = Check_Document(editor, document);
        if (c.failing_row == 0) {
            EXPECT_FALSE(failure) << failure->message;
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->table, 0);
        EXPECT_EQ(failure->row, c.failing_row);
        EXPECT_EQ(failure->column, c.failing_column);
        EXPECT_EQ(failure->text, Check_Text(editor.tables()->table_schema(0), c.failing_column));
    }
}

// Every attribute the data-map span names is a column of the table.
TEST(WorkedExample, SpanNamesColumnsOfTheTable) {
    const T tables;
    const RuleTableSchema &table = tables.table_schema(0);
    ASSERT_EQ(table.spans.size(), 1u);
    for (const std::string &attribute : table.spans[0].Attributes())
        EXPECT_GE(table.Column_Of(attribute), 0) << attribute;
}

} // namespace
} // namespace gx
