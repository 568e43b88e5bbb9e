#pragma once

#include "common/result.h"
#include "project/project_context.h"
#include "tables/data_span.h"
#include "tables/rule_schema.h"

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// Nested tables: a document of nodes, each node holding its own tables of rows (a slave of a
// network with a table of its input bytes and one of its output bytes). The nodes are the rows
// of another table of the configuration (the network): a node element carries the key of its
// node, and the tables of a node have as many rows as that node says.
//
//     <root><node key="5"><section><row a="..." b="..."/>...</section>...</node>...</root>

// One table of every node: the element of the node that holds its rows, and the stored columns
// (a row without an attribute takes the column's value for a missing one).
struct NestedTableSchema {
    std::string section{};
    std::string row_element = "row";
    std::vector<RuleColumn> columns{};
    int tab_text = -1; // caption of the table's tab
    // Where the rows lie in the gateway's data arrays (SpanSize::Row_Place); nothing: nowhere.
    std::optional<TableSpan> span{};
};

struct NestedDocumentSchema {
    ProjectFile file = ProjectFile::Count;
    std::string root{};          // root element written on save (not tested on load)
    std::string node_element{};  // element of a node
    std::string key_attribute{}; // attribute of a node element that names its node
    std::string version{};       // "SW_VERSION = <version>" comment after the root; empty: none
    int caption = -1;            // the editor's caption ("Define Offset")
    int node_caption = -1;       // caption of a node before its key ("Slave ID 5")
    std::vector<NestedTableSchema> tables{};
};

// A node the tables belong to: its key (nothing for an element that names none, read alone) and
// the rows of each of its tables.
struct NestedNode {
    std::optional<std::string> key{};
    std::vector<int> rows{};
    std::string name{}; // the node's name in the other table (its mnemonic)
};

class NestedTables {
public:
    explicit NestedTables(NestedDocumentSchema schema);
    virtual ~NestedTables();
    NestedTables(const NestedTables &) = delete;
    NestedTables &operator=(const NestedTables &) = delete;

    const NestedDocumentSchema &schema() const { return m_schema; }
    int Table_Count() const { return static_cast<int>(m_schema.tables.size()); }

    // The nodes of this show, every row of their tables as a reset leaves it; kept node elements
    // of an earlier load are dropped.
    void Set_Nodes(std::vector<NestedNode> nodes);
    int Node_Count() const { return static_cast<int>(m_nodes.size()); }
    const NestedNode &Node(int node) const { return m_nodes.at(static_cast<std::size_t>(node)); }
    int Row_Count(int node, int table) const;
    // Cells by node, table, row (from 0) and stored column (from 0); an index outside reads as
    // the empty text and is not written.
    const std::string &Cell(int node, int table, int row, int column) const;
    void Set_Cell(int node, int table, int row, int column, std::string text);

    // FormShow of the core: the nodes from the configuration's other documents (On_Show), then
    // the document when it exists. The nodes' failure (a row of the other document that is no
    // node) comes first; what could be read stays.
    Status Load(const ProjectContext &context);
    // The document alone, without the configuration's other documents: one node per node
    // element, with its key as stored and as many rows as it holds.
    Status Load_Alone(const std::filesystem::path &path);
    // The last load found a document that could not be read (malformed, too large): a save
    // would replace what the user never saw.
    bool Document_Unreadable() const { return m_unreadable; }

    // Node elements that match no node (their node left the other document): kept and written
    // back after the nodes unless dropped.
    int Lost_Nodes() const { return m_lost_count; }
    void Drop_Lost_Nodes();

    // Every node with its key and its tables' rows, attributes in column order, then the kept
    // node elements.
    void Build_Document(pugi::xml_document &doc) const;
    Status Save(const std::filesystem::path &path) const;

protected:
    // The nodes of this show, from the configuration's other documents (Set_Nodes).
    virtual Status On_Show(const ProjectContext &context) = 0;
    // Runs after every load, the nodes' tables filled (the first node chosen).
    virtual void On_Loaded() {}

private:
    // A node element's key matches a node's when both read as the same whole number, or as the
    // same text: the n-th element with a key goes to the n-th node with it. Elements without a
    // key (older documents) go to the node of their place, when that node is still free.
    void Read_Nodes(const pugi::xml_node &root);
    void Fill_Node(std::size_t node, const pugi::xml_node &element);
    // The document, nothing when there is none; notes whether it could be read.
    Result<std::unique_ptr<pugi::xml_document>> Read_File(const std::filesystem::path &path);

    NestedDocumentSchema m_schema;
    std::vector<NestedNode> m_nodes;
    // m_cells[node][table][row][column]
    std::vector<std::vector<std::vector<std::vector<std::string>>>> m_cells;
    std::unique_ptr<pugi::xml_document> m_lost; // copies of the lost node elements
    int m_lost_count = 0;
    bool m_unreadable = false;
};

} // namespace gx
