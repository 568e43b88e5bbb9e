#include "common/csv.h"

#include <csv.h>

#include <algorithm>
#include <array>

namespace gx {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Hands on the records that libcsv reports, with the line each starts on.
struct Collector {
    std::function<void(CsvRecord &)> take;
    CsvRecord record;
    int line = 1; // line the parser is on
    bool last_was_cr = false;
    bool record_open = false; // a field of the current record was seen
    std::size_t fields_per_record = 0;

    void Field(const char *data, std::size_t size) {
        if (!record_open) {
            record.line = line;
            record_open = true;
        }
        if (record.fields.empty())
            record.fields.reserve(fields_per_record);
        std::string &field = data != nullptr
                                 ? record.fields.emplace_back(static_cast<const char *>(data), size)
                                 : record.fields.emplace_back();
        // Line breaks inside a quoted field move the line count on.
        if (field.find('\n') != std::string::npos)
            line += static_cast<int>(std::count(field.begin(), field.end(), '\n'));
        last_was_cr = false;
    }
    void End(int terminator) {
        const bool crlf_tail = terminator == '\n' && last_was_cr && !record_open;
        if (record_open) {
            // The next record most likely has as many fields as this one.
            fields_per_record = std::max(fields_per_record, record.fields.size());
            take(record);
            record = CsvRecord{};
            record_open = false;
        }
        if (!crlf_tail && (terminator == '\n' || terminator == '\r'))
            ++line;
        last_was_cr = terminator == '\r';
    }
};

void On_Field(void *data, std::size_t size, void *collector) {
    static_cast<Collector *>(collector)->Field(static_cast<const char *>(data), size);
}

void On_Record(int terminator, void *collector) {
    static_cast<Collector *>(collector)->End(terminator);
}

// Blanks belong to the field: spreadsheets keep them, and a cell's text is kept as it is.
int No_Space(unsigned char) {
    return 0;
}

// A field is quoted when it holds any separator a reader might detect (not only this file's),
// a quote or a line break, or starts or ends with a blank.
bool Needs_Quotes(std::string_view field) {
    if (field.empty())
        return false;
    if (field.front() == ' ' || field.back() == ' ' || field.front() == '\t' ||
        field.back() == '\t')
        return true;
    // At the start of a file a leading byte-order mark would be taken for the file's own.
    if (field.starts_with(kUtf8Bom))
        return true;
    return field.find_first_of(",;\t\"\r\n") != std::string_view::npos;
}

} // namespace

char Detect_Csv_Separator(std::string_view text) {
    if (text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());
    std::array<int, 3> counts{};
    constexpr std::array<char, 3> candidates = {',', ';', '\t'};
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == '\n' || c == '\r'))
            break;
        if (quoted)
            continue;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (c == candidates[i])
                ++counts[i];
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return counts[best] > 0 ? candidates[best] : ',';
}

struct CsvRecordReader::State {
    explicit State(std::function<void(CsvRecord &)> take) : collector{.take = std::move(take)} {}
    csv_parser parser{};
    bool started = false;
    bool failed = false;
    Collector collector;
};

CsvRecordReader::CsvRecordReader(char separator, std::function<void(CsvRecord &)> take)
    : m_state(std::make_unique<State>(std::move(take))) {
    if (csv_init(&m_state->parser, CSV_STRICT | CSV_REPALL_NL | CSV_STRICT_FINI) != 0)
        return;
    m_state->started = true;
    csv_set_delim(&m_state->parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&m_state->parser, No_Space);
}

CsvRecordReader::~CsvRecordReader() {
    if (m_state->started)
        csv_free(&m_state->parser);
}

bool CsvRecordReader::Feed(std::string_view part) {
    State &state = *m_state;
    if (!state.started || state.failed)
        return false;
    state.failed = csv_parse(&state.parser, part.data(), part.size(), On_Field, On_Record,
                             &state.collector) != part.size();
    return !state.failed;
}

Status CsvRecordReader::Finish() {
    State &state = *m_state;
    if (!state.started)
        return Failure{"the CSV reader could not start"};
    if (state.failed || csv_fini(&state.parser, On_Field, On_Record, &state.collector) != 0)
        return Failure{std::string("line ") + std::to_string(state.collector.line) + ": " +
                       csv_strerror(csv_error(&state.parser))};
    return Status::Ok();
}

std::optional<CsvRecordReader::Problem> CsvRecordReader::Failed_At() const {
    if (!m_state->started)
        return std::nullopt;
    const int error = csv_error(&m_state->parser); // the library takes no const parser
    if (error == 0)
        return std::nullopt;
    return Problem{.line = m_state->collector.line, .quote = error == CSV_EPARSE};
}

Status Read_Csv_Records(std::string_view text, char separator,
                        const std::function<void(CsvRecord &)> &take) {
    if (text.starts_with(kUtf8Bom))
        text.remove_prefix(kUtf8Bom.size());
    CsvRecordReader reader(separator != 0 ? separator : Detect_Csv_Separator(text), take);
    reader.Feed(text);
    return reader.Finish();
}

Result<CsvTable> Read_Csv(std::string_view text, char separator) {
    CsvTable table;
    table.separator = separator != 0 ? separator : Detect_Csv_Separator(text);
    // About one record a line.
    table.records.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    const Status read = Read_Csv_Records(text, table.separator, [&table](CsvRecord &record) {
        table.records.push_back(std::move(record));
    });
    if (!read)
        return Failure{read.error()};
    return table;
}

namespace {

// The fields joined by `separator`, each quoted when `needs_quotes` says so: in double quotes,
// with every quote inside doubled. Comma-separated files and the clipboard's tab-separated
// text differ only in when a field needs them.
template <typename NeedsQuotes>
std::string Join_Fields(const std::vector<std::string> &fields, char separator,
                        NeedsQuotes needs_quotes) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        const std::string &field = fields[i];
        if (!needs_quotes(field)) {
            line += field;
            continue;
        }
        line += '"';
        for (const char c : field) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

} // namespace

namespace {

// Whether a field, after `apostrophes` leading apostrophes, would be run as a formula.
bool Reads_As_Formula(std::string_view field, std::size_t apostrophes) {
    const std::string_view rest = field.substr(apostrophes);
    if (rest.empty())
        return false;
    // A tab or a carriage return in front is skipped by some spreadsheets, which then read
    // what follows as a formula.
    if (rest.front() == '=' || rest.front() == '@' || rest.front() == '\t' || rest.front() == '\r')
        return true;
    if (rest.front() != '+' && rest.front() != '-')
        return false;
    // A signed number is a value, not a formula.
    const std::string_view number = rest.substr(1);
    return number.empty() || number.find_first_not_of("0123456789.") != std::string_view::npos ||
           number.find_first_of("0123456789") == std::string_view::npos;
}

std::size_t Leading_Apostrophes(std::string_view field) {
    const std::size_t end = field.find_first_not_of('\'');
    return end == std::string_view::npos ? field.size() : end;
}

} // namespace

std::string Formula_Guard(std::string field) {
    if (Reads_As_Formula(field, Leading_Apostrophes(field)))
        field.insert(field.begin(), '\'');
    return field;
}

std::string Formula_Unguard(std::string field) {
    const std::size_t apostrophes = Leading_Apostrophes(field);
    if (apostrophes > 0 && Reads_As_Formula(field, apostrophes))
        field.erase(field.begin());
    return field;
}

std::string Csv_Line(const std::vector<std::string> &fields, char separator) {
    // A record of one empty field would be an empty line, which is no record.
    const bool lone_field = fields.size() == 1;
    return Join_Fields(fields, separator,
                       [lone_field](std::string_view field) {
                           return (lone_field && field.empty()) || Needs_Quotes(field);
                       }) +
           "\r\n";
}

std::string Tsv_Line(const std::vector<std::string> &fields) {
    return Join_Fields(fields, '\t',
                       [](std::string_view field) {
                           return field.find_first_of("\t\"\r\n") != std::string_view::npos;
                       }) +
           "\n";
}

namespace {

// The label of each field, each label taken once: two columns with the same caption are the
// first and the second field that carries it.
std::vector<int> Map_Fields(const std::vector<std::string> &fields,
                            const std::vector<std::string> &labels) {
    std::vector<int> map;
    std::vector<bool> taken(labels.size(), false);
    for (const std::string &field : fields) {
        std::string_view name = field;
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        int found = -1;
        for (std::size_t i = 0; i < labels.size() && found < 0; ++i)
            if (!taken[i] && labels[i] == name)
                found = static_cast<int>(i);
        if (found >= 0)
            taken[static_cast<std::size_t>(found)] = true;
        map.push_back(found);
    }
    return map;
}

int Known(const std::vector<int> &map) {
    return static_cast<int>(std::count_if(map.begin(), map.end(), [](int c) { return c >= 0; }));
}

} // namespace

std::optional<CsvLayout> Find_Csv_Layout(const std::vector<CsvRecord> &records,
                                         const std::vector<std::string> &names,
                                         const CsvCaptionSets &captions) {
    CsvLayout layout;
    for (std::size_t r = 0; r < std::min<std::size_t>(2, records.size()); ++r) {
        std::vector<int> map = Map_Fields(records[r].fields, names);
        if (Known(map) > 0 && Known(map) == static_cast<int>(map.size())) {
            layout.columns = std::move(map);
            layout.first_data = r + 1;
            return layout;
        }
    }
    if (records.empty())
        return std::nullopt;
    const int fields = static_cast<int>(records[0].fields.size());
    std::vector<std::string> language;
    for (std::size_t i = 0; (i == 0 || Known(layout.columns) < fields) && captions(i, language);
         ++i) {
        std::vector<int> map = Map_Fields(records[0].fields, language);
        if (i == 0 || Known(map) > Known(layout.columns))
            layout.columns = std::move(map);
    }
    layout.first_data = 1;
    if (Known(layout.columns) == 0)
        return std::nullopt;
    for (std::size_t i = 0; i < layout.columns.size(); ++i)
        if (layout.columns[i] < 0)
            layout.unknown.push_back(records[0].fields[i]);
    return layout;
}

} // namespace gx
