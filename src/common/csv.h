#pragma once

#include "common/result.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// Comma-separated text as spreadsheets write it: fields separated by a comma, a semicolon or a
// tab (found from the first line), quoted fields that hold separators, quotes ("") and line
// breaks, CR LF or LF line ends, an optional UTF-8 byte-order mark. Parsing is done by libcsv.

struct CsvRecord {
    int line = 0; // line of the file where the record starts (1 = first line)
    std::vector<std::string> fields;
};

struct CsvTable {
    char separator = ',';
    std::vector<CsvRecord> records; // empty lines are not records
};

// The separator of a text: the one of ',', ';', '\t' that occurs most often outside quotes
// in its first line (',' when none does).
char Detect_Csv_Separator(std::string_view text);

// Reads a whole text; fails on an unterminated quoted field. `separator` 0 finds it from the
// first line.
Result<CsvTable> Read_Csv(std::string_view text, char separator = 0);
// The same one record at a time: each record is handed to `take`, which may move from it, as
// soon as it is read, so that a reader that keeps only what it needs of each record holds
// little more than the text.
Status Read_Csv_Records(std::string_view text, char separator,
                        const std::function<void(CsvRecord &)> &take);

// The same for a text given in parts (a file decoded a part at a time): parts may split a
// record anywhere. Feed each part in order, then Finish.
class CsvRecordReader {
public:
    CsvRecordReader(char separator, std::function<void(CsvRecord &)> take);
    ~CsvRecordReader();
    CsvRecordReader(const CsvRecordReader &) = delete;
    CsvRecordReader &operator=(const CsvRecordReader &) = delete;

    // False once the text is not CSV; Finish then says why.
    bool Feed(std::string_view part);
    Status Finish();

    // Where and why the text was not CSV, once Finish failed, for a message in the program's
    // own words: the line of the record the reader was in, and whether a quote was to blame
    // (a quoted field not closed, or a quote inside a field that is not quoted).
    struct Problem {
        int line = 0;
        bool quote = false;
    };
    std::optional<Problem> Failed_At() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// One record as a line (CR LF at the end); a field is quoted when it holds a separator (',', ';'
// or a tab), a quote or a line break, or starts or ends with a blank.
std::string Csv_Line(const std::vector<std::string> &fields, char separator = ',');

// Spreadsheets run a cell that begins with "=", "+", "-" or "@" as a formula, and some one that
// begins with a tab or a carriage return before such a character. An exported field
// that would be read so gets an apostrophe in front, which spreadsheets take as "this is text"
// and do not show; a plain number ("-5", "+1.5") stays as it is. Formula_Guard adds it and
// Formula_Unguard takes it off again on import, so a round trip keeps every cell: a field that
// already begins with apostrophes before such a character gets one more, and loses one.
std::string Formula_Guard(std::string field);
std::string Formula_Unguard(std::string field);

// Where the columns of a table are in a file: found from the line of attribute names (the first
// or the second line: a caption line may come first), or else from a line of column captions.
// The captions come in sets, one per language (each as long as `names`): the first line is
// read in the set that names the most of its fields, the first such set on a tie, so that a
// file exported in any language is read. `columns[i]` is the table column (an index into
// `names`) of field i, -1 for a field that names none; data start at record `first_data`.
struct CsvLayout {
    std::vector<int> columns;
    std::size_t first_data = 0;
    std::vector<std::string> unknown; // header fields that name no column
};
// Puts caption set `index` in `set` and returns true, or returns false past the last set. The
// sets are asked for in order, and no more once one names every field of the first line (none
// after it could name more): a set that costs something to make is made only when needed.
using CsvCaptionSets = std::function<bool(std::size_t index, std::vector<std::string> &set)>;
// Nothing when no line names the table's columns.
std::optional<CsvLayout> Find_Csv_Layout(const std::vector<CsvRecord> &records,
                                         const std::vector<std::string> &names,
                                         const CsvCaptionSets &captions);

// One record as a line of tab-separated text, as spreadsheets put cells on the clipboard: a
// field is quoted only when it holds a tab, a quote or a line break.
std::string Tsv_Line(const std::vector<std::string> &fields);

} // namespace gx
