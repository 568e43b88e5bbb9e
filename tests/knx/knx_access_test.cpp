/*
 * Tests the row check and the document reading and writing of the KNX access tables. The check
 * cases write a passing rule into rows 1 and 2, change a few cells of row 2, and expect
 * Controllo_dati to report nothing or row 2 with a message built from text numbers and an optional
 * limit. The document cases load a file that leaves attributes out, then compare the cells, the
 * check and the saved text. Each fixture fills the default texts first, since every expected
 * message is assembled from them.
 */
#include "knx/knx_access.h"

#include "common/file_io.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using K = KNXAccessTables;
using Cells = std::map<int, std::string>; // column -> cell text

// A rule that passes every check; each case changes a few cells of it.
Cells Valid_Rule() {
    // Mnemonic, factor and poll time may stay empty here; the cases show the poll time is read
    // only when On_Timer is set.
    return {{K::kEnable, "Y"},          {K::kSourceAddress, "1.1.20"},
            {K::kDestination, "1/2/3"}, {K::kApci, "Write"},
            {K::kPriority, "Normal"},   {K::kFormat, "None"},
            {K::kMulFactor, ""},        {K::kExtended, "N"},
            {K::kReTest, "N"},          {K::kOnCommand, "N"},
            {K::kOnChange, "N"},        {K::kOnTimer, "N"},
            {K::kPollTime, ""},         {K::kPosition, "0"},
            {K::kBitMode, "No"},        {K::kLength, "2"},
            {K::kTimeOut, "0"},         {K::kMnemonic, ""}};
}

// Writes into table 0 only. Columns missing from `cells` keep their text, so a case's change
// replaces just its own cells of the valid rule.
void Put(K &tables, int row, const Cells &cells) {
    for (const auto &[column, text] : cells)
        tables.Set_Cell(0, row, column, text);
}

// `text` is the number of the text that ends the message; when `limit` is set, its decimal form is
// appended after that text.
struct KnxCase {
    const char *name;
    Cells change;
    int text; // -1: the rule passes
    std::optional<long long> limit = std::nullopt;
};

class KnxCheckTest : public ::testing::TestWithParam<KnxCase> {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
};

// Row 1 stays valid, so a reported row of 2 shows that the failure is tied to the changed row.
TEST_P(KnxCheckTest, FirstFailureOfTheRule) {
    K tables;
    Put(tables, 1, Valid_Rule());
    Put(tables, 2, Valid_Rule());
    Put(tables, 2, GetParam().change);
    const auto failure = tables.Controllo_dati();
    if (GetParam().text < 0) {
        // The streamed message is evaluated only when the expectation fails, that is, only when
        // `failure` holds a value.
        EXPECT_FALSE(failure) << failure->message;
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->row, 2);
    // For PositionBeyondArray this is Text(3548) + "2" + Text(3556) + "1499".
    std::string expected = Text(3548) + "2" + Text(GetParam().text);
    if (GetParam().limit)
        expected += std::to_string(*GetParam().limit);
    EXPECT_EQ(failure->message, expected);
}

// The limits are inclusive. An extended rule at position 1245 with length 255 ends at 1500 and
// passes, while position 1246 fails with 1500 appended. A bit length of 112 passes and 113 fails
// with 112. A byte length of 15 or 0 fails with 14. The last argument names each case after its
// `name`.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnxCheckTest,
    ::testing::Values(
        KnxCase{"SourceOk", {{K::kSourceAddress, " 1.1.20 "}}, -1},
        KnxCase{"SourceLineAbove15", {{K::kSourceAddress, "1.16.1"}}, 3549},
        KnxCase{"SourceDeviceAbove255", {{K::kSourceAddress, "1.1.256"}}, 3549},
        KnxCase{"SourceOneDot", {{K::kSourceAddress, "1.1"}}, -1},
        KnxCase{"SourceGroupForm", {{K::kSourceAddress, "1/1/1"}}, 3549},
        KnxCase{"SourceFourParts", {{K::kSourceAddress, "1.1.1.1"}}, 3549},
        KnxCase{"SourceNotANumber", {{K::kSourceAddress, "a.b.c"}}, 3549},
        KnxCase{"SourceNonAscii", {{K::kSourceAddress, "1.1.\xC2\xB2"}}, 3549},
        KnxCase{"SourceZero", {{K::kSourceAddress, "0.0.0"}}, -1},
        KnxCase{"DestinationOneDot", {{K::kDestination, "230.240"}}, -1},
        KnxCase{"DestinationThreeLevels", {{K::kDestination, "3/2/1"}}, -1},
        KnxCase{"DestinationAllZero", {{K::kDestination, "0/0/0"}}, 3551},
        KnxCase{"DestinationTwoLevels", {{K::kDestination, "31/2047"}}, -1},
        KnxCase{"DestinationMainAbove31", {{K::kDestination, "32/1"}}, 3551},
        KnxCase{"DestinationFourLevels", {{K::kDestination, "1/2/3/4"}}, 3551},
        KnxCase{"DestinationBadIndividual", {{K::kDestination, "1.16.1"}}, 3550},
        KnxCase{"DestinationNumber65536", {{K::kDestination, "65536"}}, 3551},
        KnxCase{"ApciLowerCaseRead", {{K::kApci, "read"}}, -1},
        KnxCase{"ApciAbove1023", {{K::kApci, "1024"}}, 3552},
        KnxCase{"Apci1023", {{K::kApci, "1023"}}, -1},
        KnxCase{"PriorityCaseMatters", {{K::kPriority, "normal"}}, 3553},
        KnxCase{"FormatBlank", {{K::kFormat, " "}}, 3554},
        KnxCase{"FactorComma", {{K::kMulFactor, "0,5"}}, -1},
        KnxCase{"FactorDot", {{K::kMulFactor, "0.5"}}, -1},
        KnxCase{"FactorText", {{K::kMulFactor, "abc"}}, 3565},
        KnxCase{"TimerPollZero", {{K::kOnTimer, "y"}, {K::kPollTime, "0"}}, 3555},
        KnxCase{"NoTimerPollIgnored", {{K::kOnTimer, "N"}, {K::kPollTime, "x"}}, -1},
        KnxCase{"PositionBeyondArray", {{K::kPosition, "1500"}}, 3556, 1499},
        KnxCase{"BitModeEight", {{K::kBitMode, "8"}}, 3557},
        KnxCase{"BitModeEmpty", {{K::kBitMode, ""}}, 3557},
        KnxCase{"BitLength112", {{K::kBitMode, "3"}, {K::kLength, "112"}}, -1},
        KnxCase{"BitLength113", {{K::kBitMode, "3"}, {K::kLength, "113"}}, 3558, 112},
        KnxCase{"ExtendedBitLength2040",
                {{K::kBitMode, "0"}, {K::kExtended, "Y"}, {K::kLength, "2040"}},
                -1},
        KnxCase{"ByteLength15", {{K::kLength, "15"}}, 3558, 14},
        KnxCase{"LengthZero", {{K::kLength, "0"}}, 3558, 14},
        KnxCase{"ExtendedEndAt1500",
                {{K::kExtended, "Y"}, {K::kLength, "255"}, {K::kPosition, "1245"}},
                -1},
        KnxCase{"ExtendedEndBeyond",
                {{K::kExtended, "Y"}, {K::kLength, "255"}, {K::kPosition, "1246"}},
                3559,
                1500},
        KnxCase{"BitsEndBeyond",
                {{K::kBitMode, "7"}, {K::kLength, "2"}, {K::kPosition, "1499"}},
                3559,
                1500},
        KnxCase{"TimeOutNegative", {{K::kTimeOut, "-1"}}, 3566},
        KnxCase{"DisabledRowNotChecked", {{K::kEnable, "N"}, {K::kSourceAddress, "1/1/1"}}, -1}),
    [](const auto &info) { return std::string(info.param.name); });

class KnxDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
    // Each test gets its own folder, so the files of one case never meet another's.
    const test::TempDir dir{"gx_knx"};
};

TEST_F(KnxDocumentTest, OptionalAttributesAndUnknownPriorityLoadTheirDefaults) {
    const fs::path path = dir / "KNX_SetAccess.xml";
    // Enable, Format, MultiplicationFactor, On_Command, On_Timer and TimeOut are left out, and
    // Priority holds "High".
    ASSERT_TRUE(Write_File_Atomic(path,
                                  "<BACnet_to_KNX><KNX_in_Write><row Source_Address=\"1.1.1\" "
                                  "Destination_Address=\"1/1/1\" APCI=\"Read\" Priority=\"High\" "
                                  "Extended=\"N\" ReTest=\"N\" On_Change=\"Y\" Poll_Time=\"\" "
                                  "Position=\"4\" Bit_Mode=\"No\" Length=\"1\" Mnemonic=\"m\"/>"
                                  "</KNX_in_Write></BACnet_to_KNX>")
                    .ok());
    K tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(tables.Cell(0, 1, K::kEnable), "Y");
    // "High" loads as "Normal", as the test name says of an unknown priority.
    EXPECT_EQ(tables.Cell(0, 1, K::kPriority), "Normal");
    EXPECT_EQ(tables.Cell(0, 1, K::kFormat), "None");
    EXPECT_EQ(tables.Cell(0, 1, K::kOnCommand), "N");
    EXPECT_EQ(tables.Cell(0, 1, K::kOnTimer), "N");
    EXPECT_EQ(tables.Cell(0, 1, K::kTimeOut), "0");
    // The defaults that were filled in must themselves pass the check.
    EXPECT_FALSE(tables.Controllo_dati());
    // The saved text writes every attribute in column order, including the defaulted ones, and
    // ends with the version comment.
    EXPECT_EQ(tables.Document_Text(),
              "<BACnet_to_KNX><KNX_in_Write><row Enable=\"Y\" Source_Address=\"1.1.1\" "
              "Destination_Address=\"1/1/1\" APCI=\"Read\" Priority=\"Normal\" Format=\"None\" "
              "MultiplicationFactor=\"\" Extended=\"N\" ReTest=\"N\" On_Command=\"N\" "
              "On_Change=\"Y\" On_Timer=\"N\" Poll_Time=\"\" Position=\"4\" Bit_Mode=\"No\" "
              "Length=\"1\" TimeOut=\"0\" Mnemonic=\"m\"/></KNX_in_Write></BACnet_to_KNX>"
              "<!--SW_VERSION = 1.000-->");
}

TEST_F(KnxDocumentTest, TableHas1024RowsAndInsertEnablesTheNewRow) {
    K tables;
    EXPECT_EQ(tables.Row_Count(0), 1024);
    Put(tables, 1, Valid_Rule());
    // Inserting at row 1 moves the valid rule down to row 2. The new row starts enabled, with its
    // other cells empty.
    tables.Insert_Row(0, 1);
    EXPECT_EQ(tables.Cell(0, 1, K::kEnable), "Y");
    EXPECT_EQ(tables.Cell(0, 1, K::kSourceAddress), "");
    EXPECT_EQ(tables.Cell(0, 2, K::kSourceAddress), "1.1.20");
}

} // namespace
} // namespace gx
