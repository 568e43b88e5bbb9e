#include "app/editor_registry.h"
#include "tables/table_csv.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <string>

namespace gx {
namespace {

// A cell text that a CSV line must carry unchanged.
std::string Awkward_Text(int table, int row, int column) {
    static const char *kinds[] = {"plain",      "comma, here", "semi;colon", "quote \" inside",
                                  "two\nlines", " padded ",    "ünïcödé",    ""};
    return std::string(kinds[(row + column) % 8]) + std::to_string(table * 1000 + row);
}

// Every table of every rule-table editor: export, import, and every cell is back.
TEST(TableCsv, EveryTableRoundTripsEveryCell) {
    Texts().Fill_Default_Texts();
    int tables_seen = 0;
    for (const EditorDescriptor &editor : Editors()) {
        if (editor.tables == nullptr)
            continue;
        std::unique_ptr<RuleTables> source = editor.tables();
        for (int t = 0; t < source->Table_Count(); ++t) {
            ++tables_seen;
            const RuleTableSchema &schema = source->table_schema(t);
            const int rows = std::min(source->Row_Count(t), 20);
            for (int row = 1; row <= rows; ++row)
                for (int c = 1; c < schema.Column_Count(); ++c)
                    source->Set_Cell(t, row, c, Awkward_Text(t, row, c));
            const std::string csv = Export_Table_Csv(*source, t);

            std::unique_ptr<RuleTables> target = editor.tables();
            const Result<CsvImport> import = Read_Table_Csv(csv, *target, t, nullptr);
            ASSERT_TRUE(import.ok()) << editor.window << ": " << import.error();
            EXPECT_TRUE(import->bad.empty()) << editor.window << Bad_Lines_Text(import->bad);
            Apply_Table_Csv(*target, t, import->good);
            EXPECT_EQ(target->Rule_Count(t), source->Rule_Count(t)) << editor.window;
            for (int row = 1; row <= source->Row_Count(t); ++row)
                for (int c = 1; c < schema.Column_Count(); ++c) {
                    if (schema.columns[static_cast<std::size_t>(c)].attribute.empty())
                        continue;
                    ASSERT_EQ(target->Cell(t, row, c), source->Cell(t, row, c))
                        << editor.window << " table " << t << " row " << row << " column " << c;
                }
        }
    }
    EXPECT_GT(tables_seen, 0);
}

TEST(TableCsv, ImportChecksEveryRowAndNamesItsLine) {
    Texts().Fill_Default_Texts();
    const EditorDescriptor *editor = Editor_Named("TFModbus_TCP_Master_Set_Access");
    ASSERT_NE(editor, nullptr);
    std::unique_ptr<RuleTables> tables = editor->tables();
    std::unique_ptr<RuleTables> scratch = editor->tables();
    // Captions in another order than the table's, a bad port, an empty key.
    const std::string csv =
        "Port,IP_Address,Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Mnemonic\n"
        "502,10.0.0.1,1,Holding Register,0,1,1000,0,0,,first\n"
        "70000,10.0.0.2,1,Holding Register,0,1,1000,0,0,,second\n"
        "502,,1,Holding Register,0,1,1000,0,0,,third\n"
        "502,10.0.0.4,1,Holding Register,0,1,1000,0,2,,fourth\n";
    const Result<CsvImport> import = Read_Table_Csv(csv, *tables, 0, scratch.get());
    ASSERT_TRUE(import.ok()) << import.error();
    ASSERT_EQ(import->good.size(), 2u);
    ASSERT_EQ(import->bad.size(), 2u);
    EXPECT_EQ(import->bad[0].line, 3);
    EXPECT_EQ(import->bad[0].message, Text_Format(1312, {3}) + Text(2338) + "1" + Text(2340));
    EXPECT_EQ(import->bad[1].line, 4);
    // Nothing changed in the table until the rows are applied.
    EXPECT_EQ(tables->Rule_Count(0), 0);
    Apply_Table_Csv(*tables, 0, import->good);
    EXPECT_EQ(tables->Rule_Count(0), 2);
    EXPECT_EQ(tables->Cell(0, 2, tables->table_schema(0).Column_Of("Mnemonic")), "fourth");
    // Enable was not in the file: it takes its value for a missing attribute.
    EXPECT_EQ(tables->Cell(0, 2, 1), "Y");
}

TEST(TableCsv, ColumnsThatAreNotTheTablesAreRefused) {
    Texts().Fill_Default_Texts();
    std::unique_ptr<RuleTables> tables = Editor_Named("TFSetAccess")->tables();
    EXPECT_FALSE(Read_Table_Csv("Slave_ID,Colour\n1,red\n", *tables, 0, nullptr).ok());
    EXPECT_FALSE(Read_Table_Csv("nothing,known\n1,2\n", *tables, 0, nullptr).ok());
    EXPECT_FALSE(Read_Table_Csv("Slave_ID\n\"1\n", *tables, 0, nullptr).ok());
}

} // namespace
} // namespace gx
