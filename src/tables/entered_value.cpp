#include "tables/entered_value.h"

#include "common/text_util.h"

namespace gx {

std::optional<std::string> Entered_Value(const ColumnEditing &column, std::string_view value) {
    if (column.kind != ColumnKind::List || !column.items)
        return std::string(value);
    const std::string_view trimmed = Trim_View(value);
    if (trimmed.empty())
        return std::string();
    // The exact item first: an item list may hold two items that differ only in case.
    for (const std::string &item : *column.items)
        if (item == trimmed)
            return item;
    const std::string wanted = To_Upper_Ascii(trimmed);
    for (const std::string &item : *column.items)
        if (To_Upper_Ascii(Trim_View(item)) == wanted)
            return item;
    return std::nullopt;
}

void Take_Entered_Value(const ColumnEditing &column, std::string &field) {
    if (column.kind != ColumnKind::List || !column.items)
        return;
    // Most fields are an item as it stands (what an export writes).
    for (const std::string &item : *column.items)
        if (item == field)
            return;
    if (std::optional<std::string> item = Entered_Value(column, field))
        field = std::move(*item);
}

} // namespace gx
