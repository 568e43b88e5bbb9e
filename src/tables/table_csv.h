#pragma once

#include "common/result.h"
#include "tables/rule_tables.h"
#include "text/language_tables.h"

#include <string>
#include <string_view>
#include <vector>

namespace gx {

// One table of a rule-table editor as comma-separated text, for spreadsheets. The file is UTF-8
// with a byte-order mark (so that a spreadsheet opened by a double click reads accented letters
// right), then a line of column captions, optionally a line of the attribute names (the stable
// key that an import maps its columns by, whatever the language of the captions), then one
// line per rule, each stored column's cell text unchanged. Import reads files with the caption
// line (in the language of the windows or in any language it is given), the attribute line or
// both, with or without the byte-order mark, and with columns in any order; missing columns
// take their value for a missing attribute.

enum class CsvHeader {
    Captions,               // one line of column captions
    Captions_And_Attributes // the captions, then the attribute names
};

std::string Export_Table_Csv(const RuleTables &tables, int table,
                             CsvHeader header = CsvHeader::Captions);

// The file name an export suggests: "<configuration>-<table>.csv", the table named as the
// command line names it (the document's name for a document of one table, else its section);
// "<table>.csv" when no configuration is named.
std::string Table_Csv_File_Name(const RuleTables &tables, int table,
                                std::string_view configuration);

struct CsvImportRow {
    int line = 0;                   // line of the file
    std::vector<std::string> cells; // one per schema column (column 0 empty)
};

struct CsvBadLine {
    int line = 0; // line of the file
    int row = 0;  // the table row the line would have become
    std::string message;
};

// How many refused lines an import lists one by one; the others are counted. A file of
// millions of lines that the table cannot take is then no list of millions of messages.
inline constexpr std::size_t kListedBadLines = 100;

struct CsvImport {
    std::vector<CsvImportRow> good;
    std::vector<CsvBadLine> bad; // the first kListedBadLines refused lines, in file order
    int refused = 0;             // every refused line, listed or not
};

// Reads `bytes` (a file's content: UTF-8 or UTF-16 with a byte-order mark, UTF-8 or
// Windows-1252 without) for table `table` of `tables`. The good lines become rows 1, 2, ... in
// file order; each bad line's message names its line and the row it would have become. With a
// `scratch` core of the same editor (loaded with the same configuration), the lines are checked
// with the editor's check as the rows they become, on a table otherwise empty: when they pass
// together every line passes, else each line is checked alone, as that row of an otherwise
// empty table, and every line that fails is refused. Without a scratch only the key and the row
// count are checked. Each line costs the same whatever the table's size, and the file is read
// record by record: what is kept is the text, the rows taken and the listed refused lines. The
// scratch's cells are reset. Changes nothing in `tables`. A caption line is read in the
// captions the grid shows or in those of any of `languages`, so that a file exported in one
// language imports in every other; a language is read only when the ones before it do not name
// every caption. Fails when the text is not CSV or its columns are not the table's.
Result<CsvImport> Read_Table_Csv(std::string_view bytes, const RuleTables &tables, int table,
                                 RuleTables *scratch, const LanguageTables *languages = nullptr);

// Replaces the rows of the table by `rows` from row 1 on; the other rows are reset.
void Apply_Table_Csv(RuleTables &tables, int table, std::vector<CsvImportRow> rows);

// The listed refused lines as one text, a line each, then how many more were refused.
std::string Bad_Lines_Text(const CsvImport &import);

} // namespace gx
