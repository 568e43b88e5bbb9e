#pragma once

#include "common/result.h"
#include "tables/rule_tables.h"

#include <string>
#include <string_view>
#include <vector>

namespace gx {

// One table of a rule-table editor as comma-separated text, for spreadsheets. The file has a
// line of column captions, then a line of the attribute names (the stable key that an import
// maps its columns by, whatever the language of the captions), then one line per rule, each
// stored column's cell text unchanged. Import reads files with or without the caption line and
// with columns in any order; missing columns take their value for a missing attribute.

std::string Export_Table_Csv(const RuleTables &tables, int table);

struct CsvImportRow {
    int line = 0;                   // line of the file
    std::vector<std::string> cells; // one per schema column (column 0 empty)
};

struct CsvBadLine {
    int line = 0;
    std::string message;
};

struct CsvImport {
    std::vector<CsvImportRow> good;
    std::vector<CsvBadLine> bad; // every refused line, in file order
};

// Reads `text` for table `table` of `tables`. With a `scratch` core of the same editor (loaded
// with the same configuration), every row is checked with the editor's check, alone, as the
// first rule of an otherwise empty document; without one only the key and the row count are.
// Changes nothing in `tables`. Fails when the text is not CSV or its columns are not the
// table's.
Result<CsvImport> Read_Table_Csv(std::string_view text, const RuleTables &tables, int table,
                                 RuleTables *scratch);

// Replaces the rows of the table by `rows` from row 1 on; the other rows are reset.
void Apply_Table_Csv(RuleTables &tables, int table, const std::vector<CsvImportRow> &rows);

// The bad lines as one text, a line each.
std::string Bad_Lines_Text(const std::vector<CsvBadLine> &bad);

} // namespace gx
