/*
 * Tests the export of the OPC UA variable table to a NodeSet2 document. The tests cover which
 * table rows become variables, how names become unique browse names, which checks refuse an
 * export, and whether the written file loads into a node-opcua checker. The helpers fill cells of
 * table 0 of OpcUaVariableTables directly, with VarSetLength giving the Length a type fixes.
 * NodeSet_Variables picks the rows and Browse_Names maps their names; NodeSet_Document builds the
 * text, and Write_NodeSet_File and Export_NodeSet run the table check before they write. The two
 * tests that load the file into the stack are skipped when the checker tools are missing.
 */
#include "opcua/nodeset_export.h"

#include "common/file_io.h"
#include "opcua/variable_document.h"
#include "support/node_script.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gx::NodeSetVariable;

// Designated initializers must follow the declaration order of NodeSetVariable's fields.
NodeSetVariable Variable(std::string type, std::string name, bool writable = false,
                         std::uint32_t length = 0) {
    return {.type_name = std::move(type),
            .length = length,
            .writable = writable,
            .name = std::move(name),
            .row = 0};
}

using V = gx::OpcUaVariableTables;

class NodeSetExportTest : public ::testing::Test {
protected:
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }

    // Always writes to table 0; rows and columns count from 1.
    void Set(int row, int column, const std::string &text) {
        m_table.Set_Cell(0, row, column, text);
    }
    // Fills one row in the order the editor does: the type first and then the Length it fixes. A
    // length given here overrides that Length; the name and access come last.
    void Row(int number, const std::string &type, const std::string &name,
             const std::string &access, const std::string &length = "") {
        Set(number, V::kType, type);
        m_table.VarSetLength(number, type);
        // The position is the row number times ten, so row 3 sits at 30.
        Set(number, V::kPosition, std::to_string(number * 10));
        if (!length.empty())
            Set(number, V::kLength, length);
        Set(number, V::kName, name);
        Set(number, V::kReadWrite, access);
    }

    // Each test has its own temporary folder for documents and exports.
    const gx::test::TempDir m_dir{"gx_nodeset"};
    V m_table;
};

// One case: the names given and the browse names expected for them, in the same order.
struct NameCase {
    std::vector<std::string> names;
    std::vector<std::string> browse_names;
};

class BrowseNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(BrowseNameTest, NamesAreMappedToUniqueBrowseNames) {
    std::vector<NodeSetVariable> variables;
    for (const std::string &name : GetParam().names)
        variables.push_back(Variable("Int16", name));
    EXPECT_EQ(gx::Browse_Names(variables), GetParam().browse_names);
}

// Names are kept as given, bytes outside ASCII and XML-special characters included. Empty or blank
// names become Variable_ plus their position, surrounding blanks are trimmed and a tab becomes an
// underscore. A suffix skips names already taken, including generated ones.
INSTANTIATE_TEST_SUITE_P(
    Mapping, BrowseNameTest,
    ::testing::Values(
        NameCase{{"Temp", "Label \xC3\xA9", "A&B <x>/y.z"},
                 {"Temp", "Label \xC3\xA9", "A&B <x>/y.z"}},
        NameCase{{"", "  ", "Valve"}, {"Variable_1", "Variable_2", "Valve"}},
        NameCase{{" Pump 1 ", "Tab\there"}, {"Pump 1", "Tab_here"}},
        // The second "Temp" would take "Temp_2", which the third variable already holds.
        NameCase{{"Temp", "Temp_2", "Temp", "Temp"}, {"Temp", "Temp_2", "Temp_3", "Temp_4"}},
        NameCase{{"Variable_2", ""}, {"Variable_2", "Variable_2_2"}},
        // Case matters in browse names: these are two names.
        NameCase{{"flow", "Flow"}, {"flow", "Flow"}}));

// The first name is cut to 512 characters; the duplicate's base is cut shorter, so with its _2 it
// still stays within the limit.
TEST(BrowseNameLimits, LongNamesAreCutAndStayUniqueWithinTheLimit) {
    const std::string long_name(600, 'x');
    const std::vector<std::string> names =
        gx::Browse_Names({Variable("Byte", long_name), Variable("Byte", long_name)});
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], std::string(512, 'x'));
    EXPECT_EQ(names[1], std::string(504, 'x') + "_2");
}

TEST_F(NodeSetExportTest, TheServedRowsAreTheEnabledTypedRowsUpToTheFirstEmptyRow) {
    Row(1, "Int16", "A", "Read Only");
    Row(2, "String", "B", "Read/Write", "32");
    Row(3, "Float", "C", "Read/Write");
    // A disabled row is left out, even though it has a type.
    Set(3, V::kEnable, "N");
    // Row 4 gets a Length that is not a number; its access is cleared below.
    Row(4, "ByteString", "D", "", "abc");
    Set(4, V::kEnable, "y"); // ticked: a save writes "Y"
    Set(4, V::kReadWrite, "");
    // Row 5 stays empty, so row 6 lies after the first empty row and is not served.
    Row(6, "Byte", "after the gap", "Read/Write");
    const std::vector<NodeSetVariable> variables = gx::NodeSet_Variables(m_table);
    ASSERT_EQ(variables.size(), 3u);
    EXPECT_EQ(variables[0].row, 1);
    EXPECT_FALSE(variables[0].writable);
    // Int16 gets its Length 2 from VarSetLength.
    EXPECT_EQ(variables[0].length, 2u);
    EXPECT_EQ(variables[1].row, 2);
    EXPECT_TRUE(variables[1].writable);
    // The String keeps the 32 given to Row.
    EXPECT_EQ(variables[1].length, 32u);
    // As the image compiler reads them: a Length that is no number is 1, an empty access is
    // read only.
    EXPECT_EQ(variables[2].row, 4);
    EXPECT_EQ(variables[2].length, 1u);
    EXPECT_FALSE(variables[2].writable);
}

// The window exports the rows a save writes, read as the image compiler reads the saved
// document: boxes written as the editor reads them, the rows kept beyond the table, attributes
// a kept row lacks.
TEST_F(NodeSetExportTest, TheWindowExportsWhatASaveWritesAsTheCompilerReadsIt) {
    std::string rows;
    const char *enables[] = {"Enable=\"Y\" ", "Enable=\"y\" ", "Enable=\"N\" ", ""};
    // The document has kRows + 3 rows, three more than the table holds, following a pattern by
    // index i (row i + 1). Enable cycles through Y, y, N and none; every fifth Length is x; every
    // third row is Read/Write; each name ends in an escaped ampersand.
    for (int i = 0; i < V::kRows + 3; ++i)
        rows += std::string("<row ") + enables[i % 4] + "Type=\"Byte\" Position=\"" +
                std::to_string(i) + "\" Length=\"" + (i % 5 == 0 ? "x" : "1") +
                "\" Name=\"v" + std::to_string(i) + "&amp;\" ReadWrite=\"" +
                (i % 3 == 0 ? "Read/Write" : "Read Only") + "\"/>";
    // One more kept row, with no type, makes four rows beyond the table.
    rows += R"(<row Enable="Y" Name="kept, no type"/>)";
    const fs::path document = m_dir / "OPC_UA_Server.xml";
    ASSERT_TRUE(gx::Write_File_Atomic(document, "<OPC_UA_Server><OPC_UA_Server_Variables>" +
                                                    rows + "</OPC_UA_Server_Variables>"
                                                           "</OPC_UA_Server>")
                    .ok());
    ASSERT_TRUE(m_table.Load(document).ok());
    ASSERT_EQ(m_table.Surplus_Rows(0), 4);
    Set(3, V::kEnable, "y"); // "N" before: a save writes "Y"

    // Flattens each variable into one string, so the two lists compare field by field and any
    // difference prints readably.
    auto fields = [](const std::vector<NodeSetVariable> &variables) {
        std::vector<std::string> lines;
        for (const NodeSetVariable &v : variables)
            lines.push_back(v.type_name + "|" + std::to_string(v.length) + "|" +
                            (v.writable ? "w" : "r") + "|" + v.name + "|" +
                            std::to_string(v.row));
        return lines;
    };
    // The text the table would save is parsed back as the compiler parses it, and its rows go
    // through the same selection.
    const auto saved = gx::Parse_OPC_UA_Row_Views(m_table.Document_Text());
    ASSERT_TRUE(saved.ok()) << saved.error();
    const std::vector<std::string> exported = fields(gx::NodeSet_Variables(m_table));
    EXPECT_EQ(exported, fields(gx::NodeSet_Variables(saved->Rows_By_Name())));
    // 188 of the table's 250 rows are ticked (every fourth one is "N"), one more by the edit;
    // of the kept rows, those whose Enable is "Y".
    ASSERT_EQ(exported.size(), 191u);
    // Index 0 is row 1 (i = 0): Enable Y, its Length x read as 1, Read/Write since 0 is a multiple
    // of 3, and the ampersand unescaped.
    EXPECT_EQ(exported[0], "Byte|1|w|v0&|1");
    // Row 3 had N in the document; the edit ticks it, so it is the third variable. Since 2 is no
    // multiple of 3, it is read only.
    EXPECT_EQ(exported[2], "Byte|1|r|v2&|3");
    // Index 189 is document row 253 (i = 252, Enable Y), a kept row. Rows 251 (N) and 252 (no
    // Enable) are not served; 252 is a multiple of 3, so the row is writable.
    EXPECT_EQ(exported[189], "Byte|1|w|v252&|253");
    // The kept row without a type comes last, with an empty type name, Length 1 and read-only
    // access.
    EXPECT_EQ(exported[190], "|1|r|kept, no type|254");
}

TEST_F(NodeSetExportTest, ATypeOutsideTheTableIsRefusedWithItsRow) {
    Row(1, "Int16", "A", "Read Only");
    // This type differs from Int16 only in case, and that is enough for the whole document to be
    // refused, naming row 2.
    Row(2, "int16", "B", "Read Only");
    const auto document = gx::NodeSet_Document(gx::NodeSet_Variables(m_table));
    ASSERT_FALSE(document.ok());
    EXPECT_EQ(document.error(),
              "Error row 2!! The type is not one of the OPC UA types, nothing is exported: int16");
}

TEST_F(NodeSetExportTest, TheTableCheckRunsFirstAndAFailureLeavesTheFileAlone) {
    const fs::path target = m_dir / "model.xml";
    ASSERT_TRUE(gx::Write_File_Atomic(target, "earlier export").ok());
    Row(1, "Int16", "A", "Read Only");
    // Position 2000 fails the table check, so the earlier export must stay untouched.
    Set(1, V::kPosition, "2000");
    const auto written = gx::Write_NodeSet_File(m_table, target);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "Error row 1!! Position Must be Between 0 and 2000");
    EXPECT_EQ(*gx::Read_File_Bytes(target), "earlier export");
}

// A file that cannot be written says why: the target is a folder.
TEST_F(NodeSetExportTest, AFailedWriteGivesTheReason) {
    Row(1, "Int16", "a", "Read/Write");
    const fs::path target = m_dir / "model.xml";
    // A folder with content at the target path makes the write fail with the system's reason.
    fs::create_directories(target / "inside");
    const auto written = gx::Write_NodeSet_File(m_table, target);
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().find("model.xml"), std::string::npos) << written.error();
    EXPECT_NE(written.error().find("Is a directory"), std::string::npos) << written.error();
}

TEST_F(NodeSetExportTest, AnUnreadableDocumentExportsNothing) {
    const fs::path document = m_dir / "OPC_UA_Server.xml";
    // A document that stops inside a tag cannot be parsed.
    ASSERT_TRUE(gx::Write_File_Atomic(document, "<OPC_UA_Server><row").ok());
    const auto written = gx::Export_NodeSet(document, m_dir / "model.xml");
    ASSERT_FALSE(written.ok());
    // The message names the document that could not be read.
    EXPECT_EQ(written.error().rfind("Error! The variable document cannot be read: nothing is "
                                    "exported.\n" +
                                        gx::Path_Text(document) + ": ",
                                    0),
              0u)
        << written.error();
    EXPECT_FALSE(fs::exists(m_dir / "model.xml"));
}

// The file loads into the OPC UA stack as an information model, and the stack sees each
// variable with the name, type, access, length and default value of its row.
TEST_F(NodeSetExportTest, TheExportLoadsIntoTheOpcUaStack) {
    // The stack tests run only where the checker tools are installed; otherwise the reason is
    // reported as the skip message.
    if (const std::string why = gx::test::Node_Checker_Missing(GX_OPCUA_TOOLS_DIR, "node-opcua");
        !why.empty())
        GTEST_SKIP() << why;
    int number = 1;
    // Row n gets the n-th name of kOpcUaTypeNames, named V plus its type and writable; the rows
    // below overwrite rows 2, 12 and 14.
    for (const std::string_view type : gx::kOpcUaTypeNames)
        Row(number++, std::string(type), "V " + std::string(type), "Read/Write");
    // Row 2 becomes a read-only Signed Byte, which the stack sees as SByte with access 1.
    Row(2, "Signed Byte", "Read only", "Read Only");
    Row(12, "String", "Label \xC3\xA9", "Read/Write", "32");
    // An empty name becomes Variable_14, after its row number.
    Row(14, "UInt16", "", "Read Only");
    // (Two enabled rows with one name are refused by the table's check before any export.)
    Row(15, "Int32", "Other", "Read Only");
    const fs::path target = m_dir / "GX114.NodeSet2.xml";
    ASSERT_TRUE(gx::Write_NodeSet_File(m_table, target).ok());

    // The script loads the file and reports one line per node; the lines are compared in order
    // with the expected list.
    const gx::test::ScriptRun run = gx::test::Run_Node_Script("load-nodeset.js", {target.string()});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    using gx::test::Variable_Line;
    // The device object comes first, then one line per row in row order. Writable rows have access
    // 3 and read-only ones 1. The String has its length 32, and the ByteString row, given no
    // length, has 10.
    const std::vector<std::string> expected = {
        gx::test::kDeviceObjectLine,
        Variable_Line("V Boolean", "Boolean", 3, "false"),
        Variable_Line("Read only", "SByte", 1, "0"),
        Variable_Line("V Byte", "Byte", 3, "0"),
        Variable_Line("V Int16", "Int16", 3, "0"),
        Variable_Line("V UInt16", "UInt16", 3, "0"),
        Variable_Line("V Int32", "Int32", 3, "0"),
        Variable_Line("V UInt32", "UInt32", 3, "0"),
        Variable_Line("V Int64", "Int64", 3, "0"),
        Variable_Line("V UInt64", "UInt64", 3, "0"),
        Variable_Line("V Float", "Float", 3, "0"),
        Variable_Line("V Double", "Double", 3, "0"),
        Variable_Line("Label \xC3\xA9", "String", 3, "", ",\"MaxStringLength\":32"),
        Variable_Line("V ByteString", "ByteString", 3, "", ",\"MaxByteStringLength\":10"),
        Variable_Line("Variable_14", "UInt16", 1, "0"),
        Variable_Line("Other", "Int32", 1, "0"),
    };
    EXPECT_EQ(run.lines, expected) << run.output;
}

TEST_F(NodeSetExportTest, TheStackRefusesADamagedFile) {
    if (const std::string why = gx::test::Node_Checker_Missing(GX_OPCUA_TOOLS_DIR, "node-opcua");
        !why.empty())
        GTEST_SKIP() << why;
    const fs::path target = m_dir / "damaged.xml";
    // A document that stops in the middle of an element must make the loader exit with code 1.
    ASSERT_TRUE(gx::Write_File_Atomic(target, "<UANodeSet><UAObject").ok());
    EXPECT_EQ(gx::test::Run_Node_Script("load-nodeset.js", {target.string()}).exit_code, 1);
}

} // namespace
