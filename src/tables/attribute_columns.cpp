/*
 * Reads a row element's attributes into column slots in one pass, guessing each attribute's column
 * from the previous one. The constructor lists the attribute columns in order and links each to
 * the next. Read tries that predicted column first and falls back to the by-name map only when the
 * guess fails.
 */
#include "tables/attribute_columns.h"

#include <cstring>

namespace gx {

// Column 0 is skipped. The map's keys view the schema's own strings, so the schema must outlive
// this object. Example: attribute columns 1, 2 and 4 give m_ordered {1, 2, 4} and m_next[1]=1,
// m_next[2]=2, m_next[4]=3, where 3 is the size and means no guess.
AttributeColumns::AttributeColumns(const RuleTableSchema &schema) : m_schema(schema) {
    for (std::size_t c = 1; c < schema.columns.size(); ++c)
        if (!schema.columns[c].attribute.empty()) {
            m_by_name.emplace(schema.columns[c].attribute, c);
            m_ordered.push_back(c);
        }
    m_next.assign(schema.columns.size() + 1, m_ordered.size());
    for (std::size_t k = 0; k < m_ordered.size(); ++k)
        m_next[m_ordered[k]] = k + 1;
}

void AttributeColumns::Read(const pugi::xml_node &element,
                            std::vector<const char *> &values) const {
    values.assign(m_schema.columns.size(), nullptr);
    std::size_t expected = 0; // index in m_ordered of the column tried first
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        const char *name = attribute.name();
        std::size_t column = 0;
        if (expected < m_ordered.size() &&
            std::strcmp(name, m_schema.columns[m_ordered[expected]].attribute.c_str()) == 0) {
            column = m_ordered[expected];
        } else if (const auto found = m_by_name.find(name); found != m_by_name.end()) {
            column = found->second;
        } else {
            // Attributes that name no column are skipped.
            continue;
        }
        expected = m_next[column];
        // The first occurrence of a name wins. The pointers refer to pugixml's document memory and
        // stay valid only while that document lives.
        if (values[column] == nullptr)
            values[column] = attribute.value();
    }
}

} // namespace gx
