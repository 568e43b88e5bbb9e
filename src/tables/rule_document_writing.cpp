#include "tables/rule_tables.h"

#include "common/file_io.h"
#include "common/xml_doc.h"

namespace gx {

int RuleTables::Written_Rows(int table) const {
    // Rows kept beyond the table must stay beyond it: written straight after fewer rules, they
    // would be read back as rules. With kept rows every row of the table is written, the rows
    // after the rules as disabled filler rows (Filler_Cell), so the first empty key still ends
    // the rules and no reader serves a filler row.
    return Surplus_Rows(table) > 0 ? Row_Count(table) : Rule_Count(table);
}

const std::string &RuleTables::Written_Cell(int table, int row, int column, int rule_rows) const {
    if (row <= rule_rows)
        return Cell(table, row, column);
    return Filler_Cell(table_schema(table), column);
}

// The document's text, written straight from the cells, as pugixml would write its tree: a
// document tree of a thousand rows costs several times more to build and serialise than its
// text.
std::string RuleTables::Document_Text() const {
    std::vector<int> rule_rows;
    for (int t = 0; t < Table_Count(); ++t)
        rule_rows.push_back(Rule_Count(t));
    std::vector<int> rules(static_cast<std::size_t>(Table_Count()));
    std::vector<pugi::xml_node> kept(rules.size());
    std::size_t cells = 0;
    bool root_has_children = false;
    for (int t = 0; t < Table_Count(); ++t) {
        const auto at = static_cast<std::size_t>(t);
        rules[at] = Written_Rows(t);
        kept[at] = m_surplus->child("tables").child(std::to_string(t).c_str());
        cells += static_cast<std::size_t>(rules[at]) *
                 static_cast<std::size_t>(table_schema(t).Column_Count());
        root_has_children = root_has_children || !table_schema(t).section.empty() ||
                            rules[at] > 0 || kept[at].first_child();
    }
    std::string out;
    out.reserve(cells * 24 + 256);
    // An element without children is written as one empty-element tag.
    auto open = [&out](const std::string &name, bool has_children) {
        out += '<';
        out += name;
        out += has_children ? ">" : "/>";
    };
    auto close = [&out](const std::string &name) {
        out += "</";
        out += name;
        out += '>';
    };
    // The stored columns of a table, each with the text that goes before its value: the
    // first one's ` Attribute="`, the others' `" Attribute="` (the quote that closes the value
    // before), so that a value costs two appends.
    struct StoredColumn {
        int column;
        std::string opening;
    };
    std::vector<StoredColumn> stored;
    std::string saved; // what an editor stores in place of a cell
    open(m_schema.root, root_has_children);
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        const ColumnGrid &cells_of = grid(t);
        const auto at = static_cast<std::size_t>(t);
        const bool section_has_children = rules[at] > 0 || kept[at].first_child();
        if (!schema.section.empty())
            open(schema.section, section_has_children);
        stored.clear();
        for (int c = 1; c < schema.Column_Count(); ++c) {
            const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
            if (!column.attribute.empty())
                stored.push_back({c, (stored.empty() ? " " : "\" ") + column.attribute + "=\""});
        }
        const std::string row_opening = '<' + schema.row_element;
        const char *const row_closing = stored.empty() ? "/>" : "\"/>";
        for (int row = 1; row <= rules[at]; ++row) {
            // The rows after the rules (written when rows are kept beyond the table) are
            // written as filler rows (Written_Cell).
            const bool rule = row <= rule_rows[at];
            out += row_opening;
            for (const StoredColumn &column : stored) {
                const std::string &cell =
                    rule ? cells_of.Cell(row, column.column) : Filler_Cell(schema, column.column);
                out += column.opening;
                Append_Xml_Escaped(out, Save_Cell(t, row, column.column, cell, saved),
                                   XmlPlace::Attribute);
            }
            out += row_closing;
        }
        for (pugi::xml_node row = kept[at].first_child(); row; row = row.next_sibling())
            Append_Xml_Node(out, row);
        if (!schema.section.empty() && section_has_children)
            close(schema.section);
    }
    if (root_has_children)
        close(m_schema.root);
    if (!m_schema.version.empty()) {
        out += "<!--SW_VERSION = ";
        out += m_schema.version;
        out += "-->";
    }
    return out;
}

Status RuleTables::Save(const std::filesystem::path &path) const {
    return Write_File_Atomic(path, Document_Text(), path.parent_path());
}

} // namespace gx
