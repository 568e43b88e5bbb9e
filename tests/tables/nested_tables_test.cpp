#include "tables/nested_tables.h"

#include "common/file_io.h"
#include "common/xml_doc.h"
#include "support/temp_dir.h"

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

} // namespace
} // namespace gx
