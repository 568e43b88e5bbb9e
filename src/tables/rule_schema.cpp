#include "tables/rule_schema.h"

#include <utility>

namespace gx {

int RuleTableSchema::Column_Of(std::string_view attribute) const {
    for (std::size_t c = 1; c < columns.size(); ++c)
        if (columns[c].attribute == attribute)
            return static_cast<int>(c);
    return -1;
}

RuleColumn Row_Number_Column(int header_text) {
    RuleColumn column;
    column.header_text = header_text;
    column.kind = ColumnKind::Text;
    return column;
}

RuleColumn Enable_Column(int header_text, int hint_text, std::string missing) {
    RuleColumn column = Check_Column("Enable", header_text, hint_text);
    column.new_row_value = "Y";
    column.missing_value = std::move(missing);
    return column;
}

namespace {

RuleColumn Make(std::string attribute, int header_text, int hint_text, ColumnKind kind) {
    RuleColumn column;
    column.attribute = std::move(attribute);
    column.header_text = header_text;
    column.hint_text = hint_text;
    column.kind = kind;
    return column;
}

} // namespace

RuleColumn Text_Column(std::string attribute, int header_text, int hint_text) {
    return Make(std::move(attribute), header_text, hint_text, ColumnKind::Text);
}

RuleColumn Number_Column(std::string attribute, int header_text, int hint_text) {
    return Make(std::move(attribute), header_text, hint_text, ColumnKind::Text);
}

RuleColumn Check_Column(std::string attribute, int header_text, int hint_text) {
    return Make(std::move(attribute), header_text, hint_text, ColumnKind::Check);
}

RuleColumn List_Column(std::string attribute, int header_text, int hint_text,
                       SharedListItems items) {
    RuleColumn column = Make(std::move(attribute), header_text, hint_text, ColumnKind::List);
    column.items = std::move(items);
    return column;
}

RuleColumn Free_List_Column(std::string attribute, int header_text, int hint_text,
                            SharedListItems items) {
    RuleColumn column =
        Make(std::move(attribute), header_text, hint_text, ColumnKind::List_Free_Entry);
    column.items = std::move(items);
    return column;
}

RuleColumn Optional(RuleColumn column, std::string missing) {
    column.missing_value = std::move(missing);
    return column;
}

RuleColumn Hidden(RuleColumn column) {
    column.hidden = true;
    return column;
}

std::vector<ColumnSpec> Grid_Columns(const RuleTableSchema &table) {
    std::vector<ColumnSpec> specs;
    for (std::size_t c = 1; c < table.columns.size(); ++c) {
        const RuleColumn &column = table.columns[c];
        ColumnSpec spec;
        spec.kind = column.kind;
        spec.items = column.items;
        spec.hidden = column.hidden;
        spec.width = column.width;
        specs.push_back(std::move(spec));
    }
    return specs;
}

} // namespace gx
