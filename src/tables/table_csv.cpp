#include "tables/table_csv.h"

#include "common/csv.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "project/project_files.h"
#include "tables/entered_value.h"
#include "text/text_table.h"

#include <cctype>

namespace gx {

namespace {

constexpr int kTextLine = 1312;           // "Line %d: "
constexpr int kTextEmptyKey = 1313;       // the key cell is empty
constexpr int kTextTooManyRows = 1314;    // beyond the rows of the table
constexpr int kTextUnknownColumns = 1315; // columns that are not the table's
constexpr int kTextNoHeader = 1316;       // no line names the columns
constexpr int kTextLineAndRow = 3213;     // "Line %d, row %d: "

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The stored columns of a table, in column order.
std::vector<int> Stored_Columns(const RuleTableSchema &schema) {
    std::vector<int> columns;
    for (int c = 1; c < schema.Column_Count(); ++c)
        if (!schema.columns[static_cast<std::size_t>(c)].attribute.empty())
            columns.push_back(c);
    return columns;
}

// Whether a check failure's message names row `row` itself: the failure of a cell's check
// (its message is "Error row " and the row, in the table's own words), or a message that begins
// with the table's "Error row " and the row. A total over the rules names none.
bool Names_Row(const RuleTables &tables, int table, const CheckFailure &failure, int row) {
    if (failure.row == row && failure.text >= 0)
        return true;
    const std::string named = Text(tables.Error_Row_Text(table)) + std::to_string(row);
    const std::string &message = failure.message;
    return message.starts_with(named) &&
           (message.size() == named.size() ||
            !std::isdigit(static_cast<unsigned char>(message[named.size()])));
}

// The check of one line: the cells on row `row` of the scratch, whose other rows are empty and
// whose walk covers that row only; the row is emptied again afterwards.
std::optional<CheckFailure> Check_Alone(RuleTables &scratch, int table, int row,
                                        const std::vector<std::string> &cells) {
    const RuleTableSchema &schema = scratch.table_schema(table);
    for (std::size_t c = 1; c < cells.size(); ++c)
        scratch.Set_Cell(table, row, static_cast<int>(c), cells[c]);
    scratch.On_Row_Filled(table, row);
    scratch.Walk_Only_Rows(row, row);
    std::optional<CheckFailure> failure = scratch.Controllo_dati();
    for (std::size_t c = 1; c < cells.size(); ++c)
        scratch.Set_Cell(table, row, static_cast<int>(c), schema.columns[c].new_row);
    return failure;
}

} // namespace

std::string Export_Table_Csv(const RuleTables &tables, int table, CsvHeader header) {
    const RuleTableSchema &schema = tables.table_schema(table);
    const std::vector<int> columns = Stored_Columns(schema);
    std::vector<std::string> captions, names;
    for (int c : columns) {
        captions.push_back(tables.grid(table).Title(c));
        names.push_back(schema.columns[static_cast<std::size_t>(c)].attribute);
    }
    std::string text = std::string(kUtf8Bom) + Csv_Line(captions);
    if (header == CsvHeader::Captions_And_Attributes)
        text += Csv_Line(names);
    const int rules = tables.Rule_Count(table);
    std::vector<std::string> cells(columns.size());
    for (int row = 1; row <= rules; ++row) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            cells[i] = Formula_Guard(tables.Cell(table, row, columns[i]));
        text += Csv_Line(cells);
    }
    return text;
}

std::string Table_Csv_File_Name(const RuleTables &tables, int table,
                                std::string_view configuration) {
    std::string name;
    const RuleTableSchema &schema = tables.table_schema(table);
    if (tables.Table_Count() > 1 || tables.schema().file == ProjectFile::Count) {
        name = schema.section.empty() ? schema.grid_object : schema.section;
    } else {
        name = kProjectFileNames[static_cast<std::size_t>(tables.schema().file)];
        if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
            name.erase(dot);
    }
    if (configuration.empty())
        return name + ".csv";
    return std::string(configuration) + "-" + name + ".csv";
}

Result<CsvImport> Read_Table_Csv(std::string_view bytes, const RuleTables &tables, int table,
                                 RuleTables *scratch) {
    Result<CsvTable> csv = Read_Csv(Decode_Text_File(bytes));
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

    // Every line is checked on an empty table: what the scratch loaded is not the import's.
    if (scratch != nullptr)
        scratch->Reset_Cells();
    std::vector<std::string> missing(schema.columns.size());
    for (std::size_t c = 1; c < schema.columns.size(); ++c)
        missing[c] = schema.columns[c].missing.value_or(schema.columns[c].new_row);

    CsvImport result;
    const int key = tables.Key_Column(table);
    const int capacity = tables.Row_Count(table);
    for (std::size_t r = layout->first_data; r < records.size(); ++r) {
        const CsvRecord &record = records[r];
        // The row this line becomes when it passes.
        const int row = static_cast<int>(result.good.size()) + 1;
        const auto refuse = [&](std::string message) {
            result.bad.push_back(
                {record.line, row, Text_Format(kTextLineAndRow, {record.line, row}) + message});
        };
        CsvImportRow imported{.line = record.line, .cells = missing};
        // A fixed list's item named in another case or with blanks around it is taken as that
        // item, as a paste takes it. Any other value is taken as it stands, as a document holds
        // it: what an export writes, an import reads back (the editor's check judges it).
        for (std::size_t i = 0; i < map.size() && i < record.fields.size(); ++i) {
            const int column = map[i];
            if (column < 0)
                continue;
            imported.cells[static_cast<std::size_t>(column)] =
                Entered_Value(tables.grid(table).Column(column), record.fields[i])
                    .value_or(record.fields[i]);
        }
        if (key >= 0 && tables.Key_Text_Empty(table, imported.cells[static_cast<std::size_t>(key)])) {
            refuse(Text(kTextEmptyKey));
            continue;
        }
        if (row > capacity) {
            refuse(Text_Format(kTextTooManyRows, {capacity}));
            continue;
        }
        if (scratch != nullptr) {
            if (std::optional<CheckFailure> failure =
                    Check_Alone(*scratch, table, row, imported.cells)) {
                if (Names_Row(tables, table, *failure, row))
                    result.bad.push_back({record.line, row,
                                          Text_Format(kTextLine, {record.line}) + failure->message});
                else
                    refuse(std::move(failure->message));
                continue;
            }
        }
        result.good.push_back(std::move(imported));
    }
    if (scratch != nullptr)
        scratch->Walk_All_Rows();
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
