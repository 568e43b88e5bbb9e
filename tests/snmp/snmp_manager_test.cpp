/*
 * Checks the SNMP manager rule table. Controllo_dati reports the first failing cell of the enabled
 * rows, with its message, row and column, and it also catches duplicate rules across rows and a
 * budget on the strings the rules use. Load fills in defaults for attributes a document leaves
 * out, and Save writes every column back in a fixed order. Each test starts from reset tables with
 * the default texts loaded, since the expected messages come from that text table. Each case takes
 * a valid rule and changes only the cells it tests, in row 1.
 */
#include "snmp/snmp_manager.h"

#include "common/file_io.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gx {
namespace {

using C = SNMPManagerTables;
using Row = std::map<int, std::string>; // column -> cell text

// Version 2 with a community, so no version 3 security cells are needed. The timer is on, with a
// time inside 1 to 100000000 ms.
Row Valid_Rule() {
    return {{C::kEnable, "Y"},
            {C::kIPAddress, "192.168.1.125"},
            {C::kVersion, "2"},
            {C::kCommunity, "Public"},
            {C::kOID, "1.3.6.1.2.1.1.1.0"},
            {C::kType, "Int"},
            {C::kMode, "Get"},
            {C::kOnTimer, "Y"},
            {C::kTime, "1000"},
            {C::kPosition, "0"},
            {C::kNumberBytes, "2"},
            {C::kConvertFrom, "None"}};
}

// Writes into table 0, the only table the manager uses here. Cells not in the map keep whatever
// Reset left in them.
void Put(RuleTables &tables, int row, const Row &cells) {
    for (const auto &[column, text] : cells)
        tables.Set_Cell(0, row, column, text);
}

// An empty string means no failure, so a case that expects success compares against "".
std::string Message(const RuleTables &tables) {
    const auto failure = tables.Controllo_dati();
    return failure ? failure->message : std::string();
}

class SnmpManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Texts().Fill_Default_Texts();
        tables.Reset();
    }
    SNMPManagerTables tables;
};

struct ManagerCase {
    const char *name;
    Row change; // cells of row 1 that differ from a valid rule
    const char *message;
};

class SnmpManagerCheckTest : public SnmpManagerTest,
                             public ::testing::WithParamInterface<ManagerCase> {};

TEST_P(SnmpManagerCheckTest, FirstFailureMessage) {
    Row row = Valid_Rule();
    // Changed cells overwrite the valid rule's cells. Columns the valid rule lacks, such as the
    // security level, are added.
    for (const auto &[column, text] : GetParam().change)
        row[column] = text;
    Put(tables, 1, row);
    EXPECT_EQ(Message(tables), GetParam().message);
}

// IP parts are trimmed before they are read. An OID component may be 4294967295 but not one more,
// a 129-character OID fails, and an OID of blanks counts as empty. The time is checked only when
// the timer is on, and the position is never checked. Under version 3, an empty security level
// asks for an auth mode. The level is matched after trimming and regardless of case, and Auth Priv
// needs a priv mode as well.
const ManagerCase kManagerCases[] = {
    {"Valid", {}, ""},
    {"IpPartsTrimmed", {{C::kIPAddress, " 10 . 0 . 0 . 1 "}}, ""},
    {"IpFourthPartTwoDots",
     {{C::kIPAddress, "1.2.3.4.5"}},
     "Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {"OidLeadingDot", {{C::kOID, ".1.3"}}, "Error row 1!! OID string cannot start with a \".\""},
    {"OidTrailingDot", {{C::kOID, "1.3."}}, "Error row 1!! OID string cannot finish with a \".\""},
    {"OidDoubleDot",
     {{C::kOID, "1..3"}},
     "Error row 1!! OID string cannot contains two or more consecutive \".\""},
    {"OidLetter",
     {{C::kOID, "1.3.a"}},
     "Error row 1!! OID string can contains only number and \".\""},
    {"OidBlankInside",
     {{C::kOID, "1.3 .6"}},
     "Error row 1!! OID string can contains only number and \".\""},
    {"OidComponentTooBig",
     {{C::kOID, "1.4294967296"}},
     "Error row 1!! OID string cannot contains number major of $FFFFFFFF between two \".\""},
    {"OidLargestComponent", {{C::kOID, "1.4294967295"}}, ""},
    {"OidTooLong",
     {{C::kOID, std::string(129, '1')}},
     "Error row 1!! OID string is too much length"},
    {"OidEmpty", {{C::kOID, "  "}}, "Error row 1!! OID string cannot be empty"},
    {"TimeOnlyWithTimer", {{C::kOnTimer, "N"}, {C::kTime, ""}}, ""},
    {"TimeZero", {{C::kTime, "0"}}, "Error row 1!! Time must be between 1 and 100000000 ms"},
    {"BytesTooMany",
     {{C::kNumberBytes, "1025"}},
     "Error row 1!! Number bytes must be between 0 and 1024"},
    {"ConversionEmpty", {{C::kConvertFrom, " "}}, "Error row 1!! Conversion not selected"},
    {"Version2NoCredentials", {{C::kVersion, "2"}, {C::kSecurityLevel, ""}}, ""},
    {"V3AuthPrivWithoutPrivMode",
     {{C::kVersion, "3"}, {C::kSecurityLevel, "Auth Priv"}, {C::kAuthMode, "MD5"}},
     "Error row 1!! Priv Mode must be selected"},
    {"V3NoAuthNoPrivPasses", {{C::kVersion, "3"}, {C::kSecurityLevel, "NoAuth NoPriv"}}, ""},
    {"V3EmptyLevelAsksAuthMode",
     {{C::kVersion, "3"}, {C::kSecurityLevel, ""}},
     "Error row 1!! Auth Mode must be selected"},
    {"V3AuthNoPrivNeedsOnlyAuth",
     {{C::kVersion, "3"}, {C::kSecurityLevel, " auth nopriv "}, {C::kAuthMode, "SHA"}},
     ""},
    {"DisabledRowNotChecked", {{C::kEnable, "N"}, {C::kOID, "x"}}, ""},
    {"PositionNeverChecked", {{C::kPosition, "99999"}}, ""},
};

// Names each instance after its case, so a failure is reported as, for example, OidDoubleDot.
INSTANTIATE_TEST_SUITE_P(Cases, SnmpManagerCheckTest, ::testing::ValuesIn(kManagerCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SnmpManagerTest, FailureNamesTheOidCell) {
    Row row = Valid_Rule();
    row[C::kOID] = "1..3";
    Put(tables, 1, row);
    const auto failure = tables.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->row, 1);
    EXPECT_EQ(failure->column, C::kOID);
}

TEST_F(SnmpManagerTest, SameAddressVersionAndOidInTwoEnabledRules) {
    Put(tables, 1, Valid_Rule());
    Put(tables, 2, Valid_Rule());
    // Row 2's address differs only by blanks and still matches row 1, so addresses are compared
    // after trimming.
    tables.Set_Cell(0, 2, C::kIPAddress, " 192.168.1.125 ");
    EXPECT_EQ(Message(tables), "Error in rows 1 and 2!! Same IP Address, Version and OID used");
    // A disabled rule takes no part in the duplicate check.
    tables.Set_Cell(0, 2, C::kEnable, "N");
    EXPECT_EQ(Message(tables), "");
    tables.Set_Cell(0, 2, C::kEnable, "Y");
    // A different version makes the two rules distinct, even with the same address and OID.
    tables.Set_Cell(0, 2, C::kVersion, "1");
    EXPECT_EQ(Message(tables), "");
}

TEST_F(SnmpManagerTest, StringBudgetCountsOidsAndVersion3Credentials) {
    // 1 + 10 OIDs of 127 characters (+ 1 each); the tenth rule is version 3 and counts its
    // user and its authentication password, not its privacy password.
    std::string oid_base;
    // Sixty copies of "1." give 120 characters, and the seven-digit suffix brings each OID to 127
    // while keeping them all distinct.
    for (int k = 0; k < 60; ++k)
        oid_base += "1.";
    for (int row = 1; row <= 10; ++row) {
        Row rule = Valid_Rule();
        rule[C::kOID] = oid_base + std::to_string(1000000 + row);
        Put(tables, row, rule);
    }
    Put(tables, 10,
        {{C::kVersion, "3"},
         {C::kSecurityLevel, "Auth NoPriv"},
         {C::kAuthMode, "MD5"},
         {C::kUser, "user"},
         {C::kAuthPass, "secret12"},
         {C::kPrivPass, "never"}});
    // 1 + 10 × 128 = 1281. Adding 5 for the four-letter user and 9 for the eight-character
    // password, each one longer than its text, gives 1295.
    EXPECT_EQ(tables.String_Budget(), 1 + 10 * 128 + 5 + 9);
    EXPECT_EQ(Message(tables), "");
}

TEST_F(SnmpManagerTest, StringBudgetLimit) {
    // 368 rules of 128 bytes reach 1 + 368 * 128 = 47105.
    std::string oid_base;
    for (int k = 0; k < 60; ++k)
        oid_base += "1.";
    for (int row = 1; row <= 368; ++row) {
        Row rule = Valid_Rule();
        rule[C::kOID] = oid_base + std::to_string(1000000 + row);
        Put(tables, row, rule);
    }
    // 47105 is past the limit, so the check fails with the budget message rather than a row
    // message.
    EXPECT_EQ(tables.String_Budget(), 47105);
    EXPECT_EQ(Message(tables),
              "Error!! Too many charaters used for Community Name / User, OID, AuthPass and "
              "PrivPass");
    // With its address cleared, row 368 no longer adds its 128 bytes, which leaves 46977, and the
    // empty address raises no failure of its own.
    tables.Set_Cell(0, 368, C::kIPAddress, "");
    EXPECT_EQ(Message(tables), "");
}

TEST_F(SnmpManagerTest, LoadDefaultsAndSaveRoundTrip) {
    const test::TempDir dir("gx_snmp_manager");
    const std::filesystem::path path = dir / "SNMP_Manager.xml";
    // The document sets only two attributes of one row, so Enable, the flags, the conversion and
    // the user must come from Load's defaults.
    ASSERT_TRUE(Write_File_Atomic(path, "<SNMP_Manager_Access><row IP_Address=\"10.0.0.1\" "
                                        "OID=\"1.3.6\"/></SNMP_Manager_Access>")
                    .ok());
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(tables.Cell(0, 1, C::kEnable), "Y");
    EXPECT_EQ(tables.Cell(0, 1, C::kOnChange), "N");
    EXPECT_EQ(tables.Cell(0, 1, C::kCancel), "N");
    EXPECT_EQ(tables.Cell(0, 1, C::kConvertFrom), "None");
    EXPECT_EQ(tables.Cell(0, 1, C::kUser), "");
    // The quote and the angle brackets must be escaped by Save and restored by Load, as the reload
    // below checks.
    tables.Set_Cell(0, 1, C::kAuthPass, "pa\"ss<word>");
    ASSERT_TRUE(tables.Save(path).ok());
    const std::string text = Read_File_Bytes(path).value();
    // rfind at position 0 checks that the text starts with this prefix. Attributes come in column
    // order, and absent ones are written as empty strings.
    EXPECT_EQ(text.rfind("<SNMP_Manager_Access><row Enable=\"Y\" IP_Address=\"10.0.0.1\" "
                         "Version=\"\" Community_String=\"\" OID=\"1.3.6\"",
                         0),
              0u)
        << text;
    // Save adds a version comment to the document.
    EXPECT_NE(text.find("<!--SW_VERSION = 1.000-->"), std::string::npos);
    SNMPManagerTables again;
    ASSERT_TRUE(again.Load(path).ok());
    EXPECT_EQ(again.Cell(0, 1, C::kAuthPass), "pa\"ss<word>");
}

} // namespace
} // namespace gx
