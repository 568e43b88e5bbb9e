#pragma once

#include "tables/rule_schema.h"

#include <pugixml.hpp>

#include <string_view>
#include <unordered_map>
#include <vector>

namespace gx {

// The columns of a table that hold a document attribute, for reading a row's attributes in
// one pass: documents list them in column order, so the column after the last one found is
// tried first and the look-up by name is the exception.
class AttributeColumns {
public:
    explicit AttributeColumns(const RuleTableSchema &schema);
    // The column of each attribute of `element` (the first one when a name repeats), as the
    // attribute values; null for the columns the element lacks.
    void Read(const pugi::xml_node &element, std::vector<const char *> &values) const;

private:
    const RuleTableSchema &m_schema;
    std::unordered_map<std::string_view, std::size_t> m_by_name;
    std::vector<std::size_t> m_ordered; // attribute columns in column order
    std::vector<std::size_t> m_next;    // per column: index in m_ordered of the next one
};

} // namespace gx
