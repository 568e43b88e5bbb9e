/*
 * Tests the EtherNetIP master table: Controllo_dati checks the rows of table 0 and returns the
 * first failure with its message, Load fills rows from an XML file with defaults for cells the
 * file lacks, and Import_Connection copies a connection chosen from an EDS file into a free row.
 * Each test starts from reset tables and the default texts, because every message is taken from
 * the text table. The rules shown are the per-row ranges, the byte totals over all enabled rows,
 * and where disabled rows end the walk and the save.
 */
#include "ethernetip/ethernetip_master.h"

#include "common/file_io.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace gx {
namespace {

using C = EtherNetIPMasterTables;
using Row = std::map<int, std::string>;

// A row that passes every check, so a case needs to change only the cell it tests.
Row Valid_Slave() {
    return {
        {C::kEnable, "Y"},           {C::kIPAddress, "192.168.1.20"}, {C::kStartInput, "0"},
        {C::kNumInput, "32"},        {C::kStartOutput, "0"},          {C::kNumOutput, "32"},
        {C::kTimePoll, "100"},       {C::kInstanceTO, "100"},         {C::kConnPointTO, "100"},
        {C::kInstanceOT, "150"},     {C::kConnPointOT, "150"},        {C::kDimHeaderTO, "Default"},
        {C::kDimHeaderOT, "Default"}};
}

class EtherNetIPMasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The messages compared below come from the text table, so it must be filled before any
        // check.
        Texts().Fill_Default_Texts();
        tables.Reset();
    }
    void Put(int row, const Row &cells) {
        for (const auto &[column, text] : cells)
            tables.Set_Cell(0, row, column, text);
    }
    std::string Message() const {
        const auto failure = tables.Controllo_dati();
        // An empty string stands for a table with no failure.
        return failure ? failure->message : std::string();
    }
    EtherNetIPMasterTables tables;
};

struct SlaveCase {
    const char *name;
    Row change;
    const char *message;
};

class EtherNetIPCheckTest : public EtherNetIPMasterTest,
                            public ::testing::WithParamInterface<SlaveCase> {};

// The case's cells replace the valid ones in row 1, and only the first failure is compared.
TEST_P(EtherNetIPCheckTest, FirstFailureMessage) {
    Row row = Valid_Slave();
    for (const auto &[column, text] : GetParam().change)
        row[column] = text;
    Put(1, row);
    EXPECT_EQ(Message(), GetParam().message);
}

// Out-of-range numbers and text that is not a number give the same message; an Enable of lowercase
// n still turns the row off, so its zero poll time is never checked.
const SlaveCase kSlaveCases[] = {
    {"Valid", {}, ""},
    {"DefaultAnyCase", {{C::kDimHeaderTO, " default "}, {C::kDimHeaderOT, "DEFAULT"}}, ""},
    {"HeaderNumbers", {{C::kDimHeaderTO, "0"}, {C::kDimHeaderOT, "7"}}, ""},
    {"IpAddress",
     {{C::kIPAddress, "192.168.1"}},
     "Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {"StartInput",
     {{C::kStartInput, "-1"}},
     "Error row 1!! Start Input must be major or equal to 0"},
    {"NumOutput",
     {{C::kNumOutput, "65536"}},
     "Error row 1!! Num Output must be major or equal to 0"},
    {"TimePoll", {{C::kTimePoll, "0"}}, "Error row 1!! Poll Time must be between 1 and 100000000"},
    {"InstanceTO",
     {{C::kInstanceTO, "x"}},
     "Error row 1!! Instance T > O must be between 0 and 65535. Default Value 1"},
    {"ConnPointOT",
     {{C::kConnPointOT, "70000"}},
     "Error row 1!! Connection Point O > T must be between 0 and 65535. Default Value 101"},
    {"HeaderTO8",
     {{C::kDimHeaderTO, "8"}},
     "Error row 1!! Dimension Header T > O must be between 0 and 7. Default Value 0"},
    {"HeaderOT8",
     {{C::kDimHeaderOT, "8"}},
     "Error row 1!! Dimension Header O > T must be between 0 and 7. Default Value 4"},
    {"DisabledNotChecked", {{C::kEnable, "n"}, {C::kTimePoll, "0"}}, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, EtherNetIPCheckTest, ::testing::ValuesIn(kSlaveCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EtherNetIPMasterTest, DisabledRowDoesNotEndTheWalkButEndsTheSave) {
    Put(1, Valid_Slave());
    // Row 2 holds only Enable N. Checking goes on past it and fails at row 3, but the rule count
    // stays 1: rows after a disabled row are checked yet not saved.
    Put(2, {{C::kEnable, "N"}});
    Row third = Valid_Slave();
    third[C::kTimePoll] = "0";
    Put(3, third);
    EXPECT_EQ(Message(), "Error row 3!! Poll Time must be between 1 and 100000000");
    tables.Set_Cell(0, 3, C::kTimePoll, "10");
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(tables.Rule_Count(0), 1);
}

TEST_F(EtherNetIPMasterTest, ByteTotals) {
    Row slave = Valid_Slave();
    slave[C::kNumInput] = "800";
    Put(1, slave);
    slave[C::kIPAddress] = "192.168.1.21";
    Put(2, slave);
    // Two enabled rows of 800 input bytes make 1600, above the 1438 limit on the sum over all
    // rows.
    EXPECT_EQ(Message(), "Error!! The Total Number of Input Bytes must be between 0 and 1438");
    // 800 + 638 is exactly 1438, so the limit itself is accepted.
    tables.Set_Cell(0, 2, C::kNumInput, "638");
    EXPECT_EQ(Message(), "");
    // Outputs become 32 + 1407 = 1439, one above the limit.
    tables.Set_Cell(0, 2, C::kNumOutput, "1407");
    EXPECT_EQ(Message(), "Error!! The Total Number of Output Bytes must be between 0 and 1438");
}

TEST_F(EtherNetIPMasterTest, LoadDefaults) {
    const test::TempDir dir("gx_eip_master");
    const std::filesystem::path path = dir / "EtherNetIP_Master_Access.xml";
    ASSERT_TRUE(Write_File_Atomic(path, "<EtherNetIP_Master_Access><row IP_Address=\"10.0.0.1\"/>"
                                        "</EtherNetIP_Master_Access>")
                    .ok());
    ASSERT_TRUE(tables.Load(path).ok());
    // Row 1 comes from the file with only an IP address, so Enable becomes N and both headers
    // Default.
    EXPECT_EQ(tables.Cell(0, 1, C::kEnable), "N");
    EXPECT_EQ(tables.Cell(0, 1, C::kDimHeaderTO), "Default");
    EXPECT_EQ(tables.Cell(0, 1, C::kDimHeaderOT), "Default");
    // Row 2 is not in the file and keeps its reset value, where Enable is Y.
    EXPECT_EQ(tables.Cell(0, 2, C::kEnable), "Y"); // a reset row
}

TEST_F(EtherNetIPMasterTest, ImportTakesTheFirstFreeRow) {
    const ConnectionCells chosen = {"Connection1", "\"Owner\"", "",        "151", "150",
                                    "152",         "100",       "Default", "3"};
    Put(1, Valid_Slave());
    Put(2, {{C::kInstanceTO, "5"}});
    // Row 1 is filled and row 2 holds one instance value, so neither counts as free; the returned
    // number is the row written.
    EXPECT_EQ(tables.Import_Connection(chosen), 3);
    // Cells 3 to 8 of the chosen connection go to the instance and point columns in O>T, O>T, T>O,
    // T>O order, then the O>T and T>O headers; the IP address is left for the user.
    EXPECT_EQ(tables.Cell(0, 3, C::kInstanceOT), "151");
    EXPECT_EQ(tables.Cell(0, 3, C::kConnPointOT), "150");
    EXPECT_EQ(tables.Cell(0, 3, C::kInstanceTO), "152");
    EXPECT_EQ(tables.Cell(0, 3, C::kConnPointTO), "100");
    EXPECT_EQ(tables.Cell(0, 3, C::kDimHeaderOT), "Default");
    EXPECT_EQ(tables.Cell(0, 3, C::kDimHeaderTO), "3");
    EXPECT_EQ(tables.Cell(0, 3, C::kIPAddress), "");

    // With every row holding an address, no row is free: the import returns 0 and leaves the rows
    // as they were.
    for (int row = 1; row <= C::kRows; ++row)
        tables.Set_Cell(0, row, C::kIPAddress, "10.0.0." + std::to_string(row));
    const std::string before = tables.Cell(0, 4, C::kInstanceOT);
    EXPECT_EQ(tables.Import_Connection(chosen), 0);
    EXPECT_EQ(tables.Cell(0, 4, C::kInstanceOT), before);
}

} // namespace
} // namespace gx
