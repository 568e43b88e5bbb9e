/*
 * Tests the BACnet server tables and the engineering unit list. It covers the first failure
 * message of the row check, the cap on rows both tables may hold together, and the length proposed
 * when a write data type is chosen. It also covers loading and saving the XML file, the unit
 * descriptions and groups, and the warning for a data type the list lacks.
 */
#include "bacnet/bacnet_server.h"
#include "bacnet/engineering_units.h"

#include "bacnet_test_support.h"
#include "common/file_io.h"

#include <gtest/gtest.h>

namespace gx {
namespace {

using test::Check_Message;
using test::Put;
using test::Row;

constexpr int R = BACnetServerTables::kRead;
constexpr int W = BACnetServerTables::kWrite;

// A row with unit 62 and a mnemonic already set, so only type, position, bit and length vary. Bit
// defaults to empty, which only binary types need filled.
Row Object(const char *type, const char *position, const char *length, const char *bit = "") {
    return {{"Data_Type", type}, {"Eng_Unit", "62"}, {"Position", position},
            {"Bit", bit},        {"Length", length}, {"Mnemonic", "x"}};
}

struct CheckCase {
    const char *name;
    int table;
    Row row;
    const char *message;
};
void PrintTo(const CheckCase &c, std::ostream *out) {
    *out << c.name;
}

class ServerCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ServerCheckTest, FirstFailureMessage) {
    const CheckCase &c = GetParam();
    BACnetServerTables tables;
    // Row 1 goes into otherwise empty tables, so its own message is the only possible failure.
    Put(tables, c.table, 1, c.row);
    EXPECT_EQ(Check_Message(tables), c.message);
}

// Position runs 0 to 1499, and position plus length may not pass 1500: 1496 + 4 = 1500 fits, 1497
// + 4 = 1501 does not. A binary input at 1499 still fits, and binary types need a bit 0 to 7.
// Length ranges follow the data type, and for Integer Value also the table. An empty or negative
// Eng_Unit fails.
const CheckCase kCases[] = {
    {"AnalogInputFits", R, Object("Analog Input", "1496", "4"), ""},
    {"AnalogInputPastTheEnd", R, Object("Analog Input", "1497", "4"),
     "Error row 1!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
    {"BinaryInputAtTheLastByte", R, Object("Binary Input", "1499", "", "3"), ""},
    {"BinaryInputWithoutBit", R, Object("Binary Input", "0", "", ""),
     "Error row 1!! [BACnet in Read] Bit must be between 0 and 7"},
    {"IntegerValueHasNoLengthRangeInRead", R, Object("Integer Value", "0", "9"), ""},
    {"IntegerValueLength9InWrite", W, Object("Integer Value", "0", "9"),
     "Error row 1!! [BACnet in Write] Length with variable \"Integer Value\" must be between 1 "
     "and 4"},
    {"LengthText", R, Object("Analog Input", "0", "four"),
     "Error row 1!! [BACnet in Read] Length with variable \"Analog Input\" must be between 1 and "
     "4"},
    {"LifeSafetyPointLength3", R, Object("Life Safety Point", "0", "3"),
     "Error row 1!! [BACnet in Read] Length with variable \"Life Safety Point\" must be 1 or 2"},
    {"AccessDoorLength2", W, Object("Access Door", "0", "2"),
     "Error row 1!! [BACnet in Write] Length with variable \"Access Door\" must be equal to 1"},
    {"LargeAnalogValue8", W, Object("Large Analog Value", "0", "8"), ""},
    {"PositionText", R, Object("Analog Input", "x", "4"),
     "Error row 1!! [BACnet in Read] Position must be between 0 and 1499"},
    {"Position1500", W, Object("Analog Out", "1500", "4"),
     "Error row 1!! [BACnet in Write] Position must be between 0 and 1499"},
    {"EngUnitNegative",
     W,
     {{"Data_Type", "Analog Out"}, {"Eng_Unit", "-1"}, {"Position", "0"}, {"Length", "4"}},
     "Error row 1!! [BACnet in Write] Eng. Unit must be between 0 and 65535"},
    {"EngUnitEmpty",
     R,
     {{"Data_Type", "Analog Input"}, {"Eng_Unit", ""}, {"Position", "0"}, {"Length", "4"}},
     "Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ServerCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ServerTables, LongNamesHalveTheObjectsBothTablesMayHold) {
    const test::TempDir folder("gx_bacnet");
    // A description limit of 1 in ParGen.xml turns long names on.
    ASSERT_TRUE(Write_File_Atomic(folder.path() / "ParGen.xml",
                                  "<ParGen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"
                                  "</ParGen>")
                    .ok());
    BACnetServerTables tables;
    ASSERT_TRUE(tables.Load(ProjectContext(folder.path())).ok());
    EXPECT_TRUE(tables.Desc_Lenght());
    // With long names on, both tables share 1000 rows: 600 read plus 400 write pass, and one more
    // write row fails.
    EXPECT_EQ(tables.Row_Count(R), 1000);
    for (int row = 1; row <= 600; ++row)
        Put(tables, R, row, Object("Analog Input", "0", "4"));
    for (int row = 1; row <= 400; ++row)
        Put(tables, W, row, Object("Analog Out", "0", "4"));
    EXPECT_EQ(Check_Message(tables), "");
    Put(tables, W, 401, Object("Analog Out", "0", "4"));
    EXPECT_EQ(Check_Message(tables), "Error!! Too many Requests. Max requests 1000");

    std::filesystem::remove(folder.path() / "ParGen.xml");
    ASSERT_TRUE(tables.Load(ProjectContext(folder.path())).ok());
    EXPECT_FALSE(tables.Desc_Lenght());
    // Removing ParGen.xml and loading again turns long names off, and a table offers 2000 rows.
    EXPECT_EQ(tables.Row_Count(W), 2000);
}

TEST(ServerTables, ChoosingAWriteDataTypeProposesItsLength) {
    BACnetServerTables tables;
    using S = BACnetServerTables;
    for (const auto &[type, length] : std::vector<std::pair<const char *, const char *>>{
             {"Large Analog Value", "8"}, {"Binary Out", "1"}, {"Multi State Value", "4"}}) {
        tables.Set_Cell(W, 1, S::kData_Type, type);
        // A true result says the edit changed the row: choosing a write data type fills Length
        // with that type's size.
        EXPECT_TRUE(tables.On_Cell_Edited(W, 1, S::kData_Type));
        EXPECT_EQ(tables.Cell(W, 1, S::kLength), length) << type;
    }
    tables.Set_Cell(R, 1, S::kData_Type, "Analog Input");
    // The same edit in the read table changes nothing and returns false.
    EXPECT_FALSE(tables.On_Cell_Edited(R, 1, S::kData_Type));
    EXPECT_EQ(tables.Cell(R, 1, S::kLength), "");
}

TEST(ServerTables, LoadGivesSwapNAndSavesTheSevenAttributes) {
    const test::TempDir folder("gx_bacnet");
    const auto path = folder.path() / "BACnet_Slave.xml";
    ASSERT_TRUE(Write_File_Atomic(path, "<R><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                                        "Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" "
                                        "Mnemonic=\" T \"/></BACnet_in_Read><BACnet_in_Write/></R>")
                    .ok());
    BACnetServerTables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(tables.Cell(R, 1, BACnetServerTables::kSwap), "N");
    // Saving renames the root to BACnet_to_Modbus and writes the seven attributes in a fixed
    // order, with Swap added. Blanks inside Mnemonic are kept, and a version comment is appended.
    EXPECT_EQ(tables.Document_Text(),
              "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
              "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\" T \"/></BACnet_in_Read>"
              "<BACnet_in_Write/></BACnet_to_Modbus><!--SW_VERSION = 1.000-->");
}

TEST(EngineeringUnits, DescriptionsAndGroups) {
    EXPECT_EQ(Desc_Unit(62), "degrees-Celsius");
    EXPECT_EQ(Desc_Unit_Text("62"), "degrees-Celsius");
    EXPECT_EQ(Desc_Unit(172), "ohm-meters");
    EXPECT_EQ(Desc_Unit(139), "megajoules-hours-per-square-meter");
    EXPECT_EQ(Desc_Unit(999), "unknown");
    EXPECT_EQ(Desc_Unit_Text("x"), "unknown");
    const std::vector<UnitGroup> &groups = Unit_Groups();
    ASSERT_EQ(groups.size(), 23u);
    EXPECT_EQ(groups.front().name, "Acceleration");
    EXPECT_EQ(groups.back().name, "Other");
    const auto &other = groups.back().units;
    const auto per_mille = std::find_if(other.begin(), other.end(),
                                        [](const auto &unit) { return unit.text == "per-mille"; });
    ASSERT_NE(per_mille, other.end());
    EXPECT_EQ(per_mille->number, 207);
    // Every unit number 0..236 is offered exactly once.
    std::vector<int> seen(237, 0);
    for (const UnitGroup &group : groups)
        for (const EngineeringUnit &unit : group.units)
            ++seen.at(static_cast<std::size_t>(unit.number));
    for (int n = 0; n < 237; ++n)
        EXPECT_EQ(seen[static_cast<std::size_t>(n)], 1) << n;
}

// A data type the list does not have passes the check (no length rule names it) and reaches the
// EDE export as an Analog Input: a warning says so; another case or blanks around a listed type
// are read as that type and are no warning.
TEST(ServerTables, ADataTypeTheListDoesNotHaveIsWarnedAboutAsTheExportTakesIt) {
    BACnetServerTables tables;
    Put(tables, W, 1, Object("Analog Output", "0", "4"));
    // A listed type in other case with outer blanks, which brings no warning.
    Put(tables, W, 2, Object(" analog value ", "4", "4"));
    EXPECT_EQ(Check_Message(tables), "");
    const std::vector<CheckFailure> warnings = tables.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].row, 1);
    // The text is compared from "Row 1" on, so any prefix is free; the message shortens the type
    // list with "...".
    EXPECT_EQ(warnings[0].message.substr(warnings[0].message.find("Row 1")),
              "Row 1, Data Type \"Analog Output\" is not one of Analog Out, Analog Value, Binary "
              "Out, Binary Value, Positive Integer Value, Large Analog Value, Integer Value, ..., "
              "Access Door; an export takes it as Analog Input");
}

} // namespace
} // namespace gx
