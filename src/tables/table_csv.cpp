#include "tables/table_csv.h"

#include "common/csv.h"
#include "common/text_util.h"
#include "tables/entered_value.h"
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
            cells.push_back(Formula_Guard(tables.Cell(table, row, c)));
        text += Csv_Line(cells);
    }
    return text;
}

Result<CsvImport> Read_Table_Csv(std::string_view text, const RuleTables &tables, int table,
                                 RuleTables *scratch) {
    Result<CsvTable> csv = Read_Csv(text);
    if (!csv)
        return Failure{csv.error()};
    for (CsvRecord &record : csv->records)
        for (std::string &field : record.fields)
            field = Formula_Unguard(std::move(field));
    const RuleTableSchema &schema = tables.table_schema(table);
    // The stored columns by their attribute names and captions.
    const std::vector<int> stored = Stored_Columns(schema);
    std::vector<std::string> names, captions;
    for (int c : stored) {
        names.push_back(schema.columns[static_cast<std::size_t>(c)].attribute);
        captions.push_back(std::string(Trim_View(tables.grid(table).Title(c))));
    }
    const std::vector<CsvRecord> &records = csv->records;
    const std::optional<CsvLayout> layout = Find_Csv_Layout(records, names, captions);
    if (!layout)
        return Failure{Text(kTextNoHeader)};
    if (!layout->unknown.empty()) {
        std::string unknown;
        for (const std::string &field : layout->unknown)
            unknown += (unknown.empty() ? "" : ", ") + field;
        return Failure{Text(kTextUnknownColumns) + unknown};
    }
    std::vector<int> map;
    for (int column : layout->columns)
        map.push_back(column < 0 ? -1 : stored[static_cast<std::size_t>(column)]);
    const std::size_t first_data = layout->first_data;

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
        // A fixed list's item named in another case or with blanks around it is taken as that
        // item, as a paste takes it. Any other value is taken as it stands, as a document holds
        // it: what an export writes, an import reads back (the editor's check judges it).
        for (std::size_t i = 0; i < map.size() && i < record.fields.size(); ++i) {
            const int column = map[i];
            if (column < 0)
                continue;
            row.cells[static_cast<std::size_t>(column)] =
                Entered_Value(tables.grid(table).Column(column), record.fields[i])
                    .value_or(record.fields[i]);
        }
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
        if (imported)
            tables.On_Row_Filled(table, row);
    }
}

std::string Bad_Lines_Text(const std::vector<CsvBadLine> &bad) {
    std::string text;
    for (const CsvBadLine &line : bad)
        text += line.message + "\n";
    return text;
}

} // namespace gx
