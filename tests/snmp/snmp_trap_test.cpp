/*
 * Checks the SNMP trap tables and the MIB made from them. Controllo_dati checks the read and write
 * tables and reports the first failure. On_Cell_Edited keeps an index in column 0 that numbers the
 * enabled read rows. Load and Save fill in and write defaults. Build_MIB_Lists takes the enabled
 * row elements of a saved document, MIB_Object_Names makes their names legal and unique, and
 * MIB_Text writes them out. Write_MIB_File leaves its target untouched when the document cannot be
 * read. Lint tests run smilint on the generated MIB and are skipped when it or the base modules
 * are absent.
 */
#include "snmp/mib_writer.h"
#include "snmp/snmp_trap.h"

#include "common/file_io.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;
using T = SNMPTrapTables;
using Row = std::map<int, std::string>;

// A read rule that passes: the timer is off so no time is needed, it is Int with 16 bits from
// position 0 and bit 0, and it has a lowercase description and a valid address.
Row Valid_Read() {
    return {{T::kReadEnable, "Y"},
            {T::kReadCommunity, "Public"},
            {T::kReadType, "Int"},
            {T::kReadOnTimer, "N"},
            {T::kReadPosition, "0"},
            {T::kReadBit, "0"},
            {T::kReadNumBits, "16"},
            {T::kReadDescription, "temp1"},
            {T::kReadIPAddress, "192.168.1.10"},
            {T::kReadConversion, "None"}};
}

// A write rule that passes: a String of 16 with start bit 0, within the String limits the read
// checks also apply.
Row Valid_Write() {
    return {{T::kWriteEnable, "Y"},
            {T::kWriteCommunity, "Private"},
            {T::kWriteType, "String"},
            {T::kWritePosition, "4"},
            {T::kWriteBit, "0"},
            {T::kWriteNumBits, "16"},
            {T::kWriteDescription, "setpoint"},
            {T::kWriteConversion, "None"}};
}

// Unlike the manager helper, this one takes the table as well: T::kRead or T::kWrite.
void Put(RuleTables &tables, int table, int row, const Row &cells) {
    for (const auto &[column, text] : cells)
        tables.Set_Cell(table, row, column, text);
}

// An empty string means no failure.
std::string Message(const RuleTables &tables) {
    const auto failure = tables.Controllo_dati();
    return failure ? failure->message : std::string();
}

class SnmpTrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Texts().Fill_Default_Texts();
        tables.Reset();
    }
    // Writes into the test's temporary folder and returns the path. A failed write fails the test,
    // but the path is still returned.
    fs::path Write(const std::string &name, const std::string &text) {
        const fs::path path = dir / name;
        EXPECT_TRUE(Write_File_Atomic(path, text).ok());
        return path;
    }
    SNMPTrapTables tables;
    const test::TempDir dir{"gx_snmp_trap"};
};

// ---- Check ---------------------------------------------------------------------------------

struct TrapCase {
    const char *name;
    int table;
    Row change;
    const char *message;
};

class SnmpTrapCheckTest : public SnmpTrapTest, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(SnmpTrapCheckTest, FirstFailureMessage) {
    const TrapCase &c = GetParam();
    // Only the table under test gets row 1, and each case replaces or adds just the cells it
    // lists.
    Row row = c.table == T::kRead ? Valid_Read() : Valid_Write();
    for (const auto &[column, text] : c.change)
        row[column] = text;
    Put(tables, c.table, 1, row);
    EXPECT_EQ(Message(tables), c.message);
}

// Shared by every read description case, since each kind of bad name gives this same message.
const char *const kDescriptionRead =
    "Error row 1!! [SNMP Read] Description is not correct (allowed characters are \"a\"..\"z\", "
    "\"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and must be lowercase";

// A description may hold only ASCII letters and digits and must start with a lowercase letter, but
// an empty one passes. The time is checked only when the timer flag is on, and that flag is read
// regardless of case, as y shows. A String is limited to 16 bytes with start bit 0, and other
// types to 64 bits. A row whose enable is n is not checked at all.
const TrapCase kTrapCases[] = {
    {"ValidRead", T::kRead, {}, ""},
    {"ValidWrite", T::kWrite, {}, ""},
    {"CommunityWithBlank",
     T::kRead,
     {{T::kReadCommunity, "my public"}},
     "Error row 1!! [SNMP Read] Community Name is not correct (allowed characters are "
     "\"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\")"},
    {"DescriptionUpperCaseFirst", T::kRead, {{T::kReadDescription, "Temp1"}}, kDescriptionRead},
    {"DescriptionUnderscore", T::kRead, {{T::kReadDescription, "temp_1"}}, kDescriptionRead},
    {"DescriptionQuote", T::kRead, {{T::kReadDescription, "te\"mp"}}, kDescriptionRead},
    {"DescriptionNonAscii", T::kRead, {{T::kReadDescription, "temp\xC3\xA9"}}, kDescriptionRead},
    {"DescriptionDigitFirst", T::kRead, {{T::kReadDescription, "1temp"}}, kDescriptionRead},
    {"DescriptionEmptyPasses", T::kRead, {{T::kReadDescription, ""}}, ""},
    {"TypeEmpty",
     T::kRead,
     {{T::kReadType, " "}},
     "Error row 1!! [SNMP Read] Type must be selected"},
    {"TimeWithTimer",
     T::kRead,
     {{T::kReadOnTimer, "y"}, {T::kReadTime, "0"}},
     "Error row 1!! [SNMP Read] Time must be between 1 and 1000000000 ms"},
    {"TimeIgnoredWithoutTimer", T::kRead, {{T::kReadTime, "0"}}, ""},
    {"PositionEmpty",
     T::kRead,
     {{T::kReadPosition, ""}},
     "Error row 1!! [SNMP Read] Position must be selected"},
    {"StringStartBit",
     T::kRead,
     {{T::kReadType, "String"}, {T::kReadBit, "1"}},
     "Error row 1!! [SNMP Read] Start Bit must be 0 if Type is String"},
    {"StringSeventeenBytes",
     T::kRead,
     {{T::kReadType, "String"}, {T::kReadNumBits, "17"}},
     "Error row 1!! [SNMP Read] Num Bits/Bytes must be between 1 and 16 bytes"},
    {"IntSixtyFiveBits",
     T::kRead,
     {{T::kReadNumBits, "65"}},
     "Error row 1!! [SNMP Read] Num Bits/Bytes must be between 1 and 64 bits"},
    {"IpAddress",
     T::kRead,
     {{T::kReadIPAddress, "10.0.0"}},
     "Error row 1!! [SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {"ReadConversionEmpty",
     T::kRead,
     {{T::kReadConversion, ""}},
     "Error row 1!! [SNMP Read] Conversion must be selected"},
    {"WriteStartBit",
     T::kWrite,
     {{T::kWriteBit, ""}},
     "Error row 1!! [SNMP Write] Start Bit must be selected"},
    {"WriteDescription",
     T::kWrite,
     {{T::kWriteDescription, "Set"}},
     "Error row 1!! [SNMP Write] Descrtiption is not correct (allowed characters are "
     "\"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter and must be "
     "lowercase"},
    {"WriteConversion",
     T::kWrite,
     {{T::kWriteConversion, ""}},
     "Error row 1!! [SNMP Write] Conversion must be selected"},
    {"DisabledRowNotChecked", T::kRead, {{T::kReadEnable, "n"}, {T::kReadType, ""}}, ""},
};

// Names each instance after its case in the test report.
INSTANTIATE_TEST_SUITE_P(Cases, SnmpTrapCheckTest, ::testing::ValuesIn(kTrapCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Descriptions must differ across both tables, not only within one, and disabling the write row
// drops it from the comparison.
TEST_F(SnmpTrapTest, SameDescriptionInReadAndWriteFails) {
    Put(tables, T::kRead, 1, Valid_Read());
    Row write = Valid_Write();
    write[T::kWriteDescription] = "temp1";
    Put(tables, T::kWrite, 1, write);
    EXPECT_EQ(Message(tables), "Error!! The Descriptions must be all differents");
    tables.Set_Cell(T::kWrite, 1, T::kWriteEnable, "N");
    EXPECT_EQ(Message(tables), "");
}

TEST_F(SnmpTrapTest, ObjectIndexCountsEnabledRows) {
    for (int row = 1; row <= 3; ++row) {
        Row read = Valid_Read();
        read[T::kReadDescription] = "value" + std::to_string(row);
        Put(tables, T::kRead, row, read);
    }
    // Setting the cell does not renumber the rows. On_Cell_Edited does, and it returns true for
    // the Enable column and false for Type, which does not affect the index.
    tables.Set_Cell(T::kRead, 2, T::kReadEnable, "N");
    EXPECT_TRUE(tables.On_Cell_Edited(T::kRead, 2, T::kReadEnable));
    // Column 0 holds the index: enabled rows count up in order, and a disabled row gets an empty
    // cell.
    EXPECT_EQ(tables.Cell(T::kRead, 1, 0), "1");
    EXPECT_EQ(tables.Cell(T::kRead, 2, 0), "");
    EXPECT_EQ(tables.Cell(T::kRead, 3, 0), "2");
    EXPECT_EQ(tables.Cell(T::kRead, 4, 0), "3"); // reset rows are enabled
    EXPECT_FALSE(tables.On_Cell_Edited(T::kRead, 2, T::kReadType));
}

TEST_F(SnmpTrapTest, LoadDefaultsIndexAndSave) {
    // The first read row is disabled, the second has no Enable, and the write row has no Enable
    // either.
    const fs::path path =
        Write("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"N\" Community_Name=\"a\"/>"
                               "<row Community_Name=\"b\" Description=\"x\"/></SNMP_Trap_Read>"
                               "<SNMP_Trap_Write><row Community_Name=\"c\"/></SNMP_Trap_Write>"
                               "</SNMP_Trap>");
    ASSERT_TRUE(tables.Load(path).ok());
    // Load treats a missing Enable as Y, so the disabled row gets no index and index 1 goes to row
    // 2.
    EXPECT_EQ(tables.Cell(T::kRead, 1, 0), "");
    EXPECT_EQ(tables.Cell(T::kRead, 2, 0), "1");
    EXPECT_EQ(tables.Cell(T::kRead, 2, T::kReadOnTimer), "N");
    EXPECT_EQ(tables.Cell(T::kRead, 2, T::kReadConversion), "None");
    EXPECT_EQ(tables.Cell(T::kWrite, 1, T::kWriteEnable), "Y");
    EXPECT_EQ(tables.Cell(T::kWrite, 1, T::kWriteConversion), "None");
    ASSERT_TRUE(tables.Save(path).ok());
    const std::string text = Read_File_Bytes(path).value();
    // Every column is written in a fixed order even when it is empty. The flags default to N and
    // the conversion to None.
    EXPECT_EQ(text.rfind("<SNMP_Trap><SNMP_Trap_Read><row Enable=\"N\" Community_Name=\"a\" "
                         "Type=\"\" On_Change=\"N\" On_Command=\"N\" On_Timer=\"N\" Time=\"\" "
                         "Position=\"\" Bit=\"\" NumBits=\"\" Description=\"\" IP_Address=\"\" "
                         "Conversion=\"None\" Mnemonic=\"\"/>",
                         0),
              0u)
        << text;
    // The version comment follows the closing root element.
    EXPECT_NE(text.find("</SNMP_Trap><!--SW_VERSION = 1.000-->"), std::string::npos) << text;
}

// ---- MIB names -----------------------------------------------------------------------------

struct NameCase {
    const char *typed;
    const char *descriptor;
};

class MibDescriptorTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(MibDescriptorTest, LegalDescriptor) {
    // A descriptor keeps only ASCII letters and digits and lowercases the first letter. It is
    // prefixed with n when it would start with a digit, as 1st becomes n1st, and it is empty when
    // nothing is left.
    EXPECT_EQ(MIB_Descriptor(GetParam().typed), GetParam().descriptor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MibDescriptorTest,
    ::testing::Values(NameCase{"temp1", "temp1"}, NameCase{"Temp1", "temp1"},
                      NameCase{"boiler temp", "boilertemp"}, NameCase{"te\"mp'1", "temp1"},
                      NameCase{"temp_1-a", "temp1a"}, NameCase{"caf\xC3\xA9 bar", "cafbar"},
                      NameCase{"1st", "n1st"}, NameCase{"", ""}, NameCase{"\"\" __ ", ""},
                      NameCase{"\xC3\xA9\xC3\xA9", ""}));

TEST(MibNames, LongNamesAreCutTo64) {
    // Two hundred letters are cut to the first 64.
    EXPECT_EQ(MIB_Descriptor(std::string(200, 'a')), std::string(64, 'a'));
}

// Worked through the read list: data, trapval1, TRAPS and enterprises meet names the MIB already
// uses and take n2. Temp becomes temp, so the later temp becomes tempn2. The empty fourth
// description takes bufferinval4, and the typed bufferinval4 then becomes bufferinval4n2. In the
// write list, temp skips the taken n2 and gets tempn3. The empty second entry gets bufferoutval2.
// Of the two 200-letter names, the first is cut to 64 letters and the second to 62 letters plus
// n2, which keeps it at 64.
TEST(MibNames, UniqueAgainstFixedNamesAndEachOther) {
    MibLists lists;
    for (const char *typed :
         {"data", "Temp", "temp", "", "trapval1", "bufferinval4", "TRAPS", "enterprises"})
        lists.read.push_back({.description = typed});
    lists.write = {{.description = "temp"},
                   {.description = ""},
                   {.description = std::string(200, 'b')},
                   {.description = std::string(200, 'b')}};
    const MibNames names = MIB_Object_Names(lists);
    EXPECT_EQ(names.read,
              (std::vector<std::string>{"datan2", "temp", "tempn2", "bufferinval4", "trapval1n2",
                                        "bufferinval4n2", "tRAPSn2", "enterprisesn2"}));
    EXPECT_EQ(names.write[0], "tempn3");
    EXPECT_EQ(names.write[1], "bufferoutval2");
    EXPECT_EQ(names.write[2], std::string(64, 'b'));
    EXPECT_EQ(names.write[3], std::string(62, 'b') + "n2");
}

// ---- MIB text ------------------------------------------------------------------------------

TEST_F(SnmpTrapTest, MibListsTakeEnabledRowsOnly) {
    // Enable is read regardless of case, so y counts. Unlike Load, the lists leave out the row
    // with no Enable. Type int counts as an integer, and the row with no Type does not.
    const fs::path path =
        Write("SNMP_Trap.xml",
              "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"y\" Description=\"temp1\" Type=\"int\"/>"
              "<row Description=\"noenable\" Type=\"Int\"/><row Enable=\"N\" Description=\"off\"/>"
              "<row Enable=\"Y\" Description=\"name\"/></SNMP_Trap_Read>"
              "<SNMP_Trap_Write><row Enable=\"Y\" Type=\"String\"/></SNMP_Trap_Write></SNMP_Trap>");
    const Result<MibLists> lists = Build_MIB_Lists(path);
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->read.size(), 2u);
    EXPECT_EQ(lists->read[0].description, "temp1");
    EXPECT_TRUE(lists->read[0].is_int);
    EXPECT_FALSE(lists->read[1].is_int);
    ASSERT_EQ(lists->write.size(), 1u);

    const std::string text = MIB_Text(*lists);
    // The first read object is number 1 under bufferinval, and notification trapval1 carries it.
    // The write row with no description takes the name bufferoutval1. Every line ends in CR LF.
    EXPECT_NE(text.find("\r\ntemp1 OBJECT-TYPE SYNTAX Integer32 MAX-ACCESS read-only STATUS "
                        "current DESCRIPTION \"temp1\" ::= { bufferinval 1 }\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\ntrapval1 NOTIFICATION-TYPE OBJECTS { temp1 } STATUS current "
                        "DESCRIPTION \"temp1\" ::= { trapsval 1 }\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\nbufferoutval1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write "
                        "STATUS current DESCRIPTION \"bufferoutval1\" ::= { bufferoutval 1 }\r\n"),
              std::string::npos);
    // The module opens with its definitions header and closes with END, and it does not import
    // RFC1155.
    EXPECT_EQ(text.rfind("GATEWAY DEFINITIONS ::= BEGIN\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 5), "END\r\n");
    EXPECT_EQ(text.find("RFC1155"), std::string::npos);
}

// The table and the MIB read the same objects: the `row` elements, another element is none.
TEST_F(SnmpTrapTest, ElementsThatAreNotRowsAreNoObjects) {
    // Load and Build_MIB_Lists both skip the note element, so temp1 is read row 1 in each.
    const fs::path path =
        Write("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read><note Enable=\"Y\" Description=\"n\"/>"
                               "<row Enable=\"Y\" Description=\"temp1\" Type=\"Int\"/>"
                               "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(tables.Cell(T::kRead, 1, T::kReadDescription), "temp1");
    EXPECT_EQ(tables.Cell(T::kRead, 2, T::kReadDescription), "");
    const Result<MibLists> lists = Build_MIB_Lists(path);
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->read.size(), 1u);
    EXPECT_EQ(lists->read[0].description, "temp1");
}

TEST_F(SnmpTrapTest, MibOfMissingDocumentHasOnlyTheFixedObjects) {
    // A missing document is not an error: the MIB then holds only fixed objects such as
    // bufferoutblk8, with no numbered read objects or notifications.
    const Result<MibLists> lists = Build_MIB_Lists(dir / "SNMP_Trap.xml");
    ASSERT_TRUE(lists);
    const std::string text = MIB_Text(*lists);
    EXPECT_EQ(text.find("NOTIFICATION-TYPE OBJECTS"), std::string::npos);
    EXPECT_EQ(text.find("{ bufferinval 1 }"), std::string::npos);
    EXPECT_NE(text.find("bufferoutblk8 OBJECT-TYPE"), std::string::npos);
}

TEST_F(SnmpTrapTest, UnreadableDocumentWritesNoMib) {
    const fs::path doc = Write("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>");
    const fs::path target = Write("out.mib", "old");
    // The document stops after two open elements, so reading fails before anything is written.
    const auto status = Write_MIB_File(doc, target);
    EXPECT_FALSE(status.ok());
    // A reading error says that the input could not be read, and which file.
    EXPECT_EQ(status.error().rfind("Error! The input could not be read, so nothing was written: " +
                                       Path_Text(doc) + ":\n",
                                   0),
              0u)
        << status.error();
    // The existing target keeps its old text.
    EXPECT_EQ(Read_File_Bytes(target).value(), "old");
}

// ---- smilint -------------------------------------------------------------------------------

// The IETF base modules the MIB imports: smilint's Debian package ships without them, the npm
// package net-snmp carries them (installed in tools/checkers by the set-up).
fs::path Base_Modules() {
    return fs::path(GX_CHECKERS_DIR) / "node_modules" / "net-snmp" / "lib" / "mibs";
}

bool Have_Smilint() {
    // system returns 0 only when the shell finds the command, and the output of the lookup is
    // discarded.
    return std::system("command -v smilint >/dev/null 2>&1") == 0;
}

std::string Run_Smilint(const fs::path &mib, const std::string &options) {
    // Runs smilint through a shell with SMIPATH pointing at the base modules, and returns
    // everything it printed, errors included through 2>&1. An empty result means no messages, and
    // it is also what comes back when the pipe cannot be opened.
    const std::string command = "SMIPATH='" + Base_Modules().string() + "' smilint " + options +
                                " '" + mib.string() + "' 2>&1";
    std::string output;
    if (FILE *pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        // Reads in 4096-byte chunks until fread returns 0 at the end of the output.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

// Two warnings of the highest level remain by design: the module keeps its name "GATEWAY"
// (the convention asks for "-MIB"), and the notifications keep the numbers the gateway sends
// (below "trapsval", whose own number is 1, so they have no SMIv1 trap form).
const char *const kKeptByDesign = "-i module-name-suffix -i notification-not-reversible";

class SmilintTest : public SnmpTrapTest {
protected:
    void SetUp() override {
        SnmpTrapTest::SetUp();
        // A missing linter or base module skips the test rather than failing it.
        if (!Have_Smilint())
            GTEST_SKIP() << "smilint (Debian package smitools) is not installed";
        if (!fs::exists(Base_Modules() / "SNMPv2-TC.mib"))
            GTEST_SKIP() << "the SNMPv2 base modules are not installed in " << Base_Modules()
                         << " (./test.sh installs the npm package net-snmp in tools/checkers)";
    }
    // Writes the MIB of a document through the same path as the command and lints it.
    void Expect_Clean(const std::string &document) {
        const fs::path doc = Write("SNMP_Trap.xml", document);
        const fs::path mib = dir / "GATEWAY.mib";
        ASSERT_TRUE(Write_MIB_File(doc, mib).ok());
        // At level 6 with the two kept checks ignored, smilint must print nothing.
        EXPECT_EQ(Run_Smilint(mib, std::string("-l 6 ") + kKeptByDesign), "");
        // Nothing else at the highest level.
        const std::string all = Run_Smilint(mib, "-l 6 -m");
        // Walks the output one newline-ended line at a time; any text after the last newline is
        // not looked at.
        for (std::size_t at = all.find('\n'), from = 0; at != std::string::npos;
             from = at + 1, at = all.find('\n', from)) {
            const std::string line = all.substr(from, at - from);
            EXPECT_TRUE(line.find("{module-name-suffix}") != std::string::npos ||
                        line.find("{notification-not-reversible}") != std::string::npos)
                << line;
        }
        // At level 4 smilint must also print nothing, with no checks ignored.
        EXPECT_EQ(Run_Smilint(mib, "-l 4"), "");
    }
};

std::string Rows(const std::string &section, const std::vector<std::string> &rows) {
    // For example, Rows("A", {"<row/>"}) gives <A><row/></A>.
    std::string text = "<" + section + ">";
    for (const std::string &row : rows)
        text += row;
    return text + "</" + section + ">";
}

TEST_F(SmilintTest, EmptyTable) {
    Expect_Clean("<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
}

TEST_F(SmilintTest, TypicalTable) {
    Expect_Clean(
        "<SNMP_Trap>" +
        Rows("SNMP_Trap_Read", {"<row Enable=\"Y\" Description=\"temp1\" Type=\"Int\"/>",
                                "<row Enable=\"Y\" Description=\"status\" Type=\"String\"/>",
                                "<row Enable=\"N\" Description=\"off\" Type=\"Int\"/>"}) +
        Rows("SNMP_Trap_Write", {"<row Enable=\"Y\" Description=\"setpoint\" Type=\"Int\"/>"}) +
        "</SNMP_Trap>");
}

// 256 objects in each table, with every kind of name a user may have typed or a document may
// hold: blanks, quotation marks, non-ASCII letters, duplicates, fixed names, 200 characters.
TEST_F(SmilintTest, FullTableWithBadNames) {
    // Sixteen names, so k % 16 runs through them 16 times in each table. The names go into the XML
    // unescaped, so &quot; reaches the document as an entity.
    const std::vector<std::string> typed = {"temp 1",
                                            "te&quot;mp",
                                            "caf\xC3\xA9",
                                            "temp1",
                                            "Temp1",
                                            "data",
                                            "traps",
                                            "trapval3",
                                            "",
                                            "1abc",
                                            "enterprises",
                                            std::string(200, 'x'),
                                            std::string(200, 'x'),
                                            "Integer32",
                                            "a-b_c",
                                            "bufferinval12"};
    std::vector<std::string> read;
    std::vector<std::string> write;
    for (int k = 0; k < 256; ++k) {
        const std::string &name = typed[static_cast<std::size_t>(k) % typed.size()];
        // Even-numbered objects are Int and odd-numbered ones are String, so both syntaxes appear
        // with every name.
        const std::string type = k % 2 == 0 ? "Int" : "String";
        read.push_back("<row Enable=\"Y\" Description=\"" + name + "\" Type=\"" + type + "\"/>");
        write.push_back("<row Enable=\"Y\" Description=\"" + name + "\" Type=\"" + type + "\"/>");
    }
    read.push_back("<row Enable=\"Y\" Description=\"beyond\" Type=\"Int\"/>"); // 257th: left out
    Expect_Clean("<SNMP_Trap>" + Rows("SNMP_Trap_Read", read) + Rows("SNMP_Trap_Write", write) +
                 "</SNMP_Trap>");
    const std::string text = Read_File_Bytes(dir / "GATEWAY.mib").value();
    // The 256th read object is the last one to get a notification.
    EXPECT_NE(text.find("trapval256 NOTIFICATION-TYPE"), std::string::npos);
    EXPECT_EQ(text.find("trapval257"), std::string::npos);
    EXPECT_EQ(text.find("beyond"), std::string::npos);
}

// A type the list does not have reaches the MIB as a string (only "Int", in any case, is an
// integer there): the table says so as a warning on the rows the export takes; "int" and an
// empty type (which the check refuses) are no warning.
TEST_F(SnmpTrapTest, ATypeTheListDoesNotHaveIsWarnedAboutAsTheMibTakesIt) {
    // Rows 1 to 4 get a leading blank, lowercase, an unknown word and an empty type, in that
    // order.
    const char *types[] = {" Int", "int", "Integer", ""};
    for (int row = 1; row <= 4; ++row) {
        Row read = Valid_Read();
        read[T::kReadType] = types[row - 1];
        read[T::kReadDescription] = "d" + std::to_string(row);
        Put(tables, T::kRead, row, read);
    }
    std::vector<std::string> warnings;
    for (const CheckFailure &warning : tables.Warnings())
        warnings.push_back(warning.message);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "SNMP Read: Row 1, Type \" Int\" is not one of Int, String; an "
                            "export takes it as String",
                            "SNMP Read: Row 3, Type \"Integer\" is not one of Int, String; an "
                            "export takes it as String"}));
    const fs::path path = dir / "SNMP_Trap.xml";
    ASSERT_TRUE(tables.Save(path).ok());
    const Result<MibLists> lists = Build_MIB_Lists(path);
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->read.size(), 4u);
    // After the save, only row 2's lowercase int is an integer. The blank before Int in row 1
    // makes it a string, and row 4's empty type is still listed.
    EXPECT_FALSE(lists->read[0].is_int);
    EXPECT_TRUE(lists->read[1].is_int);
    EXPECT_FALSE(lists->read[2].is_int);
}

} // namespace
} // namespace gx
