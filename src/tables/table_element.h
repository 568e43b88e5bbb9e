#pragma once

#include "tables/rule_schema.h"

#include <cstddef>
#include <string>

namespace gx {

// A table as its document names it: the element that holds its rows (its section, or the root
// when the rows sit under the root). Scripts get this name (`diff --json`, `table list`), and
// the table commands take it.
inline const std::string &Table_Element(const RuleDocumentSchema &schema, int table) {
    const RuleTableSchema &rows = schema.tables.at(static_cast<std::size_t>(table));
    return rows.section.empty() ? schema.root : rows.section;
}

} // namespace gx
