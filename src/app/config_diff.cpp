#include "app/config_diff.h"

#include "app/editor_registry.h"
#include "common/file_io.h"
#include "common/text_util.h"
#include "common/xml_doc.h"
#include "devicenet/dnet_offsets.h"
#include "params/panel_design.h"
#include "params/par_gen_document.h"
#include "params/parameter_set.h"
#include "project/project_context.h"
#include "tables/rule_tables.h"
#include "tables/table_element.h"
#include "text/text_table.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace gx {

namespace {

namespace fs = std::filesystem;

// ---- A document as its editor shows it: parameters by key, tables of cells ----

struct ParameterView {
    std::string key;
    std::string caption;
    std::string value;
};

using Row = std::vector<std::string>;

struct TableView {
    std::string name{};
    std::string caption{};
    std::vector<std::string> columns{};    // captions of the stored columns
    std::vector<std::string> attributes{}; // their attributes, in the same order
    // rows[i] is row i + 1, one cell per stored column, as compared: a check box as its two
    // readings (Tick_Key), every other cell as its text.
    std::vector<Row> rows{};
    // What a differing cell shows, where that is not its compared text (a check box): the same
    // shape as rows.
    std::vector<Row> shown{};
    // The note on each shown cell (how the device reads a box the editor reads otherwise).
    std::vector<Row> notes{};
    // The row number is the row's identity (a channel, a byte of a slave): rows are compared
    // number by number, never realigned around inserted or deleted rows.
    bool fixed_rows = false;
    // The cells of a row as a reset leaves it. A fixed row that one side lacks (fewer
    // channels) and the other holds as reset is not listed: the count's own change shows.
    Row reset{};
};

struct DocumentView {
    std::vector<ParameterView> parameters;
    std::vector<TableView> tables;
};

// One side of a comparison: where its document is, and how its editor reads it.
struct Side {
    fs::path file;
    const ProjectContext *context = nullptr; // the configuration folder; null: the file alone
    bool present = false;
};

std::string Caption_Text(int text) {
    return text >= 0 ? Trim(Text(text)) : std::string();
}

// A load failure names the document; the editors' messages about a document's content do not.
std::string Named(const fs::path &file, const std::string &message) {
    const std::string path = Path_Text(file);
    if (message.starts_with(path))
        return message;
    return path + ": " + message;
}

std::optional<std::string> Folder_Problem(const fs::path &dir) {
    std::error_code error;
    const fs::file_status status = fs::status(dir, error);
    if (error)
        return Path_Text(dir) + " cannot be read: " + error.message();
    if (!fs::is_directory(status))
        return Path_Text(dir) + " cannot be read: " + std::strerror(ENOTDIR);
    return std::nullopt;
}

// Whether a document exists. A path whose state cannot be told counts as present, so that its
// reader reports why it cannot be read.
bool Exists(const fs::path &path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error)
        return error != std::errc::no_such_file_or_directory;
    return status.type() != fs::file_type::not_found;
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

Result<DocumentView> Parameter_View(const Side &side) {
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

// A cell as compared, as shown and with its note.
struct ShownCell {
    std::string key;
    std::string shown;
    std::string note;
};

// A check box by its two readings: "Y" or "N" where the editor and the device read its text
// alike; where they do not, a key that no text of a cell can be (so that two texts read alike
// compare equal), the stored text shown, and the device's reading as its note.
ShownCell Tick_Cell(bool editor, bool device, const std::string &text) {
    if (editor == device)
        return {editor ? "Y" : "N", editor ? "Y" : "N", {}};
    return {std::string(editor ? "Y" : "N") + '\0' + (device ? "device Y" : "device N"), text,
            device ? "the device reads it as ticked" : "the device reads it as not ticked"};
}

Result<DocumentView> Rule_Table_View(const EditorDescriptor &editor, const Side &side) {
    const std::unique_ptr<RuleTables> tables = editor.tables();
    const Status loaded = side.context != nullptr
                              ? tables->Load(*side.context)
                              : tables->Load(side.present ? side.file : fs::path());
    if (!loaded)
        return Failure{Named(side.file, loaded.error())};
    DocumentView view;
    const std::string window = Caption_Text(tables->schema().window.caption);
    for (int t = 0; t < tables->Table_Count(); ++t) {
        const RuleTableSchema &schema = tables->table_schema(t);
        // Named as the document names it, which the table commands take too.
        TableView table{.name = Table_Element(tables->schema(), t),
                        .caption = Caption_Text(schema.tab_text)};
        if (table.caption.empty())
            table.caption = tables->Table_Count() > 1 || window.empty()
                                ? (window.empty() ? table.name : window + " " + table.name)
                                : window;
        std::vector<int> stored;
        Row reset;
        for (int c = 1; c < schema.Column_Count(); ++c) {
            const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
            if (column.attribute.empty())
                continue;
            stored.push_back(c);
            std::string title = Trim(tables->grid(t).Title(c));
            table.columns.push_back(title.empty() ? column.attribute : std::move(title));
            table.attributes.push_back(column.attribute);
            reset.push_back(column.new_row);
        }
        // A check box is compared by the editor's and the device's reading of its text: a
        // difference in either is a difference. It shows the editor's reading where the two
        // agree, else the stored text with a note of the device's reading.
        auto cell_of = [&](int c, const std::string &text) -> ShownCell {
            const RuleColumn &column = schema.columns[static_cast<std::size_t>(c)];
            if (column.kind != ColumnKind::Check)
                return {text, text, {}};
            return Tick_Cell(Is_Ticked(column.tick, text), Is_Ticked(column.Device_Tick(), text),
                             text);
        };
        for (std::size_t i = 0; i < stored.size(); ++i)
            reset[i] = cell_of(stored[i], reset[i]).key;
        auto add_row = [&table](std::vector<ShownCell> cells) {
            Row &key = table.rows.emplace_back();
            Row &shown = table.shown.emplace_back();
            Row &notes = table.notes.emplace_back();
            for (ShownCell &cell : cells) {
                key.push_back(std::move(cell.key));
                shown.push_back(std::move(cell.shown));
                notes.push_back(std::move(cell.note));
            }
        };
        auto row_cells = [&](int row) {
            std::vector<ShownCell> cells;
            cells.reserve(stored.size());
            for (int c : stored)
                cells.push_back(cell_of(c, tables->Cell(t, row, c)));
            return cells;
        };
        auto row_key = [&](int row) {
            Row key;
            for (ShownCell &cell : row_cells(row))
                key.push_back(std::move(cell.key));
            return key;
        };
        // The rows the editor keeps after the table's last row for the document.
        std::vector<std::vector<ShownCell>> kept;
        for (const std::vector<std::string> &cells : tables->Surplus_Row_Cells(t)) {
            std::vector<ShownCell> &row = kept.emplace_back();
            for (int c : stored)
                row.push_back(cell_of(c, cells[static_cast<std::size_t>(c)]));
        }
        // A table without a key has every row as a rule (a channel each); the others show
        // rows up to the last one that holds anything a reset does not put there.
        table.fixed_rows = tables->Key_Column(t) < 0;
        table.reset = reset;
        int count = tables->Row_Count(t);
        while (!table.fixed_rows && kept.empty() && count > 0 && row_key(count) == reset)
            --count;
        for (int row = 1; row <= count; ++row)
            add_row(row_cells(row));
        for (std::vector<ShownCell> &row : kept)
            add_row(std::move(row));
        view.tables.push_back(std::move(table));
    }
    return view;
}

// ---- The DeviceNet byte offsets ----

// The bytes of one slave as the offset window shows them.
struct SlaveBytes {
    std::optional<std::string> id{}; // the slave's ID; nothing for an element without one
    std::vector<Row> bytes[2]{};     // Offset, Mnemonic per byte; [0] in, [1] out
};

DocumentView Offset_View(const std::vector<SlaveBytes> &slaves) {
    static constexpr const char *kSections[2] = {"ByteIN", "ByteOUT"};
    static constexpr int kTabs[2] = {3106, 3107};
    static constexpr int kTitles[2] = {3115, 3118}; // Byte; Offset and Mnemonic follow
    DocumentView view;
    std::map<std::string, int> seen; // ID -> slaves with that ID so far
    for (std::size_t s = 0; s < slaves.size(); ++s) {
        const SlaveBytes &slave = slaves[s];
        std::string name = "Nodo_DNET[";
        std::string caption = Caption_Text(3111) + " ";
        if (slave.id) {
            const int occurrence = ++seen[*slave.id];
            name += "ID=" + *slave.id + "]";
            caption += *slave.id;
            if (occurrence > 1) {
                name += "[" + std::to_string(occurrence) + "]";
                caption += " (" + std::to_string(occurrence) + ")";
            }
        } else {
            name += std::to_string(s + 1) + "]";
            caption += "?" + std::to_string(s + 1);
        }
        for (int t = 0; t < 2; ++t) {
            TableView table{.name = name + "/" + kSections[t],
                            .caption = caption + ": " + Caption_Text(kTabs[t]),
                            .columns = {Caption_Text(kTitles[t] + 1), Caption_Text(kTitles[t] + 2)},
                            .attributes = {"Offset", "Mnemonic"},
                            .rows = slave.bytes[t],
                            .fixed_rows = true,
                            .reset = {"None", ""}};
            view.tables.push_back(std::move(table));
        }
    }
    return view;
}

// In the configuration folder: the slaves of the network document, each with the offsets the
// offset document gives it, as the offset window reads them.
Result<DocumentView> Offset_View_In_Folder(const Side &side) {
    DeviceNetOffsets offsets;
    // A network row that is no slave is the network document's matter (its own comparison
    // shows it): the window then shows the slaves before it, and so does the comparison. An
    // offset document that cannot be read cannot be compared.
    if (const Status loaded = offsets.Load(*side.context); !loaded && offsets.Offsets_Unread())
        return Failure{Named(side.file, loaded.error())};
    std::vector<SlaveBytes> slaves;
    for (const SlaveDN &slave : offsets.List_Slaves_DN()) {
        SlaveBytes bytes{.id = std::to_string(slave.ID)};
        for (std::size_t i = 0; i < slave.SL_ByteIN.size(); ++i)
            bytes.bytes[0].push_back({slave.SL_ByteIN[i], slave.SL_ByteIN_M[i]});
        for (std::size_t i = 0; i < slave.SL_ByteOUT.size(); ++i)
            bytes.bytes[1].push_back({slave.SL_ByteOUT[i], slave.SL_ByteOUT_M[i]});
        slaves.push_back(std::move(bytes));
    }
    return Offset_View(slaves);
}

// The document alone: without the network document the slaves are the document's own
// elements, each with the bytes it stores.
Result<DocumentView> Offset_View_Alone(const Side &side) {
    if (!side.present)
        return DocumentView{};
    auto doc = Load_Xml_File(side.file);
    if (!doc)
        return Failure{Named(side.file, doc.error())};
    std::vector<SlaveBytes> slaves;
    for (pugi::xml_node node = Document_Root(**doc).first_child(); node;
         node = node.next_sibling()) {
        if (node.type() != pugi::node_element || std::string_view(node.name()) != "Nodo_DNET")
            continue;
        SlaveBytes slave{.id = Attribute_Text(node, "ID")};
        int t = 0;
        for (const char *section : {"ByteIN", "ByteOUT"}) {
            for (pugi::xml_node row = Child_Element(node, section).first_child(); row;
                 row = row.next_sibling()) {
                if (row.type() == pugi::node_element)
                    slave.bytes[t].push_back({Attribute_Text(row, "Offset").value_or("None"),
                                              Attribute_Text(row, "Mnemonic").value_or("")});
            }
            ++t;
        }
        slaves.push_back(std::move(slave));
    }
    return Offset_View(slaves);
}

// ---- Reading a document ----

Result<DocumentView> Read_View(ProjectFile file, const Side &side) {
    switch (file) {
    case ProjectFile::ParGen:
        return Parameter_View(side);
    case ProjectFile::DNETM_DefOff:
        return side.context != nullptr ? Offset_View_In_Folder(side) : Offset_View_Alone(side);
    default:
        break;
    }
    const EditorDescriptor *editor = Editor_Of(file);
    if (editor == nullptr || editor->tables == nullptr)
        return Failure{Named(side.file, "no editor of the configurator reads this document")};
    return Rule_Table_View(*editor, side);
}

// Leaves out what the scope does not compare.
void Apply_Scope(DocumentView &view, ProjectFile file, const DiffScope &scope) {
    if (!scope.field)
        return;
    std::erase_if(view.parameters, [&](const ParameterView &parameter) {
        return !scope.field(file, parameter.key);
    });
    for (TableView &table : view.tables) {
        std::vector<std::size_t> kept;
        for (std::size_t c = 0; c < table.attributes.size(); ++c)
            if (scope.field(file, table.attributes[c]))
                kept.push_back(c);
        auto keep = [&kept](const std::vector<std::string> &cells) {
            std::vector<std::string> out;
            for (std::size_t c : kept)
                out.push_back(c < cells.size() ? cells[c] : std::string());
            return out;
        };
        table.columns = keep(table.columns);
        table.attributes = keep(table.attributes);
        if (!table.reset.empty())
            table.reset = keep(table.reset);
        for (std::vector<Row> *rows : {&table.rows, &table.shown, &table.notes})
            for (Row &row : *rows)
                row = keep(row);
    }
}

// ---- Comparing ----

std::vector<ParameterChange> Diff_Parameters(const DocumentView &old_view,
                                             const DocumentView &new_view) {
    std::map<std::string_view, const ParameterView *> old_values;
    for (const ParameterView &parameter : old_view.parameters)
        old_values.emplace(parameter.key, &parameter);
    std::vector<ParameterChange> changes;
    for (const ParameterView &parameter : new_view.parameters) {
        const auto found = old_values.find(parameter.key);
        const std::string old_value = found != old_values.end() ? found->second->value : "";
        if (old_value != parameter.value)
            changes.push_back({parameter.key, parameter.caption, old_value, parameter.value});
    }
    return changes;
}

// A pairing of the rows of two tables: an old row with a new one, an old row alone (removed)
// or a new row alone (added). Indexes from 0; -1 for the missing side.
struct RowPairing {
    int old_index = -1;
    int new_index = -1;
};

const std::string &Cell_Of(const Row &row, std::size_t column) {
    static const std::string kEmpty;
    return column < row.size() ? row[column] : kEmpty;
}

int Cells_Differing(const Row &a, const Row &b, std::size_t columns) {
    int count = 0;
    for (std::size_t c = 0; c < columns; ++c)
        count += Cell_Of(a, c) != Cell_Of(b, c) ? 1 : 0;
    return count;
}

// Beyond this many pairs of rows to weigh, the rows between the common head and tail are
// paired by number: no configuration table comes near it (the largest holds 1024 rows), so
// only a document with thousands of surplus rows takes the cheap road.
constexpr std::size_t kMaxWeighedPairs = std::size_t{1} << 22;

// Pairs the rows as a reader of the tables would: rows inserted or deleted above others do
// not make every row below them look changed. The cheapest alignment wins, where keeping an
// old row as a changed new one costs the cells that differ, allowed only while at most half of
// the cells differ, and a row removed or added costs a whole row. Ties keep rows paired, then
// list removals before additions.
std::vector<RowPairing> Align_Rows(const std::vector<Row> &old_rows,
                                   const std::vector<Row> &new_rows, std::size_t columns,
                                   bool fixed_rows) {
    std::vector<RowPairing> pairs;
    const std::size_t old_count = old_rows.size();
    const std::size_t new_count = new_rows.size();
    auto by_number = [&](std::size_t from, std::size_t old_end, std::size_t new_end) {
        for (std::size_t i = from; i < std::max(old_end, new_end); ++i)
            pairs.push_back(
                {i < old_end ? static_cast<int>(i) : -1, i < new_end ? static_cast<int>(i) : -1});
    };
    if (fixed_rows) {
        by_number(0, old_count, new_count);
        return pairs;
    }
    std::size_t head = 0;
    while (head < old_count && head < new_count && old_rows[head] == new_rows[head])
        ++head;
    std::size_t tail = 0;
    while (tail < old_count - head && tail < new_count - head &&
           old_rows[old_count - 1 - tail] == new_rows[new_count - 1 - tail])
        ++tail;
    for (std::size_t i = 0; i < head; ++i)
        pairs.push_back({static_cast<int>(i), static_cast<int>(i)});
    const std::size_t n = old_count - head - tail;
    const std::size_t m = new_count - head - tail;
    if ((n + 1) * (m + 1) > kMaxWeighedPairs) {
        // Rows numbered from the head on both sides, the longer side's last rows alone.
        for (std::size_t i = 0; i < std::max(n, m); ++i)
            pairs.push_back(
                {i < n ? static_cast<int>(head + i) : -1, i < m ? static_cast<int>(head + i) : -1});
    } else {
        const int whole_row = std::max<int>(1, static_cast<int>(columns));
        auto pairing_cost = [&](std::size_t i, std::size_t j) -> std::optional<int> {
            const int differing = Cells_Differing(old_rows[head + i], new_rows[head + j], columns);
            if (2 * differing > whole_row)
                return std::nullopt;
            return differing;
        };
        // cost[i][j]: the cheapest alignment of the old rows from i and the new rows from j.
        std::vector<int> cost((n + 1) * (m + 1), 0);
        auto at = [&](std::size_t i, std::size_t j) -> int & { return cost[i * (m + 1) + j]; };
        for (std::size_t i = n + 1; i-- > 0;) {
            for (std::size_t j = m + 1; j-- > 0;) {
                if (i == n && j == m)
                    continue;
                int best = INT_MAX;
                if (i < n && j < m) {
                    if (const std::optional<int> paired = pairing_cost(i, j))
                        best = at(i + 1, j + 1) + *paired;
                }
                if (i < n)
                    best = std::min(best, at(i + 1, j) + whole_row);
                if (j < m)
                    best = std::min(best, at(i, j + 1) + whole_row);
                at(i, j) = best;
            }
        }
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < n || j < m) {
            if (i < n && j < m) {
                const std::optional<int> paired = pairing_cost(i, j);
                if (paired && at(i, j) == at(i + 1, j + 1) + *paired) {
                    pairs.push_back({static_cast<int>(head + i++), static_cast<int>(head + j++)});
                    continue;
                }
            }
            if (i < n && (j == m || at(i, j) == at(i + 1, j) + whole_row)) {
                pairs.push_back({static_cast<int>(head + i++), -1});
                continue;
            }
            pairs.push_back({-1, static_cast<int>(head + j++)});
        }
    }
    for (std::size_t k = tail; k > 0; --k)
        pairs.push_back({static_cast<int>(old_count - k), static_cast<int>(new_count - k)});
    return pairs;
}

// The changes of one table; `old_table` or `new_table` is null when the table exists on one
// side only (a slave of the offsets).
TableChange Diff_Table(const TableView *old_table, const TableView *new_table) {
    static const TableView kNoTable;
    const TableView &shape = new_table != nullptr ? *new_table : *old_table;
    const TableView &before = old_table != nullptr ? *old_table : kNoTable;
    const TableView &after = new_table != nullptr ? *new_table : kNoTable;
    TableChange change{.table = shape.name, .caption = shape.caption};
    const std::size_t columns = shape.attributes.size();
    auto cell = [&](std::size_t c) {
        return CellChange{.column = shape.columns[c], .attribute = shape.attributes[c]};
    };
    // What a cell of a row shows, and its note: the compared text where the table keeps no
    // other.
    auto shown = [](const TableView &table, int index, std::size_t c) -> const std::string & {
        const auto i = static_cast<std::size_t>(index);
        return i < table.shown.size() ? Cell_Of(table.shown[i], c) : Cell_Of(table.rows[i], c);
    };
    static const std::string kNoNote;
    auto note = [](const TableView &table, int index, std::size_t c) -> const std::string & {
        const auto i = static_cast<std::size_t>(index);
        return index >= 0 && i < table.notes.size() ? Cell_Of(table.notes[i], c) : kNoNote;
    };
    // The notes of both sides of a cell: the new side's as it stands, the old side's named so.
    auto notes_of = [&](int old_index, int new_index, std::size_t c) -> std::string {
        const std::string &before_note = note(before, old_index, c);
        const std::string &after_note = note(after, new_index, c);
        if (before_note.empty())
            return after_note;
        const std::string old_note = "before, " + before_note;
        return after_note.empty() ? old_note : after_note + "; " + old_note;
    };
    for (const RowPairing &pair : Align_Rows(before.rows, after.rows, columns, shape.fixed_rows)) {
        RowChange row;
        if (pair.old_index >= 0 && pair.new_index >= 0) {
            const Row &a = before.rows[static_cast<std::size_t>(pair.old_index)];
            const Row &b = after.rows[static_cast<std::size_t>(pair.new_index)];
            for (std::size_t c = 0; c < columns; ++c) {
                if (Cell_Of(a, c) == Cell_Of(b, c))
                    continue;
                CellChange changed = cell(c);
                changed.old_value = shown(before, pair.old_index, c);
                changed.new_value = shown(after, pair.new_index, c);
                changed.note = notes_of(pair.old_index, pair.new_index, c);
                row.cells.push_back(std::move(changed));
            }
            if (row.cells.empty())
                continue;
            row.change = DiffChange::Changed;
        } else if (pair.old_index >= 0) {
            row.change = DiffChange::Removed;
            const Row &a = before.rows[static_cast<std::size_t>(pair.old_index)];
            if (shape.fixed_rows && a == shape.reset)
                continue;
            for (std::size_t c = 0; c < columns; ++c) {
                CellChange removed = cell(c);
                removed.old_value = shown(before, pair.old_index, c);
                removed.note = notes_of(pair.old_index, -1, c);
                row.cells.push_back(std::move(removed));
            }
        } else {
            row.change = DiffChange::Added;
            const Row &b = after.rows[static_cast<std::size_t>(pair.new_index)];
            if (shape.fixed_rows && b == shape.reset)
                continue;
            for (std::size_t c = 0; c < columns; ++c) {
                CellChange added = cell(c);
                added.new_value = shown(after, pair.new_index, c);
                added.note = notes_of(-1, pair.new_index, c);
                row.cells.push_back(std::move(added));
            }
        }
        row.old_row = pair.old_index + 1;
        row.new_row = pair.new_index + 1;
        change.rows.push_back(std::move(row));
    }
    return change;
}

std::vector<TableChange> Diff_Tables(const DocumentView &old_view, const DocumentView &new_view) {
    std::vector<TableChange> changes;
    auto keep = [&changes](TableChange change) {
        if (!change.rows.empty())
            changes.push_back(std::move(change));
    };
    auto find = [](const DocumentView &view, const std::string &name) -> const TableView * {
        for (const TableView &table : view.tables)
            if (table.name == name)
                return &table;
        return nullptr;
    };
    for (const TableView &table : new_view.tables)
        keep(Diff_Table(find(old_view, table.name), &table));
    for (const TableView &table : old_view.tables)
        if (find(new_view, table.name) == nullptr)
            keep(Diff_Table(&table, nullptr));
    return changes;
}

// The differences of one document, or nothing when the editors see no difference.
Result<std::optional<DocumentDiff>> Diff_Document(ProjectFile file, const Side &old_side,
                                                  const Side &new_side, const DiffScope &scope) {
    Result<DocumentView> old_view = Read_View(file, old_side);
    if (!old_view)
        return Failure{old_view.error()};
    Result<DocumentView> new_view = Read_View(file, new_side);
    if (!new_view)
        return Failure{new_view.error()};
    Apply_Scope(*old_view, file, scope);
    Apply_Scope(*new_view, file, scope);
    DocumentDiff diff{.document = std::string(kProjectFileNames[static_cast<std::size_t>(file)]),
                      .change = !old_side.present   ? DiffChange::Added
                                : !new_side.present ? DiffChange::Removed
                                                    : DiffChange::Changed,
                      .parameters = Diff_Parameters(*old_view, *new_view),
                      .tables = Diff_Tables(*old_view, *new_view),
                      .notes = {}};
    if (diff.change == DiffChange::Changed && diff.parameters.empty() && diff.tables.empty())
        return std::optional<DocumentDiff>();
    return std::optional<DocumentDiff>(std::move(diff));
}

bool In_Scope(ProjectFile file, const DiffScope &scope) {
    return scope.documents.empty() ||
           std::find(scope.documents.begin(), scope.documents.end(), file) != scope.documents.end();
}

} // namespace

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

std::string_view Diff_Change_Word(DiffChange change) {
    switch (change) {
    case DiffChange::Added:
        return "added";
    case DiffChange::Removed:
        return "removed";
    case DiffChange::Changed:
        break;
    }
    return "changed";
}

std::optional<ProjectFile> Document_Of_File_Name(std::string_view file_name) {
    std::optional<ProjectFile> found;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < kProjectFileCount; ++i) {
        const std::string_view name = kProjectFileNames[i];
        const bool own = file_name == name;
        const bool copy = file_name.size() > name.size() && file_name.ends_with(name) &&
                          file_name[file_name.size() - name.size() - 1] == '_';
        if ((own || copy) && name.size() > longest) {
            found = static_cast<ProjectFile>(i);
            longest = name.size();
        }
    }
    return found;
}

bool Has_Diff_Reader(ProjectFile document) {
    if (document == ProjectFile::ParGen || document == ProjectFile::OPC_UA_Server ||
        document == ProjectFile::DNETM_DefOff)
        return true;
    const EditorDescriptor *editor = Editor_Of(document);
    return editor != nullptr && editor->tables != nullptr;
}

Result<ConfigurationDiff> Diff_Configurations(const fs::path &old_dir, const fs::path &new_dir,
                                              const DiffScope &scope) {
    for (const fs::path &dir : {old_dir, new_dir})
        if (const std::optional<std::string> problem = Folder_Problem(dir))
            return Failure{*problem};
    const ProjectContext old_context(old_dir);
    const ProjectContext new_context(new_dir);
    ConfigurationDiff result;
    for (std::size_t i = 0; i < kProjectFileCount; ++i) {
        const auto file = static_cast<ProjectFile>(i);
        if (!In_Scope(file, scope) || Editor_Of(file) == nullptr)
            continue;
        const Side old_side{old_context.Path(file), &old_context, Exists(old_context.Path(file))};
        const Side new_side{new_context.Path(file), &new_context, Exists(new_context.Path(file))};
        if (!old_side.present && !new_side.present)
            continue;
        Result<std::optional<DocumentDiff>> diff = Diff_Document(file, old_side, new_side, scope);
        if (!diff)
            return Failure{diff.error()};
        if (*diff)
            result.documents.push_back(std::move(**diff));
    }
    return result;
}

Result<ConfigurationDiff> Diff_Document_Files(ProjectFile document,
                                              const std::optional<fs::path> &old_file,
                                              const std::optional<fs::path> &new_file) {
    // A file named on the command line must be there: only an explicit "no file" is a
    // document that does not exist.
    for (const std::optional<fs::path> &file : {old_file, new_file}) {
        if (!file || Exists(*file))
            continue;
        return Failure{Path_Text(*file) + " cannot be read: " + std::strerror(ENOENT)};
    }
    const Side old_side{old_file.value_or(fs::path()), nullptr, old_file.has_value()};
    const Side new_side{new_file.value_or(fs::path()), nullptr, new_file.has_value()};
    ConfigurationDiff result;
    if (!old_side.present && !new_side.present)
        return result;
    Result<std::optional<DocumentDiff>> diff = Diff_Document(document, old_side, new_side, {});
    if (!diff)
        return Failure{diff.error()};
    if (*diff)
        result.documents.push_back(std::move(**diff));
    return result;
}

} // namespace gx
