/*
 * Builders for schema parts. The check constructors fill a ColumnCheck with designated
 * initializers, and the column shorthands return the usual RuleColumn shapes.
 * Standard_Window_Texts numbers all of a window's texts from one text block. The remaining helpers
 * derive grid descriptors, filler-row cells and runs of numbered columns from a table schema.
 */
#include "tables/rule_schema.h"

#include <utility>

namespace gx {

ColumnCheck In_Range(long long low, long long high, int text) {
    return {.rule = ColumnCheck::Rule::Range, .low = low, .high = high, .text = text};
}

ColumnCheck In_Range_With_Limit(long long low, long long high, int text, int suffix_text) {
    return {.rule = ColumnCheck::Rule::Range,
            .low = low,
            .high = high,
            .text = text,
            .with_limit = true,
            .suffix_text = suffix_text};
}

ColumnCheck Not_Empty(int text) {
    return {.rule = ColumnCheck::Rule::Not_Empty, .text = text};
}

ColumnCheck Valid_IP_Address(int text) {
    return {.rule = ColumnCheck::Rule::IP_Address, .text = text};
}

ColumnCheck One_Of(std::vector<long long> values, int text) {
    return {.rule = ColumnCheck::Rule::One_Of, .text = text, .values = std::move(values)};
}

ColumnCheck Valid_IP_Parts(int text) {
    return {.rule = ColumnCheck::Rule::IP_Parts, .text = text};
}

// The rule stays None, so only the message text is carried.
ColumnCheck Checked_In_Code(int text) {
    return {.text = text};
}

// Keeps the given rule and its texts and only adds the unset allowance.
ColumnCheck Or_Unset(ColumnCheck check, std::string unset_item) {
    check.unset_allowed = true;
    check.unset_item = std::move(unset_item);
    return check;
}

// A column out of range gives -1, the same as a column without a check.
int Check_Text(const RuleTableSchema &table, int column) {
    if (column < 0 || column >= table.Column_Count())
        return -1;
    return table.columns[static_cast<std::size_t>(column)].check.text;
}

// The search starts at 1 because column 0 is the row-number column, and the first matching column
// wins.
int RuleTableSchema::Column_Of(std::string_view attribute) const {
    for (std::size_t c = 1; c < columns.size(); ++c)
        if (columns[c].attribute == attribute)
            return static_cast<int>(c);
    return -1;
}

// With first = 100 and all four commands offered: caption 100, description 101, OK 102, Cancel
// 103, Delete 104, Insert 105, Copy 106, Paste 107, then hints 108 to 113 in the same order.
// Without Copy, Paste takes caption 106 and the hints start at 107.
RuleWindowTexts Standard_Window_Texts(const WindowTextBlock &block) {
    RuleWindowTexts w;
    w.caption = block.first;
    w.description = block.first + 1;
    w.delete_question = block.delete_question;
    w.width = block.width;
    w.commands = block.commands;
    const RowCommandSet &offered = block.commands;
    // The buttons in the block's order, those the window does not offer left out.
    struct Button {
        int RowCommandTexts::*caption;
        int RowCommandTexts::*hint;
        bool offered;
    };
    const Button buttons[] = {
        {&RowCommandTexts::ok, &RowCommandTexts::ok_hint, true},
        {&RowCommandTexts::cancel, &RowCommandTexts::cancel_hint, true},
        {&RowCommandTexts::del_row, &RowCommandTexts::del_row_hint, offered.del},
        {&RowCommandTexts::ins_row, &RowCommandTexts::ins_row_hint, offered.insert},
        {&RowCommandTexts::copy_row, &RowCommandTexts::copy_row_hint, offered.copy},
        {&RowCommandTexts::paste_row, &RowCommandTexts::paste_row_hint, offered.paste},
    };
    int caption = block.first + 2;
    for (const Button &button : buttons)
        if (button.offered)
            w.*button.caption = caption++;
    // With no first_hint the hints continue after the last caption. A first_hint of -1 fails the
    // hint >= 0 test, so every hint keeps its default.
    int hint = block.first_hint.value_or(caption);
    for (const Button &button : buttons)
        if (button.offered && hint >= 0)
            w.*button.hint = hint++;
    return w;
}

// The column has no attribute, so it is never stored; it is read-only in the grid.
RuleColumn Row_Number_Column(int header) {
    return {.header = header, .cell = {.read_only = true}};
}

RuleColumn Enable_Column(int header, int hint, std::string missing, TickRule tick) {
    return {.attribute = "Enable",
            .header = header,
            .hint = hint,
            .cell = {.kind = ColumnKind::Check, .tick = tick},
            .new_row = "Y",
            .missing = std::move(missing)};
}

RuleColumn Check_Column(std::string attribute, int header, int hint,
                        std::optional<std::string> missing, TickRule tick) {
    return {.attribute = std::move(attribute),
            .header = header,
            .hint = hint,
            .cell = {.kind = ColumnKind::Check, .tick = tick},
            .missing = std::move(missing)};
}

// The enable column always gets "N", whatever its new-row value; every other column gets its
// new-row value.
const std::string &Filler_Cell(const RuleTableSchema &table, int column) {
    static const std::string kDisabled = "N"; // not ticked by any reading (TickRule)
    if (column == table.enable_column)
        return kDisabled;
    return table.columns[static_cast<std::size_t>(column)].new_row;
}

// Column 0 is left out, so descriptor k belongs to schema column k + 1.
std::vector<ColumnSpec> Grid_Columns(const RuleTableSchema &table) {
    std::vector<ColumnSpec> specs;
    for (std::size_t c = 1; c < table.columns.size(); ++c) {
        const RuleColumn &column = table.columns[c];
        ColumnSpec spec{column.cell};
        spec.opens_chooser = !column.chooser.empty();
        specs.push_back(std::move(spec));
    }
    return specs;
}

// With first "Byte", header 200, hint 300 and count 3 this gives Byte1/200/300, Byte2/201/301 and
// Byte3/202/302. A header or hint of -1 stays -1 in every copy, and a count of 0 or less gives no
// columns.
std::vector<RuleColumn> Numbered_Columns(const RuleColumn &first, int count) {
    std::vector<RuleColumn> columns;
    for (int k = 0; k < count; ++k) {
        RuleColumn column = first;
        column.attribute = first.attribute + std::to_string(k + 1);
        if (first.header >= 0)
            column.header = first.header + k;
        if (first.hint >= 0)
            column.hint = first.hint + k;
        columns.push_back(std::move(column));
    }
    return columns;
}

} // namespace gx
