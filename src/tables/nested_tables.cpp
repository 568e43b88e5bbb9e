/*
 * Keeps a list of nodes, each with its own rows in a fixed set of tables, and shows the node list
 * and the selected node's tables in grids. Nodes come from the checked rows of another rule table
 * (Nodes_From_Source) or from the file alone (Load_Alone). Set_Nodes gives every node rows of
 * new-row values in m_cells[node][table][row][column], and Read_Nodes fills those rows from the
 * file's node elements, matched by key. The grids hold only the selected node: its edits reach
 * m_cells when Store_Selected_Node runs on the next selection. File elements that no node claims
 * are kept in m_lost and written back after the nodes on save.
 */
#include "tables/nested_tables.h"

#include "common/lenient_int.h"
#include "common/xml_doc.h"
#include "tables/row_check.h"
#include "tables/rule_tables.h"
#include "text/text_table.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

namespace gx {

namespace {

// What a key is matched by: its whole number where it reads as one, else its text.
std::string Match_Key(const std::string &key) {
    // A key that reads as a number is matched as std::to_string of that number, so spellings
    // Lenient_Int reads as the same value match each other. Any other key gets a leading '\x01',
    // which no number's text starts with, so text keys and numbers never meet. A key reading as
    // INT_MIN counts as text, because INT_MIN is the fallback.
    const int value = Lenient_Int(key, INT_MIN);
    return value != INT_MIN ? std::to_string(value) : '\x01' + key;
}

ColumnSpec Read_Only_Column() {
    ColumnSpec spec;
    spec.read_only = true;
    return spec;
}

// The node list: one read-only column per listed column of the source.
ColumnGrid Empty_Node_Grid(const NestedDocumentSchema &schema, int rows) {
    return ColumnGrid(rows, std::vector<ColumnSpec>(schema.source.list.size(), Read_Only_Column()));
}

// A node's table as shown: the row number (read-only), then the stored columns, each as the
// rule tables show such a column.
ColumnGrid Empty_Table_Grid(const NestedTableSchema &table, int rows) {
    RuleTableSchema shown;
    // Column 0 is a default column and column 1 the read-only row number; the stored columns
    // follow these two.
    shown.columns = {RuleColumn{}, RuleColumn{.cell = {.read_only = true}}};
    shown.columns.insert(shown.columns.end(), table.columns.begin(), table.columns.end());
    return ColumnGrid(rows, Grid_Columns(shown));
}

} // namespace

// m_lost must exist before Drop_Lost_Nodes gives it its empty "lost" holder.
NestedTables::NestedTables(NestedDocumentSchema schema)
    : m_schema(std::move(schema)), m_lost(std::make_unique<pugi::xml_document>()),
      m_node_grid(Empty_Node_Grid(m_schema, 0)) {
    for (const NestedTableSchema &table : m_schema.tables)
        m_table_grids.push_back(Empty_Table_Grid(table, 0));
    Drop_Lost_Nodes();
    Apply_Texts();
}

// Titles and hints are set on the grids as they currently stand, so this runs again whenever
// Show_Selected_Node replaces them.
void NestedTables::Apply_Texts() {
    const std::vector<NodeListColumn> &list = m_schema.source.list;
    for (std::size_t c = 0; c < list.size(); ++c)
        m_node_grid.Set_Title(static_cast<int>(c) + 1, Text_Or_Empty(list[c].header));
    for (std::size_t t = 0; t < m_schema.tables.size(); ++t) {
        const NestedTableSchema &table = m_schema.tables[t];
        ColumnGrid &grid = m_table_grids[t];
        grid.Set_Title(1, Text_Or_Empty(table.row_number_header));
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const int column = kFirstStoredColumn + static_cast<int>(c);
            grid.Set_Title(column, Text_Or_Empty(table.columns[c].header));
            grid.Set_Hint(column, Text_Or_Empty(table.columns[c].hint));
        }
    }
}

// Out-of-range indexes are ignored. The current node's grid edits are stored before m_selected
// changes; stored afterwards, they would land in the new node.
void NestedTables::Select_Node(int node) {
    if (node < 0 || node >= Node_Count())
        return;
    Store_Selected_Node();
    m_selected = node;
    Show_Selected_Node();
}

void NestedTables::Select_First_Node() {
    if (Node_Count() > 0) {
        Select_Node(0);
        return;
    }
    // With no nodes, the selection becomes -1 and Show_Selected_Node builds zero-row grids, since
    // Row_Count returns 0 for node -1.
    m_selected = -1;
    Show_Selected_Node();
}

// Copies the grids back into the selected node: grid row r + 1 holds stored row r, and column
// kFirstStoredColumn + c holds stored column c. Nothing happens when no node is selected.
void NestedTables::Store_Selected_Node() {
    if (m_selected < 0 || m_selected >= Node_Count())
        return;
    for (int t = 0; t < Table_Count(); ++t) {
        const ColumnGrid &grid = m_table_grids[static_cast<std::size_t>(t)];
        const int columns =
            static_cast<int>(m_schema.tables[static_cast<std::size_t>(t)].columns.size());
        for (int row = 0; row < Row_Count(m_selected, t); ++row)
            for (int c = 0; c < columns; ++c)
                Set_Cell(m_selected, t, row, c, grid.Cell(row + 1, kFirstStoredColumn + c));
    }
}

void NestedTables::Show_Selected_Node() {
    for (int t = 0; t < Table_Count(); ++t) {
        const NestedTableSchema &table = m_schema.tables[static_cast<std::size_t>(t)];
        const int rows = Row_Count(m_selected, t);
        ColumnGrid grid = Empty_Table_Grid(table, rows);
        for (int row = 0; row < rows; ++row) {
            // The row-number column shows the 0-based stored row index.
            grid.Set_Cell(row + 1, 1, std::to_string(row));
            for (std::size_t c = 0; c < table.columns.size(); ++c)
                grid.Set_Cell(row + 1, kFirstStoredColumn + static_cast<int>(c),
                              Cell(m_selected, t, row, static_cast<int>(c)));
        }
        m_table_grids[static_cast<std::size_t>(t)] = std::move(grid);
    }
    Apply_Texts();
}

NestedTables::~NestedTables() = default;

// Replaces every node and drops the selection without storing the grids' edits.
void NestedTables::Set_Nodes(std::vector<NestedNode> nodes) {
    m_nodes = std::move(nodes);
    m_selected = -1;
    m_node_grid = Empty_Node_Grid(m_schema, Node_Count());
    for (std::size_t n = 0; n < m_nodes.size(); ++n)
        for (std::size_t c = 0; c < m_nodes[n].shown.size(); ++c)
            m_node_grid.Set_Cell(static_cast<int>(n) + 1, static_cast<int>(c) + 1,
                                 m_nodes[n].shown[c]);
    m_cells.assign(m_nodes.size(), {});
    for (std::size_t n = 0; n < m_nodes.size(); ++n) {
        // Each node gets one row count per table, with missing counts padded with 0. For example,
        // counts {3} with two tables become {3, 0}: three rows in table 0 and none in table 1. A
        // negative count gives no rows.
        m_nodes[n].rows.resize(m_schema.tables.size(), 0);
        for (std::size_t t = 0; t < m_schema.tables.size(); ++t) {
            std::vector<std::string> reset;
            for (const RuleColumn &column : m_schema.tables[t].columns)
                reset.push_back(column.new_row);
            m_cells[n].emplace_back(static_cast<std::size_t>(std::max(0, m_nodes[n].rows[t])),
                                    reset);
        }
    }
    // Lost elements kept from an earlier load are discarded along with the old nodes.
    Drop_Lost_Nodes();
}

// Returns 0 for any node or table out of range, including node -1 when nothing is selected.
int NestedTables::Row_Count(int node, int table) const {
    if (node < 0 || node >= Node_Count() || table < 0 || table >= Table_Count())
        return 0;
    return static_cast<int>(
        m_cells[static_cast<std::size_t>(node)][static_cast<std::size_t>(table)].size());
}

const std::string &NestedTables::Cell(int node, int table, int row, int column) const {
    // Reads out of range return this static empty string; writes out of range (Set_Cell) are
    // ignored.
    static const std::string kEmpty;
    if (row < 0 || row >= Row_Count(node, table))
        return kEmpty;
    const std::vector<std::string> &cells =
        m_cells[static_cast<std::size_t>(node)][static_cast<std::size_t>(table)]
               [static_cast<std::size_t>(row)];
    return column >= 0 && column < static_cast<int>(cells.size())
               ? cells[static_cast<std::size_t>(column)]
               : kEmpty;
}

void NestedTables::Set_Cell(int node, int table, int row, int column, std::string text) {
    if (row < 0 || row >= Row_Count(node, table))
        return;
    std::vector<std::string> &cells =
        m_cells[static_cast<std::size_t>(node)][static_cast<std::size_t>(table)]
               [static_cast<std::size_t>(row)];
    if (column >= 0 && column < static_cast<int>(cells.size()))
        cells[static_cast<std::size_t>(column)] = std::move(text);
}

// An empty path, or a file that does not exist, yields a null document and no error; the
// error_code overload keeps exists() from throwing. m_unreadable is set only when an existing file
// fails to load.
Result<std::unique_ptr<pugi::xml_document>>
NestedTables::Read_File(const std::filesystem::path &path) {
    m_unreadable = false;
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return std::unique_ptr<pugi::xml_document>();
    auto loaded = Load_Xml_File(path);
    m_unreadable = !loaded.ok();
    return loaded;
}

Status NestedTables::On_Show(const ProjectContext &context) {
    return Nodes_From_Source(context);
}

Status NestedTables::Nodes_From_Source(const ProjectContext &context) {
    const NestedNodeSource &source = m_schema.source;
    if (source.tables == nullptr) {
        Set_Nodes({});
        return Status::Ok();
    }
    // source.tables makes a fresh RuleTables, which is loaded and checked here.
    const std::unique_ptr<RuleTables> other = source.tables();
    const Status loaded = other->Load(context);
    // A load stopped by a row leaves that row and the rest empty, so the check walks the rows
    // before it: its failure, if any, names the first row that is no node.
    const std::optional<CheckFailure> failure = other->Controllo_dati();
    // last_row bounds which checked rows become nodes. A failure at row r > 0 in the source table,
    // or tied to no table, keeps the rows up to r - 1; a failure at row 5, for example, keeps the
    // rows before row 5. Any other failure sets 0.
    int last_row = INT_MAX;
    if (failure)
        last_row = failure->row > 0 && (failure->table == source.table || failure->table < 0)
                       ? failure->row - 1
                       : 0;
    auto cell = [&](int row, int column) -> const std::string & {
        return other->Cell(source.table, row, column);
    };
    std::vector<NestedNode> nodes;
    for (const int row : Checked_Rows(*other, source.table)) {
        if (row > last_row)
            break;
        NestedNode &node = nodes.emplace_back();
        const std::string &key = cell(row, source.key_column);
        // With numeric_key, the key becomes the number Lenient_Int reads, or 0 when it reads none.
        node.key = source.numeric_key ? std::to_string(Lenient_Int(key, 0)) : key;
        for (const int column : source.row_columns)
            node.rows.push_back(std::max(0, Lenient_Int(cell(row, column), 0)));
        if (source.name_column >= 0)
            node.name = cell(row, source.name_column);
        for (const NodeListColumn &shown : source.list)
            node.shown.push_back(cell(row, shown.column));
    }
    Set_Nodes(std::move(nodes));
    // Ok only when both the load and the check succeeded; the nodes set above stay in place either
    // way.
    if (!failure && loaded)
        return Status::Ok();
    const std::string intro =
        source.failure_intro >= 0 ? Text(source.failure_intro) + " " : std::string();
    // A check failure's message is preferred over the load error, prefixed by the source's intro
    // text when it has one.
    return Failure{intro + (failure ? failure->message : loaded.error())};
}

// Nodes come from the source first, because Read_Nodes only fills existing nodes and Set_Nodes
// clears m_cells. A source failure outranks a file error, and a missing file is no error.
Status NestedTables::Load(const ProjectContext &context) {
    const Status status = On_Show(context);
    const auto doc = Read_File(context.Path(m_schema.file));
    if (doc && *doc)
        Read_Nodes(Document_Root(**doc));
    Select_First_Node();
    On_Loaded();
    if (!doc)
        return status.ok() ? Status(Failure{doc.error()}) : status;
    return status;
}

// Builds the nodes from the file alone: one per node element, keyed by its key attribute when that
// is present. Each table gets as many rows as the element's section has row elements, and
// Read_Nodes then fills them.
Status NestedTables::Load_Alone(const std::filesystem::path &path) {
    Set_Nodes({});
    const auto doc = Read_File(path);
    if (!doc || !*doc) {
        Select_First_Node();
        On_Loaded();
        return doc ? Status::Ok() : Status(Failure{doc.error()});
    }
    const pugi::xml_node root = Document_Root(**doc);
    std::vector<NestedNode> nodes;
    for (pugi::xml_node element = root.child(m_schema.node_element.c_str()); element;
         element = element.next_sibling(m_schema.node_element.c_str())) {
        NestedNode &node = nodes.emplace_back();
        node.key = Attribute_Text(element, m_schema.key_attribute);
        for (const NestedTableSchema &table : m_schema.tables) {
            int rows = 0;
            for (pugi::xml_node row =
                     Child_Element(element, table.section).child(table.row_element.c_str());
                 row; row = row.next_sibling(table.row_element.c_str()))
                ++rows;
            node.rows.push_back(rows);
        }
    }
    Set_Nodes(std::move(nodes));
    Read_Nodes(root);
    Select_First_Node();
    On_Loaded();
    return Status::Ok();
}

void NestedTables::Read_Nodes(const pugi::xml_node &root) {
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node element = root.child(m_schema.node_element.c_str()); element;
         element = element.next_sibling(m_schema.node_element.c_str()))
        elements.push_back(element);
    std::vector<bool> claimed(m_nodes.size(), false);
    std::vector<bool> matched(elements.size(), false);
    // Each key's nodes in their order.
    std::map<std::string, std::vector<std::size_t>> nodes_of;
    // Nodes sharing a key are listed in node order, so repeated keys pair up by occurrence.
    for (std::size_t n = 0; n < m_nodes.size(); ++n)
        if (m_nodes[n].key)
            nodes_of[Match_Key(*m_nodes[n].key)].push_back(n);
    std::map<std::string, std::size_t> seen; // key -> elements met so far
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const pugi::xml_attribute key = elements[k].attribute(m_schema.key_attribute.c_str());
        if (!key)
            continue;
        const std::string match = Match_Key(key.value());
        // With nodes keyed A, B, A and three elements keyed A, the first element fills node 0, the
        // second node 2, and the third finds no node and stays unmatched.
        const std::size_t occurrence = seen[match]++;
        const auto found = nodes_of.find(match);
        if (found == nodes_of.end() || occurrence >= found->second.size())
            continue;
        const std::size_t node = found->second[occurrence];
        Fill_Node(node, elements[k]);
        claimed[node] = matched[k] = true;
    }
    // An element without a key attribute fills the node at its own index, provided that node is
    // still unclaimed.
    for (std::size_t k = 0; k < elements.size(); ++k) {
        if (elements[k].attribute(m_schema.key_attribute.c_str()) || k >= m_nodes.size() ||
            claimed[k])
            continue;
        Fill_Node(k, elements[k]);
        claimed[k] = matched[k] = true;
    }
    pugi::xml_node lost = m_lost->child("lost");
    // Every unmatched element is copied into m_lost and counted.
    for (std::size_t k = 0; k < elements.size(); ++k) {
        if (matched[k])
            continue;
        lost.append_copy(elements[k]);
        ++m_lost_count;
    }
}

// The k-th row element of a table's section fills row k; rows beyond the node's table are
// ignored and rows without an element keep their reset values.
void NestedTables::Fill_Node(std::size_t node, const pugi::xml_node &element) {
    for (std::size_t t = 0; t < m_schema.tables.size(); ++t) {
        const NestedTableSchema &table = m_schema.tables[t];
        std::vector<std::vector<std::string>> &rows = m_cells[node][t];
        std::size_t i = 0;
        for (pugi::xml_node row =
                 Child_Element(element, table.section).child(table.row_element.c_str());
             row && i < rows.size(); row = row.next_sibling(table.row_element.c_str()), ++i) {
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                const RuleColumn &column = table.columns[c];
                // A row element without the attribute takes the column's missing value if it has
                // one, else its new_row value.
                rows[i][c] = Attribute_Text(row, column.attribute)
                                 .value_or(column.missing.value_or(column.new_row));
            }
        }
    }
}

void NestedTables::Drop_Lost_Nodes() {
    // Clears m_lost and gives it a fresh, empty "lost" element for Read_Nodes to append to and
    // Build_Document to read.
    m_lost->reset();
    m_lost->append_child("lost");
    m_lost_count = 0;
}

// Writes the stored cells, not the grids. Every stored column becomes an attribute, even when
// empty, and a node without a key gets no key attribute.
void NestedTables::Build_Document(pugi::xml_document &doc) const {
    doc.reset();
    pugi::xml_node root = doc.append_child(m_schema.root.c_str());
    for (std::size_t n = 0; n < m_nodes.size(); ++n) {
        pugi::xml_node node = root.append_child(m_schema.node_element.c_str());
        if (m_nodes[n].key)
            node.append_attribute(m_schema.key_attribute.c_str())
                .set_value(m_nodes[n].key->c_str());
        for (std::size_t t = 0; t < m_schema.tables.size(); ++t) {
            const NestedTableSchema &table = m_schema.tables[t];
            pugi::xml_node section = node.append_child(table.section.c_str());
            for (const std::vector<std::string> &cells : m_cells[n][t]) {
                pugi::xml_node row = section.append_child(table.row_element.c_str());
                for (std::size_t c = 0; c < table.columns.size(); ++c)
                    row.append_attribute(table.columns[c].attribute.c_str())
                        .set_value(cells[c].c_str());
            }
        }
    }
    // Unclaimed elements from the file follow the nodes, so a load and save keeps them.
    for (pugi::xml_node kept = m_lost->child("lost").first_child(); kept;
         kept = kept.next_sibling())
        root.append_copy(kept);
    // The version comment is added only when the schema sets a version.
    if (!m_schema.version.empty())
        Append_Version_Comment(doc, m_schema.version);
}

Status NestedTables::Save(const std::filesystem::path &path) const {
    pugi::xml_document doc;
    Build_Document(doc);
    return Save_Xml_File(doc, path, path.parent_path());
}

} // namespace gx
