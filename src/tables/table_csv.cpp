#include "tables/table_csv.h"

#include "common/csv.h"
#include "common/printable_text.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "project/project_files.h"
#include "tables/entered_value.h"
#include "text/language_tables.h"
#include "text/text_table.h"

#include <cctype>
#include <functional>

namespace gx {

namespace {

constexpr int kTextLine = 1312;           // "Line %d: "
constexpr int kTextEmptyKey = 1313;       // the key cell is empty
constexpr int kTextTooManyRows = 1314;    // beyond the rows of the table
constexpr int kTextUnknownColumns = 1315; // columns that are not the table's
constexpr int kTextNoHeader = 1316;       // no line names the columns
constexpr int kTextLineAndRow = 3213;     // "Line %d, row %d: "
constexpr int kTextUnlistedLines = 1277;  // "%d more lines were refused too; ..."
constexpr int kTextCsvQuote = 2226;       // a quote not closed, or inside an unquoted cell
constexpr int kTextCsvUnreadable = 2227;  // any other text that is not CSV
constexpr int kTextCellsBeyond = 1666;    // "the line has cells beyond the %d columns ..."

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The stored columns of a table, in column order.
std::vector<int> Stored_Columns(const RuleTableSchema &schema) {
    std::vector<int> columns;
    for (int c = 1; c < schema.Column_Count(); ++c)
        if (!schema.columns[static_cast<std::size_t>(c)].attribute.empty())
            columns.push_back(c);
    return columns;
}

// The stored columns of a table with their attribute names and their captions as the grid
// shows them: what an export writes in its header lines and an import maps its fields by.
struct ColumnLabels {
    std::vector<int> columns;
    std::vector<std::string> names;
    std::vector<std::string> captions;
};

ColumnLabels Column_Labels(const RuleTables &tables, int table) {
    const RuleTableSchema &schema = tables.table_schema(table);
    ColumnLabels labels{.columns = Stored_Columns(schema)};
    for (int c : labels.columns) {
        labels.names.push_back(schema.columns[static_cast<std::size_t>(c)].attribute);
        labels.captions.push_back(tables.grid(table).Title(c));
    }
    return labels;
}

// Where an import finds the columns in the first records of a file: by the attribute names,
// or by the captions, blanks around them not counted: those the grid shows, else those of
// one of `languages` (a file exported in another language), each language read only when the
// ones before it do not name every caption.
std::optional<CsvLayout> Import_Layout(const RuleTables &tables, int table,
                                       const ColumnLabels &labels,
                                       const std::vector<CsvRecord> &head,
                                       const LanguageTables *languages) {
    const std::size_t sets = 1 + (languages ? languages->Count() : 0);
    const auto caption_set = [&](std::size_t index, std::vector<std::string> &set) {
        if (index >= sets)
            return false;
        set.clear();
        if (index == 0) {
            for (const std::string &caption : labels.captions)
                set.emplace_back(Trim_View(caption));
        } else {
            const TextTable &language = languages->Table(index - 1);
            for (int c : labels.columns)
                set.emplace_back(Trim_View(language.text(tables.Header_Text(table, c))));
        }
        return true;
    };
    return Find_Csv_Layout(head, labels.names, caption_set);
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
    const ColumnLabels labels = Column_Labels(tables, table);
    const std::vector<int> &columns = labels.columns;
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
        const std::vector<CsvRecord> head = {{.line = 1, .fields = labels.captions},
                                             {.line = 2, .fields = cells}};
        const std::optional<CsvLayout> layout = Import_Layout(tables, table, labels, head, nullptr);
        if (layout && layout->first_data > 1)
            header = CsvHeader::Captions_And_Attributes;
    }
    std::string text = std::string(kUtf8Bom) + Csv_Line(labels.captions);
    if (header == CsvHeader::Captions_And_Attributes)
        text += Csv_Line(labels.names);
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
        name = Project_File_Name(tables.schema().file);
        if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
            name.erase(dot);
    }
    if (configuration.empty())
        return name + ".csv";
    return std::string(configuration) + "-" + name + ".csv";
}

namespace {

// Judges a line's cells as the row they would become: nothing when they pass, else the
// refused line.
using LineCheck = std::function<std::optional<CsvBadLine>(const std::vector<std::string> &cells,
                                                          int line, int row)>;

// One pass over a file's records for a table: the layout from the first lines, then every data
// line turned into cells in table columns and placed: taken as the next row, or refused. Only
// the rows taken (at most the table's rows) and the first refused lines are kept, never the
// whole file.
class LinePlacer {
public:
    LinePlacer(const RuleTables &tables, int table, LineCheck check,
               const LanguageTables *languages)
        : m_tables(tables), m_table(table), m_check(std::move(check)), m_languages(languages) {}

    void Take(CsvRecord &record) {
        if (!m_failure.empty())
            return;
        for (std::string &field : record.fields)
            if (field.starts_with('\''))
                field = Formula_Unguard(std::move(field));
        if (!m_layout) {
            // The layout is found from the first two records (a caption line may come first).
            m_head.push_back(std::move(record));
            if (m_head.size() == 2)
                Start();
            return;
        }
        Place(record);
    }

    // After the last record; the result, or why the file is not the table's.
    Result<CsvImport> Finish() {
        if (!m_layout && m_failure.empty())
            Start();
        if (!m_failure.empty())
            return Failure{m_failure};
        return std::move(m_result);
    }

private:
    void Start() {
        const RuleTableSchema &schema = m_tables.table_schema(m_table);
        const ColumnLabels labels = Column_Labels(m_tables, m_table);
        m_layout = Import_Layout(m_tables, m_table, labels, m_head, m_languages);
        if (!m_layout) {
            m_failure = Text(kTextNoHeader);
            return;
        }
        if (!m_layout->unknown.empty()) {
            m_failure = Text(kTextUnknownColumns);
            for (std::size_t i = 0; i < m_layout->unknown.size(); ++i)
                m_failure += (i == 0 ? "" : ", ") + m_layout->unknown[i];
            return;
        }
        for (int column : m_layout->columns)
            m_map.push_back(column < 0 ? -1 : labels.columns[static_cast<std::size_t>(column)]);
        m_missing.resize(schema.columns.size());
        for (std::size_t c = 1; c < schema.columns.size(); ++c)
            m_missing[c] = schema.columns[c].missing.value_or(schema.columns[c].new_row);
        m_given.resize(schema.columns.size());
        for (std::size_t r = m_layout->first_data; r < m_head.size(); ++r)
            Place(m_head[r]);
        m_head.clear();
    }

    // A line's cells. A fixed list's item named in another case or with blanks around it is
    // taken as that item, as a paste takes it. Any other value is taken as it stands, as a
    // document holds it: what an export writes, an import reads back (the editor's check
    // judges it). A column the line does not give takes its value for a missing attribute.
    std::vector<std::string> Cells(CsvRecord &record) {
        const ColumnGrid &grid = m_tables.grid(m_table);
        std::vector<std::string> cells(m_missing.size());
        m_given.assign(m_given.size(), false);
        for (std::size_t i = 0; i < m_map.size() && i < record.fields.size(); ++i) {
            const int column = m_map[i];
            if (column < 0)
                continue;
            std::string &field = record.fields[i];
            Take_Entered_Value(grid.Column(column), field);
            cells[static_cast<std::size_t>(column)] = std::move(field);
            m_given[static_cast<std::size_t>(column)] = true;
        }
        for (std::size_t c = 1; c < m_given.size(); ++c)
            if (!m_given[c])
                cells[c] = m_missing[c];
        return cells;
    }

    // The first cell of a line beyond the columns its file names that holds something (a
    // value no column would take); null when there is none. Empty cells there (a spreadsheet's
    // trailing separators) lose nothing.
    const std::string *Cell_Beyond_Columns(const CsvRecord &record) const {
        for (std::size_t i = m_map.size(); i < record.fields.size(); ++i)
            if (!Trim_View(record.fields[i]).empty())
                return &record.fields[i];
        return nullptr;
    }

    void Place(CsvRecord &record) {
        const std::string *beyond = Cell_Beyond_Columns(record);
        const std::string beyond_text = beyond != nullptr ? *beyond : std::string();
        std::vector<std::string> cells = Cells(record);
        const int line = record.line;
        // The row this line becomes when it passes.
        const int row = static_cast<int>(m_result.good.size()) + 1;
        const int key = m_tables.Key_Column(m_table);
        const int capacity = m_tables.Row_Count(m_table);
        if (beyond != nullptr) {
            const long long columns = static_cast<long long>(m_map.size());
            Refuse(line, row, [&] {
                return Fill_Words(Text_Format(kTextCellsBeyond, {columns}), {beyond_text});
            });
        } else if (key >= 0 &&
                   m_tables.Key_Text_Empty(m_table, cells[static_cast<std::size_t>(key)])) {
            Refuse(line, row, [] { return Text(kTextEmptyKey); });
        } else if (row > capacity) {
            Refuse(line, row, [capacity] { return Text_Format(kTextTooManyRows, {capacity}); });
        } else if (std::optional<CsvBadLine> failure =
                       m_check ? m_check(cells, line, row) : std::nullopt) {
            ++m_result.refused;
            if (m_result.bad.size() < kListedBadLines)
                m_result.bad.push_back(std::move(*failure));
        } else {
            m_result.good.push_back({.line = line, .cells = std::move(cells)});
        }
    }

    template <typename Reason> void Refuse(int line, int row, Reason reason) {
        ++m_result.refused;
        if (m_result.bad.size() < kListedBadLines)
            m_result.bad.push_back(
                {line, row, Text_Format(kTextLineAndRow, {line, row}) + reason()});
    }

    const RuleTables &m_tables;
    int m_table;
    LineCheck m_check;
    const LanguageTables *m_languages; // the caller's, for the placer's life
    std::vector<CsvRecord> m_head;     // the records read before the layout is known
    std::optional<CsvLayout> m_layout;
    std::string m_failure;
    std::vector<int> m_map;             // table column of each field, -1: none
    std::vector<std::string> m_missing; // what a column the line does not give takes
    std::vector<bool> m_given;
    CsvImport m_result;
};

// Decoded a part at a time: a file in another encoding than UTF-8 is never held decoded whole.
constexpr std::size_t kDecodedPart = 64 * 1024;

Result<CsvImport> Place_Lines(std::string_view bytes, const RuleTables &tables, int table,
                              const LanguageTables *languages, LineCheck check) {
    LinePlacer placer(tables, table, std::move(check), languages);
    const auto take = [&placer](CsvRecord &record) { placer.Take(record); };
    std::optional<CsvRecordReader> reader;
    For_Each_Decoded_Part(bytes, kDecodedPart, [&](std::string_view part) {
        // The separator is the one the first line uses most.
        if (!reader)
            reader.emplace(Detect_Csv_Separator(part), take);
        reader->Feed(part);
    });
    if (!reader)
        reader.emplace(',', take); // an empty file
    if (const Status read = reader->Finish(); !read) {
        // The reader's own words are the library's English: the message is the program's.
        const auto problem = reader->Failed_At();
        if (!problem)
            return Failure{read.error()};
        return Failure{Text_Format(problem->quote ? kTextCsvQuote : kTextCsvUnreadable,
                                   {problem->line})};
    }
    return placer.Finish();
}

// Whether the rows pass the editor's check together, as rows 1, 2, ... of the scratch's table
// (its other tables empty): the check an import of good lines ends in anyway, made once.
bool Pass_Together(RuleTables &scratch, int table, const std::vector<CsvImportRow> &rows) {
    scratch.Reset_Cells();
    for (std::size_t r = 0; r < rows.size(); ++r)
        Fill_Row(scratch, table, static_cast<int>(r) + 1, rows[r].cells);
    scratch.Walk_All_Rows();
    const bool passed = !scratch.Controllo_dati().has_value();
    scratch.Reset_Cells();
    return passed;
}

} // namespace

Result<CsvImport> Read_Table_Csv(std::string_view bytes, const RuleTables &tables, int table,
                                 RuleTables *scratch, const LanguageTables *languages) {
    Result<CsvImport> placed = Place_Lines(bytes, tables, table, languages, nullptr);
    // The lines are judged as the rows they land on. When they pass the editor's check
    // together, every one of them passes; only when they do not is the file read again with
    // each line checked alone, as the row it would become on an otherwise empty table, to name
    // every line that fails.
    if (!placed || scratch == nullptr || Pass_Together(*scratch, table, placed->good))
        return placed;
    placed = Place_Lines(
        bytes, tables, table, languages,
        [&](const std::vector<std::string> &cells, int line, int row) {
            std::optional<CsvBadLine> bad;
            if (std::optional<CheckFailure> failure = Check_Alone(*scratch, table, row, cells)) {
                const std::string prefix = Names_Row(tables, table, *failure, row)
                                               ? Text_Format(kTextLine, {line})
                                               : Text_Format(kTextLineAndRow, {line, row});
                bad = CsvBadLine{line, row, prefix + failure->message};
            }
            return bad;
        });
    scratch->Walk_All_Rows();
    return placed;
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

std::string Bad_Lines_Text(const CsvImport &import) {
    std::string text;
    for (const CsvBadLine &line : import.bad)
        text += Printable(line.message) + "\n"; // it may quote what the file holds
    const int unlisted = import.refused - static_cast<int>(import.bad.size());
    if (unlisted > 0)
        text +=
            Text_Format(kTextUnlistedLines, {unlisted, static_cast<long long>(kListedBadLines)}) +
            "\n";
    return text;
}

} // namespace gx
