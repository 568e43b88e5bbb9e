#include "tables/block_paste.h"

#include "common/text_util.h"
#include "common/tick_rule.h"
#include "common/utf8.h"
#include "tables/entered_value.h"
#include "text/text_table.h"

namespace gx {

namespace {

constexpr int kTextIncomplete = 5100;   // what fits is pasted; Undo takes it all back
constexpr int kTextLinesBeyond = 5101;  // "%d pasted lines lie beyond row %d ..."
constexpr int kTextPastedLine = 5102;   // "Pasted line %d: "
constexpr int kTextCellsBeyond = 5103;  // "%d pasted cells lie beyond the last column ..."
constexpr int kTextCellOfRow = 5104;    // "Row %d, column "
constexpr int kTextNotAnItem = 5105;
constexpr int kTextReadOnly = 5106;
constexpr int kTextNotATick = 5107;
constexpr int kTextCut = 5108;          // " was cut to %d characters."
constexpr int kTextMoreLines = 4196;    // "... and %d more lines were not taken"
constexpr std::size_t kLinesShown = 10; // lines of each list; the rest is counted

using Reason = PasteReport::NotTaken::Reason;

// The next shown column from `column` on; past the last column when none is left.
int Shown_Column_From(const RuleTables &tables, int table, int column) {
    const int last = tables.grid(table).Last_Column();
    while (column <= last && !tables.Column_Shown(table, column))
        ++column;
    return column;
}

// Puts one pasted value into a cell as typing would; returns false when the cell took nothing.
bool Paste_Cell(RuleTables &tables, int table, int row, int column, const std::string &value,
                PasteReport &report) {
    const ColumnSpec &spec = tables.grid(table).Column(column);
    auto not_taken = [&](Reason reason) {
        report.not_taken.push_back({row, column, value, reason});
        return false;
    };
    if (!tables.Cell_Editable(table, row, column)) {
        // Nothing is lost when the cell already holds what was pasted (a Length that the
        // pasted Type has just set).
        if (Trim_View(value) == Trim_View(tables.Cell(table, row, column)))
            return false;
        return not_taken(Reason::Read_Only);
    }
    std::string text;
    if (spec.kind == ColumnKind::Check) {
        const std::optional<bool> ticked = Pasted_Tick(value);
        if (!ticked)
            return not_taken(Reason::Not_A_Tick);
        text = *ticked ? "Y" : "N";
    } else if (std::optional<std::string> entered = Entered_Value(spec, value)) {
        text = std::move(*entered);
    } else {
        return not_taken(Reason::Not_An_Item);
    }
    if (spec.max_length > 0 && Utf8_Length(text) > static_cast<std::size_t>(spec.max_length)) {
        report.not_taken.push_back({row, column, value, Reason::Cut});
        text = Utf8_Left(text, static_cast<std::size_t>(spec.max_length));
    }
    tables.Set_Cell(table, row, column, std::move(text));
    tables.On_Cell_Edited(table, row, column);
    return true;
}

std::string Joined(const std::vector<std::string> &cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i)
        line += (i == 0 ? "" : " | ") + cells[i];
    return line;
}

std::string Reason_Text(const PasteReport::NotTaken &item, const ColumnSpec &spec) {
    switch (item.reason) {
    case Reason::Not_An_Item:
        return Text(kTextNotAnItem);
    case Reason::Read_Only:
        return Text(kTextReadOnly);
    case Reason::Not_A_Tick:
        return Text(kTextNotATick);
    case Reason::Cut:
        return Text_Format(kTextCut, {spec.max_length});
    }
    return {};
}

} // namespace

PasteReport Paste_Block(RuleTables &tables, int table, int row, int column,
                        const std::vector<std::vector<std::string>> &block) {
    PasteReport report;
    const int last_row = tables.Row_Count(table);
    const int last_column = tables.grid(table).Last_Column();
    for (std::size_t r = 0; r < block.size(); ++r) {
        const int target = row + static_cast<int>(r);
        if (target > last_row) {
            if (report.lines_beyond.empty())
                report.first_line_beyond = static_cast<int>(r) + 1;
            report.lines_beyond.push_back(block[r]);
            continue;
        }
        int at = column;
        for (const std::string &value : block[r]) {
            at = Shown_Column_From(tables, table, at);
            if (at > last_column) {
                report.cells_beyond += Trim_View(value).empty() ? 0 : 1;
                continue;
            }
            report.cells_written += Paste_Cell(tables, table, target, at++, value, report);
        }
    }
    // A spreadsheet ends its block with a line break: an empty last line is no lost row.
    while (!report.lines_beyond.empty() && Joined(report.lines_beyond.back()).empty())
        report.lines_beyond.pop_back();
    return report;
}

std::string Paste_Report_Text(const RuleTables &tables, int table, const PasteReport &report) {
    if (report.Complete())
        return {};
    std::string text = Text(kTextIncomplete) + "\n";
    if (!report.lines_beyond.empty()) {
        const std::size_t count = report.lines_beyond.size();
        text += "\n" + Text_Format(kTextLinesBeyond, {static_cast<long long>(count),
                                                      tables.Row_Count(table)}) + "\n";
        for (std::size_t i = 0; i < count && i < kLinesShown; ++i)
            text += Text_Format(kTextPastedLine,
                                {report.first_line_beyond + static_cast<long long>(i)}) +
                    Joined(report.lines_beyond[i]) + "\n";
        if (count > kLinesShown)
            text += Text_Format(kTextMoreLines, {static_cast<long long>(count - kLinesShown)}) +
                    "\n";
    }
    if (report.cells_beyond > 0)
        text += "\n" + Text_Format(kTextCellsBeyond, {report.cells_beyond}) + "\n";
    if (!report.not_taken.empty()) {
        text += "\n";
        const std::size_t count = report.not_taken.size();
        for (std::size_t i = 0; i < count && i < kLinesShown; ++i) {
            const PasteReport::NotTaken &item = report.not_taken[i];
            text += Text_Format(kTextCellOfRow, {item.row}) +
                    tables.grid(table).Title(item.column) + ": \"" + item.value + "\"" +
                    Reason_Text(item, tables.grid(table).Column(item.column)) + "\n";
        }
        if (count > kLinesShown)
            text += Text_Format(kTextMoreLines, {static_cast<long long>(count - kLinesShown)}) +
                    "\n";
    }
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace gx
