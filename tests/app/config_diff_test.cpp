/*
 * Tests Diff_Configurations and its companions by writing two configuration folders, either
 * through the shared fixture or through an editor's own table core, diffing them and checking the
 * result. Lines flattens a ConfigurationDiff into short strings so that a whole result can be
 * compared in one EXPECT_EQ, and Diff_Lines runs the folder diff and feeds it to Lines. The tests
 * cover how table rows are paired, text that the editors read alike, documents present on one side
 * only, parameter captions and order, channel tables, DeviceNet offsets, scopes, unreadable input,
 * document file names and every registered editor.
 */
#include "app/config_diff.h"

#include "app/editor_registry.h"
#include "common/file_io.h"
#include "devicenet/dnet_network.h"
#include "devicenet/dnet_offsets.h"
#include "dmx/dmx_default_values.h"
#include "support/configuration_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::ConfigurationFixture;
using test::TempDir;

// A diff in short lines, to compare whole results: "DOC changed", "  KEY old>new",
// "  TABLE row OLD>NEW changed Column=old>new ...", "  TABLE row N added".
std::vector<std::string> Lines(const ConfigurationDiff &diff) {
    // Documents come in the diff's own order, and within each document its parameter lines come
    // before its table lines, so an expected vector must list them in that order.
    std::vector<std::string> lines;
    for (const DocumentDiff &document : diff.documents) {
        lines.push_back(document.document + " " + std::string(Diff_Change_Word(document.change)));
        for (const ParameterChange &parameter : document.parameters)
            lines.push_back("  " + parameter.key + " " + parameter.old_value + ">" +
                            parameter.new_value);
        for (const TableChange &table : document.tables) {
            for (const RowChange &row : table.rows) {
                std::string line = "  " + table.caption + " row ";
                // A changed row prints both its row numbers because inserts and deletes above it
                // can move it, as in "row 3>4 changed Port=502>503", followed by one
                // column=old>new pair for each differing cell.
                if (row.change == DiffChange::Changed) {
                    line += std::to_string(row.old_row) + ">" + std::to_string(row.new_row) +
                            " changed";
                    for (const CellChange &cell : row.cells)
                        line += " " + cell.column + "=" + cell.old_value + ">" + cell.new_value;
                } else {
                    // An added row exists only on the new side and a removed row only on the old
                    // side, so each prints the single number it has, such as "row 2 added" or "row
                    // 4 removed".
                    line += std::to_string(row.change == DiffChange::Added ? row.new_row
                                                                           : row.old_row) +
                            " " + std::string(Diff_Change_Word(row.change));
                }
                lines.push_back(line);
            }
        }
    }
    return lines;
}

std::vector<std::string> Diff_Lines(const fs::path &a, const fs::path &b,
                                    const DiffScope &scope = {}) {
    // On failure the EXPECT reports the diff's error, and the function returns the single line
    // "failed" rather than dereferencing the errored Result, so the caller's EXPECT_EQ also fails
    // visibly.
    const Result<ConfigurationDiff> diff = Diff_Configurations(a, b, scope);
    EXPECT_TRUE(diff.ok()) << (diff.ok() ? "" : diff.error());
    return diff.ok() ? Lines(*diff) : std::vector<std::string>{"failed"};
}

// ---- Rows of a table: what a reader sees changed, not what moved -------------------------

using Rules = std::vector<ConfigurationFixture::Rule>;
// Each rule takes its other cells from the fixture's Read_Rule, so two rules built here differ
// only where the IP address or mnemonic differ.
ConfigurationFixture::Rule Rule(const std::string &ip, const std::string &mnemonic) {
    return ConfigurationFixture::Read_Rule(ip, mnemonic);
}
// The rule is taken by value, so the caller's rule, such as an element of kFour, keeps its value
// and only the returned copy has the overwritten attribute.
ConfigurationFixture::Rule With(ConfigurationFixture::Rule rule, const std::string &attribute,
                                const std::string &value) {
    rule[attribute] = value;
    return rule;
}

struct AlignCase {
    const char *name;
    Rules old_rules;
    Rules new_rules;
    std::vector<std::string> expected;
};

// The four rules share every cell but IP_Address and Mnemonic, and their Port is 502, as the
// expected "Port=502>503" of the ChangeOneCell case shows.
const Rules kFour = {Rule("10.0.0.1", "A"), Rule("10.0.0.2", "B"), Rule("10.0.0.3", "C"),
                     Rule("10.0.0.4", "D")};

std::vector<AlignCase> Align_Cases() {
    // Only the Modbus Read table differs between the two sides, so every case expects this
    // document line first and then its row lines.
    const std::string doc = "ModbusTCPM_SetAccess.xml changed";
    const Rules &f = kFour;
    // An unrelated rule: every cell differs from those of the four.
    ConfigurationFixture::Rule other = {{"Enable", "N"},
                                        {"IP_Address", "172.16.0.9"},
                                        {"Port", "1502"},
                                        {"Slave_ID", "9"},
                                        {"Type", "Coil Status"},
                                        {"Address", "77"},
                                        {"NPoint", "16"},
                                        {"PollTime", "50"},
                                        {"MaxError", "3"},
                                        {"Position", "40"},
                                        {"Bit", "2"},
                                        {"Swap", "Y"},
                                        {"SwapWord", "Y"},
                                        {"Mnemonic", "Z"}};
    // Worked example, InsertAboveAChangedRow: X enters at new row 2, so old C (row 3) now sits at
    // new row 4 with Port 503. The diff pairs it with its old version ("3>4 changed") instead of
    // reporting a removal and an addition, and A, B and D, which are equal, are not listed.
    return {
        {"InsertAtTheTop",
         f,
         {Rule("10.0.0.9", "X"), f[0], f[1], f[2], f[3]},
         {doc, "  Modbus Read row 1 added"}},
        {"DeleteInTheMiddle", f, {f[0], f[2], f[3]}, {doc, "  Modbus Read row 2 removed"}},
        {"DeleteTheLast", f, {f[0], f[1], f[2]}, {doc, "  Modbus Read row 4 removed"}},
        {"ChangeOneCell",
         f,
         {f[0], f[1], With(f[2], "Port", "503"), f[3]},
         {doc, "  Modbus Read row 3>3 changed Port=502>503"}},
        // The changed row has moved down: it keeps its old and its new number.
        {"InsertAboveAChangedRow",
         f,
         {f[0], Rule("10.0.0.9", "X"), f[1], With(f[2], "Port", "503"), f[3]},
         {doc, "  Modbus Read row 2 added", "  Modbus Read row 3>4 changed Port=502>503"}},
        // A row replaced by one with nothing in common is a removal and an addition.
        {"ReplaceByAnUnrelatedRule",
         f,
         {f[0], other, f[2], f[3]},
         {doc, "  Modbus Read row 2 removed", "  Modbus Read row 2 added"}},
        // Changed rows keep their old versions around a row inserted above them and a row
        // deleted between them; the inserted row differs from its neighbours in two cells only.
        {"ChangedRowsAroundInsertedAndDeletedOnes",
         f,
         {With(f[0], "Port", "503"), Rule("10.0.0.9", "X"), f[1], With(f[3], "Port", "503")},
         {doc, "  Modbus Read row 1>1 changed Port=502>503", "  Modbus Read row 2 added",
          "  Modbus Read row 3 removed", "  Modbus Read row 4>4 changed Port=502>503"}},
        {"EmptyTheTable",
         {f[0], f[1]},
         {},
         {doc, "  Modbus Read row 1 removed", "  Modbus Read row 2 removed"}},
        {"FillAnEmptyTable", {}, {f[0]}, {doc, "  Modbus Read row 1 added"}},
    };
}

class AlignRows : public ::testing::TestWithParam<AlignCase> {};

// Both sides are built from one fixture that differs only in modbus_read, so any other line in the
// result would be a fault of the diff.
TEST_P(AlignRows, ListsWhatAReaderOfTheTablesSeesChanged) {
    const AlignCase &c = GetParam();
    const TempDir dir("gx_diff_align");
    ConfigurationFixture old_config;
    old_config.modbus_read = c.old_rules;
    // Copying old_config before the rules are replaced keeps every other document identical
    // between the two folders.
    ConfigurationFixture new_config = old_config;
    new_config.modbus_read = c.new_rules;
    old_config.Write(dir / "old");
    new_config.Write(dir / "new");
    EXPECT_EQ(Diff_Lines(dir / "old", dir / "new"), c.expected);
}

// The generator names each instance after AlignCase::name, so a failure reports the case, for
// example ConfigDiff/AlignRows.DeleteTheLast.
INSTANTIATE_TEST_SUITE_P(ConfigDiff, AlignRows, ::testing::ValuesIn(Align_Cases()),
                         [](const auto &info) { return std::string(info.param.name); });

// Every rule changed (no equal row to pair first) with rules deleted and inserted among them:
// each rule is still listed against its old version, and only the deleted and inserted ones
// are removals and additions.
TEST(ConfigDiff, EveryRowChangedAroundInsertedAndDeletedRows) {
    const TempDir dir("gx_diff_every_row");
    ConfigurationFixture old_config;
    Rules old_rules;
    for (int i = 0; i < 200; ++i)
        old_rules.push_back(Rule("10.1." + std::to_string(i / 200) + "." + std::to_string(i % 200),
                                 "M" + std::to_string(i)));
    Rules new_rules;
    std::vector<std::string> expected = {"ModbusTCPM_SetAccess.xml changed"};
    // The expected lines are built in the same pass as new_rules, so new_rules.size() + 1 is
    // always the new row number of the next rule pushed.
    for (int i = 0; i < 200; ++i) {
        // The insertion is pushed before old rule 120 is handled: i = 1 to 119 without 57 leaves
        // 118 rules, so the new rule becomes row 119, and old row 121 becomes "121>120 changed
        // Mnemonic=M120>N120".
        if (i == 120) {
            expected.push_back("  Modbus Read row " + std::to_string(new_rules.size() + 1) +
                               " added");
            new_rules.push_back(Rule("10.9.9.9", "Inserted"));
        }
        // Old rows 1 and 57 are left out of new_rules, so each is listed as removed at its place
        // among the changed rows. Old row 2 then moves up to new row 1.
        if (i == 0 || i == 57) {
            expected.push_back("  Modbus Read row " + std::to_string(i + 1) + " removed");
            continue;
        }
        // Every kept rule gets a new Mnemonic, so no row is equal on both sides and the diff
        // cannot anchor on identical rows.
        expected.push_back("  Modbus Read row " + std::to_string(i + 1) + ">" +
                           std::to_string(new_rules.size() + 1) + " changed Mnemonic=M" +
                           std::to_string(i) + ">N" + std::to_string(i));
        new_rules.push_back(
            With(old_rules[static_cast<std::size_t>(i)], "Mnemonic", "N" + std::to_string(i)));
    }
    old_config.modbus_read = old_rules;
    ConfigurationFixture new_config = old_config;
    new_config.modbus_read = new_rules;
    old_config.Write(dir / "old");
    new_config.Write(dir / "new");
    EXPECT_EQ(Diff_Lines(dir / "old", dir / "new"), expected);
}

// ---- Documents as their editors read them ------------------------------------------------

// What the XML text holds beyond what an editor reads is no difference: other element order,
// elements the editor ignores, attributes in another order, rows after a table's last rule
// that repeat a reset row.
TEST(ConfigDiff, TextThatTheEditorsReadAlikeIsNoDifference) {
    const TempDir dir("gx_diff_alike");
    ConfigurationFixture config;
    config.Write(dir / "old");
    fs::create_directories(dir / "new");
    // The Modbus document is copied byte for byte, so only ParGen.xml and OPC_UA_Server.xml hold
    // text that differs from the old side.
    fs::copy_file(dir / "old" / "ModbusTCPM_SetAccess.xml",
                  dir / "new" / "ModbusTCPM_SetAccess.xml");
    std::string parameters = *Read_File_Bytes(dir / "old" / "ParGen.xml");
    // The fixture's ParGen.xml must contain "<Eth_Conn". If it did not, find would return npos and
    // insert would throw std::out_of_range rather than add the unknown element.
    parameters.insert(parameters.find("<Eth_Conn"), "<Not_A_Key>1</Not_A_Key>");
    ASSERT_TRUE(Write_File_Atomic(dir / "new" / "ParGen.xml", parameters).ok());
    ASSERT_TRUE(
        Write_File_Atomic(dir / "new" / "OPC_UA_Server.xml",
                          "<Other_Root>\n  <OPC_UA_Server_Variables>\n"
                          "    <row Type=\"Int16\" Enable=\"Y\" Position=\"0\" Length=\"2\" "
                          "Name=\"Temperature\" ReadWrite=\"Read/Write\" Mnemonic=\"\"/>\n"
                          "    <row Mnemonic=\"bar\" ReadWrite=\"Read Only\" Name=\"Pressure\" "
                          "Length=\"4\" Position=\"2\" Type=\"Float\" Enable=\"Y\"/>\n"
                          "  </OPC_UA_Server_Variables>\n</Other_Root>")
            .ok());
    EXPECT_EQ(Diff_Lines(dir / "old", dir / "new"), std::vector<std::string>{});
}

// The rows a document holds beyond its table are compared too: the editor keeps them for the
// document. A box is compared by the editor's and the device's reading: "y" ticks the
// variables' Enable for the editor, not for the device, so "Y" to "y" is a difference.
TEST(ConfigDiff, RowsBeyondTheTableAreComparedAndBoxesByBothReadings) {
    const TempDir dir("gx_diff_surplus");
    auto write = [&](const std::string &side, const std::string &enable,
                     const std::string &last_name) {
        std::string rows;
        // The two sides are built by the same loop, so they differ only in row 1's Enable and row
        // 251's Name, and those are the only two lines expected.
        for (int row = 1; row <= 251; ++row) {
            const std::string name = row == 251 ? last_name : "v" + std::to_string(row);
            rows += "<row Enable=\"" + (row == 1 ? enable : std::string("Y")) +
                    "\" Type=\"Byte\" Position=\"" + std::to_string(row) +
                    "\" Length=\"1\" Name=\"" + name + "\" ReadWrite=\"Read Only\" Mnemonic=\"\"/>";
        }
        fs::create_directories(dir / side);
        ASSERT_TRUE(Write_File_Atomic(dir / side / "OPC_UA_Server.xml",
                                      "<OPC_UA_Server><OPC_UA_Server_Variables>" + rows +
                                          "</OPC_UA_Server_Variables></OPC_UA_Server>")
                        .ok());
    };
    // The old side writes "Y" and "v251", and the new side writes "y" and "last", so each
    // difference shows up as a changed cell of its own row.
    write("old", "Y", "v251");
    write("new", "y", "last");
    EXPECT_EQ(Diff_Lines(dir / "old", dir / "new"),
              (std::vector<std::string>{
                  "OPC_UA_Server.xml changed",
                  "  Definition of OPC UA Server Variables row 1>1 changed Enable=Y>y",
                  "  Definition of OPC UA Server Variables row 251>251 changed Name=v251>last"}));
}

// A document on one side only is compared with what its editor shows without it: a parameter
// document holding the defaults adds nothing but itself.
TEST(ConfigDiff, ADocumentOnOneSideIsComparedWithItsEditorsDefaults) {
    const TempDir dir("gx_diff_one_side");
    ConfigurationFixture old_config;
    // The old side keeps only the variables document, so there is no old ParGen.xml to compare the
    // new one against.
    old_config.parameters.reset();
    old_config.modbus_read.reset();
    old_config.modbus_write.reset();
    ConfigurationFixture new_config = old_config;
    // The new side's ParameterSet holds only default values, so ParGen.xml is reported as added
    // with no parameter lines, while the dropped variables list each of their two rows as removed.
    new_config.parameters = ParameterSet{};
    new_config.variables.reset();
    old_config.Write(dir / "old");
    new_config.Write(dir / "new");
    EXPECT_EQ(Diff_Lines(dir / "old", dir / "new"),
              (std::vector<std::string>{
                  "ParGen.xml added",
                  "OPC_UA_Server.xml removed",
                  "  Definition of OPC UA Server Variables row 1 removed",
                  "  Definition of OPC UA Server Variables row 2 removed",
              }));
    // Missing on both sides: nothing to compare.
    fs::create_directories(dir / "empty");
    // When the same empty folder is used on both sides, the diff succeeds with no lines rather
    // than failing because the documents are missing.
    EXPECT_EQ(Diff_Lines(dir / "empty", dir / "empty"), std::vector<std::string>{});
}

// The captions a parameter shows in its window, from the text table.
TEST(ConfigDiff, ParametersAreNamedAsTheirWindowShowsThem) {
    struct Case {
        const char *key;
        const char *caption;
    };
    // Keys with a byte index take a ", byte N" suffix, as in IP4 and GAT1, and a key that no panel
    // shows yields an empty caption.
    for (const Case &c : {
             Case{"OPC_UA_Server_Port", "OPC UA Server / Port"},
             Case{"OPC_UA_Server_IP4", "OPC UA Server / IP Address, byte 4"},
             Case{"OPC_UA_Server_EN_GAT", "OPC UA Server / Gateway"},
             Case{"EtherNetIP_GAT1", "EtherNet/IP / Gateway, byte 1"},
             Case{"Eth_Conn_Device_Name", "Ethernet Connection / Device Name (Hostname)"},
             Case{"NTP_Poll_Time", "NTP (Network Time Protocol) / Poll Time (seconds)"},
             Case{"BACnet_Type", ""}, // no panel of this model shows it
         }) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Parameter_Caption(c.key), c.caption);
    }
}

TEST(ConfigDiff, ChangedParametersInDocumentOrder) {
    const TempDir dir("gx_diff_parameters");
    ConfigurationFixture old_config;
    ConfigurationFixture new_config = old_config;
    // Three values change in an order other than their order in the document.
    new_config.parameters->NTP_Poll_Time = "2000";
    // Index 3 of the array is the key OPC_UA_Server_IP4, which changes from 10 to 20.
    new_config.parameters->OPC_UA_Server_IP[3] = "20";
    // The boolean is written as 0 or 1, so it appears as "0>1".
    new_config.parameters->OPC_UA_Server_EN_GAT = true;
    old_config.Write(dir / "old");
    new_config.Write(dir / "new");
    // The expected lines follow the document's key order, IP4, then EN_GAT, then NTP, and not the
    // order in which the test set the values.
    EXPECT_EQ(
        Diff_Lines(dir / "old", dir / "new"),
        (std::vector<std::string>{"ParGen.xml changed", "  OPC_UA_Server_IP4 10>20",
                                  "  OPC_UA_Server_EN_GAT 0>1", "  NTP_Poll_Time 1000>2000"}));
}

// A table whose rows are channels compares channel by channel; channels that one side does
// not have and the other holds unset are not listed.
TEST(ConfigDiff, RowsThatAreChannelsAreComparedByNumber) {
    const TempDir dir("gx_diff_channels");
    auto write = [&](const fs::path &folder, const std::vector<std::string> &values) {
        fs::create_directories(folder);
        DMXDefaultValueTables tables;
        // Value i goes into row i + 1 of table 0, so channel n holds values[n - 1].
        for (std::size_t i = 0; i < values.size(); ++i)
            tables.Set_Cell(0, static_cast<int>(i) + 1, DMXDefaultValueTables::kDefaultValue,
                            values[i]);
        ASSERT_TRUE(tables.Save(folder / "DMX_Default_Values.xml").ok());
    };
    write(dir / "old", {"1", "2", "3", "4"});
    // Each value moves up by one channel. Aligning rows would pair old rows 2 to 4 with new rows 1
    // to 3 as equal, but comparing by channel number gives three changed channels, and channel 4,
    // which is 4 on both sides, is not listed.
    write(dir / "new", {"2", "3", "4", "4"});
    EXPECT_EQ(Diff_Lines(dir / "old", dir / "new"),
              (std::vector<std::string>{"DMX_Default_Values.xml changed",
                                        "  DMX Default Value row 1>1 changed Default Value=1>2",
                                        "  DMX Default Value row 2>2 changed Default Value=2>3",
                                        "  DMX Default Value row 3>3 changed Default Value=3>4"}));
}

// The byte offsets of each DeviceNet slave, read with the network as the offset window reads
// them, and read alone (a version-control copy) with the slaves the document holds.
TEST(ConfigDiff, DeviceNetOffsetsPerSlaveInAFolderAndAlone) {
    const TempDir dir("gx_diff_offsets");
    auto write = [&](const fs::path &folder, const std::string &offset) {
        fs::create_directories(folder);
        DeviceNetNetworkTables network;
        // The single slave has ID 5, two input bytes and one output byte, and that ID gives the
        // caption "ID Slave 5".
        network.Set_Cell(0, 1, DeviceNetNetworkTables::kId, "5");
        network.Set_Cell(0, 1, DeviceNetNetworkTables::kByteIn, "2");
        network.Set_Cell(0, 1, DeviceNetNetworkTables::kByteOut, "1");
        ASSERT_TRUE(network.Save(folder / "DNETM_Net.xml").ok());
        DeviceNetOffsets offsets;
        // Loading from the folder lets the offsets read the DNETM_Net.xml just saved beside them,
        // which tells them which slaves exist.
        ASSERT_TRUE(offsets.Load(ProjectContext(folder)).ok());
        // Row 2 of the Byte In grid gets the offset, which is "None" on the old side and "7" on
        // the new side.
        offsets.Table_Grid(DeviceNetOffsets::kByteIn).Set_Cell(2, DeviceNetOffsets::kOffset, offset);
        offsets.Store_Selected_Node();
        ASSERT_TRUE(offsets.Save(folder / "DNETM_DefOff.xml").ok());
    };
    write(dir / "old", "None");
    write(dir / "new", "7");
    const std::vector<std::string> expected = {
        "DNETM_DefOff.xml changed", "  ID Slave 5: Byte In row 2>2 changed Offset=None>7"};
    EXPECT_EQ(Diff_Lines(dir / "old", dir / "new"), expected);
    // The two files are diffed directly by their document kind, outside a folder, and the result
    // must match the folder diff line for line.
    const Result<ConfigurationDiff> alone =
        Diff_Document_Files(ProjectFile::DNETM_DefOff, dir / "old" / "DNETM_DefOff.xml",
                            dir / "new" / "DNETM_DefOff.xml");
    ASSERT_TRUE(alone.ok()) << alone.error();
    EXPECT_EQ(Lines(*alone), expected);
}

// ---- Scope: what a device's images hold ---------------------------------------------------

TEST(ConfigDiff, AScopeLeavesOutDocumentsAndFields) {
    const TempDir dir("gx_diff_scope");
    ConfigurationFixture old_config;
    ConfigurationFixture new_config = old_config;
    (*new_config.variables)[1]["Mnemonic"] = "mbar";
    (*new_config.variables)[1]["Position"] = "6";
    (*new_config.modbus_read)[0]["Port"] = "503";
    old_config.Write(dir / "old");
    new_config.Write(dir / "new");
    // The scope keeps only the OPC UA document, and its field filter drops Mnemonic. The Modbus
    // Port change and the "mbar" mnemonic therefore vanish, leaving only Position 2>6 on row 2.
    const DiffScope scope{
        .documents = {ProjectFile::OPC_UA_Server},
        .field = [](ProjectFile, std::string_view field) { return field != "Mnemonic"; }};
    EXPECT_EQ(Diff_Lines(dir / "old", dir / "new", scope),
              (std::vector<std::string>{
                  "OPC_UA_Server.xml changed",
                  "  Definition of OPC UA Server Variables row 2>2 changed Position=2>6"}));
}

// ---- What cannot be compared ---------------------------------------------------------------

TEST(ConfigDiff, AFolderOrDocumentThatCannotBeReadIsAFailureNamingIt) {
    const TempDir dir("gx_diff_unreadable");
    ConfigurationFixture().Write(dir / "good");
    // Each bad side fails in a different way: malformed XML, a directory where a file is expected,
    // a row missing required attributes, and a path ("none-such") that is never created.
    fs::create_directories(dir / "malformed");
    ASSERT_TRUE(Write_File_Atomic(dir / "malformed" / "OPC_UA_Server.xml", "<OPC_UA_Server>").ok());
    fs::create_directories(dir / "folder" / "ParGen.xml");
    fs::create_directories(dir / "incomplete");
    ASSERT_TRUE(Write_File_Atomic(dir / "incomplete" / "ModbusTCPM_SetAccess.xml",
                                  "<R><Modbus_Read><row Enable=\"Y\"/></Modbus_Read></R>")
                    .ok());
    struct Case {
        const char *side;
        std::string message;
    };
    // The messages name the full path, so every expected message is built from the temporary
    // directory's own text.
    const std::string base = Path_Text(dir.path());
    for (const Case &c : {
             Case{"malformed", base + "/malformed/OPC_UA_Server.xml cannot be read: Malformed XML"},
             Case{"folder", base + "/folder/ParGen.xml cannot be read: Is a directory"},
             Case{"incomplete", base + "/incomplete/ModbusTCPM_SetAccess.xml: Error!! The "
                                       "document is incomplete: row 1 of Modbus_Read lacks"},
             Case{"none-such", base + "/none-such cannot be read: No such file or directory"},
         }) {
        SCOPED_TRACE(c.side);
        // Each bad input is tried as the old side and as the new side, so both directions must
        // report the same failure.
        for (const bool old_side : {true, false}) {
            const fs::path good = dir / "good";
            const fs::path bad = dir / c.side;
            const Result<ConfigurationDiff> diff =
                old_side ? Diff_Configurations(bad, good) : Diff_Configurations(good, bad);
            ASSERT_FALSE(diff.ok());
            // Only the start of the message is pinned, so text after it, such as the attributes
            // that the incomplete row lacks, may vary.
            EXPECT_TRUE(diff.error().starts_with(c.message)) << diff.error();
        }
    }
    // A regular file given where a folder is expected is a failure of its own, matched exactly.
    ASSERT_TRUE(Write_File_Atomic(dir / "file", "x").ok());
    const Result<ConfigurationDiff> file = Diff_Configurations(dir / "good", dir / "file");
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error(), base + "/file cannot be read: Not a directory");
}

// ---- Names of documents --------------------------------------------------------------------

TEST(ConfigDiff, DocumentsAreKnownByTheirNamesAndTheirVersionControlCopies) {
    struct Case {
        const char *name;
        std::optional<ProjectFile> document;
    };
    // A name matches only exactly or after a prefix ending in an underscore. A prefix without an
    // underscore, a suffix after ".xml", a change of letter case or an empty name all give
    // nullopt.
    for (const Case &c : {
             Case{"ParGen.xml", ProjectFile::ParGen},
             Case{"Xq3Zb1_ParGen.xml", ProjectFile::ParGen},
             Case{"CAN_Rec_Frames.xml", ProjectFile::CAN_Rec_Frames},
             Case{"a1_J1939_Rec_Frames.xml", ProjectFile::J1939_Rec_Frames},
             Case{"DNETM_Net.xml", ProjectFile::DNETM_Net},
             Case{"MyParGen.xml", std::nullopt},
             Case{"ParGen.xml.orig", std::nullopt},
             Case{"parGen.xml", std::nullopt},
             Case{"", std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Document_Of_File_Name(c.name), c.document);
    }
}

// ---- Every editor of the registry -----------------------------------------------------------

// Every document an editor edits can be compared, and every table of a rule-table editor shows
// under a caption of its own with captioned columns: a rule written in every table of a
// document shows as that many tables.
TEST(ConfigDiff, EveryTableOfEveryEditorIsComparedUnderItsOwnCaptions) {
    const TempDir dir("gx_diff_registry");
    fs::create_directories(dir / "empty");
    for (const EditorDescriptor &editor : Editors()) {
        // ProjectFile::Count is not a document, so editors carrying it are skipped.
        if (editor.document == ProjectFile::Count)
            continue;
        const std::string name(Project_File_Name(editor.document));
        SCOPED_TRACE(name);
        // Every editor's document must have a diff reader, even one that has no rule tables to
        // fill.
        EXPECT_TRUE(Has_Diff_Reader(editor.document));
        if (editor.tables == nullptr)
            continue;
        const std::unique_ptr<RuleTables> tables = editor.tables();
        // Row 1 of every table gets "1" in every column from index 1 on, so each table has one row
        // to show.
        for (int t = 0; t < tables->Table_Count(); ++t) {
            const RuleTableSchema &schema = tables->table_schema(t);
            for (int c = 1; c < schema.Column_Count(); ++c)
                tables->Set_Cell(t, 1, c, "1");
        }
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        ASSERT_TRUE(tables->Save(folder / name).ok());
        // Diffing against an empty folder makes the document "added", so every table with a row
        // contributes a TableChange whose first row lists its cells.
        const Result<ConfigurationDiff> diff = Diff_Configurations(dir / "empty", folder);
        ASSERT_TRUE(diff.ok()) << diff.error();
        ASSERT_EQ(diff->documents.size(), 1u);
        EXPECT_EQ(diff->documents[0].change, DiffChange::Added);
        // The document must yield exactly one TableChange for each table of the editor, and none
        // may merge into another.
        ASSERT_EQ(static_cast<int>(diff->documents[0].tables.size()), tables->Table_Count());
        std::set<std::string> captions;
        std::set<std::string> table_names;
        for (const TableChange &table : diff->documents[0].tables) {
            EXPECT_FALSE(table.caption.empty());
            captions.insert(table.caption);
            table_names.insert(table.table);
            ASSERT_FALSE(table.rows.empty());
            for (const CellChange &cell : table.rows[0].cells) {
                // Each cell must carry both a column caption and an attribute name, and the
                // attribute is printed so that a failure names the offending cell.
                EXPECT_FALSE(cell.column.empty()) << table.caption << " " << cell.attribute;
                EXPECT_FALSE(cell.attribute.empty()) << table.caption;
            }
        }
        // Captions and table names must each be unique within the document, which shows that every
        // table appears under its own caption.
        EXPECT_EQ(static_cast<int>(captions.size()), tables->Table_Count());
        EXPECT_EQ(static_cast<int>(table_names.size()), tables->Table_Count());
    }
}

} // namespace
} // namespace gx
