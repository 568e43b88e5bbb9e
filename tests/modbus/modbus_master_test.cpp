/*
 * Tests the Modbus master rule tables for TCP and RTU: their row checks, their XML save and load,
 * the topic list and the row commands. Most tests build tables through Put, which writes cells by
 * attribute name. They start from a row that passes every check (Valid_Read, Valid_Write) and then
 * change the few cells a case is about. Controllo_dati returns only the first failure found, so
 * each check case changes one thing and compares that one message. The document tests compare
 * Document_Text verbatim, so attribute order and every default value are part of what they pin
 * down.
 */
#include "modbus/modbus_master.h"

#include "common/file_io.h"
#include "common/xml_doc.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gx {
namespace {

using Row = std::map<std::string, std::string>; // attribute -> cell text

// Table indices of the read and write tables, passed to every tables call below.
constexpr int R = ModbusMasterTables::kRead;
constexpr int W = ModbusMasterTables::kWrite;

// Writes `cells` into a row of a table, by attribute name.
void Put(RuleTables &tables, int table, int row, const Row &cells) {
    // The map yields attributes in sorted order, not column order; each cell is set on its own, so
    // the order does not matter. A negative column means the table has no such attribute. A failed
    // ASSERT_GE here ends only this helper, and the calling test goes on.
    for (const auto &[attribute, text] : cells) {
        const int column = tables.table_schema(table).Column_Of(attribute);
        ASSERT_GE(column, 0) << attribute;
        tables.Set_Cell(table, row, column, text);
    }
}

// A read rule that passes every check of both table kinds. The register type with an empty Bit is
// accepted, as the "valid" cases show. IP_Address and Port are only set for TCP, since the RTU
// document has no such attributes.
Row Valid_Read(bool tcp) {
    Row row = {{"Enable", "Y"},   {"Slave_ID", "1"}, {"Type", "Holding Register"},
               {"Address", "0"},  {"NPoint", "10"},  {"PollTime", "1000"},
               {"MaxError", "0"}, {"Position", "0"}, {"Bit", ""},
               {"Swap", "N"},     {"SwapWord", "N"}, {"Mnemonic", ""}};
    if (tcp) {
        row["IP_Address"] = "192.168.1.125";
        row["Port"] = "502";
    }
    return row;
}

// OnChange and OnCMD belong only to the write table; the saved document writes them only under
// Modbus_Write.
Row Valid_Write(bool tcp) {
    Row row = Valid_Read(tcp);
    row["OnChange"] = "N";
    row["OnCMD"] = "N";
    return row;
}

// Turns "no failure" into an empty string, so a case that should pass expects "".
std::string Check_Message(const RuleTables &tables) {
    const auto failure = tables.Controllo_dati();
    return failure ? failure->message : std::string();
}

// ---- Check_IP_Address ----------------------------------------------------------------------

struct IpCase {
    const char *text;
    // True when Check_IP_Address should report the text as invalid; the function returns true for
    // a bad address.
    bool invalid;
};

class CheckIpAddressTest : public ::testing::TestWithParam<IpCase> {};

TEST_P(CheckIpAddressTest, ReportsInvalidAddresses) {
    EXPECT_EQ(Check_IP_Address(GetParam().text), GetParam().invalid) << GetParam().text;
}

// Leading zeros such as "001" are accepted. An empty text, three or five parts, an empty part, a
// negative part, a part above 255 or a trailing blank are each rejected.
INSTANTIATE_TEST_SUITE_P(Cases, CheckIpAddressTest,
                         ::testing::Values(IpCase{"192.168.001.010", false},
                                           IpCase{"0.0.0.0", false},
                                           IpCase{"255.255.255.255", false},
                                           IpCase{"256.1.1.1", true}, IpCase{"a.b.c.d", true},
                                           IpCase{"", true}, IpCase{"192.168.1", true},
                                           IpCase{"1.2.3.4.5", true}, IpCase{"1..3.4", true},
                                           IpCase{"1.2.3.-1", true}, IpCase{"1.2.3.4 ", true}));

// ---- The checks of the Modbus TCP master table ---------------------------------------------

struct CheckCase {
    // Used as the test name by the name generator, so it must hold only letters, digits and
    // underscores, and be unique within its list.
    const char *name;
    int table;           // table whose row 1 is changed
    Row change;          // cells changed in a valid rule
    const char *message; // "" when the check passes
};
// The case's name is its test name already; printing the bytes would only clutter the lists.
void PrintTo(const CheckCase &c, std::ostream *out) {
    *out << c.name;
}

class ModbusTcpCheckTest : public ::testing::TestWithParam<CheckCase> {};

// Row 1 of both tables starts valid. The case's cells then overwrite row 1 of its one table, so
// any failure comes from those cells.
TEST_P(ModbusTcpCheckTest, FirstFailureMessage) {
    const CheckCase &c = GetParam();
    ModbusTCPMasterTables tables;
    Put(tables, R, 1, Valid_Read(true));
    Put(tables, W, 1, Valid_Write(true));
    Put(tables, c.table, 1, c.change);
    EXPECT_EQ(Check_Message(tables), c.message);
}

// The order of the checks shows where a row breaks more than one rule: IpCheckedBeforePort expects
// the IP message although Port is bad too. The data area is 1500 bytes, positions 0 to 1499. A
// register takes two bytes, so one register at 1499 runs past the end while one at 1498 fits.
// Status bits start at Bit within the byte at Position: Bit 7 plus 2 points needs bits 7 and 8,
// the second of which is in byte 1500. Coil and status limits are 2000 for reads and 1968 for
// writes; register limits are 125 and 123. Input Status counts as a register type in the write
// table. Enable must be "Y" after trimming blanks; "y" or "" skips every check of the row. Type is
// trimmed and compared without case, numbers with a trailing blank fail, and hexadecimal "0xFFFF"
// passes. PollTime 0 fails for reads but passes for writes.
const CheckCase kTcpCases[] = {
    {"valid", R, {}, ""},
    {"ReadBadIp",
     R,
     {{"IP_Address", "256.1.1.1"}},
     "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. "
     "192.168.1.125)"},
    {"ReadPort70000",
     R,
     {{"Port", "70000"}},
     "Error row 1!! [Modbus Read] Port must be between 0 and 65535"},
    {"IpCheckedBeforePort",
     R,
     {{"IP_Address", "1.2.3"}, {"Port", "x"}},
     "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. "
     "192.168.1.125)"},
    {"ReadSlaveId0",
     R,
     {{"Slave_ID", "0"}},
     "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247"},
    {"ReadTypeEmpty",
     R,
     {{"Type", " "}},
     "Error row 1!! [Modbus Read] Type must be Coil Status or Input Status or Holding "
     "Register or Input Register"},
    {"ReadInputStatus2000", R, {{"Type", "Input Status"}, {"NPoint", "2000"}, {"Bit", "0"}}, ""},
    {"ReadInputStatus2001",
     R,
     {{"Type", "Input Status"}, {"NPoint", "2001"}, {"Bit", "0"}},
     "Error row 1!! [Modbus Read] NPoint must be between 1 and 2000"},
    {"ReadInputRegister126",
     R,
     {{"Type", "Input Register"}, {"NPoint", "126"}},
     "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
    {"ReadStatusTypeCaseAndBlanks",
     R,
     {{"Type", " coil status "}, {"NPoint", "2000"}, {"Bit", "0"}},
     ""},
    {"ReadPollTime0",
     R,
     {{"PollTime", "0"}},
     "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000"},
    {"ReadMaxError",
     R,
     {{"MaxError", "100000001"}},
     "Error row 1!! [Modbus Read] Max Error must be between 0 and 100000000"},
    {"ReadPosition1500",
     R,
     {{"Position", "1500"}},
     "Error row 1!! [Modbus Read] Position must be between 0 and 1499"},
    {"ReadStatusWithoutBit",
     R,
     {{"Type", "Coil Status"}, {"Bit", ""}},
     "Error row 1!! [Modbus Read] Bit must be between 0 and 7"},
    {"ReadStatusEndsAtLastByte",
     R,
     {{"Type", "Input Status"}, {"Position", "1499"}, {"NPoint", "1"}, {"Bit", "0"}},
     ""},
    {"ReadStatusBitsCrossTheEnd",
     R,
     {{"Type", "Input Status"}, {"Position", "1499"}, {"NPoint", "2"}, {"Bit", "7"}},
     "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
    {"ReadRegisterPastTheEnd",
     R,
     {{"Position", "1499"}, {"NPoint", "1"}},
     "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
    {"ReadRegisterEndsAtLastByte", R, {{"Position", "1498"}, {"NPoint", "1"}}, ""},
    {"ReadHiddenTopicNotChecked", R, {{"Index_Topic", ""}}, ""},
    {"ReadEnableWithBlanks",
     R,
     {{"Enable", " Y "}, {"Port", "70000"}},
     "Error row 1!! [Modbus Read] Port must be between 0 and 65535"},
    {"ReadDisabledNotChecked", R, {{"Enable", "N"}, {"Port", "70000"}}, ""},
    {"ReadEmptyEnableNotChecked", R, {{"Enable", ""}, {"Port", "70000"}}, ""},
    {"ReadLowerCaseEnableNotChecked", R, {{"Enable", "y"}, {"Port", "70000"}}, ""},
    {"WriteCoil1968", W, {{"Type", "Coil Status"}, {"NPoint", "1968"}, {"Bit", "0"}}, ""},
    {"WriteCoil1969",
     W,
     {{"Type", "Coil Status"}, {"NPoint", "1969"}, {"Bit", "0"}},
     "Error row 1!! [Modbus Write] NPoint must be between 1 and 1968"},
    {"WriteHolding124",
     W,
     {{"NPoint", "124"}},
     "Error row 1!! [Modbus Write] NPoint must be between 1 and 123"},
    {"WriteInputStatusIsARegisterType",
     W,
     {{"Type", "Input Status"}, {"NPoint", "124"}},
     "Error row 1!! [Modbus Write] NPoint must be between 1 and 123"},
    {"WritePollTime0", W, {{"PollTime", "0"}}, ""},
    {"WritePollTimeNegative",
     W,
     {{"PollTime", "-1"}},
     "Error row 1!! [Modbus Write] Poll Time must be between 0 and 100000000"},
    {"WriteBadIp",
     W,
     {{"IP_Address", "a.b.c.d"}},
     "Error row 1!! [Modbus Write] Slave IP Address must be a valid TCP IP Address (Ex. "
     "192.168.1.125)"},
    {"WriteCoilWithoutBit",
     W,
     {{"Type", "Coil Status"}, {"Bit", " "}},
     "Error row 1!! [Modbus Write] Bit must be between 0 and 7"},
    {"WriteRegisterPastTheEnd",
     W,
     {{"Position", "1495"}, {"NPoint", "3"}},
     "Error row 1!! [Modbus Write] Too many bytes to read starting from the Position indicate"},
    {"WriteNumberWithTrailingBlank",
     W,
     {{"Address", "12 "}},
     "Error row 1!! [Modbus Write] Address must be between 0 and 65535"},
    {"WriteHexNumber", W, {{"Address", "0xFFFF"}}, ""},
};

// Names each instance by its case name; PrintTo above keeps the parameter printout to that name as
// well.
INSTANTIATE_TEST_SUITE_P(Cases, ModbusTcpCheckTest, ::testing::ValuesIn(kTcpCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The write table fails at row 1 and the read table at row 3. The reported failure is the read
// one, so the whole read table is checked before the write table. The message's row number comes
// from the failing row.
TEST(ModbusTcpCheck, ReadTableFirstAndRowNumbers) {
    ModbusTCPMasterTables tables;
    for (int row = 1; row <= 3; ++row) {
        Put(tables, R, row, Valid_Read(true));
        Put(tables, W, row, Valid_Write(true));
    }
    Put(tables, W, 1, {{"Port", "70000"}});
    Put(tables, R, 3, {{"Port", "70000"}});
    const auto failure = tables.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->table, R);
    EXPECT_EQ(failure->row, 3);
    EXPECT_EQ(failure->text, 2340);
    EXPECT_EQ(failure->message, "Error row 3!! [Modbus Read] Port must be between 0 and 65535");
}

// Index_Topic is hidden by default and then not checked (ReadHiddenTopicNotChecked). Once its
// column is shown, a row left at the default topic fails.
TEST(ModbusTcpCheck, ShownTopicMustBeChosen) {
    ModbusTCPMasterTables tables;
    Put(tables, R, 1, Valid_Read(true));
    tables.Set_Column_Shown(R, tables.table_schema(R).Column_Of("Index_Topic"), true);
    EXPECT_EQ(Check_Message(tables), "Error row 1!! [Modbus Read] Select a Topic");
}

// Rows after the first empty key are neither checked nor written; the engine tells where the
// data that a save would drop begins.
TEST(ModbusTcpCheck, RulesEndAtTheFirstEmptyKey) {
    // A key holding only blanks counts as empty, so row 2 ends the rules. Row 3's bad port is then
    // neither counted, checked nor saved, as the two document searches below confirm.
    ModbusTCPMasterTables tables;
    Put(tables, R, 1, Valid_Read(true));
    Put(tables, R, 2, {{"IP_Address", "  "}});
    Put(tables, R, 3, Valid_Read(true));
    Put(tables, R, 3, {{"Port", "70000"}});
    EXPECT_EQ(tables.Rule_Count(R), 1);
    EXPECT_EQ(tables.Rule_Count(W), 0);
    EXPECT_FALSE(tables.Controllo_dati());
    // Unsaved_Data_Row gives the first row after the rules when some later row holds data, and 0
    // when none does.
    EXPECT_EQ(tables.Unsaved_Data_Row(R), 2);
    EXPECT_EQ(tables.Unsaved_Data_Row(W), 0);
    const std::string text = tables.Document_Text();
    EXPECT_EQ(text.find("70000"), std::string::npos);
    EXPECT_NE(text.find("192.168.1.125"), std::string::npos);
}

// Row 7 holds only an Enable and a Swap value, which do not count as data. A Mnemonic at row 512
// does, and the returned row is 2, the row after the one rule, not the row where the data is.
TEST(ModbusTcpCheck, ResetRowsAndCheckOnlyCellsAreNoLostData) {
    ModbusTCPMasterTables tables;
    Put(tables, R, 1, Valid_Read(true));
    Put(tables, R, 7, {{"Swap", "Y"}, {"Enable", "N"}});
    EXPECT_EQ(tables.Unsaved_Data_Row(R), 0);
    Put(tables, R, 512, {{"Mnemonic", "x"}});
    EXPECT_EQ(tables.Unsaved_Data_Row(R), 2);
}

// ---- The checks of the Modbus RTU master table ---------------------------------------------

class ModbusRtuCheckTest : public ::testing::TestWithParam<CheckCase> {};

// The same start as the TCP cases, with rows that have no IP_Address or Port.
TEST_P(ModbusRtuCheckTest, FirstFailureMessage) {
    const CheckCase &c = GetParam();
    ModbusRTUMasterTables tables;
    Put(tables, R, 1, Valid_Read(false));
    Put(tables, W, 1, Valid_Write(false));
    Put(tables, c.table, 1, c.change);
    EXPECT_EQ(Check_Message(tables), c.message);
}

// Slave_ID is the RTU key, yet 248 still fails its range check instead of ending the rules. 1400
// plus 60 registers of two bytes each reaches byte 1520, past the 1500-byte area. The write Type
// accepts only Coil Status or Holding Register, and a non-numeric MaxError fails like an
// out-of-range one.
const CheckCase kRtuCases[] = {
    {"valid", R, {}, ""},
    {"ReadSlaveIdIsKeyAndChecked",
     R,
     {{"Slave_ID", "248"}},
     "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247"},
    {"ReadRegister126",
     R,
     {{"NPoint", "126"}},
     "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
    {"ReadPollTime0",
     R,
     {{"PollTime", "0"}},
     "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000"},
    {"ReadPosition",
     R,
     {{"Position", "-1"}},
     "Error row 1!! [Modbus Read] Position must be between 0 and 1499"},
    {"ReadDataEnd",
     R,
     {{"Position", "1400"}, {"NPoint", "60"}},
     "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
    {"WriteType",
     W,
     {{"Type", ""}},
     "Error row 1!! [Modbus Write] Type must be Coil Status or Holding Register"},
    {"WriteMaxError",
     W,
     {{"MaxError", "abc"}},
     "Error row 1!! [Modbus Write] Max Error must be between 0 and 100000000"},
    {"WritePollTime0", W, {{"PollTime", "0"}}, ""},
    {"WriteBit",
     W,
     {{"Type", "Coil Status"}, {"Bit", ""}},
     "Error row 1!! [Modbus Write] Bit must be between 0 and 7"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModbusRtuCheckTest, ::testing::ValuesIn(kRtuCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Each table's Enable governs only its own row 1. A disabled read row leaves the write row
// checked, and the reverse holds too. With both bad NPoints gone, the remaining write row is
// disabled and the read row passes.
TEST(ModbusRtuCheck, EnableIsPerTable) {
    ModbusRTUMasterTables tables;
    Put(tables, R, 1, Valid_Read(false));
    Put(tables, W, 1, Valid_Write(false));
    Put(tables, R, 1, {{"Enable", "N"}});
    Put(tables, W, 1, {{"NPoint", "0"}});
    EXPECT_EQ(Check_Message(tables),
              "Error row 1!! [Modbus Write] NPoint must be between 1 and 123");
    Put(tables, R, 1, {{"Enable", "Y"}, {"NPoint", "0"}});
    Put(tables, W, 1, {{"Enable", "N"}});
    EXPECT_EQ(Check_Message(tables),
              "Error row 1!! [Modbus Read] NPoint must be between 1 and 125");
    Put(tables, R, 1, {{"NPoint", "1"}});
    EXPECT_EQ(Check_Message(tables), "");
}

// ---- Documents -------------------------------------------------------------------------------

class ModbusDocumentTest : public ::testing::Test {
protected:
    // The write result is checked non-fatally, so the path is returned even when writing failed,
    // and the following load reports the problem.
    std::filesystem::path Write(const std::string &name, const std::string &text) {
        const auto path = dir / name;
        EXPECT_TRUE(Write_File_Atomic(path, text).ok());
        return path;
    }
    // A new fixture is built for each test, so every test writes into its own directory.
    const test::TempDir dir{"gx_tables"};
};

// Attributes follow column order, not the sorted order Put used. A disabled rule with an
// out-of-range port is still saved. Blanks inside Mnemonic are kept. TCP read rows write
// Index_Topic as "-1", and write rows have no Index_Topic.
TEST_F(ModbusDocumentTest, TcpSaveWritesEveryRuleInColumnOrder) {
    ModbusTCPMasterTables tables;
    Put(tables, R, 1, Valid_Read(true));
    Put(tables, R, 2, Valid_Read(true));
    Put(tables, R, 2, {{"Enable", "N"}, {"Port", "70000"}, {"Mnemonic", " a b "}});
    Put(tables, W, 1, Valid_Write(true));
    EXPECT_EQ(
        tables.Document_Text(),
        "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>"
        "<row Enable=\"Y\" IP_Address=\"192.168.1.125\" Port=\"502\" Slave_ID=\"1\" "
        "Type=\"Holding Register\" Address=\"0\" NPoint=\"10\" PollTime=\"1000\" MaxError=\"0\" "
        "Position=\"0\" Bit=\"\" Swap=\"N\" SwapWord=\"N\" Index_Topic=\"-1\" Mnemonic=\"\"/>"
        "<row Enable=\"N\" IP_Address=\"192.168.1.125\" Port=\"70000\" Slave_ID=\"1\" "
        "Type=\"Holding Register\" Address=\"0\" NPoint=\"10\" PollTime=\"1000\" MaxError=\"0\" "
        "Position=\"0\" Bit=\"\" Swap=\"N\" SwapWord=\"N\" Index_Topic=\"-1\" Mnemonic=\" a b \"/>"
        "</Modbus_Read><Modbus_Write>"
        "<row Enable=\"Y\" IP_Address=\"192.168.1.125\" Port=\"502\" Slave_ID=\"1\" "
        "Type=\"Holding Register\" Address=\"0\" NPoint=\"10\" PollTime=\"1000\" OnChange=\"N\" "
        "OnCMD=\"N\" MaxError=\"0\" Position=\"0\" Bit=\"\" Swap=\"N\" SwapWord=\"N\" "
        "Mnemonic=\"\"/></Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");
}

// Tables without rules still write both sections, as empty elements. The RTU document uses its own
// root and adds a version comment after it.
TEST_F(ModbusDocumentTest, SavingNoRulesWritesEmptySections) {
    ModbusTCPMasterTables tcp;
    EXPECT_EQ(tcp.Document_Text(), "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read/>"
                                   "<Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>");
    ModbusRTUMasterTables rtu;
    EXPECT_EQ(rtu.Document_Text(), "<EtherNetIP_to_Modbus><Modbus_Read/><Modbus_Write/>"
                                   "</EtherNetIP_to_Modbus><!--SW_VERSION = 1.002-->");
}

// Where the TCP table writes Index_Topic "-1", the RTU table writes an empty value.
TEST_F(ModbusDocumentTest, RtuSavesAnEmptyTopicIndexAndTheVersionComment) {
    ModbusRTUMasterTables tables;
    Put(tables, R, 1, Valid_Read(false));
    EXPECT_EQ(tables.Document_Text(),
              "<EtherNetIP_to_Modbus><Modbus_Read><row Enable=\"Y\" Slave_ID=\"1\" "
              "Type=\"Holding Register\" Address=\"0\" NPoint=\"10\" PollTime=\"1000\" "
              "MaxError=\"0\" Position=\"0\" Bit=\"\" Swap=\"N\" SwapWord=\"N\" Index_Topic=\"\" "
              "Mnemonic=\"\"/></Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>"
              "<!--SW_VERSION = 1.002-->");
}

// The root element's name is not checked. The read row lacks Enable, Swap and SwapWord and gets
// "Y", "N" and "N". Its Index_Topic 5 is dropped because no topics are published. The write row
// lacks OnCMD and gets "N".
TEST_F(ModbusDocumentTest, LoadFillsMissingOptionalValuesAndRoundTrips) {
    const auto path =
        Write("ModbusTCPM_SetAccess.xml",
              "<Anything><Modbus_Read>"
              "<row IP_Address=\"10.0.0.1\" Port=\"502\" Slave_ID=\"1\" "
              "Type=\"Coil Status\" Address=\"0\" NPoint=\"8\" PollTime=\"100\" "
              "MaxError=\"0\" Position=\"3\" Bit=\"2\" Mnemonic=\"m\" Index_Topic=\"5\"/>"
              "</Modbus_Read><Modbus_Write>"
              "<row Enable=\"N\" IP_Address=\"10.0.0.2\" Port=\"502\" Slave_ID=\"2\" "
              "Type=\"Holding Register\" Address=\"1\" NPoint=\"2\" PollTime=\"0\" "
              "OnChange=\"Y\" MaxError=\"0\" Position=\"4\" Bit=\"\" Mnemonic=\"\"/>"
              "</Modbus_Write></Anything>");
    ModbusTCPMasterTables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    const auto cell = [&](int t, int row, const char *attribute) {
        return tables.Cell(t, row, tables.table_schema(t).Column_Of(attribute));
    };
    EXPECT_EQ(cell(R, 1, "Enable"), "Y");
    EXPECT_EQ(cell(R, 1, "Swap"), "N");
    EXPECT_EQ(cell(R, 1, "SwapWord"), "N");
    EXPECT_EQ(cell(R, 1, "Index_Topic"), ""); // no published topics
    EXPECT_EQ(cell(R, 1, "Bit"), "2");
    // Rows the document does not fill are in the reset state, with Enable "Y" and an empty key.
    EXPECT_EQ(cell(R, 2, "Enable"), "Y"); // reset rows
    EXPECT_EQ(cell(R, 2, "IP_Address"), "");
    EXPECT_EQ(cell(W, 1, "Enable"), "N");
    EXPECT_EQ(cell(W, 1, "OnCMD"), "N");
    EXPECT_EQ(cell(W, 1, "OnChange"), "Y");
    // Column 0 holds each row's number as text, up to row 512.
    EXPECT_EQ(tables.Cell(R, 1, 0), "1");
    EXPECT_EQ(tables.Cell(R, 512, 0), "512");
    EXPECT_EQ(tables.Rule_Count(R), 1);
    EXPECT_EQ(tables.Rule_Count(W), 1);

    // What was loaded saves back to the same rules, defaults written out.
    const std::string saved = tables.Document_Text();
    ModbusTCPMasterTables again;
    ASSERT_TRUE(again.Load_Document(**Load_Xml_Text(saved)).ok());
    EXPECT_EQ(again.Document_Text(), saved);
}

TEST_F(ModbusDocumentTest, RequiredAttributeMissingStopsTheLoad) {
    // The second read row lacks Port. Rows before it load, and nothing after it does, not even the
    // write table.
    const std::string good = "<row IP_Address=\"10.0.0.1\" Port=\"502\" Slave_ID=\"1\" "
                             "Type=\"Coil Status\" Address=\"0\" NPoint=\"8\" PollTime=\"100\" "
                             "MaxError=\"0\" Position=\"3\" Bit=\"2\" Mnemonic=\"m\"/>";
    const auto path =
        Write("ModbusTCPM_SetAccess.xml",
              "<R><Modbus_Read>" + good +
                  "<row IP_Address=\"10.0.0.9\" Slave_ID=\"1\" Type=\"Coil Status\" "
                  "Address=\"0\" NPoint=\"8\" PollTime=\"100\" MaxError=\"0\" "
                  "Position=\"3\" Bit=\"2\" Mnemonic=\"m\"/>" +
                  good + "</Modbus_Read><Modbus_Write>" + good + "</Modbus_Write></R>");
    ModbusTCPMasterTables tables;
    const Status status = tables.Load(path);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "Error!! The document is incomplete: row 2 of Modbus_Read lacks the "
                              "attribute Port. That row and the rows after it were not loaded.");
    EXPECT_EQ(tables.Rule_Count(R), 1);
    // Row 2 keeps its reset values: an empty column 2 and "Y" in column 1.
    EXPECT_EQ(tables.Cell(R, 2, 2), ""); // the failing row keeps its reset state
    EXPECT_EQ(tables.Cell(R, 2, 1), "Y");
    EXPECT_EQ(tables.Rule_Count(W), 0); // the load stopped before the write table
}

// A missing file is no error and leaves the tables empty, clearing the rule Put wrote. A malformed
// file is reported, and the tables stay empty as well.
TEST_F(ModbusDocumentTest, MissingFileGivesEmptyTablesMalformedFileIsReported) {
    ModbusTCPMasterTables tables;
    Put(tables, R, 1, Valid_Read(true));
    EXPECT_TRUE(tables.Load(dir / "none.xml").ok());
    EXPECT_EQ(tables.Rule_Count(R), 0);
    EXPECT_FALSE(tables.Load(Write("bad.xml", "<R><Modbus_Read>")).ok());
    EXPECT_EQ(tables.Rule_Count(R), 0);
}

// The RTU table keeps a loaded topic index in ComboItem_Topic, one entry per row starting with row
// 1, and -1 where no index was loaded. The cell stays empty and the save writes an empty
// Index_Topic. Reset sets the entries back to -1.
TEST_F(ModbusDocumentTest, RtuTopicIndexIsRemembered) {
    const auto path = Write("ModbusM_SetAccess.xml",
                            "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" "
                            "Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"1\" "
                            "MaxError=\"0\" Position=\"0\" Bit=\"\" Index_Topic=\"3\" "
                            "Mnemonic=\"\"/></Modbus_Read></EtherNetIP_to_Modbus>");
    ModbusRTUMasterTables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(tables.ComboItem_Topic[0], 3);
    EXPECT_EQ(tables.ComboItem_Topic[1], -1);
    EXPECT_EQ(tables.Cell(R, 1, tables.table_schema(R).Column_Of("Index_Topic")), "");
    EXPECT_NE(tables.Document_Text().find("Index_Topic=\"\""), std::string::npos);
    tables.Reset();
    EXPECT_EQ(tables.ComboItem_Topic[0], -1);
}

// Matching is exact and case-sensitive. The second argument names an index to prefer: it is
// returned when it holds the topic ("a" at 2). Otherwise the first match is returned, also for
// index 1 holding "b" and for the out-of-range 9. An index outside the list gives "".
TEST(TopicList, IndexAndTopic) {
    TopicList list;
    EXPECT_EQ(list.Get_Index_From_Topic("a"), -1);
    EXPECT_EQ(list.Get_Topic_From_Index(0), "");
    list.Set_Items({"a", "b", "a"});
    EXPECT_EQ(list.Get_Index_From_Topic("a"), 0);
    EXPECT_EQ(list.Get_Index_From_Topic("A"), -1);
    EXPECT_EQ(list.Get_Index_From_Topic("a", 2), 2);
    EXPECT_EQ(list.Get_Index_From_Topic("a", 1), 0);
    EXPECT_EQ(list.Get_Index_From_Topic("a", 9), 0);
    EXPECT_EQ(list.Get_Topic_From_Index(1), "b");
    EXPECT_EQ(list.Get_Topic_From_Index(3), "");
    EXPECT_EQ(list.Get_Topic_From_Index(-1), "");
}

// ---- Row commands ------------------------------------------------------------------------------

class Answers : public RowQuestions {
public:
    // Records every error's text number and confirms every question, so a paste never stops at a
    // question.
    void error(int text_number) override { errors.push_back(text_number); }
    bool confirm(int) override { return true; }
    std::vector<int> errors;
};

// Row 5 is deleted from ten rules: rule 6 moves up into it, and column 0 is renumbered.
TEST(ModbusRowCommands, DeleteInsertAndPasteAcrossTables) {
    ModbusTCPMasterTables tables;
    for (int row = 1; row <= 10; ++row) {
        Put(tables, R, row, Valid_Read(true));
        Put(tables, R, row, {{"Mnemonic", "rule" + std::to_string(row)}});
    }
    const int mnemonic = tables.table_schema(R).Column_Of("Mnemonic");
    tables.Delete_Row(R, 5);
    EXPECT_EQ(tables.Rule_Count(R), 9);
    EXPECT_EQ(tables.Cell(R, 5, mnemonic), "rule6");
    EXPECT_EQ(tables.Cell(R, 5, 0), "5");
    // Unlike an inserted row, the row that delete brings in at the end has no reset values.
    EXPECT_EQ(tables.Cell(R, 512, 1), ""); // the last row is entirely empty

    // Row 512 gets a rule first, so the insert that follows shows it being pushed out of the
    // table.
    Put(tables, R, 512, Valid_Read(true));
    tables.Insert_Row(R, 1);
    // The inserted row has the reset values, and the former row 1 moves to row 2.
    EXPECT_EQ(tables.Cell(R, 1, 1), "Y");
    EXPECT_EQ(tables.Cell(R, 1, 2), "");
    EXPECT_EQ(tables.Cell(R, 512, 2), ""); // the rule of row 512 is lost
    EXPECT_EQ(tables.Cell(R, 2, mnemonic), "rule1");

    Answers answers;
    tables.Copy_Row(R, 2);
    EXPECT_TRUE(tables.Copied(R));
    // A row copied from the read table cannot be pasted into the write table; error 1302 is
    // reported and Paste_Row returns false. Pasting into the same table works at any row.
    EXPECT_FALSE(tables.Paste_Row(W, 1, answers));
    EXPECT_EQ(answers.errors, std::vector<int>{1302});
    EXPECT_TRUE(tables.Paste_Row(R, 20, answers));
    EXPECT_EQ(tables.Cell(R, 20, mnemonic), "rule1");
    // Copying a write row replaces the read copy, so Copied is true for one table at a time. Reset
    // clears the copy.
    tables.Copy_Row(W, 1);
    EXPECT_FALSE(tables.Copied(R));
    tables.Reset();
    EXPECT_FALSE(tables.Copied(W));
}

} // namespace
} // namespace gx
