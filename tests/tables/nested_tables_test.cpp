#include "tables/nested_tables.h"

#include "common/file_io.h"
#include "common/xml_doc.h"
#include "support/temp_dir.h"
#include "tables/rule_tables.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;

// A small document of nodes with one table each ("Level" rows of a tank), whose nodes a test
// gives as the other document of the configuration would.
class TankTables : public NestedTables {
public:
    explicit TankTables(std::vector<NestedNode> nodes = {})
        : NestedTables(
              {.file = ProjectFile::DNETM_DefOff,
               .root = "Tanks",
               .node_element = "Tank",
               .key_attribute = "No",
               .version = "1.000",
               .tables = {{.section = "Levels",
                           .columns = {{.attribute = "Value", .new_row = "0", .missing = "0"},
                                       {.attribute = "Name", .missing = ""}}}}}),
          m_shown(std::move(nodes)) {}

protected:
    Status On_Show(const ProjectContext &) override {
        Set_Nodes(m_shown);
        return Status::Ok();
    }

private:
    std::vector<NestedNode> m_shown;
};

std::vector<std::string> Values(const NestedTables &tables, int node) {
    std::vector<std::string> values;
    for (int row = 0; row < tables.Row_Count(node, 0); ++row)
        values.push_back(tables.Cell(node, 0, row, 0));
    return values;
}

std::string Text_Of(const NestedTables &tables) {
    pugi::xml_document doc;
    tables.Build_Document(doc);
    return Xml_To_String(doc);
}

constexpr const char *kDocument =
    "<Tanks><Tank No=\"7\"><Levels><row Value=\"70\" Name=\"a\"/><row Value=\"71\" "
    "Name=\"b\"/></Levels></Tank><Tank No=\"07\"><Levels><row Value=\"72\" Name=\"\"/>"
    "</Levels></Tank><Tank No=\"9\"><Levels><row Value=\"90\"/></Levels></Tank>"
    "<Tank><Levels><row Value=\"1\" Name=\"keyless\"/></Levels></Tank></Tanks>"
    "<!--SW_VERSION = 1.000-->";

// Each node element goes to its node by key (the n-th element with a key to the n-th node with
// it; "07" names node 7), an element without a key to the node of its place when that one is
// free, and the elements that match no node are kept and written back after the nodes.
TEST(NestedTables, NodesMatchedByKeyAndUnmatchedOnesKept) {
    const test::TempDir dir("gx_nested");
    ASSERT_TRUE(Write_File_Atomic(dir / "DNETM_DefOff.xml", kDocument).ok());
    TankTables tables({{.key = "5", .rows = {1}},
                       {.key = "7", .rows = {3}},
                       {.key = "7", .rows = {1}},
                       {.key = "6", .rows = {2}}});
    ASSERT_TRUE(tables.Load(ProjectContext(dir.path())).ok());
    EXPECT_EQ(Values(tables, 0), std::vector<std::string>{"0"});               // no element
    EXPECT_EQ(Values(tables, 1), (std::vector<std::string>{"70", "71", "0"})); // reset row
    EXPECT_EQ(Values(tables, 2), std::vector<std::string>{"72"});              // second "7"
    EXPECT_EQ(Values(tables, 3), (std::vector<std::string>{"1", "0"}));        // by place
    EXPECT_EQ(tables.Cell(3, 0, 0, 1), "keyless");
    EXPECT_EQ(tables.Lost_Nodes(), 1); // tank 9
    EXPECT_EQ(Text_Of(tables),
              "<Tanks><Tank No=\"5\"><Levels><row Value=\"0\" Name=\"\"/></Levels></Tank>"
              "<Tank No=\"7\"><Levels><row Value=\"70\" Name=\"a\"/><row Value=\"71\" "
              "Name=\"b\"/><row Value=\"0\" Name=\"\"/></Levels></Tank><Tank No=\"7\"><Levels>"
              "<row Value=\"72\" Name=\"\"/></Levels></Tank><Tank No=\"6\"><Levels><row "
              "Value=\"1\" Name=\"keyless\"/><row Value=\"0\" Name=\"\"/></Levels></Tank>"
              "<Tank No=\"9\"><Levels><row Value=\"90\"/></Levels></Tank></Tanks>"
              "<!--SW_VERSION = 1.000-->");
    tables.Drop_Lost_Nodes();
    EXPECT_EQ(tables.Lost_Nodes(), 0);
    EXPECT_EQ(Text_Of(tables).find("No=\"9\""), std::string::npos);
}

// Read alone, the document's own node elements are the nodes, each with the rows it holds; the
// same document written back is the same text.
TEST(NestedTables, ReadAloneTheDocumentsOwnNodes) {
    const test::TempDir dir("gx_nested_alone");
    const std::string text =
        "<Tanks><Tank No=\"7\"><Levels><row Value=\"70\" Name=\"a\"/></Levels></Tank>"
        "<Tank><Levels><row Value=\"1\" Name=\"\"/><row Value=\"2\" Name=\"x\"/></Levels>"
        "</Tank></Tanks><!--SW_VERSION = 1.000-->";
    ASSERT_TRUE(Write_File_Atomic(dir / "tanks.xml", text).ok());
    TankTables tables;
    ASSERT_TRUE(tables.Load_Alone(dir / "tanks.xml").ok());
    ASSERT_EQ(tables.Node_Count(), 2);
    EXPECT_EQ(tables.Node(0).key, "7");
    EXPECT_EQ(tables.Node(1).key, std::nullopt);
    EXPECT_EQ(Values(tables, 1), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(tables.Lost_Nodes(), 0);
    EXPECT_EQ(Text_Of(tables), text);

    // A document that cannot be read is a failure, noted so that a save asks first.
    ASSERT_TRUE(Write_File_Atomic(dir / "broken.xml", "<Tanks><Tank").ok());
    TankTables broken;
    EXPECT_FALSE(broken.Load_Alone(dir / "broken.xml").ok());
    EXPECT_TRUE(broken.Document_Unreadable());
    EXPECT_EQ(broken.Node_Count(), 0);
}

// The pumps whose tanks the next tables hold: a rule table with an Enable column, as the
// configuration's other document of the nodes.
class PumpTables : public RuleTables {
public:
    enum Column { kEnable = 1, kNo, kLevels, kName };
    PumpTables() : RuleTables(Schema()) {}
    std::optional<CheckFailure> Controllo_dati() const override {
        return Check_Enabled_Rules(*this, 0, [](RowCheck &row) { row.Apply({kNo, kLevels}); });
    }

private:
    static RuleDocumentSchema Schema() {
        RuleDocumentSchema schema{
            .file = ProjectFile::DNETM_Net, .root = "Pumps", .error_row_text = 3023};
        RuleTableSchema table{.row_count = 8, .key_column = kNo, .enable_column = kEnable};
        table.columns = {Row_Number_Column(-1),
                         Enable_Column(-1, -1),
                         {.attribute = "No", .check = In_Range(0, 99, 3024)},
                         {.attribute = "Levels", .check = In_Range(0, 4, 3025)},
                         {.attribute = "Name", .missing = ""}};
        schema.tables.push_back(std::move(table));
        return schema;
    }
};

std::unique_ptr<RuleTables> Make_Pumps() {
    return std::make_unique<PumpTables>();
}

NestedDocumentSchema Pump_Tank_Schema() {
    return {.file = ProjectFile::DNETM_DefOff,
            .root = "Tanks",
            .node_element = "Tank",
            .key_attribute = "No",
            .tables = {{.section = "Levels",
                        .columns = {{.attribute = "Value", .new_row = "0", .missing = "0"}}}},
            .source = {.tables = Make_Pumps,
                       .key_column = PumpTables::kNo,
                       .row_columns = {PumpTables::kLevels},
                       .name_column = PumpTables::kName,
                       .list = {{PumpTables::kNo, 3111}, {PumpTables::kName, 3114}}}};
}

std::string Pump(const char *enable, const char *no, const char *levels, const char *name) {
    return std::string("<row Enable=\"") + enable + "\" No=\"" + no + "\" Levels=\"" + levels +
           "\" Name=\"" + name + "\"/>";
}

// The nodes are the rules of the other table as its check walks them (a disabled row is none,
// even a bad one); the first rule its check refuses ends them, with the check's own message.
TEST(NestedTables, NodesAreTheOtherTablesRulesAsItsCheckWalksThem) {
    Texts().Fill_Default_Texts();
    const test::TempDir dir("gx_nested_source");
    ASSERT_TRUE(Write_File_Atomic(dir / "DNETM_Net.xml",
                                  "<Pumps>" + Pump("Y", "1", "2", "first") +
                                      Pump("N", "2", "many", "off") +
                                      Pump("Y", "03", "1", "third") + Pump("Y", "4", "9", "bad") +
                                      Pump("Y", "5", "1", "after") + "</Pumps>")
                    .ok());
    ASSERT_TRUE(Write_File_Atomic(dir / "DNETM_DefOff.xml",
                                  "<Tanks><Tank No=\"3\"><Levels><row Value=\"30\"/></Levels>"
                                  "</Tank></Tanks>")
                    .ok());
    NestedTables tables(Pump_Tank_Schema());
    const Status loaded = tables.Load(ProjectContext(dir.path()));
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), Text(3023) + "4" + Text(3025));
    ASSERT_EQ(tables.Node_Count(), 2);
    EXPECT_EQ(tables.Node(0).key, "1");
    EXPECT_EQ(tables.Node(1).name, "third");
    EXPECT_EQ(Values(tables, 0), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Values(tables, 1), std::vector<std::string>{"30"}); // "03" is tank 3
    // The node list and the first node's table, as the window shows them.
    const ColumnGrid &list = tables.Node_Grid();
    EXPECT_EQ(list.Last_Row(), 2);
    EXPECT_EQ(list.Title(2), Text(3114));
    EXPECT_EQ(list.Row_Texts(2), (std::vector<std::string>{"03", "third"}));
    EXPECT_EQ(tables.Selected_Node(), 0);
    EXPECT_EQ(tables.Table_Grid(0).Row_Texts(2), (std::vector<std::string>{"1", "0"}));

    // A cell edited in the shown table reaches its node when another node is selected.
    tables.Table_Grid(0).Set_Cell(2, NestedTables::kFirstStoredColumn, "12");
    tables.Select_Node(1);
    EXPECT_EQ(tables.Table_Grid(0).Row_Texts(1), (std::vector<std::string>{"0", "30"}));
    EXPECT_EQ(Values(tables, 0), (std::vector<std::string>{"0", "12"}));
}

} // namespace
} // namespace gx
