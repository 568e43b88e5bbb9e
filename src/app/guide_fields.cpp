/*
 * Builds the Markdown field reference of a rule-table window from its schema and the text table.
 * Field_Reference walks each table, writing its row count and, when a key column is set, where the
 * rules end, then one Markdown row per visible column. The helpers above it turn captions, hints,
 * lists and checks into cell text. Every text passes through Cell_Text, so a pipe or line break in
 * a text cannot split a cell or row.
 */
#include "app/guide_fields.h"

#include "tables/rule_tables.h"
#include "text/text_table.h"

#include <sstream>
#include <string_view>

namespace gx {

namespace {

// A longer list is told by its ends and its length.
constexpr std::size_t kListedItems = 12;

// A text as one Markdown table cell: no line breaks, no cell separators.
std::string Cell_Text(std::string_view text) {
    std::string cell;
    for (char c : text) {
        // A pipe becomes "\|" so Markdown keeps it inside the cell; CR and LF each become a space,
        // so "a\r\nb" gives "a  b".
        if (c == '|')
            cell += "\\|";
        else if (c == '\n' || c == '\r')
            cell += ' ';
        else
            cell += c;
    }
    return cell;
}

std::string Cell_Text_Or_Empty(int index) {
    // A negative text number means the column has no such text: the cell is empty and Text is not
    // called.
    return index >= 0 ? Cell_Text(Text(index)) : std::string();
}

// A check's message as it follows "Error row N" in the window ("!! Length must be ..."),
// without the marks that joined it there.
std::string Check_Message(int index) {
    std::string message = Cell_Text_Or_Empty(index);
    // Skips the leading run of '!' and space marks, so "!! Length must be 8" gives "Length must be
    // 8". A message of marks only, or an empty one, gives an empty cell.
    const std::size_t start = message.find_first_not_of("! ");
    return start == std::string::npos ? std::string() : message.substr(start);
}

std::string Quoted(std::string_view text) {
    // An empty text is quoted as a single space, so that empty backticks do not vanish from the
    // table.
    return "`" + std::string(text.empty() ? " " : text) + "`";
}

std::string List_Values(const ListItems &items) {
    std::string values;
    // Lists of up to 12 items are shown whole. With 20 items the cell reads "`first` … `last` (20
    // values)".
    if (items.size() <= kListedItems) {
        for (const std::string &item : items)
            values += (values.empty() ? "" : ", ") + Quoted(Cell_Text(item));
        return values;
    }
    return Quoted(Cell_Text(items.front())) + " … " + Quoted(Cell_Text(items.back())) + " (" +
           std::to_string(items.size()) + " values)";
}

std::string Check_Values(const ColumnCheck &check) {
    using Rule = ColumnCheck::Rule;
    std::string values;
    switch (check.rule) {
    case Rule::Range:
        values = std::to_string(check.low) + " to " + std::to_string(check.high);
        break;
    case Rule::Not_Empty:
        values = "required";
        break;
    case Rule::IP_Address:
    case Rule::IP_Parts:
        values = "an IPv4 address (four numbers 0 to 255 with dots)";
        break;
    case Rule::One_Of:
        for (long long value : check.values)
            values += (values.empty() ? "" : ", ") + std::to_string(value);
        break;
    case Rule::None:
        break;
    }
    // The unset note is added only after a rule that produced text. Rule::None therefore stays
    // empty, and Column_Values then falls back to "text".
    if (check.unset_allowed && !values.empty())
        values += check.unset_item.empty() ? ", or empty" : ", or empty or " + Quoted(check.unset_item);
    return values;
}

std::string Column_Values(const RuleColumn &column) {
    std::string values;
    switch (column.cell.kind) {
    case ColumnKind::Check:
        values = "tick box";
        break;
    case ColumnKind::List:
        // A list column without items shows no values rather than "one of" alone.
        values = column.cell.items ? "one of " + List_Values(*column.cell.items) : std::string();
        break;
    case ColumnKind::List_Free_Entry:
        values = column.cell.items ? List_Values(*column.cell.items) + ", or typed" : std::string();
        break;
    case ColumnKind::Text:
        values = Check_Values(column.check);
        if (values.empty())
            values = "text";
        break;
    }
    // The length limit and the read-only note are appended to whatever the column's kind produced,
    // each after "; ".
    if (column.cell.max_length > 0)
        values += "; at most " + std::to_string(column.cell.max_length) + " characters";
    if (column.cell.read_only)
        values += "; filled in by the program";
    return values;
}

} // namespace

std::string Field_Reference(const RuleTables &tables) {
    std::ostringstream out;
    for (int t = 0; t < tables.Table_Count(); ++t) {
        const RuleTableSchema &table = tables.table_schema(t);
        // Only a window with several tables gets a heading for each; a single table is written
        // without one.
        if (tables.Table_Count() > 1)
            out << "### " << Cell_Text_Or_Empty(table.tab_text) << "\n\n";
        out << "The table has " << tables.Row_Count(t) << " rows.";
        // A key column of 0 counts as none, and then no end-of-rules sentence is written.
        if (table.key_column > 0)
            out << " The rules end at the first row whose "
                << Cell_Text_Or_Empty(tables.Header_Text(t, table.key_column)) << " is empty.";
        out << "\n\n| Field | What it holds | Values | New row | The check says |\n"
            << "|---|---|---|---|---|\n";
        // The loop starts at column 1, so column 0 never gets a row; hidden columns are left out
        // too.
        for (int c = 1; c < table.Column_Count(); ++c) {
            const RuleColumn &column = table.columns[static_cast<std::size_t>(c)];
            if (column.cell.hidden)
                continue;
            out << "| " << Cell_Text_Or_Empty(tables.Header_Text(t, c)) << " | "
                << Cell_Text_Or_Empty(column.hint) << " | " << Column_Values(column) << " | "
                << (column.new_row.empty() ? std::string() : Quoted(Cell_Text(column.new_row)))
                << " | " << Check_Message(Check_Text(table, c)) << " |\n";
        }
        out << "\n";
    }
    return out.str();
}

} // namespace gx
