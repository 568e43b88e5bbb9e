/*
 * Tests the BACnet client tables. It covers the first failure message of the row check for read
 * and write rows, and how the BACnet type picks the address title and the key column. It also
 * covers reading the type from ParGen.xml, the defaults for attributes a loaded file lacks
 * together with the saved text, and the size hint for a property. Each check case starts from one
 * valid read row and one valid write row and changes a few cells of one of them.
 */
#include "bacnet/bacnet_client.h"

#include "bacnet_test_support.h"
#include "common/file_io.h"

#include <gtest/gtest.h>

namespace gx {
namespace {

using test::Check_Message;
using test::Put;
using test::Row;

// Short names for the two table indexes, used by every Put, Cell and Set_Cell below.
constexpr int R = BACnetClientTables::kRead;
constexpr int W = BACnetClientTables::kWrite;

// A read row that passes the check under BACnet/IP; each check case changes only a few of its
// cells.
Row Valid_Read() {
    return {{"Enable", "Y"},
            {"IP_Address_Slave_ID", "192.168.0.20"},
            {"Object_Type", "Analog Input"},
            {"Instance", "1"},
            {"Property", "Present Value (85)"},
            {"NumByte", "4"},
            {"Enable_Destination", "N"},
            {"PollTime", "1000"},
            {"MaxError", "0"},
            {"Position", "0"},
            {"StartBit", "0"}};
}

// The write counterpart: an Analog Value written as Real in four bytes, with no destination and
// neither OnChange nor OnTimer, so an empty PollTime passes here.
Row Valid_Write() {
    return {{"Enable", "Y"},
            {"IP_Address_Slave_ID", "192.168.0.20"},
            {"Object_Type", "Analog Value"},
            {"Data_Type", "Real"},
            {"Instance", "1"},
            {"Property", "Present Value (85)"},
            {"Priority", "0"},
            {"NumByte", "4"},
            {"Enable_Destination", "N"},
            {"OnChange", "N"},
            {"OnTimer", "N"},
            {"PollTime", ""},
            {"MaxError", "0"},
            {"Position", "0"},
            {"StartBit", "0"}};
}

// One parameterised case: the BACnet type to set, the table whose row 1 gets the changed cells,
// and the whole expected message.
struct CheckCase {
    const char *name;
    int bacnet_type;
    int table;
    Row change;
    const char *message; // "" when the check passes
};
// gtest calls this to print a parameter, so a failing case shows its name rather than the struct's
// bytes.
void PrintTo(const CheckCase &c, std::ostream *out) {
    *out << c.name;
}

class ClientCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ClientCheckTest, FirstFailureMessage) {
    const CheckCase &c = GetParam();
    BACnetClientTables tables;
    tables.Set_BACnet_Type(c.bacnet_type);
    Row read = Valid_Read();
    Row write = Valid_Write();
    // Under MS/TP the address column holds a slave ID, so both valid rows get 5 instead of an IP
    // address.
    if (c.bacnet_type == BACnetClientTables::kBACnetMSTP)
        read["IP_Address_Slave_ID"] = write["IP_Address_Slave_ID"] = "5";
    // The valid rows go in first and the case's cells last. The expected messages rely on the
    // change replacing only the cells it names, and with an empty change both valid rows stand.
    Put(tables, R, 1, read);
    Put(tables, W, 1, write);
    Put(tables, c.table, 1, c.change);
    // Each case expects exactly one message, the failure caused by its change, or "" when nothing
    // fails.
    EXPECT_EQ(Check_Message(tables), c.message);
}

constexpr int IP = BACnetClientTables::kBACnetIP;
constexpr int MSTP = BACnetClientTables::kBACnetMSTP;

// A row whose Enable is not exactly "Y" is not checked. The address check depends on the type:
// dotted IP for IP, 0 to 254 for MS/TP, none for type 7. Object Type ignores case and outer blanks
// and also takes a number, 128 but not 1024. Instance runs 0 to 4294967295. Allowed properties and
// data types follow the object type, while a numeric property is accepted as is. Destination cells
// are checked only when Enable_Destination is y or Y, and a length Mn needs exactly n address
// bytes, each 0 to 255.
const CheckCase kCases[] = {
    {"Valid", IP, R, {}, ""},
    {"DisabledRowWithBadAddressPasses",
     IP,
     R,
     {{"Enable", "N"}, {"IP_Address_Slave_ID", "1.2.3.x"}},
     ""},
    // Only an Enable of exactly "Y" enables a row.
    {"EnableWithBlanksIsNotTicked",
     IP,
     R,
     {{"Enable", " Y"}, {"IP_Address_Slave_ID", "1.2.3.x"}},
     ""},
    {"ReadBadIp",
     IP,
     R,
     {{"IP_Address_Slave_ID", "1.2.3.x"}},
     "Error in Read, row 1!! IP Address is not correct"},
    {"ReadSlaveId255",
     MSTP,
     R,
     {{"IP_Address_Slave_ID", "255"}},
     "Error in Read, row 1!! Slave ID must be between 0 and 254"},
    {"ReadSlaveIdText",
     MSTP,
     R,
     {{"IP_Address_Slave_ID", "abc"}},
     "Error in Read, row 1!! Slave ID must be between 0 and 254"},
    {"OtherTypeTakesAnyAddress", 7, R, {{"IP_Address_Slave_ID", "anything"}}, ""},
    {"ReadObjectTypeUnknown",
     IP,
     R,
     {{"Object_Type", "Door"}},
     "Error in Read, row 1!! Object Type is not correct. Select one from the list"},
    {"ReadObjectTypeCaseAndBlanks", IP, R, {{"Object_Type", " analog input "}}, ""},
    {"ReadProprietaryType128", IP, R, {{"Object_Type", "128"}}, ""},
    {"ReadProprietaryType1024",
     IP,
     R,
     {{"Object_Type", "1024"}},
     "Error in Read, row 1!! Object Type is not correct. Select one from the list"},
    {"Instance4294967295", IP, R, {{"Instance", "4294967295"}}, ""},
    {"Instance4294967296",
     IP,
     R,
     {{"Instance", "4294967296"}},
     "Error in Read, row 1!! Instance must be between 0 and 4294967295"},
    {"InstanceText",
     IP,
     R,
     {{"Instance", "ten"}},
     "Error in Read, row 1!! Instance must be between 0 and 4294967295"},
    {"ReadUnitsOfBinaryInput",
     IP,
     R,
     {{"Object_Type", "Binary Input"}, {"Property", "Units (117)"}},
     "Error in Read, row 1!! Property is not correct. Select one from the list"},
    {"ReadScaleOfAccumulator",
     IP,
     R,
     {{"Object_Type", "Accumulator"}, {"Property", "Scale (187)"}},
     ""},
    {"ReadProprietaryProperty", IP, R, {{"Property", "600"}}, ""},
    {"ReadNByte256",
     IP,
     R,
     {{"NumByte", "256"}},
     "Error in Read, row 1!! NByte must be between 0 and 255"},
    {"ReadDestinationM3",
     IP,
     R,
     {{"Enable_Destination", "y"},
      {"Destination_Network", "5"},
      {"Destination_Length", "M3"},
      {"Destination_Address", "10, 20 ,30"}},
     ""},
    {"ReadDestinationTooFewBytes",
     IP,
     R,
     {{"Enable_Destination", "Y"},
      {"Destination_Network", "5"},
      {"Destination_Length", "M3"},
      {"Destination_Address", "10,20"}},
     "Error in Read, row 1!! Destination Address has too few bytes"},
    {"ReadDestinationTooManyBytes",
     IP,
     R,
     {{"Enable_Destination", "Y"},
      {"Destination_Network", "5"},
      {"Destination_Length", "m3"},
      {"Destination_Address", "10,20,30,40"}},
     "Error in Read, row 1!! Destination Address has too many bytes"},
    {"ReadDestinationByte300",
     IP,
     R,
     {{"Enable_Destination", "Y"},
      {"Destination_Network", "5"},
      {"Destination_Length", "M3"},
      {"Destination_Address", "10,300,20"}},
     "Error in Read, row 1!! Bytes of Destination Address must be between 0 and 255"},
    {"ReadDestinationEmptyAddress",
     IP,
     R,
     {{"Enable_Destination", "Y"},
      {"Destination_Network", "5"},
      {"Destination_Length", "M2"},
      {"Destination_Address", ""}},
     "Error in Read, row 1!! Destination Address has too few bytes"},
    {"ReadDestinationIpPort",
     IP,
     R,
     {{"Enable_Destination", "Y"},
      {"Destination_Network", "5"},
      {"Destination_Length", "6"},
      {"Destination_Address", "192.168.0.15:47808"}},
     ""},
    {"ReadDestinationIpWithoutPort",
     IP,
     R,
     {{"Enable_Destination", "Y"},
      {"Destination_Network", "5"},
      {"Destination_Length", "6"},
      {"Destination_Address", "192.168.0.15"}},
     "Error in Read, row 1!! Destination Address must be in correct form, IP Address plus "
     "Port (ex. 192.168.0.15:47808)"},
    {"ReadDestinationNetwork0",
     IP,
     R,
     {{"Enable_Destination", "Y"}, {"Destination_Network", "0"}},
     "Error in Read, row 1!! Destination Network must be between 1 and 65535"},
    {"ReadDestinationLength3",
     IP,
     R,
     {{"Enable_Destination", "Y"}, {"Destination_Network", "1"}, {"Destination_Length", "3"}},
     "Error in Read, row 1!! Destination Lenght must be 1 or 2 or 6"},
    {"ReadDestinationLengthM9",
     IP,
     R,
     {{"Enable_Destination", "Y"}, {"Destination_Network", "1"}, {"Destination_Length", "M9"}},
     "Error in Read, row 1!! Destination Length is Wrong, choose one in List"},
    {"ReadDestinationLength2Address0",
     IP,
     R,
     {{"Enable_Destination", "Y"},
      {"Destination_Network", "1"},
      {"Destination_Length", "2"},
      {"Destination_Address", "0"}},
     "Error in Read, row 1!! Destination Address must be between 1 and 65535"},
    {"ReadPollTimeText",
     IP,
     R,
     {{"PollTime", "fast"}},
     "Error in Read, row 1!! Poll Time must be between 0 and 100000000 ms"},
    {"ReadMaxErr65536",
     IP,
     R,
     {{"MaxError", "65536"}},
     "Error in Read, row 1!! Max Err must be between 0 and 655535"},
    {"WriteInputTypeRefused",
     IP,
     W,
     {{"Object_Type", "Analog Input"}},
     "Error in Write, row 1!! Object Type is not correct. Select one from the list"},
    {"WriteUnitsRefused",
     IP,
     W,
     {{"Property", "Units (117)"}},
     "Error in Write, row 1!! Property is not correct. Select one from the list"},
    {"WritePositiveIntegerAsReal",
     IP,
     W,
     {{"Object_Type", "Positive Integer Value"}},
     "Error in Write, row 1!! Data Type is not correct. Aspected Data Type is Unsigned Int"},
    {"WriteLifeSafetyPointNoDataTypeFits",
     IP,
     W,
     {{"Object_Type", "Life Safety Point"}},
     "Error in Write, row 1!! Data Type is not correct"},
    {"WriteProprietaryPropertyAnyDataType",
     IP,
     W,
     {{"Property", "600"}, {"Data_Type", "Date"}},
     ""},
    {"WriteAnalogValueNByte5",
     IP,
     W,
     {{"NumByte", "5"}},
     "Error in Write, row 1!! NByte must be between 0 and 4"},
    {"WritePriority17",
     IP,
     W,
     {{"Priority", "17"}},
     "Error in Write, row 1!! Priority must be between 0 and 16"},
    {"WriteBadIp",
     IP,
     W,
     {{"IP_Address_Slave_ID", "300.1.1.1"}},
     "Error in Write, row 1!! IP Address is not correct"},
    {"WriteTimerNeedsPollTime",
     IP,
     W,
     {{"OnTimer", "y"}, {"PollTime", ""}},
     "Error in Write, row 1!! Poll Time must be between 0 and 100000000"},
    {"WriteDestinationBytes",
     IP,
     W,
     {{"Enable_Destination", "Y"},
      {"Destination_Network", "1"},
      {"Destination_Length", "1"},
      {"Destination_Address", "256"}},
     "Error in Write, row 1!! Destination Address must be between 0 and 255"},
    {"WriteMaxErrText",
     IP,
     W,
     {{"MaxError", "x"}},
     "Error in Write, row 1!! Max Err must be between 0 and 655535"},
};

// The name function gives each instance its case name, so results read as
// Cases/ClientCheckTest.FirstFailureMessage/<name>.
INSTANTIATE_TEST_SUITE_P(Cases, ClientCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ClientTables, TheBACnetTypeChoosesTheKeyAndTheAddressColumn) {
    BACnetClientTables tables;
    tables.Set_BACnet_Type(BACnetClientTables::kBACnetMSTP);
    // Under MS/TP the read address column is titled Slave ID and also keys the rows.
    EXPECT_EQ(tables.grid(R).Title(BACnetClientTables::kR_Address), "Slave ID");
    EXPECT_EQ(tables.Key_Column(R), BACnetClientTables::kR_Address);
    // Type 3 hides the write address column, so the write key moves to Object Type.
    tables.Set_BACnet_Type(3);
    EXPECT_FALSE(tables.Column_Shown(W, BACnetClientTables::kW_Address));
    EXPECT_EQ(tables.Key_Column(W), BACnetClientTables::kW_Object_Type);
    // Rows are counted by the Object Type then.
    Put(tables, R, 1, Valid_Read());
    // If the address were still the read key, clearing it would drop the row; a count of 1 shows
    // the read key moved as well.
    tables.Set_Cell(R, 1, BACnetClientTables::kR_Address, "");
    EXPECT_EQ(tables.Rule_Count(R), 1);
}

TEST(ClientTables, ShowReadsTheTypeAndReportsWhenItIsMissing) {
    const test::TempDir folder("gx_bacnet");
    BACnetClientTables tables;
    // An empty folder has no ParGen.xml, so the type is reported missing and read as 0.
    ASSERT_TRUE(tables.Load(ProjectContext(folder.path())).ok());
    EXPECT_TRUE(tables.BACnet_Type_Missing());
    EXPECT_EQ(tables.App_BACnet_Type(), 0);
    ASSERT_TRUE(Write_File_Atomic(folder.path() / "ParGen.xml",
                                  "<ParGen><BACnet_Master_Type>1</BACnet_Master_Type></ParGen>")
                    .ok());
    // Each Load reads ParGen.xml again, so writing 1 makes the type present and read.
    ASSERT_TRUE(tables.Load(ProjectContext(folder.path())).ok());
    EXPECT_FALSE(tables.BACnet_Type_Missing());
    EXPECT_EQ(tables.App_BACnet_Type(), 1);
    ASSERT_TRUE(Write_File_Atomic(folder.path() / "ParGen.xml",
                                  "<ParGen><BACnet_Master_Type>x</BACnet_Master_Type></ParGen>")
                    .ok());
    // A value that is not a number counts as present, not missing, yet the type falls back to 0.
    ASSERT_TRUE(tables.Load(ProjectContext(folder.path())).ok());
    EXPECT_FALSE(tables.BACnet_Type_Missing());
    EXPECT_EQ(tables.App_BACnet_Type(), 0);
}

TEST(ClientTables, MissingAttributesTakeTheirDefaultsAndSavingKeepsTheDocumentShape) {
    const test::TempDir folder("gx_bacnet");
    const auto path = folder.path() / "BACnet_Master_Access.xml";
    // Each table has one row giving only the address, under an unrelated root element X that Load
    // still accepts.
    ASSERT_TRUE(Write_File_Atomic(path, "<X><BACnet_Read><row IP_Address_Slave_ID=\"1.2.3.4\"/>"
                                        "</BACnet_Read><BACnet_Write><row "
                                        "IP_Address_Slave_ID=\"1.2.3.5\"/></BACnet_Write></X>")
                    .ok());
    BACnetClientTables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    using C = BACnetClientTables;
    // Missing flags come back as their defaults, Y for Enable and N for destination, OnChange and
    // OnTimer; a missing Object Type stays empty.
    EXPECT_EQ(tables.Cell(R, 1, C::kR_Enable), "Y");
    EXPECT_EQ(tables.Cell(R, 1, C::kR_En_Dest), "N");
    EXPECT_EQ(tables.Cell(R, 1, C::kR_Object_Type), "");
    EXPECT_EQ(tables.Cell(W, 1, C::kW_Change), "N");
    EXPECT_EQ(tables.Cell(W, 1, C::kW_Timer), "N");
    const std::string text = tables.Document_Text();
    // rfind from position 0 tests a prefix. The saved root is BACnet_Master_Access whatever root
    // was read, and attributes follow a fixed order, with missing ones written empty.
    EXPECT_EQ(text.rfind("<BACnet_Master_Access><BACnet_Read><row Enable=\"Y\" "
                         "IP_Address_Slave_ID=\"1.2.3.4\" Object_Type=\"\" Instance=\"\" ",
                         0),
              0u)
        << text;
    // Mnemonic closes each write row, and a version comment follows the closing root tag.
    EXPECT_NE(text.find("Mnemonic=\"\"/></BACnet_Write></BACnet_Master_Access><!--SW_VERSION = "
                        "1.002-->"),
              std::string::npos)
        << text;
    // The hidden Swap and Convertion columns are not stored.
    EXPECT_EQ(text.find("Swap"), std::string::npos);
}

TEST(ClientTables, PropertyHintShowsTheSizeOfTheValue) {
    BACnetClientTables tables;
    using C = BACnetClientTables;
    // Sets the object type and property of read row 1, then returns the hint shown on its property
    // cell.
    auto hint = [&](const char *type, const char *property) {
        tables.Set_Cell(R, 1, C::kR_Object_Type, type);
        tables.Set_Cell(R, 1, C::kR_Property, property);
        return tables.Cell_Hint(R, 1, C::kR_Property);
    };
    // The hint is the value's size for the pair: 4 for an Analog Input, 1 for a Binary Input, 8
    // for a Large Analog Value, 5 for an Accumulator's PreScale. Pairs without a size give "".
    EXPECT_EQ(hint("Analog Input", "Present Value (85)"), "4");
    EXPECT_EQ(hint("Binary Input", "Present Value (85)"), "1");
    EXPECT_EQ(hint("Large Analog Value", "Present Value (85)"), "8");
    EXPECT_EQ(hint("Analog Value", "Present Value (85)"), "");
    EXPECT_EQ(hint("Accumulator", "PreScale (185)"), "5");
    EXPECT_EQ(hint("Analog Input", "Units (117)"), "4");
    EXPECT_EQ(hint("Binary Input", "Units (117)"), "");
    EXPECT_EQ(hint("Analog Input", "600"), "");
    EXPECT_EQ(hint("", "Present Value (85)"), "");
    // A write row's property cell shows no hint, even with nothing set.
    EXPECT_EQ(tables.Cell_Hint(W, 1, C::kW_Property), "");
}

} // namespace
} // namespace gx
