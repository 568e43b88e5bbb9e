#include "tables/rule_tables.h"

#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/xml_doc.h"
#include "text/text_table.h"

#include <utility>

namespace gx {

namespace {

const std::string kEmpty;

// Texts of the message of an incomplete document.
constexpr int kTextMissingAttributeRow = 1307;
constexpr int kTextMissingAttributeName = 1308;
constexpr int kTextMissingAttributeEnd = 1309;

} // namespace

std::string Row_Error_Message(int error_row_text, int row, int text,
                              std::optional<long long> limit) {
    std::string message = Text(error_row_text) + std::to_string(row) + Text(text);
    if (limit)
        message += std::to_string(*limit);
    return message;
}

RuleTables::RuleTables(RuleDocumentSchema schema) : m_schema(std::move(schema)) {
    for (const RuleTableSchema &table : m_schema.tables)
        m_grids.emplace_back(table.row_count, Grid_Columns(table));
    m_copied.assign(m_grids.size(), false);
    Apply_Texts();
    Reset();
}

RuleTables::~RuleTables() = default;

const RuleTableSchema &RuleTables::table_schema(int table) const {
    return m_schema.tables.at(static_cast<std::size_t>(table));
}

int RuleTables::Row_Count(int table) const {
    return grid(table).Last_Row();
}

void RuleTables::Set_Row_Count(int table, int rows) {
    ColumnGrid &old = grid(table);
    ColumnGrid resized(rows < 0 ? 0 : rows, Grid_Columns(table_schema(table)));
    for (int c = 0; c < old.Column_Count(); ++c) {
        resized.Set_Column(c, old.Column(c));
        resized.Set_Title(c, old.Title(c));
    }
    old = std::move(resized);
    for (int row = 1; row <= Row_Count(table); ++row)
        Reset_Row(table, row);
}

const std::string &RuleTables::Cell(int table, int row, int column) const {
    if (table < 0 || table >= Table_Count())
        return kEmpty;
    return grid(table).Cell(row, column);
}

void RuleTables::Set_Cell(int table, int row, int column, std::string text) {
    if (table < 0 || table >= Table_Count())
        return;
    grid(table).Set_Cell(row, column, std::move(text));
}

bool RuleTables::Column_Shown(int table, int column) const {
    if (table < 0 || table >= Table_Count() || column < 0 || column >= grid(table).Column_Count())
        return false;
    return !grid(table).Column(column).hidden;
}

void RuleTables::Set_Column_Shown(int table, int column, bool shown) {
    if (table < 0 || table >= Table_Count())
        return;
    grid(table).Set_Hidden(column, !shown);
}

void RuleTables::Apply_Texts() {
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        for (int c = 0; c < schema.Column_Count(); ++c) {
            const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
            grid(t).Set_Title(c, column.header_text >= 0 ? Text(column.header_text) : kEmpty);
            if (c > 0)
                grid(t).Set_Hint(c, column.hint_text >= 0 ? Text(column.hint_text) : kEmpty);
        }
    }
}

void RuleTables::Reset_Row(int table, int row) {
    const RuleTableSchema &schema = table_schema(table);
    Set_Cell(table, row, 0, std::to_string(row));
    for (int c = 1; c < schema.Column_Count(); ++c)
        Set_Cell(table, row, c, schema.columns[static_cast<std::size_t>(c)].new_row_value);
}

void RuleTables::Reset() {
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        for (int row = 1; row <= Row_Count(t); ++row)
            Reset_Row(t, row);
        for (int c = 1; c < schema.Column_Count(); ++c)
            Set_Column_Shown(t, c, !schema.columns[static_cast<std::size_t>(c)].hidden);
    }
    m_copied.assign(m_copied.size(), false);
    On_Reset();
}

Status RuleTables::Load(const std::filesystem::path &path) {
    Reset();
    auto doc = Load_Xml_File_If_Present(path);
    if (!doc)
        return Failure{doc.error()}; // reported; the tables keep their defaults
    if (!*doc)
        return Status::Ok();
    return Load_Document(**doc);
}

Status RuleTables::Load_Document(const pugi::xml_document &doc) {
    Reset();
    const pugi::xml_node root = Document_Root(doc);
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        const pugi::xml_node section =
            schema.section.empty() ? root : Child_Element(root, schema.section);
        int row = 0;
        for (pugi::xml_node element = section.first_child(); element;
             element = element.next_sibling()) {
            if (element.type() != pugi::node_element)
                continue;
            if (++row > Row_Count(t))
                break;
            // Read the whole row first, so a row that stops the load stays in its reset state.
            std::vector<std::string> cells(schema.columns.size());
            for (int c = 1; c < schema.Column_Count(); ++c) {
                const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
                if (column.attribute.empty()) {
                    cells[static_cast<std::size_t>(c)] = column.new_row_value;
                    continue;
                }
                std::optional<std::string> value = Attribute_Text(element, column.attribute);
                if (!value && !column.missing_value) {
                    const std::string &place =
                        schema.section.empty() ? m_schema.root : schema.section;
                    return Failure{Text_Format(kTextMissingAttributeRow, {row}) + place +
                                   Text(kTextMissingAttributeName) + column.attribute +
                                   Text(kTextMissingAttributeEnd)};
                }
                cells[static_cast<std::size_t>(c)] =
                    value ? Load_Cell(t, row, c, *value) : *column.missing_value;
            }
            for (int c = 1; c < schema.Column_Count(); ++c)
                Set_Cell(t, row, c, std::move(cells[static_cast<std::size_t>(c)]));
        }
    }
    return Status::Ok();
}

void RuleTables::Build_Document(pugi::xml_document &doc) const {
    doc.reset();
    pugi::xml_node root = doc.append_child(m_schema.root.c_str());
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        pugi::xml_node section =
            schema.section.empty() ? root : root.append_child(schema.section.c_str());
        const int rules = Rule_Count(t);
        for (int row = 1; row <= rules; ++row) {
            pugi::xml_node element = section.append_child(schema.row_element.c_str());
            for (int c = 1; c < schema.Column_Count(); ++c) {
                const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
                if (column.attribute.empty())
                    continue;
                element.append_attribute(column.attribute.c_str())
                    .set_value(Save_Cell(t, row, c, Cell(t, row, c)).c_str());
            }
        }
    }
    if (!m_schema.version.empty())
        Append_Version_Comment(doc, m_schema.version);
}

std::string RuleTables::Document_Text() const {
    pugi::xml_document doc;
    Build_Document(doc);
    return Xml_To_String(doc);
}

Status RuleTables::Save(const std::filesystem::path &path) const {
    pugi::xml_document doc;
    Build_Document(doc);
    return Save_Xml_File(doc, path);
}

int RuleTables::Rule_Count(int table) const {
    const RuleTableSchema &schema = table_schema(table);
    const int rows = Row_Count(table);
    if (schema.key_column < 0)
        return rows;
    for (int row = 1; row <= rows; ++row) {
        const std::string &key = Cell(table, row, schema.key_column);
        if (schema.key_trimmed ? Trim_View(key).empty() : key.empty())
            return row - 1;
    }
    return rows;
}

bool RuleTables::Is_Enabled(int table, int row) const {
    const RuleTableSchema &schema = table_schema(table);
    switch (schema.enable_rule) {
    case EnableRule::None:
        return true;
    case EnableRule::Trimmed_Y:
        return Trim_View(Cell(table, row, schema.enable_column)) == "Y";
    case EnableRule::Upper_Case_Y:
        return To_Upper_Ascii(Cell(table, row, schema.enable_column)) == "Y";
    }
    return false;
}

bool RuleTables::Row_Has_Data(int table, int row) const {
    const RuleTableSchema &schema = table_schema(table);
    for (int c = 1; c < schema.Column_Count(); ++c) {
        if (schema.columns[static_cast<std::size_t>(c)].kind == ColumnKind::Check)
            continue;
        if (!Trim_View(Cell(table, row, c)).empty())
            return true;
    }
    return false;
}

int RuleTables::Unsaved_Data_Row(int table) const {
    const int rules = Rule_Count(table);
    if (rules >= Row_Count(table))
        return 0;
    for (int row = rules + 2; row <= Row_Count(table); ++row)
        if (Row_Has_Data(table, row))
            return rules + 1;
    return 0;
}

bool RuleTables::Copied(int table) const {
    return table >= 0 && table < Table_Count() && m_copied[static_cast<std::size_t>(table)];
}

void RuleTables::Set_Copied(int table) {
    for (std::size_t t = 0; t < m_copied.size(); ++t)
        m_copied[t] = static_cast<int>(t) == table;
}

bool RuleTables::New_Row_Enabled(int table) const {
    const RuleTableSchema &schema = table_schema(table);
    return schema.enable_column == 1 && schema.columns.size() > 1 &&
           schema.columns[1].new_row_value == "Y";
}

void RuleTables::Insert_Row(int table, int row) {
    Grid_Insert_Row(row, grid(table), New_Row_Enabled(table));
}

void RuleTables::Delete_Row(int table, int row) {
    Grid_Delete_Row(row, grid(table));
}

void RuleTables::Copy_Row(int table, int row) {
    if (row < 1 || row > Row_Count(table))
        return;
    Grid_Copy_Row(grid(table), row);
    Set_Copied(table);
}

bool RuleTables::Paste_Row(int table, int row, RowQuestions &questions) {
    return Grid_Paste_Row(grid(table), row, Copied(table), questions);
}

void RuleTables::On_Cell_Edited(int, int, int) {}

std::string RuleTables::Load_Cell(int, int, int, const std::string &value) {
    return value;
}

std::string RuleTables::Save_Cell(int, int, int, const std::string &cell) const {
    return cell;
}

std::optional<CheckFailure> Check_Enabled_Rules(const RuleTables &tables, int table,
                                                const std::function<void(RowCheck &)> &check_row) {
    const int rules = tables.Rule_Count(table);
    for (int row = 1; row <= rules; ++row) {
        if (!tables.Is_Enabled(table, row))
            continue;
        RowCheck check(tables, table, row);
        check_row(check);
        if (check.failed())
            return check.failure();
    }
    return std::nullopt;
}

RowCheck::RowCheck(const RuleTables &tables, int table, int row)
    : m_tables(tables), m_table(table), m_row(row) {}

const std::string &RowCheck::Cell(int column) const {
    return m_tables.Cell(m_table, m_row, column);
}

int RowCheck::Number(int column, int fallback) const {
    return Lenient_Int(Cell(column), fallback);
}

bool RowCheck::Shown(int column) const {
    return m_tables.Column_Shown(m_table, column);
}

RowCheck &RowCheck::Fail_If(bool failed, int text, std::optional<long long> limit) {
    if (m_failure || !failed)
        return *this;
    CheckFailure failure;
    failure.table = m_table;
    failure.row = m_row;
    failure.text = text;
    failure.limit = limit;
    failure.message = Row_Error_Message(m_tables.schema().error_row_text, m_row, text, limit);
    m_failure = std::move(failure);
    return *this;
}

RowCheck &RowCheck::Range(int column, long long low, long long high, int text) {
    const long long value = Number(column);
    return Fail_If(value < low || value > high, text);
}

RowCheck &RowCheck::Range_With_Limit(int column, long long low, long long high, int text) {
    const long long value = Number(column);
    return Fail_If(value < low || value > high, text, high);
}

RowCheck &RowCheck::Not_Empty(int column, int text) {
    return Fail_If(Trim_View(Cell(column)).empty(), text);
}

Status Check_Rule_Document(RuleTables &tables, const std::filesystem::path &path) {
    if (Status loaded = tables.Load(path); !loaded)
        return loaded;
    if (std::optional<CheckFailure> failure = tables.Controllo_dati())
        return Failure{failure->message};
    return Status::Ok();
}

} // namespace gx
