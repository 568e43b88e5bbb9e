#include "opcua/variable_document.h"

#include "common/file_io.h"
#include "opcua/variable_tables.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using V = gx::OpcUaVariableTables;

constexpr const char *kHead = "<OPC_UA_Server><OPC_UA_Server_Variables>";
constexpr const char *kTail = "</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->";

std::string Document(const std::string &rows) {
    if (rows.empty())
        return "<OPC_UA_Server><OPC_UA_Server_Variables/></OPC_UA_Server><!--SW_VERSION = 1.001-->";
    return kHead + rows + kTail;
}

class OpcUaDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }
    // The editor's load of `text` into m_tables.
    gx::Status Load_Text(const std::string &text) {
        EXPECT_TRUE(gx::Write_File_Atomic(m_path, text).ok());
        return m_tables.Load(m_path);
    }
    std::string Saved_Text() {
        auto bytes = gx::Read_File_Bytes(m_path);
        EXPECT_TRUE(bytes.ok());
        return bytes.ok() ? *bytes : std::string();
    }
    const std::string &Cell(int row, int column) const { return m_tables.Cell(0, row, column); }
    bool Enabled(int row) const { return m_tables.Is_Ticked(0, row, V::kEnable); }
    bool Empty(int row) const { return m_tables.Rule_Count(0) < row; }

    const gx::test::TempDir m_dir{"gx_opcua_doc"};
    const fs::path m_path = m_dir / "OPC_UA_Server.xml";
    V m_tables;
};

TEST_F(OpcUaDocumentTest, MissingFileGivesTheResetTableAndSavesNoRow) {
    ASSERT_TRUE(m_tables.Load(m_path).ok());
    EXPECT_FALSE(m_tables.Document_Unreadable());
    EXPECT_EQ(m_tables.Surplus_Rows(0), 0);
    for (int row = 1; row <= V::kRows; ++row) {
        EXPECT_TRUE(Enabled(row));
        EXPECT_FALSE(m_tables.Row_Has_Data(0, row));
    }
    ASSERT_TRUE(m_tables.Save(m_path).ok());
    EXPECT_EQ(Saved_Text(), Document(""));
}

TEST_F(OpcUaDocumentTest, SavesRowsUpToTheFirstEmptyTypeWithSevenAttributesInOrder) {
    auto set = [&](int row, std::string enable, std::string type, std::string position,
                   std::string name, std::string access, std::string mnemonic) {
        m_tables.Set_Cell(0, row, V::kEnable, enable);
        m_tables.Set_Cell(0, row, V::kType, type);
        m_tables.VarSetLength(row, type);
        m_tables.Set_Cell(0, row, V::kPosition, position);
        m_tables.Set_Cell(0, row, V::kName, name);
        m_tables.Set_Cell(0, row, V::kReadWrite, access);
        m_tables.Set_Cell(0, row, V::kMnemonic, mnemonic);
    };
    set(1, "y", "Int16", "10", "Temp", "Read/Write", "");
    set(2, "N", "String", " 12 ", "A & <b>", "Read Only", "\"q\"");
    m_tables.Set_Cell(0, 2, V::kLength, "32");
    set(3, "", "Float", "20", "", "Read/Write", "");
    set(5, "Y", "Byte", "5", "Lost", "", "");
    ASSERT_TRUE(m_tables.Save(m_path).ok());
    // Enable as the editor reads it: "Y" or "N".
    EXPECT_EQ(
        Saved_Text(),
        Document("<row Enable=\"Y\" Type=\"Int16\" Position=\"10\" Length=\"2\" Name=\"Temp\" "
                 "ReadWrite=\"Read/Write\" Mnemonic=\"\"/>"
                 "<row Enable=\"N\" Type=\"String\" Position=\" 12 \" Length=\"32\" "
                 "Name=\"A &amp; &lt;b>\" ReadWrite=\"Read Only\" "
                 "Mnemonic=\"&quot;q&quot;\"/>"
                 "<row Enable=\"Y\" Type=\"Float\" Position=\"20\" Length=\"4\" Name=\"\" "
                 "ReadWrite=\"Read/Write\" Mnemonic=\"\"/>"));
    // Reading back gives the same cells (texts as typed, not trimmed).
    V loaded;
    ASSERT_TRUE(loaded.Load(m_path).ok());
    EXPECT_EQ(loaded.Cell(0, 2, V::kPosition), " 12 ");
    EXPECT_EQ(loaded.Cell(0, 2, V::kName), "A & <b>");
    EXPECT_EQ(loaded.Cell(0, 2, V::kMnemonic), "\"q\"");
    EXPECT_FALSE(loaded.Is_Ticked(0, 2, V::kEnable));
    EXPECT_EQ(loaded.Rule_Count(0), 3);
}

TEST_F(OpcUaDocumentTest, LoadTakesTheStoredTextsAndTheTypeDecidesTheLength) {
    ASSERT_TRUE(Load_Text(Document("<row Enable=\"Y\" Type=\"String\" Position=\"0\" Length=\"32\" "
                                   "Name=\"S\" ReadWrite=\"Read Only\" Mnemonic=\"m\"/>"
                                   "<row Type=\"Int64\"/>"
                                   "<row Enable=\"y\" Type=\"Int16\" Length=\"7\"/>"
                                   "<row Enable=\"N\" Type=\"Bogus\" Length=\"3\"/>"
                                   "<row Enable=\"\" Type=\"\" Name=\"only a name\"/>"))
                    .ok());
    // A stored String length is the row's, and stays editable.
    EXPECT_EQ(Cell(1, V::kLength), "32");
    EXPECT_TRUE(m_tables.Cell_Editable(0, 1, V::kLength));
    EXPECT_EQ(Cell(1, V::kReadWrite), "Read Only");
    // Missing attributes are empty cells; a missing Enable reads as ticked.
    EXPECT_TRUE(Enabled(2));
    EXPECT_EQ(Cell(2, V::kLength), "");
    EXPECT_FALSE(m_tables.Cell_Editable(0, 2, V::kLength));
    EXPECT_EQ(Cell(2, V::kReadWrite), "");
    EXPECT_EQ(Cell(2, V::kPosition), "");
    // Enable "y" is enabled: only the exact "N" clears the box.
    EXPECT_TRUE(Enabled(3));
    EXPECT_EQ(Cell(3, V::kLength), "7");
    EXPECT_FALSE(Enabled(4));
    EXPECT_EQ(Cell(4, V::kType), "Bogus");
    EXPECT_TRUE(m_tables.Cell_Editable(0, 4, V::kLength));
    EXPECT_TRUE(Enabled(5));
    EXPECT_EQ(Cell(5, V::kName), "only a name");
    EXPECT_EQ(m_tables.Rule_Count(0), 4);
}

TEST_F(OpcUaDocumentTest, RootIsTheFirstNodeWhateverItsName) {
    const std::string rows = "<OPC_UA_Server_Variables><row Type=\"Byte\" Name=\"x\"/>"
                             "</OPC_UA_Server_Variables>";
    ASSERT_TRUE(Load_Text("<Other>" + rows + "</Other>").ok());
    EXPECT_EQ(Cell(1, V::kName), "x");
    // A leading comment means no usable root: the reset table.
    ASSERT_TRUE(Load_Text("<!--c--><OPC_UA_Server>" + rows + "</OPC_UA_Server>").ok());
    EXPECT_FALSE(m_tables.Document_Unreadable());
    EXPECT_TRUE(Empty(1));
    // So does a processing instruction before the root.
    ASSERT_TRUE(Load_Text("<?editor x?><OPC_UA_Server>" + rows + "</OPC_UA_Server>").ok());
    EXPECT_FALSE(m_tables.Document_Unreadable());
    EXPECT_TRUE(Empty(1));
    // The image compiler finds the root by name instead.
    auto views = gx::Parse_OPC_UA_Row_Views("<!--c--><OPC_UA_Server>" + rows + "</OPC_UA_Server>");
    ASSERT_TRUE(views.ok());
    EXPECT_TRUE(views->by_first_node.empty());
    ASSERT_EQ(views->Rows_By_Name().size(), 1u);
    EXPECT_EQ(views->Rows_By_Name()[0].Name, "x");
    EXPECT_FALSE(views->Rows_By_Name()[0].Enable.has_value());
    views = gx::Parse_OPC_UA_Row_Views("<Other>" + rows + "</Other>");
    ASSERT_TRUE(views.ok());
    EXPECT_TRUE(views->Rows_By_Name().empty());
    EXPECT_EQ(views->by_first_node.size(), 1u);
}

TEST_F(OpcUaDocumentTest, MalformedFileIsReportedAndLeavesTheResetTable) {
    const gx::Status loaded =
        Load_Text("<OPC_UA_Server><OPC_UA_Server_Variables><row Type=\"Byte\"");
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(m_tables.Document_Unreadable());
    EXPECT_TRUE(Empty(1));
}

// The editor and the image compiler count the same elements: those named row.
TEST_F(OpcUaDocumentTest, OnlyRowElementsCountAndOtherNodesAreSkipped) {
    const std::string text = Document("<!--x--><row Type=\"Byte\" Name=\"a\"/>text"
                                      "<Row Type=\"Int16\"/><row Type=\"Float\" Name=\"b\"/>");
    ASSERT_TRUE(Load_Text(text).ok());
    EXPECT_EQ(Cell(1, V::kName), "a");
    EXPECT_EQ(Cell(2, V::kName), "b");
    EXPECT_TRUE(Empty(3));
    const auto views = gx::Parse_OPC_UA_Row_Views(text);
    ASSERT_TRUE(views.ok());
    ASSERT_EQ(views->by_first_node.size(), 2u);
    EXPECT_EQ(views->by_first_node[1].Name, "b");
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
    ASSERT_TRUE(Load_Text(text).ok());
    EXPECT_EQ(Cell(250, V::kName), "v250");
    EXPECT_EQ(m_tables.Surplus_Rows(0), 3);
    EXPECT_EQ(m_tables.Surplus_Rows_Note(0),
              "The document holds 253 variable rows, but the table shows only the first 250. "
              "The rows after row 250 cannot be edited here.");

    // Kept: the document comes back unchanged, the odd row with its own attributes.
    ASSERT_TRUE(m_tables.Save(m_path).ok());
    EXPECT_EQ(Saved_Text(), text);
    // Dropped: only the table's rows.
    m_tables.Drop_Surplus_Rows();
    ASSERT_TRUE(m_tables.Save(m_path).ok());
    EXPECT_EQ(Saved_Text(), Document(Rows(1, 250)));
    // All rows are still there for the image compiler.
    auto all = gx::Read_OPC_UA_Row_Views(m_path);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all->Rows_By_Name().size(), 250u);
}

// Rows kept beyond the table stay beyond it when fewer rows are stored: the rows after the
// stored ones are written as empty, disabled filler rows, so the kept row is not read back as
// row 3 and the device serves no filler row (an enabled one would be a variable of no type).
TEST_F(OpcUaDocumentTest, KeptSurplusStaysBeyondTheTableWhenTheTableShrinks) {
    ASSERT_TRUE(Load_Text(Document(Rows(1, 251))).ok());
    ASSERT_EQ(m_tables.Surplus_Rows(0), 1);
    m_tables.Set_Cell(0, 3, V::kType, ""); // rows 3.. are no longer stored
    ASSERT_TRUE(m_tables.Save(m_path).ok());
    std::string filler_rows;
    for (int row = 3; row <= 250; ++row)
        filler_rows += "<row Enable=\"N\" Type=\"\" Position=\"\" Length=\"\" Name=\"\" "
                       "ReadWrite=\"\" Mnemonic=\"\"/>";
    EXPECT_EQ(Saved_Text(), Document(Rows(1, 2) + filler_rows + Rows(251, 251)));
    ASSERT_TRUE(m_tables.Load(m_path).ok());
    EXPECT_EQ(m_tables.Rule_Count(0), 2);
    EXPECT_EQ(m_tables.Surplus_Rows(0), 1);

    const gx::Result<gx::OpcUaRowViews> views = gx::Read_OPC_UA_Row_Views(m_path);
    ASSERT_TRUE(views.ok());
    const auto &rows = views->Rows_By_Name();
    ASSERT_EQ(rows.size(), 251u);
    for (std::size_t row = 2; row < 250; ++row)
        EXPECT_FALSE(gx::Served_By_Device(rows[row])) << "filler row " << row + 1;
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
// the editor's load and check see.
TEST_P(OpcUaRowViewTest, SeeWhatTheEditorSees) {
    if (GetParam().text.empty()) {
        ASSERT_TRUE(m_tables.Load(m_path).ok());
    } else {
        ASSERT_TRUE(Load_Text(GetParam().text).ok());
    }
    const std::optional<gx::CheckFailure> editor = m_tables.Controllo_dati();
    EXPECT_EQ(!editor, GetParam().passes) << (editor ? editor->message : "");

    auto views = gx::Read_OPC_UA_Row_Views(m_path);
    ASSERT_TRUE(views.ok()) << views.error();
    // The same failure, with its place, over the rows of the one reader.
    const std::optional<gx::CheckFailure> viewed = gx::Check_OPC_UA_Rows(views->by_first_node);
    ASSERT_EQ(!viewed, !editor);
    if (editor) {
        EXPECT_EQ(viewed->message, editor->message);
        EXPECT_EQ(viewed->row, editor->row);
        EXPECT_EQ(viewed->column, editor->column);
        EXPECT_EQ(viewed->text, editor->text);
    }
    // The rows the editor's lookup finds, cell by cell as the editor loaded them.
    const std::vector<gx::OpcUaRowView> &rows = views->by_first_node;
    for (std::size_t i = 0; i < rows.size() && i < V::kRows; ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(rows[i].Enable.value_or(""), Cell(row, V::kEnable)) << row;
        EXPECT_EQ(rows[i].Type.value_or(""), Cell(row, V::kType)) << row;
        EXPECT_EQ(rows[i].Position.value_or(""), Cell(row, V::kPosition)) << row;
        EXPECT_EQ(rows[i].Length.value_or(""), Cell(row, V::kLength)) << row;
        EXPECT_EQ(rows[i].Name.value_or(""), Cell(row, V::kName)) << row;
        EXPECT_EQ(rows[i].ReadWrite.value_or(""), Cell(row, V::kReadWrite)) << row;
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

// The device serves a variable only when its Enable is exactly "Y"; the editor ticks every
// Enable but "N". Both readings are the Enable column's.
TEST(OpcUaEnableReadings, TheEditorAndTheDeviceReadEnableByTheColumn) {
    const V tables;
    const gx::RuleColumn &enable = tables.table_schema(0).columns[V::kEnable];
    EXPECT_EQ(enable.cell.tick, gx::TickRule::Not_N);
    EXPECT_EQ(enable.Device_Tick(), gx::TickRule::Exactly_Y);
    const auto views = gx::Parse_OPC_UA_Row_Views(
        Document("<row Enable=\"Y\"/><row Enable=\"y\"/><row/><row Enable=\" Y\"/>"
                 "<row Enable=\"N\"/>"));
    ASSERT_TRUE(views.ok());
    std::vector<bool> served;
    for (const gx::OpcUaRowView &row : views->Rows_By_Name())
        served.push_back(gx::Served_By_Device(row));
    EXPECT_EQ(served, (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(OpcUaDocumentTest, UnwritableTargetIsAFailure) {
    EXPECT_FALSE(m_tables.Save(m_dir / "missing" / "OPC_UA_Server.xml").ok());
}

} // namespace
