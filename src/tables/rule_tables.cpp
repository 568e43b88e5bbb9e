#include "tables/rule_tables.h"

#include "common/checks.h"
#include "common/file_io.h"
#include "common/lenient_int.h"
#include "common/repeated_key.h"
#include "common/row_gap.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "common/xml_doc.h"
#include "text/text_table.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace gx {

namespace {

const std::string kEmpty;

// Texts of the message of an incomplete document.
constexpr int kTextMissingAttributeRow = 1307;
constexpr int kTextMissingAttributeName = 1308;
constexpr int kTextMissingAttributeEnd = 1309;
// Texts of a box the device reads otherwise than the editor shows it.
constexpr int kTextTickRow = 1333;       // "Row %d, column \""
constexpr int kTextTickedNotRead = 1334; // "\" is ticked here, but the device will take it ..."
constexpr int kTextUntickedRead = 1335;  // "\" is not ticked here, but the device will take ..."
constexpr int kTextSurplusRows = 1310;
constexpr int kTextSurplusRow = 1628; // the same of one row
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

std::string Text_Or_Empty(int text) {
    return text >= 0 ? Text(text) : std::string();
}

bool Is_List_Item(const SharedListItems &items, std::string_view text) {
    if (!items)
        return false;
    return std::find(items->begin(), items->end(), text) != items->end();
}

} // namespace

std::string Row_Error_Message(int error_row_text, int row, int text, std::optional<long long> limit,
                              int suffix_text) {
    std::string message = Text_Or_Empty(error_row_text) + std::to_string(row) + Text_Or_Empty(text);
    if (limit)
        message += std::to_string(*limit);
    message += Text_Or_Empty(suffix_text);
    return message;
}

std::string Compose_Message(const std::vector<MessagePiece> &pieces) {
    std::string message;
    for (const MessagePiece &piece : pieces) {
        if (piece.text >= 0)
            message += Text(piece.text);
        else if (piece.number)
            message += std::to_string(*piece.number);
        else
            message += piece.literal;
    }
    return message;
}

RuleTables::RuleTables(RuleDocumentSchema schema)
    : m_schema(std::move(schema)), m_surplus(std::make_unique<pugi::xml_document>()) {
    for (const RuleTableSchema &table : m_schema.tables) {
        m_grids.emplace_back(table.row_count, Grid_Columns(table));
        m_key_columns.push_back(table.key_column);
    }
    m_copied.assign(m_grids.size(), false);
    m_surplus_counts.assign(m_grids.size(), 0);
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

int RuleTables::Key_Column(int table) const {
    return m_key_columns.at(static_cast<std::size_t>(table));
}

void RuleTables::Set_Key_Column(int table, int column) {
    m_key_columns.at(static_cast<std::size_t>(table)) = column;
}

void RuleTables::Set_Header_Text(int table, int column, int text) {
    grid(table).Set_Title(column, Text_Or_Empty(text));
    m_header_texts.at(static_cast<std::size_t>(table)).at(static_cast<std::size_t>(column)) = text;
}

int RuleTables::Header_Text(int table, int column) const {
    if (table < 0 || table >= Table_Count())
        return -1;
    const std::vector<int> &texts = m_header_texts[static_cast<std::size_t>(table)];
    return column < 0 || column >= static_cast<int>(texts.size())
               ? -1
               : texts[static_cast<std::size_t>(column)];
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
    m_header_texts.resize(m_grids.size());
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        m_header_texts[static_cast<std::size_t>(t)].assign(
            static_cast<std::size_t>(schema.Column_Count()), -1);
        for (int c = 0; c < schema.Column_Count(); ++c) {
            const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
            grid(t).Set_Title(c, Text_Or_Empty(column.header));
            m_header_texts[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)] =
                column.header;
            if (c > 0)
                grid(t).Set_Hint(c, Text_Or_Empty(column.hint));
        }
    }
}

std::string RuleTables::Cell_Hint(int table, int, int column) const {
    if (table < 0 || table >= Table_Count())
        return {};
    return grid(table).Column(column).hint;
}

void RuleTables::Reset_Row(int table, int row) {
    const RuleTableSchema &schema = table_schema(table);
    Set_Cell(table, row, 0, std::to_string(row));
    for (int c = 1; c < schema.Column_Count(); ++c)
        Set_Cell(table, row, c, schema.columns[static_cast<std::size_t>(c)].new_row);
}

void RuleTables::Reset() {
    Reset_State();
    Reset_Cells();
}

void RuleTables::Reset_State() {
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        for (int c = 1; c < schema.Column_Count(); ++c)
            Set_Column_Shown(t, c, !schema.columns[static_cast<std::size_t>(c)].hidden);
        m_key_columns[static_cast<std::size_t>(t)] = schema.key_column;
    }
    m_copied.assign(m_copied.size(), false);
    m_unreadable = false;
    Walk_All_Rows();
    Drop_Surplus_Rows();
    m_show_notes.clear();
    On_Reset();
}

Status RuleTables::Load(const ProjectContext &context) {
    Reset_State();
    On_Show(context);
    const Status loaded = Load_File(context.Path(m_schema.file));
    // Values the show took from an unreadable parameter document are defaults, not the
    // configuration's: the tables are shown, but the load says so.
    if (loaded && context.Parameters_Failure())
        return Failure{*context.Parameters_Failure()};
    return loaded;
}

Status RuleTables::Load(const std::filesystem::path &path) {
    Reset_State();
    return Load_File(path);
}

Status RuleTables::Load_File(const std::filesystem::path &path) {
    if (path.empty()) {
        Reset_Cells();
        On_Loaded();
        return Status::Ok();
    }
    auto doc = Load_Xml_File_If_Present(path);
    if (!doc || !*doc) {
        // Unreadable (reported; the tables keep their defaults, and the window asks before a
        // save replaces the document) or missing (no failure).
        m_unreadable = !doc;
        Reset_Cells();
        On_Loaded();
        return doc ? Status::Ok() : Status(Failure{doc.error()});
    }
    return Load_Document(**doc);
}

void RuleTables::Reset_Cells() {
    // Every row as Reset_Row leaves it; the grid stores the rows only when a cell is written.
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        std::vector<std::string> new_row;
        new_row.reserve(schema.columns.size());
        for (const RuleColumn &column : schema.columns)
            new_row.push_back(column.new_row);
        grid(t).Reset_Data(std::move(new_row));
    }
}

namespace {

// The columns of a table that hold a document attribute, for reading a row's attributes in
// one pass: documents list them in column order, so the column after the last one found is
// tried first and the look-up by name is the exception.
class AttributeColumns {
public:
    explicit AttributeColumns(const RuleTableSchema &schema) : m_schema(schema) {
        for (std::size_t c = 1; c < schema.columns.size(); ++c)
            if (!schema.columns[c].attribute.empty()) {
                m_by_name.emplace(schema.columns[c].attribute, c);
                m_ordered.push_back(c);
            }
        m_next.assign(schema.columns.size() + 1, m_ordered.size());
        for (std::size_t k = 0; k < m_ordered.size(); ++k)
            m_next[m_ordered[k]] = k + 1;
    }
    // The column of each attribute of `element` (the first one when a name repeats), as the
    // attribute values; null for the columns the element lacks.
    void Read(const pugi::xml_node &element, std::vector<const char *> &values) const {
        values.assign(m_schema.columns.size(), nullptr);
        std::size_t expected = 0; // index in m_ordered of the column tried first
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            const char *name = attribute.name();
            std::size_t column = 0;
            if (expected < m_ordered.size() &&
                std::strcmp(name, m_schema.columns[m_ordered[expected]].attribute.c_str()) == 0) {
                column = m_ordered[expected];
            } else if (const auto found = m_by_name.find(name); found != m_by_name.end()) {
                column = found->second;
            } else {
                continue;
            }
            expected = m_next[column];
            if (values[column] == nullptr)
                values[column] = attribute.value();
        }
    }

private:
    const RuleTableSchema &m_schema;
    std::unordered_map<std::string_view, std::size_t> m_by_name;
    std::vector<std::size_t> m_ordered; // attribute columns in column order
    std::vector<std::size_t> m_next;    // per column: index in m_ordered of the next one
};

} // namespace

Status RuleTables::Load_Document(const pugi::xml_document &doc) {
    // Keeps what On_Show set up (row counts, key, limits): only the cells start again.
    Reset_Cells();
    Drop_Surplus_Rows();
    Status status = Status::Ok();
    const pugi::xml_node root = Document_Root(doc);
    std::vector<const char *> values;
    for (int t = 0; t < Table_Count() && status.ok(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        const pugi::xml_node section =
            schema.section.empty() ? root : Child_Element(root, schema.section);
        pugi::xml_node holder; // made at the table's first surplus row
        const AttributeColumns attribute_columns(schema);
        int row = 0;
        for (pugi::xml_node element = section.first_child(); element;
             element = element.next_sibling()) {
            if (element.type() != pugi::node_element ||
                (schema.named_rows_only && schema.row_element != element.name()))
                continue;
            if (++row > Row_Count(t)) {
                if (!holder)
                    holder = Surplus_Holder(t);
                holder.append_copy(element);
                ++m_surplus_counts[static_cast<std::size_t>(t)];
                continue;
            }
            // The whole row is read before a cell is written, so a row that stops the load
            // stays in its reset state.
            attribute_columns.Read(element, values);
            for (int c = 1; c < schema.Column_Count() && status.ok(); ++c) {
                const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
                if (column.attribute.empty() || values[static_cast<std::size_t>(c)] != nullptr ||
                    column.missing)
                    continue;
                const std::string &place = schema.section.empty() ? m_schema.root : schema.section;
                status = Failure{Text_Format(kTextMissingAttributeRow, {row}) + place +
                                 Text(kTextMissingAttributeName) + column.attribute +
                                 Text(kTextMissingAttributeEnd)};
            }
            if (!status.ok())
                break;
            // The row's cells are written in place: no text is copied twice.
            std::string *cells = grid(t).Row_Cells(row);
            for (int c = 1; c < schema.Column_Count(); ++c) {
                const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
                std::string &cell = cells[c];
                if (column.attribute.empty())
                    cell = column.new_row;
                else if (const char *value = values[static_cast<std::size_t>(c)])
                    Load_Cell(t, row, c, value, cell);
                else
                    cell = *column.missing;
            }
            On_Row_Loaded(t, row, element);
        }
    }
    On_Loaded();
    return status;
}

int RuleTables::Written_Rows(int table) const {
    // Rows kept beyond the table must stay beyond it: written straight after fewer rules, they
    // would be read back as rules. With kept rows every row of the table is written, the rows
    // after the rules as empty new rows, so the first empty key still ends the rules.
    return Surplus_Rows(table) > 0 ? Row_Count(table) : Rule_Count(table);
}

const std::string &RuleTables::Written_Cell(int table, int row, int column, int rule_rows) const {
    if (row <= rule_rows)
        return Cell(table, row, column);
    return table_schema(table).columns[static_cast<std::size_t>(column)].new_row;
}

int RuleTables::Surplus_Rows(int table) const {
    if (table < 0 || table >= Table_Count())
        return 0;
    return m_surplus_counts[static_cast<std::size_t>(table)];
}

std::vector<std::vector<std::string>> RuleTables::Surplus_Row_Cells(int table) const {
    std::vector<std::vector<std::string>> rows;
    if (table < 0 || table >= Table_Count())
        return rows;
    const RuleTableSchema &schema = table_schema(table);
    const AttributeColumns attribute_columns(schema);
    std::vector<const char *> values;
    const pugi::xml_node holder = m_surplus->child("tables").child(std::to_string(table).c_str());
    for (pugi::xml_node kept = holder.first_child(); kept; kept = kept.next_sibling()) {
        attribute_columns.Read(kept, values);
        std::vector<std::string> &cells = rows.emplace_back(schema.columns.size());
        for (std::size_t c = 1; c < schema.columns.size(); ++c) {
            if (values[c] != nullptr)
                cells[c] = values[c];
            else if (!schema.columns[c].attribute.empty())
                cells[c] = schema.columns[c].missing.value_or("");
        }
    }
    return rows;
}

void RuleTables::Drop_Surplus_Rows() {
    // An empty document allocates nothing: the holders are made for the first surplus row
    // (Surplus_Holder), and most editors never see one.
    m_surplus->reset();
    m_surplus_counts.assign(m_surplus_counts.size(), 0);
}

pugi::xml_node RuleTables::Surplus_Holder(int table) {
    pugi::xml_node tables = m_surplus->child("tables");
    if (!tables)
        tables = m_surplus->append_child("tables");
    const std::string name = std::to_string(table);
    pugi::xml_node holder = tables.child(name.c_str());
    return holder ? holder : tables.append_child(name.c_str());
}

void RuleTables::Build_Document(pugi::xml_document &doc) const {
    std::string saved; // what an editor stores in place of a cell
    std::vector<int> rule_rows;
    for (int t = 0; t < Table_Count(); ++t)
        rule_rows.push_back(Rule_Count(t));
    doc.reset();
    pugi::xml_node root = doc.append_child(m_schema.root.c_str());
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        pugi::xml_node section =
            schema.section.empty() ? root : root.append_child(schema.section.c_str());
        const int rules = Written_Rows(t);
        for (int row = 1; row <= rules; ++row) {
            pugi::xml_node element = section.append_child(schema.row_element.c_str());
            for (int c = 1; c < schema.Column_Count(); ++c) {
                const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
                if (column.attribute.empty())
                    continue;
                const std::string_view value = Save_Cell(
                    t, row, c, Written_Cell(t, row, c, rule_rows[static_cast<std::size_t>(t)]),
                    saved);
                element.append_attribute(column.attribute.c_str())
                    .set_value(std::string(value).c_str());
            }
        }
        const pugi::xml_node holder = m_surplus->child("tables").child(std::to_string(t).c_str());
        for (pugi::xml_node kept = holder.first_child(); kept; kept = kept.next_sibling())
            section.append_copy(kept);
    }
    if (!m_schema.version.empty())
        Append_Version_Comment(doc, m_schema.version);
}

// The text of the document Build_Document makes, written straight from the cells: a document
// tree of a thousand rows costs several times more to build and serialise than its text.
std::string RuleTables::Document_Text() const {
    std::vector<int> rule_rows;
    for (int t = 0; t < Table_Count(); ++t)
        rule_rows.push_back(Rule_Count(t));
    std::vector<int> rules(static_cast<std::size_t>(Table_Count()));
    std::vector<pugi::xml_node> kept(rules.size());
    std::size_t cells = 0;
    bool root_has_children = false;
    for (int t = 0; t < Table_Count(); ++t) {
        const auto at = static_cast<std::size_t>(t);
        rules[at] = Written_Rows(t);
        kept[at] = m_surplus->child("tables").child(std::to_string(t).c_str());
        cells += static_cast<std::size_t>(rules[at]) *
                 static_cast<std::size_t>(table_schema(t).Column_Count());
        root_has_children = root_has_children || !table_schema(t).section.empty() ||
                            rules[at] > 0 || kept[at].first_child();
    }
    std::string out;
    out.reserve(cells * 24 + 256);
    // An element without children is written as one empty-element tag.
    auto open = [&out](const std::string &name, bool has_children) {
        out += '<';
        out += name;
        out += has_children ? ">" : "/>";
    };
    auto close = [&out](const std::string &name) {
        out += "</";
        out += name;
        out += '>';
    };
    // The stored columns of a table, each with the text that goes before its value: the
    // first one's ` Attribute="`, the others' `" Attribute="` (the quote that closes the value
    // before), so that a value costs two appends.
    struct StoredColumn {
        int column;
        const RuleColumn *spec;
        std::string opening;
    };
    std::vector<StoredColumn> stored;
    std::string saved; // what an editor stores in place of a cell
    open(m_schema.root, root_has_children);
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        const ColumnGrid &cells_of = grid(t);
        const auto at = static_cast<std::size_t>(t);
        const bool section_has_children = rules[at] > 0 || kept[at].first_child();
        if (!schema.section.empty())
            open(schema.section, section_has_children);
        stored.clear();
        for (int c = 1; c < schema.Column_Count(); ++c) {
            const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
            if (!column.attribute.empty())
                stored.push_back(
                    {c, &column, (stored.empty() ? " " : "\" ") + column.attribute + "=\""});
        }
        const std::string row_opening = '<' + schema.row_element;
        const char *const row_closing = stored.empty() ? "/>" : "\"/>";
        for (int row = 1; row <= rules[at]; ++row) {
            // The rows after the rules (written when rows are kept beyond the table) are
            // written as new rows (Written_Cell).
            const bool rule = row <= rule_rows[at];
            out += row_opening;
            for (const StoredColumn &column : stored) {
                const std::string &cell =
                    rule ? cells_of.Cell(row, column.column) : column.spec->new_row;
                out += column.opening;
                Append_Xml_Escaped(out, Save_Cell(t, row, column.column, cell, saved),
                                   XmlPlace::Attribute);
            }
            out += row_closing;
        }
        for (pugi::xml_node row = kept[at].first_child(); row; row = row.next_sibling())
            Append_Xml_Node(out, row);
        if (!schema.section.empty() && section_has_children)
            close(schema.section);
    }
    if (root_has_children)
        close(m_schema.root);
    if (!m_schema.version.empty()) {
        out += "<!--SW_VERSION = ";
        out += m_schema.version;
        out += "-->";
    }
    return out;
}

Status RuleTables::Save(const std::filesystem::path &path) const {
    return Write_File_Atomic(path, Document_Text(), path.parent_path());
}

int RuleTables::Rule_Count(int table) const {
    const int rows = Row_Count(table);
    const int key = Key_Column(table);
    if (key < 0)
        return rows;
    for (int row = 1; row <= rows; ++row) {
        if (Key_Text_Empty(table, Cell(table, row, key)))
            return row - 1;
    }
    return rows;
}

bool RuleTables::Key_Text_Empty(int table, std::string_view text) const {
    return table_schema(table).key_trimmed ? Trim_View(text).empty() : text.empty();
}

void RuleTables::Walk_Only_Rows(int first, int last) {
    m_first_walked_row = std::max(first, 1);
    m_last_walked_row = std::max(last, 0);
}

void RuleTables::Walk_All_Rows() {
    m_first_walked_row = 1;
    m_last_walked_row = -1;
}

int RuleTables::Last_Walked_Row(int table) const {
    const int rows = Row_Count(table);
    return m_last_walked_row < 0 ? rows : std::min(m_last_walked_row, rows);
}

bool RuleTables::Is_Enabled(int table, int row, TickReader reader) const {
    const int enable = table_schema(table).enable_column;
    return enable < 0 || Is_Ticked(table, row, enable, reader);
}

bool RuleTables::Is_Ticked(int table, int row, int column, TickReader reader) const {
    const RuleTableSchema &schema = table_schema(table);
    if (column < 0 || column >= schema.Column_Count())
        return false;
    return gx::Is_Ticked(schema.columns[static_cast<std::size_t>(column)].Tick(reader),
                         Cell(table, row, column));
}

bool RuleTables::Device_Ticked(int table, int row, int column) const {
    return Is_Ticked(table, row, column, TickReader::Device);
}

std::vector<CheckFailure> RuleTables::Warnings(WarningsOf of) const {
    std::vector<CheckFailure> warnings = Tick_Warnings(of);
    Add_Unlisted_Warnings(warnings);
    return warnings;
}

void RuleTables::Add_Unlisted_Warnings(std::vector<CheckFailure> &warnings) const {
    for (int t = 0; t < Table_Count(); ++t) {
        const RuleTableSchema &schema = table_schema(t);
        std::vector<int> columns; // the list columns a reader takes
        for (int c = 1; c < schema.Column_Count(); ++c)
            if (schema.columns[static_cast<std::size_t>(c)].unlisted)
                columns.push_back(c);
        if (columns.empty())
            continue;
        const std::string tab = schema.tab_text >= 0 ? Text(schema.tab_text) + ": " : "";
        const int rules = Rule_Count(t);
        for (int row = 1; row <= rules; ++row) {
            if (!Is_Enabled(t, row, TickReader::Device))
                continue; // a row the device leaves out takes nothing
            for (int c : columns) {
                std::string message = Unlisted_Message(t, row, c);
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
            if (column.kind == ColumnKind::Check && column.Device_Tick() != column.tick)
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
    if (table < 0 || table >= Table_Count() || column < 1 ||
        column >= table_schema(table).Column_Count())
        return {};
    const RuleColumn &spec = table_schema(table).columns[static_cast<std::size_t>(column)];
    const SharedListItems &items = grid(table).Column(column).items;
    if (spec.kind != ColumnKind::List || !items || items->empty())
        return {};
    const std::string &cell = Cell(table, row, column);
    // An empty cell is no value for the editor; a reader takes it as any other text, unless
    // the check refuses it.
    if ((!spec.unlisted || !spec.unlisted->empty_taken) && Trim_View(cell).empty())
        return {};
    for (const std::string &item : *items)
        if (Names_Item(spec.unlisted, item, cell))
            return {};
    std::string message = Fill_Words(
        Text(kTextNotOneOf), {Trim_View(grid(table).Title(column)), cell, Items_Text(*items)});
    if (spec.unlisted) {
        const int text =
            spec.unlisted->reader == ListReader::Device ? kTextDeviceTakes : kTextExportTakes;
        message += Fill_Words(Text(text), {spec.unlisted->taken_as});
    }
    return message;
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
    if (spec.max_length > 0 &&
        Utf8_Length(Cell(table, row, column)) > static_cast<std::size_t>(spec.max_length))
        return Fill_Words(Text_Format(kTextLongerThan, {spec.max_length}),
                          {Trim_View(grid(table).Title(column))});
    return Unlisted_Message(table, row, column);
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
    const RowGap gap = Find_Row_Gap(
        Row_Count(table), [rules](int row) { return row == rules + 1; },
        [this, table](int row) { return Row_Has_Data(table, row); });
    return gap.Data_After_Gap() ? gap.first_empty_row : 0;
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
           gx::Is_Ticked(schema.columns[1].tick, schema.columns[1].new_row);
}

bool RuleTables::Row_Command_Allowed(RowCommand, int table, int row) const {
    return table >= 0 && table < Table_Count() && row >= 1 && row <= Row_Count(table);
}

void RuleTables::Insert_Row(int table, int row) {
    if (!Row_Command_Allowed(RowCommand::Insert, table, row))
        return;
    Grid_Insert_Row(row, grid(table), New_Row_Enabled(table));
}

bool RuleTables::Insert_Drops_Data(int table, int row) const {
    return Row_Command_Allowed(RowCommand::Insert, table, row) &&
           Row_Has_Data(table, Row_Count(table));
}

void RuleTables::Delete_Row(int table, int row) {
    if (!Row_Command_Allowed(RowCommand::Delete, table, row))
        return;
    Grid_Delete_Row(row, grid(table));
}

void RuleTables::Copy_Row(int table, int row) {
    if (!Row_Command_Allowed(RowCommand::Copy, table, row))
        return;
    Grid_Copy_Row(grid(table), row);
    Set_Copied(table);
}

bool RuleTables::Paste_Row(int table, int row, RowQuestions &questions) {
    if (!Row_Command_Allowed(RowCommand::Paste, table, row))
        return false;
    if (!Grid_Paste_Row(grid(table), row, Copied(table), questions))
        return false;
    On_Row_Filled(table, row);
    return true;
}

bool RuleTables::On_Cell_Edited(int, int, int) {
    return false;
}

void RuleTables::On_Row_Filled(int, int) {}

bool RuleTables::Cell_Editable(int table, int, int column) const {
    if (table < 0 || table >= Table_Count() || column < 1 || column >= grid(table).Column_Count())
        return false;
    return !grid(table).Column(column).read_only;
}

std::optional<CheckFailure> RuleTables::Save_Question() const {
    return std::nullopt;
}

std::string RuleTables::Surplus_Rows_Note(int table) const {
    if (Surplus_Rows(table) == 1)
        return Text_Format(kTextSurplusRow, {Row_Count(table)});
    return Text_Format(kTextSurplusRows, {Surplus_Rows(table), Row_Count(table)});
}

int RuleTables::Error_Row_Text(int table) const {
    const int own = table >= 0 && table < Table_Count() ? table_schema(table).error_row_text : -1;
    return own >= 0 ? own : m_schema.error_row_text;
}

void RuleTables::Load_Cell(int, int, int, std::string_view value, std::string &cell) {
    cell.assign(value);
}

std::string_view RuleTables::Save_Cell(int, int, int, const std::string &cell,
                                       std::string &) const {
    return cell;
}

void RuleTables::On_Row_Loaded(int, int, const pugi::xml_node &) {}

namespace {

// Calls `visit(row)` for every row the check walks in a table, in order, until it returns false.
// What every row asks (the key column, the Enable column's reading, the cells) is looked up once
// per table: the check of a whole table pays for the rows only.
template <typename Visit>
void Walk_Checked_Rows(const RuleTables &tables, int table, TickReader reader, Visit &&visit) {
    const RuleTableSchema &schema = tables.table_schema(table);
    const ColumnGrid &grid = tables.grid(table);
    const int key = tables.Key_Column(table);
    const int enable = schema.enable_column;
    const bool has_enable = enable >= 0 && enable < schema.Column_Count();
    const TickRule enable_tick =
        has_enable ? schema.columns[static_cast<std::size_t>(enable)].Tick(reader) : TickRule{};
    // A table whose Enable column is not one of its columns has no row ticked.
    auto enabled = [&](int row) {
        return enable < 0 || (has_enable && gx::Is_Ticked(enable_tick, grid.Cell(row, enable)));
    };
    auto key_empty = [&](int row) {
        if (key < 0)
            return false;
        const std::string &text = grid.Cell(row, key);
        return schema.key_trimmed ? Trim_View(text).empty() : text.empty();
    };
    const int last = tables.Last_Walked_Row(table);
    for (int row = tables.First_Walked_Row(); row <= last; ++row) {
        switch (schema.walk) {
        case RuleWalk::Up_To_Empty_Key:
            if (key_empty(row))
                return;
            if (enabled(row) && !visit(row))
                return;
            break;
        case RuleWalk::Skip_Disabled_Before_Key:
            if (!enabled(row))
                break;
            if (key_empty(row) || !visit(row))
                return;
            break;
        case RuleWalk::Every_Row:
            if (enabled(row) && !visit(row))
                return;
            break;
        }
    }
}

} // namespace

std::vector<int> Checked_Rows(const RuleTables &tables, int table, TickReader reader) {
    std::vector<int> rows;
    Walk_Checked_Rows(tables, table, reader, [&rows](int row) {
        rows.push_back(row);
        return true;
    });
    return rows;
}

std::optional<CheckFailure> Check_Enabled_Rules(const RuleTables &tables, int table,
                                                FunctionRef<void(RowCheck &)> check_row) {
    std::optional<CheckFailure> failure;
    Walk_Checked_Rows(tables, table, TickReader::Editor, [&](int row) {
        RowCheck check(tables, table, row);
        check_row(check);
        if (check.failed())
            failure = check.failure();
        return !failure;
    });
    return failure;
}

std::optional<RowPair> Find_Duplicate_Rows(const RuleTables &tables, int table,
                                           FunctionRef<std::string(int row)> key) {
    const std::vector<int> rows = Checked_Rows(tables, table);
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (int row : rows)
        keys.push_back(key(row));
    // Views of the keys, which stay in `keys` while they are compared.
    const std::vector<std::string_view> views(keys.begin(), keys.end());
    const std::optional<RepeatedKey> repeated =
        First_Repeated_Key(views, [&views](std::size_t i) { return !views[i].empty(); });
    if (repeated)
        return RowPair{rows[repeated->first], rows[repeated->second]};
    return std::nullopt;
}

RowCheck::RowCheck(const RuleTables &tables, int table, int row)
    : m_tables(tables), m_schema(tables.table_schema(table)), m_grid(tables.grid(table)),
      m_table(table), m_row(row) {}

const std::string &RowCheck::Cell(int column) const {
    return m_grid.Cell(m_row, column);
}

int RowCheck::Number(int column, int fallback) const {
    return Lenient_Int(Cell(column), fallback);
}

long long RowCheck::Number64(int column, long long fallback) const {
    return Lenient_Int64(Cell(column), fallback);
}

bool RowCheck::Shown(int column) const {
    return column >= 0 && column < m_grid.Column_Count() && !m_grid.Column(column).hidden;
}

bool RowCheck::Ticked(int column) const {
    if (column < 0 || column >= m_schema.Column_Count())
        return false;
    return gx::Is_Ticked(m_schema.columns[static_cast<std::size_t>(column)].tick, Cell(column));
}

RowCheck &RowCheck::Apply(int column) {
    if (m_failure || column < 0 || !Shown(column) || column >= m_schema.Column_Count())
        return *this;
    const RuleColumn &spec = m_schema.columns[static_cast<std::size_t>(column)];
    const ColumnCheck &check = spec.check;
    if (check.unset_allowed) {
        const std::string_view trimmed = Trim_View(Cell(column));
        if (trimmed.empty() || (!check.unset_item.empty() && trimmed == check.unset_item))
            return *this;
    }
    bool failed = false;
    switch (check.rule) {
    case ColumnCheck::Rule::None:
        return *this;
    case ColumnCheck::Rule::Range: {
        const long long value = Number64(column);
        failed = value < check.low || value > check.high;
        break;
    }
    case ColumnCheck::Rule::Not_Empty:
        failed = Trim_View(Cell(column)).empty();
        break;
    case ColumnCheck::Rule::IP_Address:
        failed = Check_IP_Address(Cell(column));
        break;
    case ColumnCheck::Rule::IP_Parts:
        failed = !Split_IP_Address(Cell(column)).valid;
        break;
    case ColumnCheck::Rule::List_Member:
        failed = !Is_List_Item(m_grid.Column(column).items, Trim_View(Cell(column)));
        break;
    case ColumnCheck::Rule::One_Of: {
        const long long value = Number64(column);
        failed = std::find(check.values.begin(), check.values.end(), value) == check.values.end();
        break;
    }
    }
    const std::optional<long long> limit =
        check.with_limit ? std::optional<long long>(check.high) : std::nullopt;
    return Fail_Cell(column, failed, check.text, limit, check.suffix_text);
}

RowCheck &RowCheck::Apply(std::initializer_list<int> columns) {
    for (int column : columns)
        Apply(column);
    return *this;
}

RowCheck &RowCheck::Record_Failure(int column, int text, std::optional<long long> limit,
                                   int suffix_text) {
    CheckFailure failure;
    failure.table = m_table;
    failure.row = m_row;
    failure.column = column;
    failure.text = text;
    failure.limit = limit;
    failure.message =
        Row_Error_Message(m_tables.Error_Row_Text(m_table), m_row, text, limit, suffix_text);
    m_failure = std::move(failure);
    return *this;
}

RowCheck &RowCheck::Fail_If(bool failed, int text, std::optional<long long> limit,
                            int suffix_text) {
    return Fail_Cell(-1, failed, text, limit, suffix_text);
}

RowCheck &RowCheck::Fail_At(int column, bool failed, int text, std::optional<long long> limit,
                            int suffix_text) {
    return Fail_Cell(column, failed, text, limit, suffix_text);
}

RowCheck &RowCheck::Fail_With(bool failed, std::string message) {
    if (m_failure || !failed)
        return *this;
    m_failure = Document_Failure(std::move(message), m_table, m_row);
    return *this;
}

RowCheck &RowCheck::Range(int column, long long low, long long high, int text) {
    const long long value = Number64(column);
    return Fail_Cell(column, value < low || value > high, text, std::nullopt, -1);
}

RowCheck &RowCheck::Range_With_Limit(int column, long long low, long long high, int text,
                                     int suffix_text) {
    const long long value = Number64(column);
    return Fail_Cell(column, value < low || value > high, text, high, suffix_text);
}

RowCheck &RowCheck::Not_Empty(int column, int text) {
    return Fail_Cell(column, Trim_View(Cell(column)).empty(), text, std::nullopt, -1);
}

namespace {

bool Key_Empty(const RuleTables &tables, int table, int row) {
    const int key = tables.Key_Column(table);
    return key >= 0 && tables.Key_Text_Empty(table, tables.Cell(table, row, key));
}

} // namespace

int First_Free_Row(const RuleTables &tables, int table) {
    for (int row = 1; row <= tables.Row_Count(table); ++row)
        if (Key_Empty(tables, table, row))
            return row;
    return 0;
}

long long Next_Free_Position(const RuleTables &tables, int table, int position_column,
                             int size_column) {
    long long next = 0;
    for (int row = 1; row <= tables.Row_Count(table); ++row) {
        if (Key_Empty(tables, table, row))
            continue;
        std::int64_t position = 0;
        std::int64_t size = 0;
        if (Try_Lenient_Int64(tables.Cell(table, row, position_column), position) &&
            Try_Lenient_Int64(tables.Cell(table, row, size_column), size))
            next = std::max<long long>(next, position + size);
    }
    return next;
}

Status Load_Rule_Document(RuleTables &tables, const std::filesystem::path &path) {
    const ProjectContext context(path.parent_path());
    const bool own_name =
        tables.schema().file != ProjectFile::Count && context.Path(tables.schema().file) == path;
    return own_name ? tables.Load(context) : tables.Load(path);
}

std::optional<CheckFailure> Check_Rule_Document(RuleTables &tables,
                                                const std::filesystem::path &path) {
    if (Status loaded = Load_Rule_Document(tables, path); !loaded)
        return Document_Failure(loaded.error());
    return tables.Controllo_dati();
}

} // namespace gx
