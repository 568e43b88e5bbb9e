#pragma once

#include <string>

namespace gx {

class RuleTables;

// The field reference of a rule-table window for the user guide, in Markdown: per table its
// rows and one line a column (caption, hint, the values it takes, what a new row holds and
// what the check says of a wrong value), in the current language. Made from the schema and
// the text table, so that the guide's pages follow the program.
std::string Field_Reference(const RuleTables &tables);

} // namespace gx
