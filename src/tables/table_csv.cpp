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

// Writes a line's cells into row `row` of a table, as an import does.
void Fill_Row(RuleTables &tables, int table, int row, const std::vector<std::string> &cells) {
    for (std::size_t c = 1; c < cells.size(); ++c)
        tables.Set_Cell(table, row, static_cast<int>(c), cells[c]);
    tables.On_Row_Filled(table, row);
}

// The check of one line: the cells on row `row` of the scratch, whose other rows are empty and
// whose walk covers that row only; the row is emptied again afterwards.
std::optional<CheckFailure> Check_Alone(RuleTables &scratch, int table, int row,
                                        const std::vector<std::string> &cells) {
    const RuleTableSchema &schema = scratch.table_schema(table);
    Fill_Row(scratch, table, row, cells);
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
    const int rules = tables.Rule_Count(table);
    std::vector<std::string> cells(columns.size());
    const auto take_row = [&](int row) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            cells[i] = Formula_Guard(tables.Cell(table, row, columns[i]));
    };
    // A first rule whose cells are the attribute names would be read back as the line of names
    // after the captions, and lost: the file then names its columns by both lines.
    if (header == CsvHeader::Captions && rules > 0) {
        take_row(1);
        std::vector<std::string> trimmed_captions;
        for (const std::string &caption : captions)
            trimmed_captions.emplace_back(Trim_View(caption));
        const std::vector<CsvRecord> head = {{.line = 1, .fields = captions},
                                             {.line = 2, .fields = cells}};
        const std::optional<CsvLayout> layout = Find_Csv_Layout(head, names, trimmed_captions);
        if (layout && layout->first_data > 1)
            header = CsvHeader::Captions_And_Attributes;
    }
    std::string text = std::string(kUtf8Bom) + Csv_Line(captions);
    if (header == CsvHeader::Captions_And_Attributes)
        text += Csv_Line(names);
    for (int row = 1; row <= rules; ++row) {
        take_row(row);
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

namespace {

// A data line of the file with its cells in table columns.
struct ImportLine {
    int line = 0;
    bool key_empty = false;
    std::vector<std::string> cells; // one per schema column (column 0 empty)
};

// Where each line goes: the rows that take a line (by index into the lines, in row order) and
// the refused lines. `check` judges a line as the row it would become (nothing: it passes).
struct Placement {
    std::vector<std::size_t> taken;
    std::vector<CsvBadLine> bad;
};

template <typename Check>
Placement Place_Lines(const std::vector<ImportLine> &lines, int capacity, Check check) {
    Placement placement;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ImportLine &line = lines[i];
        // The row this line becomes when it passes.
        const int row = static_cast<int>(placement.taken.size()) + 1;
        const auto refuse = [&](std::string message) {
            placement.bad.push_back(
                {line.line, row, Text_Format(kTextLineAndRow, {line.line, row}) + message});
        };
        if (line.key_empty) {
            refuse(Text(kTextEmptyKey));
            continue;
        }
        if (row > capacity) {
            refuse(Text_Format(kTextTooManyRows, {capacity}));
            continue;
        }
        if (std::optional<CsvBadLine> failure = check(line, row)) {
            placement.bad.push_back(std::move(*failure));
            continue;
        }
        placement.taken.push_back(i);
    }
    return placement;
}

// Whether the lines pass the editor's check together, as rows 1, 2, ... of the scratch's table
// (its other tables empty): the check an import of good lines ends in anyway, made once.
bool Pass_Together(RuleTables &scratch, int table, const std::vector<ImportLine> &lines,
                   const std::vector<std::size_t> &taken) {
    scratch.Reset_Cells();
    for (std::size_t r = 0; r < taken.size(); ++r)
        Fill_Row(scratch, table, static_cast<int>(r) + 1, lines[taken[r]].cells);
    scratch.Walk_All_Rows();
    const bool passed = !scratch.Controllo_dati().has_value();
    scratch.Reset_Cells();
    return passed;
}

} // namespace

Result<CsvImport> Read_Table_Csv(std::string_view bytes, const RuleTables &tables, int table,
                                 RuleTables *scratch) {
    Result<CsvTable> csv = Read_Csv(Decode_Text_File(bytes));
    if (!csv)
        return Failure{csv.error()};
    for (CsvRecord &record : csv->records)
        for (std::string &field : record.fields)
            if (field.starts_with('\''))
                field = Formula_Unguard(std::move(field));
    const RuleTableSchema &schema = tables.table_schema(table);
    // The stored columns by their attribute names and captions.
    const std::vector<int> stored = Stored_Columns(schema);
    std::vector<std::string> names, captions;
    for (int c : stored) {
        names.push_back(schema.columns[static_cast<std::size_t>(c)].attribute);
        captions.push_back(std::string(Trim_View(tables.grid(table).Title(c))));
    }
    std::vector<CsvRecord> &records = csv->records;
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

    std::vector<std::string> missing(schema.columns.size());
    for (std::size_t c = 1; c < schema.columns.size(); ++c)
        missing[c] = schema.columns[c].missing.value_or(schema.columns[c].new_row);

    // Every line's cells. A fixed list's item named in another case or with blanks around it is
    // taken as that item, as a paste takes it. Any other value is taken as it stands, as a
    // document holds it: what an export writes, an import reads back (the editor's check
    // judges it). A column the line does not give takes its value for a missing attribute.
    const int key = tables.Key_Column(table);
    const ColumnGrid &grid = tables.grid(table);
    std::vector<ImportLine> lines;
    lines.reserve(records.size() - std::min(records.size(), layout->first_data));
    std::vector<bool> given(schema.columns.size());
    for (std::size_t r = layout->first_data; r < records.size(); ++r) {
        CsvRecord &record = records[r];
        ImportLine line{.line = record.line};
        line.cells.resize(schema.columns.size());
        given.assign(given.size(), false);
        for (std::size_t i = 0; i < map.size() && i < record.fields.size(); ++i) {
            const int column = map[i];
            if (column < 0)
                continue;
            std::string &field = record.fields[i];
            Take_Entered_Value(grid.Column(column), field);
            line.cells[static_cast<std::size_t>(column)] = std::move(field);
            given[static_cast<std::size_t>(column)] = true;
        }
        for (std::size_t c = 1; c < given.size(); ++c)
            if (!given[c])
                line.cells[c] = missing[c];
        line.key_empty =
            key >= 0 && tables.Key_Text_Empty(table, line.cells[static_cast<std::size_t>(key)]);
        lines.push_back(std::move(line));
    }

    const int capacity = tables.Row_Count(table);
    const auto no_check = [](const ImportLine &, int) { return std::optional<CsvBadLine>(); };
    Placement placement = Place_Lines(lines, capacity, no_check);
    // The lines are judged as the rows they land on. When they pass the editor's check
    // together, every one of them passes; only when they do not is each line checked alone, as
    // the row it would become on an otherwise empty table, to name every line that fails.
    if (scratch != nullptr && !Pass_Together(*scratch, table, lines, placement.taken)) {
        placement = Place_Lines(lines, capacity, [&](const ImportLine &line, int row) {
            std::optional<CsvBadLine> bad;
            if (std::optional<CheckFailure> failure =
                    Check_Alone(*scratch, table, row, line.cells)) {
                const std::string prefix = Names_Row(tables, table, *failure, row)
                                               ? Text_Format(kTextLine, {line.line})
                                               : Text_Format(kTextLineAndRow, {line.line, row});
                bad = CsvBadLine{line.line, row, prefix + failure->message};
            }
            return bad;
        });
        scratch->Walk_All_Rows();
    }

    CsvImport result;
    result.bad = std::move(placement.bad);
    result.good.reserve(placement.taken.size());
    for (std::size_t i : placement.taken)
        result.good.push_back({.line = lines[i].line, .cells = std::move(lines[i].cells)});
    return result;
}

void Apply_Table_Csv(RuleTables &tables, int table, std::vector<CsvImportRow> rows) {
    const RuleTableSchema &schema = tables.table_schema(table);
    ColumnGrid &grid = tables.grid(table);
    std::vector<std::string> new_row;
    new_row.reserve(schema.columns.size());
    for (const RuleColumn &column : schema.columns)
        new_row.push_back(column.new_row);
    // Every row back to its new-row cells, then the imported rows written in place, row after
    // row from row 1: each cell is stored once.
    grid.Reset_Data(std::move(new_row));
    const int imported = std::min(static_cast<int>(rows.size()), tables.Row_Count(table));
    for (int row = 1; row <= imported; ++row) {
        std::string *cells = grid.Row_Cells(row);
        std::vector<std::string> &texts = rows[static_cast<std::size_t>(row - 1)].cells;
        const std::size_t columns =
            std::min(texts.size(), static_cast<std::size_t>(grid.Column_Count()));
        for (std::size_t c = 1; c < columns; ++c)
            cells[c] = std::move(texts[c]);
    }
    for (int row = 1; row <= imported; ++row)
        tables.On_Row_Filled(table, row);
}

std::string Bad_Lines_Text(const std::vector<CsvBadLine> &bad) {
    std::string text;
    for (const CsvBadLine &line : bad)
        text += line.message + "\n";
    return text;
}

} // namespace gx
