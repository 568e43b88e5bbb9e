#include "opcua/variable_document.h"

#include "common/file_io.h"
#include "opcua/variable_table.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using gx::OpcUaVariable;

constexpr const char *kHead = "<OPC_UA_Server><OPC_UA_Server_Variables>";
constexpr const char *kTail = "</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->";

std::string Document(const std::string &rows) {
    if (rows.empty())
        return "<OPC_UA_Server><OPC_UA_Server_Variables/></OPC_UA_Server><!--SW_VERSION = 1.001-->";
    return kHead + rows + kTail;
}

class OpcUaDocumentTest : public ::testing::Test {
protected:
    gx::OpcUaLoadResult Load_Text(const std::string &text) {
        EXPECT_TRUE(gx::Write_File_Atomic(m_path, text).ok());
        return gx::Load_OPC_UA_Variables(m_path);
    }
    std::string Saved_Text() {
        auto bytes = gx::Read_File_Bytes(m_path);
        EXPECT_TRUE(bytes.ok());
        return bytes.ok() ? *bytes : std::string();
    }

    const gx::test::TempDir m_dir{"gx_opcua_doc"};
    const fs::path m_path = m_dir / "OPC_UA_Server.xml";
};

TEST_F(OpcUaDocumentTest, MissingFileGivesTheResetTableAndSavesNoRow) {
    const auto loaded = gx::Load_OPC_UA_Variables(m_path);
    EXPECT_FALSE(loaded.unreadable);
    EXPECT_TRUE(loaded.surplus.empty());
    for (const OpcUaVariable &row : loaded.table.rows) {
        EXPECT_TRUE(row.Enable);
        EXPECT_FALSE(row.Holds_Data());
    }
    ASSERT_TRUE(gx::Save_OPC_UA_Variables(loaded.table, m_path).ok());
    EXPECT_EQ(Saved_Text(), Document(""));
}

TEST_F(OpcUaDocumentTest, SavesRowsUpToTheFirstEmptyTypeWithSevenAttributesInOrder) {
    gx::OpcUaVariableTable table;
    gx::Reset(table);
    auto set = [&](int number, bool enable, std::string type, std::string position,
                   std::string name, std::string access, std::string mnemonic) {
        OpcUaVariable &row = table.row(number);
        row.Enable = enable;
        row.Type = type;
        gx::VarSetLength(row, type);
        row.Position = position;
        row.Name = name;
        row.ReadWrite = access;
        row.Mnemonic = mnemonic;
    };
    set(1, true, "Int16", "10", "Temp", "Read/Write", "");
    set(2, false, "String", " 12 ", "A & <b>", "Read Only", "\"q\"");
    table.row(2).Length = "32";
    set(4, true, "Byte", "5", "Lost", "", "");
    ASSERT_TRUE(gx::Save_OPC_UA_Variables(table, m_path).ok());
    EXPECT_EQ(
        Saved_Text(),
        Document("<row Enable=\"Y\" Type=\"Int16\" Position=\"10\" Length=\"2\" Name=\"Temp\" "
                 "ReadWrite=\"Read/Write\" Mnemonic=\"\"/>"
                 "<row Enable=\"N\" Type=\"String\" Position=\" 12 \" Length=\"32\" "
                 "Name=\"A &amp; &lt;b>\" ReadWrite=\"Read Only\" "
                 "Mnemonic=\"&quot;q&quot;\"/>"));
    // Reading back gives the same cells (texts as typed, not trimmed).
    const auto loaded = gx::Load_OPC_UA_Variables(m_path);
    EXPECT_EQ(loaded.table.row(2).Position, " 12 ");
    EXPECT_EQ(loaded.table.row(2).Name, "A & <b>");
    EXPECT_EQ(loaded.table.row(2).Mnemonic, "\"q\"");
    EXPECT_FALSE(loaded.table.row(2).Enable);
    EXPECT_TRUE(loaded.table.row(4).Is_Empty());
}

TEST_F(OpcUaDocumentTest, LoadAppliesTypeRulesThenStoredTexts) {
    const auto loaded = Load_Text(
        Document("<row Enable=\"Y\" Type=\"String\" Position=\"0\" Length=\"32\" Name=\"S\" "
                 "ReadWrite=\"Read Only\" Mnemonic=\"m\"/>"
                 "<row Type=\"Int64\"/>"
                 "<row Enable=\"y\" Type=\"Int16\" Length=\"7\"/>"
                 "<row Enable=\"N\" Type=\"Bogus\" Length=\"3\"/>"
                 "<row Enable=\"\" Type=\"\" Name=\"only a name\"/>"));
    ASSERT_FALSE(loaded.unreadable);
    const auto &t = loaded.table;
    // Stored String length wins over the default, and stays editable.
    EXPECT_EQ(t.row(1).Length, "32");
    EXPECT_FALSE(t.row(1).Length_Read_Only);
    EXPECT_EQ(t.row(1).ReadWrite, "Read Only");
    // Missing attributes: Enable counts as "Y", the other cells are empty (even Length and
    // ReadWrite, which the type rule had filled).
    EXPECT_TRUE(t.row(2).Enable);
    EXPECT_EQ(t.row(2).Length, "");
    EXPECT_TRUE(t.row(2).Length_Read_Only);
    EXPECT_EQ(t.row(2).ReadWrite, "");
    EXPECT_EQ(t.row(2).Position, "");
    // Enable "y" is enabled: only the exact "N" clears the box.
    EXPECT_TRUE(t.row(3).Enable);
    EXPECT_EQ(t.row(3).Length, "7");
    EXPECT_FALSE(t.row(4).Enable);
    EXPECT_EQ(t.row(4).Type, "Bogus");
    EXPECT_FALSE(t.row(4).Length_Read_Only);
    EXPECT_TRUE(t.row(5).Enable);
    EXPECT_TRUE(t.row(5).Is_Empty());
    EXPECT_EQ(t.row(5).Name, "only a name");
    EXPECT_TRUE(t.row(6).Is_Empty());
}

TEST_F(OpcUaDocumentTest, RootIsTheFirstNodeWhateverItsName) {
    const std::string rows = "<OPC_UA_Server_Variables><row Type=\"Byte\" Name=\"x\"/>"
                             "</OPC_UA_Server_Variables>";
    auto loaded = Load_Text("<Other>" + rows + "</Other>");
    EXPECT_EQ(loaded.table.row(1).Name, "x");
    // A leading comment means no usable root: the reset table.
    loaded = Load_Text("<!--c--><OPC_UA_Server>" + rows + "</OPC_UA_Server>");
    EXPECT_FALSE(loaded.unreadable);
    EXPECT_TRUE(loaded.table.row(1).Is_Empty());
    // So does a processing instruction before the root.
    loaded = Load_Text("<?editor x?><OPC_UA_Server>" + rows + "</OPC_UA_Server>");
    EXPECT_FALSE(loaded.unreadable);
    EXPECT_TRUE(loaded.table.row(1).Is_Empty());
    // The image compiler finds the root by name instead.
    auto by_name = gx::Parse_OPC_UA_Document_Rows(
        "<!--c--><OPC_UA_Server>" + rows + "</OPC_UA_Server>", gx::OpcUaRootLookup::By_Name);
    ASSERT_TRUE(by_name.ok());
    ASSERT_EQ(by_name->size(), 1u);
    EXPECT_EQ((*by_name)[0].Name, "x");
    EXPECT_FALSE((*by_name)[0].Enable.has_value());
    by_name =
        gx::Parse_OPC_UA_Document_Rows("<Other>" + rows + "</Other>", gx::OpcUaRootLookup::By_Name);
    ASSERT_TRUE(by_name.ok());
    EXPECT_TRUE(by_name->empty());
}

TEST_F(OpcUaDocumentTest, MalformedFileIsReportedAndLeavesTheResetTable) {
    const auto loaded = Load_Text("<OPC_UA_Server><OPC_UA_Server_Variables><row Type=\"Byte\"");
    EXPECT_TRUE(loaded.unreadable);
    EXPECT_FALSE(loaded.error.empty());
    EXPECT_TRUE(loaded.table.row(1).Is_Empty());
}

TEST_F(OpcUaDocumentTest, OnlyRowElementsCountAndOtherNodesAreSkipped) {
    const auto loaded =
        Load_Text(Document("<!--x--><row Type=\"Byte\" Name=\"a\"/>text<Row Type=\"Int16\"/>"
                           "<row Type=\"Float\" Name=\"b\"/>"));
    EXPECT_EQ(loaded.table.row(1).Name, "a");
    EXPECT_EQ(loaded.table.row(2).Name, "b");
    EXPECT_TRUE(loaded.table.row(3).Is_Empty());
}

std::string Rows(int from, int to) {
    std::string rows;
    for (int i = from; i <= to; ++i)
        rows += "<row Enable=\"Y\" Type=\"Byte\" Position=\"" + std::to_string(i) +
                "\" Length=\"1\" Name=\"v" + std::to_string(i) +
                "\" ReadWrite=\"Read/Write\" Mnemonic=\"\"/>";
    return rows;
}

TEST_F(OpcUaDocumentTest, RowsBeyondTheTableAreKeptAsSurplusAndCanBeWrittenBack) {
    const std::string odd_row = "<row Type=\"Int16\" Extra=\"e\" Name=\"v253\"/>";
    const std::string text = Document(Rows(1, 252) + odd_row);
    const auto loaded = Load_Text(text);
    EXPECT_EQ(loaded.table.row(250).Name, "v250");
    ASSERT_EQ(loaded.surplus.size(), 3u);
    EXPECT_EQ(loaded.Document_Row_Count(), 253);
    EXPECT_EQ(loaded.surplus[0].Name, "v251");

    // Kept: the document comes back unchanged, the odd row with its own attributes.
    ASSERT_TRUE(gx::Save_OPC_UA_Variables(loaded.table, m_path, loaded.surplus).ok());
    EXPECT_EQ(Saved_Text(), text);
    // Dropped: only the table's rows.
    ASSERT_TRUE(gx::Save_OPC_UA_Variables(loaded.table, m_path).ok());
    EXPECT_EQ(Saved_Text(), Document(Rows(1, 250)));
    // All rows are still there for the image compiler.
    auto all = gx::Read_OPC_UA_Document_Rows(m_path, gx::OpcUaRootLookup::By_Name);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all->size(), 250u);
}

TEST_F(OpcUaDocumentTest, KeptSurplusFollowsTheStoredRowsWhenTheTableShrinks) {
    auto loaded = Load_Text(Document(Rows(1, 251)));
    ASSERT_EQ(loaded.surplus.size(), 1u);
    loaded.table.row(3).Type = ""; // rows 3.. are no longer stored
    ASSERT_TRUE(gx::Save_OPC_UA_Variables(loaded.table, m_path, loaded.surplus).ok());
    EXPECT_EQ(Saved_Text(), Document(Rows(1, 2) + Rows(251, 251)));
}

// A document (none when empty), and whether the editor's check passes the table it loads into.
struct ViewCase {
    const char *label;
    std::string text;
    bool passes;
};

class OpcUaRowViewTest : public OpcUaDocumentTest,
                         public ::testing::WithParamInterface<ViewCase> {};

// The readers that only look at the rows (the image compiler and the check before it) see what
// the editor's load and check see, and what the copying reader finds by name.
TEST_P(OpcUaRowViewTest, SeeWhatTheEditorAndTheCopyingReaderSee) {
    gx::Texts().Fill_Default_Texts();
    const auto loaded =
        GetParam().text.empty() ? gx::Load_OPC_UA_Variables(m_path) : Load_Text(GetParam().text);
    const gx::Status editor = gx::Controllo_dati(loaded.table);
    EXPECT_EQ(editor.ok(), GetParam().passes) << (editor.ok() ? "" : editor.error());

    auto views = gx::Read_OPC_UA_Row_Views(m_path);
    ASSERT_TRUE(views.ok()) << views.error();
    const gx::Status viewed = gx::Check_OPC_UA_Row_Views(views->by_first_node);
    ASSERT_EQ(viewed.ok(), editor.ok());
    if (!editor.ok()) {
        EXPECT_EQ(viewed.error(), editor.error());
    }

    const auto copied = gx::Read_OPC_UA_Document_Rows(m_path, gx::OpcUaRootLookup::By_Name);
    ASSERT_TRUE(copied.ok());
    const std::vector<gx::OpcUaRowView> &by_name = views->Rows_By_Name();
    ASSERT_EQ(by_name.size(), copied->size());
    for (std::size_t i = 0; i < by_name.size(); ++i) {
        const gx::OpcUaDocumentRow &row = (*copied)[i];
        EXPECT_EQ(by_name[i].Enable, row.Enable) << i;
        EXPECT_EQ(by_name[i].Type, row.Type) << i;
        EXPECT_EQ(by_name[i].Position, row.Position) << i;
        EXPECT_EQ(by_name[i].Length, row.Length) << i;
        EXPECT_EQ(by_name[i].Name, row.Name) << i;
        EXPECT_EQ(by_name[i].ReadWrite, row.ReadWrite) << i;
    }
}

const std::string kWrongType = "<row Type=\"Nope\" Position=\"0\"/>";

INSTANTIATE_TEST_SUITE_P(
    Documents, OpcUaRowViewTest,
    ::testing::Values(
        ViewCase{"FullTable", Document(Rows(1, 250)), true}, ViewCase{"NoFile", "", true},
        // Enable missing counts as set; the second use of a name names the first.
        ViewCase{"NameUsedBefore",
                 Document(Rows(1, 3) +
                          "<row Type=\"Int16\" Position=\"4\" Length=\"2\" "
                          "Name=\"v2\"/>" +
                          kWrongType),
                 false},
        // The first failure in row order wins over a name used again later.
        ViewCase{"TypeBeforeName",
                 Document(Rows(1, 2) + kWrongType + "<row Type=\"Byte\" Name=\"v1\"/>"), false},
        ViewCase{"OnlyExactlyNIsOff",
                 Document("<row Enable=\"N\" Type=\"Nope\" Position=\"0\"/>"
                          "<row Enable=\"n\" Type=\"Nope\" Position=\"0\"/>"),
                 false},
        ViewCase{"RowsBeyondTheTableAreNotChecked", Document(Rows(1, 250) + kWrongType), true},
        ViewCase{"FirstOfTwoAttributesOfOneName",
                 Document("<row Type=\"Byte\" Type=\"Nope\" Position=\"1\" Length=\"1\"/>"), true},
        ViewCase{"BlankTypeIsAnEmptyRow", Document("<row Type=\"  \" Position=\"x\"/>"), true},
        ViewCase{"LenientNumbers",
                 Document("<row Type=\"Byte\" Position=\" 1999\" Length=\"0x1\"/>"), true},
        ViewCase{"PastTheEnd", Document("<row Type=\"Int16\" Position=\"1999\" Length=\"2\"/>"),
                 false},
        // Every position is checked before the first type.
        ViewCase{"PositionBeforeType",
                 Document(kWrongType + "<row Type=\"Byte\" Position=\"2000\" Length=\"1\"/>"),
                 false},
        ViewCase{"EightBitName",
                 Document("<row Type=\"Byte\" Position=\"0\" Length=\"1\" "
                          "Name=\"\xC3\xA9\"/>"),
                 true},
        ViewCase{"WideName",
                 Document("<row Type=\"Byte\" Position=\"0\" Length=\"1\" "
                          "Name=\"\xE2\x84\xA6\"/>"),
                 false},
        // The editor takes the first node as the root, the compiler the element of that name.
        ViewCase{"OtherRoot",
                 "<Other><OPC_UA_Server_Variables>" + kWrongType +
                     "</OPC_UA_Server_Variables></Other>",
                 false},
        ViewCase{"CommentBeforeTheRoot", "<!--c-->" + Document(kWrongType), true}),
    [](const ::testing::TestParamInfo<ViewCase> &info) { return std::string(info.param.label); });

TEST_F(OpcUaDocumentTest, UnwritableTargetIsAFailure) {
    gx::OpcUaVariableTable table;
    gx::Reset(table);
    EXPECT_FALSE(gx::Save_OPC_UA_Variables(table, m_dir / "missing" / "OPC_UA_Server.xml").ok());
}

} // namespace
