#include "app/diff_document_view.h"

#include "app/editor_registry.h"
#include "common/file_io.h"
#include "common/text_util.h"
#include "params/panel_design.h"
#include "params/par_gen_document.h"
#include "params/parameter_set.h"
#include "project/project_context.h"
#include "tables/nested_tables.h"
#include "tables/rule_tables.h"
#include "tables/table_element.h"
#include "text/text_table.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace gx {

namespace {

namespace fs = std::filesystem;

std::string Caption_Text(int text) {
    return text >= 0 ? Trim(Text(text)) : std::string();
}

const EditorDescriptor *Editor_Of(ProjectFile file) {
    for (const EditorDescriptor &editor : Editors())
        if (editor.document == file)
            return &editor;
    return nullptr;
}

// ---- Parameters ----

// The caption of `key` in one row of a panel, or nothing when the row does not store it.
std::optional<std::string> Row_Caption(const PanelRow &row, std::string_view key) {
    const std::string caption = row.caption > 0 ? Caption_Text(row.caption) : std::string();
    const bool octets = row.kind == RowKind::Octets || row.kind == RowKind::Check_Octets;
    if (!row.check_key.empty() && row.check_key == key)
        return caption;
    if (!row.edit_key.empty()) {
        if (!octets && row.edit_key == key)
            return caption;
        for (int k = 1; octets && k <= 4; ++k) {
            if (Octet_Name(row.edit_key, k) == key)
                return caption + ", byte " + std::to_string(k);
        }
    }
    if (!row.list_key.empty() && row.list_key == key)
        return caption;
    for (const GroupCheck &box : row.group) {
        if (box.key == key)
            return caption.empty() ? std::string(box.caption)
                                   : caption + " " + std::string(box.caption);
    }
    return std::nullopt;
}

Result<DocumentView> Parameter_View(const DiffSide &side) {
    ParameterSet set = Parameters_From_Values(ParGenValues{});
    if (side.present) {
        Result<ParameterSet> read = Read_ParGen(side.file);
        if (!read)
            return Failure{Named(side.file, read.error())};
        set = std::move(*read);
    }
    DocumentView view;
    for (const RowValue &key : Model_Document_Keys(Build_Model_Code()))
        view.parameters.push_back({key.key, Parameter_Caption(key.key),
                                   Value_Of(set, key.key).value_or(key.default_text)});
    return view;
}

// ---- The rule tables ----

// A check box is compared by the editor's and the device's reading of its text: a difference in
// either is a difference. Its compared text is "Y" or "N" where the two readings agree; where
// they do not, a text that no cell can hold (so that two texts read alike compare equal), and
// the cell shows its stored text with a note of the device's reading.
struct TickReadings {
    bool editor = false;
    bool device = false;

    bool operator==(const TickReadings &) const = default;
    bool Agree() const { return editor == device; }
    std::string Key() const {
        if (Agree())
            return editor ? "Y" : "N";
        return std::string(editor ? "Y" : "N") + '\0' + (device ? "device Y" : "device N");
    }
    std::string Note() const {
        return device ? "the device reads it as ticked" : "the device reads it as not ticked";
    }
};

TickReadings Readings(const RuleColumn &column, std::string_view text) {
    return {Is_Ticked(column.cell.tick, text), Is_Ticked(column.Device_Tick(), text)};
}

// One table of a rule-table editor as compared: the stored columns, then the rows.
class RuleTableReader {
public:
    RuleTableReader(const RuleTables &tables, int table)
        : m_tables(tables), m_table(table), m_schema(tables.table_schema(table)) {
        for (int c = 1; c < m_schema.Column_Count(); ++c)
            if (!Column(c).attribute.empty())
                m_stored.push_back(c);
    }

    TableView Read(const std::string &window) const {
        TableView view{.name = Table_Element(m_tables.schema(), m_table),
                       .caption = Caption_Text(m_schema.tab_text)};
        if (view.caption.empty())
            view.caption = m_tables.Table_Count() > 1 || window.empty()
                               ? (window.empty() ? view.name : window + " " + view.name)
                               : window;
        for (int c : m_stored) {
            std::string title = Trim(m_tables.grid(m_table).Title(c));
            view.columns.push_back(title.empty() ? Column(c).attribute : std::move(title));
            view.attributes.push_back(Column(c).attribute);
            view.reset.push_back(Compared(c, Column(c).new_row));
        }
        // A table without a key has every row as a rule (a channel each); the others show rows
        // up to the last one that holds anything a reset does not put there, and every row the
        // editor keeps after the table's last row for the document.
        view.fixed_rows = m_tables.Key_Column(m_table) < 0;
        std::vector<std::vector<std::string>> kept = m_tables.Surplus_Row_Cells(m_table);
        int count = m_tables.Row_Count(m_table);
        while (!view.fixed_rows && kept.empty() && count > 0 && Is_Reset(count))
            --count;
        view.rows.reserve(static_cast<std::size_t>(count) + kept.size());
        for (int row = 1; row <= count; ++row)
            Add_Row(view,
                    [&](int c) -> const std::string & { return m_tables.Cell(m_table, row, c); });
        // Each kept row's texts move into the view and the row is freed at once, so that a
        // document of many kept rows is not held twice.
        for (std::vector<std::string> &cells : kept) {
            Add_Row(view, [&](int c) -> std::string && {
                return std::move(cells[static_cast<std::size_t>(c)]);
            });
            std::vector<std::string>().swap(cells);
        }
        return view;
    }

private:
    const RuleColumn &Column(int c) const { return m_schema.columns[static_cast<std::size_t>(c)]; }

    std::string Compared(int c, const std::string &text) const {
        if (Column(c).cell.kind != ColumnKind::Check)
            return text;
        return Readings(Column(c), text).Key();
    }

    // Whether a row of the table reads as a reset leaves it.
    bool Is_Reset(int row) const {
        for (int c : m_stored) {
            const RuleColumn &column = Column(c);
            const std::string &text = m_tables.Cell(m_table, row, c);
            if (column.cell.kind == ColumnKind::Check
                    ? Readings(column, text) != Readings(column, column.new_row)
                    : text != column.new_row)
                return false;
        }
        return true;
    }

    template <typename CellText> void Add_Row(TableView &view, CellText cell) const {
        const std::size_t index = view.rows.size();
        AlignedRow &row = view.rows.emplace_back();
        row.reserve(m_stored.size());
        for (std::size_t k = 0; k < m_stored.size(); ++k) {
            const int c = m_stored[k];
            auto &&text = cell(c);
            if (Column(c).cell.kind != ColumnKind::Check) {
                // A kept row's text moves; a cell of the tables is copied.
                row.push_back(std::forward<decltype(text)>(text));
                continue;
            }
            const TickReadings readings = Readings(Column(c), text);
            row.push_back(readings.Key());
            if (!readings.Agree())
                view.shown.emplace(std::pair(index, k), ShownCell{text, readings.Note()});
        }
    }

    const RuleTables &m_tables;
    int m_table;
    const RuleTableSchema &m_schema;
    std::vector<int> m_stored; // the columns the document stores
};

Result<DocumentView> Rule_Table_View(const EditorDescriptor &editor, const DiffSide &side) {
    const std::unique_ptr<RuleTables> tables = editor.tables();
    const Status loaded = side.context != nullptr
                              ? tables->Load(*side.context)
                              : tables->Load(side.present ? side.file : fs::path());
    if (!loaded)
        return Failure{Named(side.file, loaded.error())};
    DocumentView view;
    const std::string window = Caption_Text(tables->schema().window.caption);
    for (int t = 0; t < tables->Table_Count(); ++t)
        view.tables.push_back(RuleTableReader(*tables, t).Read(window));
    return view;
}

// ---- Nested tables: a table per node ----

// Every table of every node, named by the node's key as the document names it
// ("Nodo_DNET[ID=5]/ByteIN"; a second node with that key "Nodo_DNET[ID=5][2]/ByteIN"; an
// element without a key, read alone, by its place "Nodo_DNET[3]/ByteIN"). A node's row number
// is its identity (a byte of a slave).
DocumentView Nested_View(const NestedTables &tables) {
    const NestedDocumentSchema &schema = tables.schema();
    DocumentView view;
    std::map<std::string, int> seen; // key -> nodes with that key so far
    for (int n = 0; n < tables.Node_Count(); ++n) {
        const std::optional<std::string> &key = tables.Node(n).key;
        std::string name = schema.node_element + "[";
        std::string caption = Caption_Text(schema.node_caption) + " ";
        if (key) {
            const int occurrence = ++seen[*key];
            name += schema.key_attribute + "=" + *key + "]";
            caption += *key;
            if (occurrence > 1) {
                name += "[" + std::to_string(occurrence) + "]";
                caption += " (" + std::to_string(occurrence) + ")";
            }
        } else {
            name += std::to_string(n + 1) + "]";
            caption += "?" + std::to_string(n + 1);
        }
        for (int t = 0; t < tables.Table_Count(); ++t) {
            const NestedTableSchema &table = schema.tables[static_cast<std::size_t>(t)];
            TableView shown{.name = name + "/" + table.section,
                            .caption = caption + ": " + Caption_Text(table.tab_text),
                            .fixed_rows = true};
            for (const RuleColumn &column : table.columns) {
                shown.columns.push_back(Caption_Text(column.header));
                shown.attributes.push_back(column.attribute);
                shown.reset.push_back(column.new_row);
            }
            for (int row = 0; row < tables.Row_Count(n, t); ++row) {
                AlignedRow &cells = shown.rows.emplace_back();
                for (std::size_t c = 0; c < table.columns.size(); ++c)
                    cells.push_back(tables.Cell(n, t, row, static_cast<int>(c)));
            }
            view.tables.push_back(std::move(shown));
        }
    }
    return view;
}

// In the configuration folder the nodes are those of the other document (a node row that is
// no node is that document's matter: its own comparison shows it, and the editor then shows the
// nodes before it, as the comparison does); alone, the document's own node elements.
Result<DocumentView> Nested_Table_View(const EditorDescriptor &editor, const DiffSide &side) {
    if (side.context == nullptr && !side.present)
        return DocumentView{};
    const std::unique_ptr<NestedTables> tables = editor.nested();
    const Status loaded =
        side.context != nullptr ? tables->Load(*side.context) : tables->Load_Alone(side.file);
    if (!loaded && tables->Document_Unreadable())
        return Failure{Named(side.file, loaded.error())};
    return Nested_View(*tables);
}

} // namespace

std::string Named(const fs::path &file, const std::string &message) {
    const std::string path = Path_Text(file);
    if (message.starts_with(path))
        return message;
    return path + ": " + message;
}

Result<DocumentView> Read_Document_View(ProjectFile file, const DiffSide &side) {
    if (file == ProjectFile::ParGen)
        return Parameter_View(side);
    const EditorDescriptor *editor = Editor_Of(file);
    if (editor != nullptr && editor->nested != nullptr)
        return Nested_Table_View(*editor, side);
    if (editor == nullptr || editor->tables == nullptr)
        return Failure{Named(side.file, "no editor of the configurator reads this document")};
    return Rule_Table_View(*editor, side);
}

void Keep_Compared_Fields(DocumentView &view, FunctionRef<bool(std::string_view)> compared) {
    std::erase_if(view.parameters,
                  [&](const ParameterView &parameter) { return !compared(parameter.key); });
    for (TableView &table : view.tables) {
        // kept[c]: the column's new index, or -1 when it is left out.
        std::vector<std::ptrdiff_t> kept(table.attributes.size(), -1);
        std::vector<std::size_t> order;
        for (std::size_t c = 0; c < table.attributes.size(); ++c)
            if (compared(table.attributes[c])) {
                kept[c] = static_cast<std::ptrdiff_t>(order.size());
                order.push_back(c);
            }
        if (order.size() == table.attributes.size())
            continue;
        auto keep = [&order](std::vector<std::string> &cells) {
            std::vector<std::string> out;
            out.reserve(order.size());
            for (std::size_t c : order)
                out.push_back(c < cells.size() ? std::move(cells[c]) : std::string());
            cells = std::move(out);
        };
        keep(table.columns);
        keep(table.attributes);
        if (!table.reset.empty())
            keep(table.reset);
        for (AlignedRow &row : table.rows)
            keep(row);
        std::map<std::pair<std::size_t, std::size_t>, ShownCell> shown;
        for (auto &[place, cell] : table.shown)
            if (place.second < kept.size() && kept[place.second] >= 0)
                shown.emplace(std::pair(place.first, static_cast<std::size_t>(kept[place.second])),
                              std::move(cell));
        table.shown = std::move(shown);
    }
}

bool Has_Diff_Reader(ProjectFile document) {
    if (document == ProjectFile::ParGen)
        return true;
    const EditorDescriptor *editor = Editor_Of(document);
    return editor != nullptr && (editor->tables != nullptr || editor->nested != nullptr);
}

std::string Parameter_Caption(std::string_view key) {
    for (const PanelId panel : Model_Panels(Build_Model_Code())) {
        const PanelDesign *design = Panel_Design(panel);
        if (design == nullptr)
            continue;
        for (const PanelRow &row : design->rows) {
            const std::optional<std::string> caption = Row_Caption(row, key);
            if (!caption)
                continue;
            const std::string title = Caption_Text(Panel_Info(panel).title_text);
            return caption->empty() ? title : title + " / " + *caption;
        }
    }
    return {};
}

} // namespace gx
