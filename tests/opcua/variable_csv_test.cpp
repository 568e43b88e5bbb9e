/*
 * Tests the variable CSV round trip and import. A table exported and read back must apply into an
 * equal table. A spreadsheet-style file must keep its good rows and name each bad line. A file
 * with columns that are not the table's must fail the whole read.
 */
#include "opcua/variable_csv.h"

#include "text/text_table.h"

#include <gtest/gtest.h>

#include <string>

namespace gx {
namespace {

OpcUaVariable Variable(std::string type, std::string position, std::string name,
                       bool enable = true) {
    OpcUaVariable row;
    row.Enable = enable;
    row.Type = std::move(type);
    VarSetLength(row, row.Type);
    row.Position = std::move(position);
    row.Name = std::move(name);
    // A comma, quotes and a line break in every row force CSV quoting on export.
    row.Mnemonic = "note, with \"quotes\"\nand a line break";
    return row;
}

TEST(VariableCsv, ExportThenImportGivesBackEveryCell) {
    Texts().Fill_Default_Texts();
    OpcUaVariableTable table;
    Reset(table);
    table.row(1) = Variable("Int32", "0", "Speed;rpm");
    table.row(2) = Variable("String", "4", "Label \xC3\xA9", false);
    table.row(2).Length = "32";
    table.row(3) = Variable("Boolean", "40", "Flag");
    table.row(3).ReadWrite = "Read Only";
    const Result<VariableCsvImport> import = Read_Variables_Csv(Export_Variables_Csv(table));
    ASSERT_TRUE(import.ok()) << import.error();
    // The streamed message is evaluated only when the assertion fails, so front() is reached only
    // when bad is not empty.
    ASSERT_TRUE(import->bad.empty()) << import->bad.front().message;
    OpcUaVariableTable again;
    Apply_Variables_Csv(again, import->good);
    EXPECT_EQ(again, table);
}

TEST(VariableCsv, EveryBadLineIsNamedAndNothingElseIsLost) {
    Texts().Fill_Default_Texts();
    // A spreadsheet's file: semicolons, a BOM, CR LF, columns in another order.
    const std::string text = "\xEF\xBB\xBF"
                             "Name;Type;Position;Length;Enable;ReadWrite\r\n"
                             "a;Int16;0;2;Y;Read/Write\r\n"
                             "b;Int32;1999;4;Y;Read/Write\r\n" // runs past the data array
                             ";;;;Y;\r\n"                      // no type: not a variable
                             "c;Byte;10;1;N;Read Only\r\n";
    const Result<VariableCsvImport> import = Read_Variables_Csv(text);
    ASSERT_TRUE(import.ok()) << import.error();
    ASSERT_EQ(import->good.size(), 2u);
    EXPECT_EQ(import->good[1].row.Name, "c");
    EXPECT_FALSE(import->good[1].row.Enable);
    ASSERT_EQ(import->bad.size(), 2u);
    EXPECT_EQ(import->bad[0].line, 3);
    EXPECT_EQ(import->bad[0].message.rfind(Text_Format(1312, {3}), 0), 0u);
    EXPECT_EQ(import->bad[1].line, 4);
}

TEST(VariableCsv, ColumnsThatAreNotTheTablesAreRefused) {
    Texts().Fill_Default_Texts();
    // One column outside the table's own is enough to refuse the file.
    EXPECT_FALSE(Read_Variables_Csv("Name,Colour\na,red\n").ok());
    EXPECT_FALSE(Read_Variables_Csv("x,y\n1,2\n").ok());
}

} // namespace
} // namespace gx
