#include "tables/table_csv.h"

#include "common/csv.h"
#include "common/text_util.h"
#include "text/text_table.h"

#include <map>

namespace gx {

namespace {

constexpr int kTextLine = 1312;           // "Line %d: "
constexpr int kTextEmptyKey = 1313;       // the key cell is empty
constexpr int kTextTooManyRows = 1314;    // beyond the rows of the table
constexpr int kTextUnknownColumns = 1315; // columns that are not the table's
constexpr int kTextNoHeader = 1316;       // no line names the columns

// The stored columns of a table, in column order.
std::vector<int> Stored_Columns(const RuleTableSchema &schema) {
    std::vector<int> columns;
    for (int c = 1; c < schema.Column_Count(); ++c)
        if (!schema.columns[static_cast<std::size_t>(c)].attribute.empty())
            columns.push_back(c);
    return columns;
}

// Maps the fields of a header record to columns; -1 for a field that names no column.
std::vector<int> Map_Header(const std::vector<std::string> &fields,
                            const std::map<std::string, int> &by_name) {
    std::vector<int> map;
    for (const std::string &field : fields) {
        const auto it = by_name.find(std::string(Trim_View(field)));
        map.push_back(it == by_name.end() ? -1 : it->second);
    }
    return map;
}

int Known(const std::vector<int> &map) {
    int known = 0;
    for (int column : map)
        known += column >= 0;
    return known;
}

} // namespace

std::string Export_Table_Csv(const RuleTables &tables, int table) {
    const RuleTableSchema &schema = tables.table_schema(table);
    const std::vector<int> columns = Stored_Columns(schema);
    std::vector<std::string> captions, names;
    for (int c : columns) {
        captions.push_back(tables.grid(table).Title(c));
        names.push_back(schema.columns[static_cast<std::size_t>(c)].attribute);
    }
    std::string text = Csv_Line(captions) + Csv_Line(names);
    const int rules = tables.Rule_Count(table);
    for (int row = 1; row <= rules; ++row) {
        std::vector<std::string> cells;
        for (int c : columns)
            cells.push_back(tables.Cell(table, row, c));
        text += Csv_Line(cells);
    }
    return text;
}

Result<CsvImport> Read_Table_Csv(std::string_view text, const RuleTables &tables, int table,
                                 RuleTables *scratch) {
    Result<CsvTable> csv = Read_Csv(text);
    if (!csv)
        return Failure{csv.error()};
    const RuleTableSchema &schema = tables.table_schema(table);
    std::map<std::string, int> by_attribute, by_caption;
    for (int c : Stored_Columns(schema)) {
        by_attribute[schema.columns[static_cast<std::size_t>(c)].attribute] = c;
        by_caption[std::string(Trim_View(tables.grid(table).Title(c)))] = c;
    }

    // The header: the attribute-name line (first or second), else the caption line.
    std::vector<CsvRecord> &records = csv->records;
    std::size_t first_data = 0;
    std::vector<int> map;
    for (std::size_t r = 0; r < std::min<std::size_t>(2, records.size()) && map.empty(); ++r) {
        std::vector<int> candidate = Map_Header(records[r].fields, by_attribute);
        if (Known(candidate) > 0 && Known(candidate) == static_cast<int>(candidate.size())) {
            map = std::move(candidate);
            first_data = r + 1;
        }
    }
    if (map.empty() && !records.empty()) {
        map = Map_Header(records[0].fields, by_caption);
        first_data = 1;
        if (Known(map) == 0)
            return Failure{Text(kTextNoHeader)};
    }
    std::string unknown;
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] >= 0)
            continue;
        const std::size_t header = first_data - 1;
        unknown += (unknown.empty() ? "" : ", ") + records[header].fields[i];
    }
    if (!unknown.empty())
        return Failure{Text(kTextUnknownColumns) + unknown};

    CsvImport result;
    const int key = tables.Key_Column(table);
    const int capacity = tables.Row_Count(table);
    int placed = 0;
    for (std::size_t r = first_data; r < records.size(); ++r) {
        const CsvRecord &record = records[r];
        const std::string prefix = Text_Format(kTextLine, {record.line});
        CsvImportRow row{.line = record.line,
                         .cells = std::vector<std::string>(schema.columns.size())};
        for (std::size_t c = 1; c < schema.columns.size(); ++c) {
            const RuleColumn &column = schema.columns[c];
            row.cells[c] = column.missing.value_or(column.new_row);
        }
        for (std::size_t i = 0; i < map.size() && i < record.fields.size(); ++i)
            row.cells[static_cast<std::size_t>(map[i])] = record.fields[i];
        if (key >= 0 && Trim_View(row.cells[static_cast<std::size_t>(key)]).empty()) {
            result.bad.push_back({record.line, prefix + Text(kTextEmptyKey)});
            continue;
        }
        if (placed >= capacity) {
            result.bad.push_back({record.line, prefix + Text_Format(kTextTooManyRows, {capacity})});
            continue;
        }
        if (scratch != nullptr) {
            // The row alone, as the first rule of an empty document.
            scratch->Reset_Cells();
            for (std::size_t c = 1; c < schema.columns.size(); ++c)
                scratch->Set_Cell(table, 1, static_cast<int>(c), row.cells[c]);
            if (const std::optional<CheckFailure> failure = scratch->Controllo_dati()) {
                result.bad.push_back({record.line, prefix + failure->message});
                continue;
            }
        }
        ++placed;
        result.good.push_back(std::move(row));
    }
    return result;
}

void Apply_Table_Csv(RuleTables &tables, int table, const std::vector<CsvImportRow> &rows) {
    const RuleTableSchema &schema = tables.table_schema(table);
    for (int row = 1; row <= tables.Row_Count(table); ++row) {
        const bool imported = row <= static_cast<int>(rows.size());
        for (int c = 1; c < schema.Column_Count(); ++c) {
            const std::size_t column = static_cast<std::size_t>(c);
            tables.Set_Cell(table, row, c,
                            imported ? rows[static_cast<std::size_t>(row - 1)].cells[column]
                                     : schema.columns[column].new_row);
        }
    }
}

std::string Bad_Lines_Text(const std::vector<CsvBadLine> &bad) {
    std::string text;
    for (const CsvBadLine &line : bad)
        text += line.message + "\n";
    return text;
}

} // namespace gx
