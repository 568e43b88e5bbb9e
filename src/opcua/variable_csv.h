#pragma once

#include "common/result.h"
#include "opcua/variable_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The OPC UA variables as comma-separated text, for spreadsheets, in the form of the rule
// tables' CSV: a line of column captions, a line of the document's attribute names (the key an
// import maps its columns by), then one line per variable (rows up to the first empty Type).
std::string Export_Variables_Csv(const OpcUaVariableTable &table);

struct VariableCsvLine {
    int line = 0; // line of the file
    OpcUaVariable row;
};
struct VariableCsvBadLine {
    int line = 0;
    std::string message;
};
struct VariableCsvImport {
    std::vector<VariableCsvLine> good;
    std::vector<VariableCsvBadLine> bad; // every refused line, in file order
};

// Reads `text` and checks every row with the table's check (alone, as row 1 of an empty
// table). Fails when the text is not CSV or its columns are not the table's.
Result<VariableCsvImport> Read_Variables_Csv(std::string_view text);

// Replaces the rows of the table by the imported ones from row 1 on; the others are reset.
// Each row keeps its Length as imported; its Length cell is editable as its type says.
void Apply_Variables_Csv(OpcUaVariableTable &table, const std::vector<VariableCsvLine> &rows);

} // namespace gx
