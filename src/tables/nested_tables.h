#pragma once

#include "common/check_failure.h"
#include "common/result.h"
#include "common/text_grid.h"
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
// network with a table of its input bytes and one of its output bytes). The nodes are the rules
// of another table of the configuration (the network), read by that table's own core
// (NestedNodeSource): a node element carries the key of its node, and the tables of a node have
// as many rows as that node says.
//
//     <root><node key="5"><section><row a="..." b="..."/>...</section>...</node>...</root>

class RuleTables;

// One table of every node: the element of the node that holds its rows, and the stored columns
// (a row without an attribute takes the column's value for a missing one).
struct NestedTableSchema {
    std::string section{};
    std::string row_element = "row";
    std::vector<RuleColumn> columns{};
    int tab_text = -1; // caption of the table's tab
    // Where the rows lie in the gateway's data arrays (SpanSize::Row_Place); nothing: nowhere.
    std::optional<TableSpan> span{};
    // The window: the caption of the row-number column before the stored columns ("Byte",
    // counting from 0), and the object names of the tab page and of the grid.
    int row_number_header = -1;
    std::string tab_object{};
    std::string grid_object{};
};

// A column of the node list: a column of the other table, and its caption in the list.
struct NodeListColumn {
    int column = -1;
    int header = -1;
};

// Where the nodes come from: the rules of another table of the configuration, read by that
// table's own core and walked as its check walks them. A row the other table's check (or its
// load) refuses is no node: the nodes before it stay, and the load reports that table's own
// message, so that both windows say the same thing about the same row.
struct NestedNodeSource {
    std::unique_ptr<RuleTables> (*tables)() = nullptr; // the other table's core; null: no nodes
    int table = 0;                                     // its table that lists the nodes
    int key_column = -1;
    // The key is the whole number its cell reads as (a lenient reading: "0x3F" is node "63"),
    // as the document stores it; false: the cell's text.
    bool numeric_key = false;
    std::vector<int> row_columns{}; // per nested table: the column that gives its row count
    int name_column = -1;           // the node's name (its mnemonic); -1: none
    std::vector<NodeListColumn> list{};
    int failure_intro = -1; // text before the other table's message; -1: the message alone
};

// The general window of nested tables: its objects, size and texts. The node list above the
// tables' tabs; a label above the list, labels above the tabs.
struct NestedWindowSchema {
    std::string object{}; // the window's object name (its class name)
    int width = 0;
    int height = 0;
    int description = -1;
    int ok = -1;
    int cancel = -1;
    int ok_hint = -1;
    int cancel_hint = -1;
    std::string list_object{};
    std::string pages_object = "PageControl1";
    int list_label = -1;
    std::vector<int> table_labels{};
    // Node elements whose node left the other table: told at show, asked at OK (filled with
    // their count); -1: kept without a word.
    int lost_shown = -1;
    int keep_lost = -1;
    // The document could not be read: asked at OK (by default as the rule-table windows ask).
    int replace_unreadable = 3451;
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
    NestedNodeSource source{};
    NestedWindowSchema window{};
};

// A node the tables belong to: its key (nothing for an element that names none, read alone) and
// the rows of each of its tables.
struct NestedNode {
    std::optional<std::string> key{};
    std::vector<int> rows{};
    std::string name{};               // the node's name in the other table (its mnemonic)
    std::vector<std::string> shown{}; // the cells of its line in the node list
};

class NestedTables {
public:
    explicit NestedTables(NestedDocumentSchema schema);
    virtual ~NestedTables();
    NestedTables(const NestedTables &) = delete;
    NestedTables &operator=(const NestedTables &) = delete;

    const NestedDocumentSchema &schema() const { return m_schema; }
    int Table_Count() const { return static_cast<int>(m_schema.tables.size()); }

    // The nodes of this show, every row of their tables as a reset leaves it, listed in the node
    // list, none selected; kept node elements of an earlier load are dropped.
    void Set_Nodes(std::vector<NestedNode> nodes);
    int Node_Count() const { return static_cast<int>(m_nodes.size()); }
    const NestedNode &Node(int node) const { return m_nodes.at(static_cast<std::size_t>(node)); }
    int Row_Count(int node, int table) const;
    // Cells by node, table, row (from 0) and stored column (from 0); an index outside reads as
    // the empty text and is not written.
    const std::string &Cell(int node, int table, int row, int column) const;
    void Set_Cell(int node, int table, int row, int column, std::string text);

    // The node list (read-only, a line per node) and the tables of the selected node as the
    // window shows them: the row number from 0 in column 1, the stored columns from column
    // kFirstStoredColumn on. Edits stay in these grids until Store_Selected_Node.
    static constexpr int kFirstStoredColumn = 2;
    ColumnGrid &Node_Grid() { return m_node_grid; }
    const ColumnGrid &Node_Grid() const { return m_node_grid; }
    ColumnGrid &Table_Grid(int table) { return m_table_grids.at(static_cast<std::size_t>(table)); }
    // Captions and hints of the grids from the text table.
    void Apply_Texts();
    // The selected node, -1 when none.
    int Selected_Node() const { return m_selected; }
    // Stores the shown tables into the selected node, then shows the tables of `node`.
    void Select_Node(int node);
    // Stores the shown tables into the selected node.
    void Store_Selected_Node();

    // The editor's check over the stored cells of every node (the window stores the shown
    // tables first): the first failure, or nothing; nothing by default.
    virtual std::optional<CheckFailure> Controllo_dati() const { return std::nullopt; }

    // FormShow of the core: the nodes from the configuration's other documents (On_Show), then
    // the document when it exists, then the first node selected. The nodes' failure (a row of
    // the other document that is no node) comes first; what could be read stays.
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
    // The nodes of this show, from the configuration's other documents (Set_Nodes); by default
    // from the schema's source.
    virtual Status On_Show(const ProjectContext &context);
    // Runs after every load, the nodes' tables filled (the first node chosen).
    virtual void On_Loaded() {}

private:
    // The nodes from the rules of the schema's source.
    Status Nodes_From_Source(const ProjectContext &context);
    // The shown tables of the selected node (none selected: empty tables).
    void Show_Selected_Node();
    // After a load: the first node, or empty tables when there is none.
    void Select_First_Node();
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
    ColumnGrid m_node_grid;
    std::vector<ColumnGrid> m_table_grids;
    int m_selected = -1;
};

} // namespace gx
