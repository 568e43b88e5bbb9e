#include "tables/rule_tables.h"

#include "common/text_util.h"
#include "common/utf8.h"
#include "tables/row_check.h"
#include "text/text_table.h"

namespace gx {

namespace {

// Texts of a box the device reads otherwise than the editor shows it.
constexpr int kTextTickRow = 1333;       // "Row %d, column \""
constexpr int kTextTickedNotRead = 1334; // "\" is ticked here, but the device will take it ..."
constexpr int kTextUntickedRead = 1335;  // "\" is not ticked here, but the device will take ..."
// Texts of a list cell whose value the list does not have, and of a text too long for its cell.
constexpr int kTextNotOneOf = 1662;    // "%s \"%s\" is not one of %s"
constexpr int kTextDeviceTakes = 1663; // "; the device takes it as %s"
constexpr int kTextExportTakes = 1664; // "; an export takes it as %s"
constexpr int kTextRowOf = 1665;       // "Row %d, "
constexpr int kTextLongerThan = 1667;  // "%s must have at most %d characters"
// A longer list is named by its first items and its last one.
constexpr std::size_t kNamedItems = 8;

// Whether a cell names a list item as its reader compares them: the editor (and a column no
// other reader takes) with blanks around the cell not counted.
bool Names_Item(const std::optional<UnlistedReading> &reading, std::string_view item,
                std::string_view cell) {
    if (!reading)
        return Trim_View(cell) == item;
    switch (reading->match) {
    case ListMatch::Exact:
        return cell == item;
    case ListMatch::Any_Case:
        return Equals_Ignore_Case_Ascii(cell, item);
    case ListMatch::Trimmed_Any_Case:
        break;
    }
    return Equals_Ignore_Case_Ascii(Trim_View(cell), item);
}

std::string Items_Text(const ListItems &items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items.size() > kNamedItems && i + 1 == kNamedItems) {
            text += ", ..., " + items.back();
            break;
        }
        text += (i == 0 ? "" : ", ") + items[i];
    }
    return text;
}

// What the message of a list cell whose value the list lacks says of its column: made once for
// a column, whatever the number of its rows.
struct UnlistedColumn {
    const RuleColumn &spec;
    const ListItems &items;
    std::string_view title; // trimmed
    std::string items_text;
    std::string taken; // what a reader takes such a value as; empty for the editor alone
};

// The column's part of the message, or nothing for a column that is no list with items.
std::optional<UnlistedColumn> Unlisted_Column(const RuleTableSchema &schema, const ColumnGrid &grid,
                                              int column) {
    if (column < 1 || column >= schema.Column_Count())
        return std::nullopt;
    const RuleColumn &spec = schema.columns[static_cast<std::size_t>(column)];
    const SharedListItems &items = grid.Column(column).items;
    if (spec.cell.kind != ColumnKind::List || !items || items->empty())
        return std::nullopt;
    UnlistedColumn unlisted{.spec = spec,
                            .items = *items,
                            .title = Trim_View(grid.Title(column)),
                            .items_text = Items_Text(*items)};
    if (spec.unlisted) {
        const int text =
            spec.unlisted->reader == ListReader::Device ? kTextDeviceTakes : kTextExportTakes;
        unlisted.taken = Fill_Words(Text(text), {spec.unlisted->taken_as});
    }
    return unlisted;
}

// The message of a cell of the column whose value the list lacks; empty when the list has it.
std::string Unlisted_Cell_Message(const UnlistedColumn &column, const std::string &cell) {
    const RuleColumn &spec = column.spec;
    // An empty cell is no value for the editor; a reader takes it as any other text, unless
    // the check refuses it.
    if ((!spec.unlisted || !spec.unlisted->empty_taken) && Trim_View(cell).empty())
        return {};
    for (const std::string &item : column.items)
        if (Names_Item(spec.unlisted, item, cell))
            return {};
    return Fill_Words(Text(kTextNotOneOf), {column.title, cell, column.items_text}) + column.taken;
}

} // namespace

std::vector<CheckFailure> RuleTables::Warnings(WarningsOf of) const {
    std::vector<CheckFailure> warnings = Tick_Warnings(of);
    Add_Unlisted_Warnings(warnings);
    return warnings;
}

void RuleTables::Add_Unlisted_Warnings(std::vector<CheckFailure> &warnings) const {
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        std::vector<std::pair<int, UnlistedColumn>> columns; // the list columns a reader takes
        for (int c = 1; c < schema.Column_Count(); ++c)
            if (schema.columns[static_cast<std::size_t>(c)].unlisted)
                if (std::optional<UnlistedColumn> column = Unlisted_Column(schema, grid(t), c))
                    columns.emplace_back(c, std::move(*column));
        if (columns.empty())
            continue;
        const std::string tab = schema.tab_text >= 0 ? Text(schema.tab_text) + ": " : "";
        const int rules = Rule_Count(t);
        for (int row = 1; row <= rules; ++row) {
            if (!Is_Enabled(t, row, TickReader::Device))
                continue; // a row the device leaves out takes nothing
            for (const auto &[c, column] : columns) {
                std::string message = Unlisted_Cell_Message(column, Cell(t, row, c));
                if (message.empty())
                    continue;
                CheckFailure warning{.table = t, .row = row, .column = c, .text = kTextNotOneOf};
                warning.message = tab + Text_Format(kTextRowOf, {row}) + message;
                warnings.push_back(std::move(warning));
            }
        }
    }
}

std::vector<CheckFailure> RuleTables::Tick_Warnings(WarningsOf of) const {
    std::vector<CheckFailure> warnings;
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        std::vector<int> columns; // the check columns the device reads otherwise
        for (int c = 1; c < schema.Column_Count(); ++c) {
            const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
            if (column.cell.kind == ColumnKind::Check && column.Device_Tick() != column.cell.tick)
                columns.push_back(c);
        }
        if (columns.empty())
            continue;
        const std::string tab = schema.tab_text >= 0 ? Text(schema.tab_text) + ": " : "";
        // The device reads the value stored now, or the one a save would write (a table may
        // write a box as the editor reads it).
        std::string saved;
        auto device_reads = [&](int row, int c) {
            const std::string &cell = Cell(t, row, c);
            const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
            return gx::Is_Ticked(column.Device_Tick(), of == WarningsOf::Saved
                                                           ? Save_Cell(t, row, c, cell, saved)
                                                           : std::string_view(cell));
        };
        const int rules = Rule_Count(t);
        for (int row = 1; row <= rules; ++row) {
            // The other boxes of a row the device leaves out do not reach it.
            const bool taken = schema.enable_column < 0 || device_reads(row, schema.enable_column);
            for (int c : columns) {
                const bool shown = Is_Ticked(t, row, c);
                if (shown == device_reads(row, c) || (!taken && c != schema.enable_column))
                    continue;
                const int text = shown ? kTextTickedNotRead : kTextUntickedRead;
                CheckFailure warning{.table = t, .row = row, .column = c, .text = text};
                warning.message =
                    tab + Text_Format(kTextTickRow, {row}) + grid(t).Title(c) + Text(text);
                warnings.push_back(std::move(warning));
            }
        }
    }
    return warnings;
}

std::string RuleTables::Unlisted_Message(int table, int row, int column) const {
    if (table < 0 || table >= Table_Count())
        return {};
    const std::optional<UnlistedColumn> unlisted =
        Unlisted_Column(table_schema(table), grid(table), column);
    return unlisted ? Unlisted_Cell_Message(*unlisted, Cell(table, row, column)) : std::string();
}

std::string RuleTables::Cell_Problem(int table, int row, int column) const {
    if (table < 0 || table >= Table_Count() || row < 1 || row > Row_Count(table) || column < 1 ||
        column >= table_schema(table).Column_Count() || !Column_Shown(table, column))
        return {};
    const int key = Key_Column(table);
    if ((key >= 0 && Key_Text_Empty(table, Cell(table, row, key))) || !Is_Enabled(table, row))
        return {};
    RowCheck check(*this, table, row);
    if (check.Apply(column).failed())
        return check.failure()->message;
    const RuleColumn &spec = table_schema(table).columns[static_cast<std::size_t>(column)];
    if (spec.cell.max_length > 0 &&
        Utf8_Length(Cell(table, row, column)) > static_cast<std::size_t>(spec.cell.max_length))
        return Fill_Words(Text_Format(kTextLongerThan, {spec.cell.max_length}),
                          {Trim_View(grid(table).Title(column))});
    return Unlisted_Message(table, row, column);
}

} // namespace gx
