/*
 * Defines the DeviceNet offset document, with one node per slave keyed by the network table's ID,
 * each holding an input and an output table of offset rows, and checks those offsets. On_Loaded
 * caches each node's ID and its two row counts in m_slaves. Controllo_dati reads that cache by
 * node index, so it relies on On_Loaded having run for the nodes present. The check has two
 * passes: first every offset must lie inside its array, then no two output rows may take the same
 * output position. Check_Offset_Document loads the document of a file's folder and runs that
 * check.
 */
#include "devicenet/dnet_offsets.h"

#include "common/lenient_int.h"
#include "devicenet/dnet_network.h"
#include "tables/rule_tables.h"

#include <climits>
#include <memory>
#include <utility>

namespace gx {

namespace {

// The entry is picked by the table index t of the range check, 0 first and then 1.
constexpr int kTextOffsetOutOfArray[2] = {4132, 4133};
// Before the network's own message about a row that is no slave.
constexpr int kTextNetworkFirst = 1814;

// The list is built once, on the first call: "None", then "0" up to MAX_BYTE_OUT - 1, so it holds
// MAX_BYTE_OUT + 1 items. Both tables use this same list.
const SharedListItems &Offset_Items() {
    static const SharedListItems items = [] {
        ListItems offsets{"None"};
        for (int p = 0; p < DeviceNetOffsets::MAX_BYTE_OUT; ++p)
            offsets.push_back(std::to_string(p));
        return Make_List_Items(std::move(offsets));
    }();
    return items;
}

// Each call makes a new network table object, used as the source of the nodes.
std::unique_ptr<RuleTables> Network_Tables() {
    return std::make_unique<DeviceNetNetworkTables>();
}

} // namespace

// Any text for which Lenient_Int returns its INT_MIN fallback means no position, and so does a
// text whose value really is INT_MIN.
std::optional<int> Offset_Position(const std::string &offset) {
    const int value = Lenient_Int(offset, INT_MIN);
    if (value == INT_MIN)
        return std::nullopt;
    return value;
}

NestedDocumentSchema DeviceNet_Offset_Schema() {
    // The row-number header is first_title and the two column headers follow it. For example,
    // ByteIN with 3115 uses 3116 and 3117, with the objects "TS_ByteIN" and "ACG_ByteIN". New or
    // missing offsets read "None".
    auto table = [](const char *section, int tab, int first_title, DataArray array) {
        return NestedTableSchema{
            .section = section,
            .columns = {{.attribute = "Offset",
                         .header = first_title + 1,
                         .cell = {.kind = ColumnKind::List, .items = Offset_Items()},
                         .new_row = "None",
                         .missing = "None"},
                        {.attribute = "Mnemonic", .header = first_title + 2, .missing = ""}},
            .tab_text = tab,
            .span = TableSpan{.array = array, .position = "Offset", .rule = SpanSize::Row_Place},
            .row_number_header = first_title,
            .tab_object = std::string("TS_") + section,
            .grid_object = std::string("ACG_") + section};
    };
    using N = DeviceNetNetworkTables;
    // Nodes come from the network table: one per row, keyed by the ID column read as a number,
    // with the byte-count columns named as row_columns.
    return {.file = ProjectFile::DNETM_DefOff,
            .root = "Define_Offset",
            .node_element = "Nodo_DNET",
            .key_attribute = "ID",
            .version = "1.000",
            .caption = 3100,
            .node_caption = 3111,
            .tables = {table("ByteIN", 3106, 3115, DataArray::Input),
                       table("ByteOUT", 3107, 3118, DataArray::Output)},
            .source = {.tables = Network_Tables,
                       .key_column = N::kId,
                       .numeric_key = true,
                       .row_columns = {N::kByteIn, N::kByteOut},
                       .name_column = N::kMnemonic,
                       .list = {{N::kId, 3111},
                                {N::kByteIn, 3112},
                                {N::kByteOut, 3113},
                                {N::kMnemonic, 3114}},
                       .failure_intro = kTextNetworkFirst},
            .window = {.object = "TFDefOffset",
                       .width = 482,
                       .height = 610,
                       .description = 3101,
                       .ok = 3102,
                       .cancel = 3103,
                       .ok_hint = 3104,
                       .cancel_hint = 3105,
                       .list_object = "ACG_DN_Slaves",
                       .list_label = 3108,
                       .table_labels = {3109, 3110},
                       .lost_shown = 4130,
                       .keep_lost = 4131,
                       .replace_unreadable = 4134}};
}

DeviceNetOffsets::DeviceNetOffsets() : NestedTables(DeviceNet_Offset_Schema()) {}

void DeviceNetOffsets::On_Loaded() {
    // The cache is cleared first, so a reload does not append to the entries of an earlier load.
    m_slaves.clear();
    for (int s = 0; s < Node_Count(); ++s) {
        const NestedNode &node = Node(s);
        // A key that cannot be read becomes ID 0. The casts keep only the low bits, so a key of
        // 300 gives ID 44.
        m_slaves.push_back({.ID = static_cast<std::uint8_t>(Lenient_Int(node.key.value_or(""), 0)),
                            .ByteIN = static_cast<std::uint16_t>(node.rows[kByteIn]),
                            .ByteOUT = static_cast<std::uint16_t>(node.rows[kByteOut])});
    }
}

std::optional<CheckFailure> DeviceNetOffsets::Controllo_dati() const {
    // Every offset the document or the table holds is "None" or an array position.
    for (int s = 0; s < Node_Count(); ++s) {
        const int id = m_slaves[static_cast<std::size_t>(s)].ID;
        for (int t = 0; t < 2; ++t) {
            // Each table is measured against its own array size: MAX_BYTE_IN for the input table
            // and MAX_BYTE_OUT for the output table.
            const int size = t == kByteIn ? MAX_BYTE_IN : MAX_BYTE_OUT;
            for (int i = 0; i < Row_Count(s, t); ++i) {
                const std::optional<int> position = Offset_Position(Offset(s, t, i));
                // A "None" offset is skipped. With MAX_BYTE_OUT positions, the values -1 and
                // MAX_BYTE_OUT both fail, and the message names the slave's ID and the row index.
                if (position && (*position < 0 || *position >= size))
                    return Document_Failure(Compose_Message({{.text = kTextOffsetOutOfArray[t]},
                                                             MessagePiece::Number(id),
                                                             {.text = 3123},
                                                             MessagePiece::Number(i)}));
            }
        }
    }
    // Check_Byte_Offset: the slave and byte that took each output position (Reset_Array_Check).
    struct Taken {
        bool used = false;
        int id = 0;
        int byte = 0;
    };
    // There is one entry per output position. The first pass has already returned on any position
    // outside 0 to MAX_BYTE_OUT - 1, so *position always indexes within this vector.
    std::vector<Taken> check_byte_offset(MAX_BYTE_OUT);
    for (int s = 0; s < Node_Count(); ++s) {
        const int id = m_slaves[static_cast<std::size_t>(s)].ID;
        for (int i = 0; i < Row_Count(s, kByteOut); ++i) {
            const std::optional<int> position = Offset_Position(Offset(s, kByteOut, i));
            if (!position)
                continue;
            Taken &entry = check_byte_offset[static_cast<std::size_t>(*position)];
            // The first holder of a position is kept. For example, if slave 3 row 0 takes position
            // 5 and slave 7 row 2 asks for it again, the message names 3 and 0 first, then 7 and
            // 2.
            if (entry.used)
                return Document_Failure(Compose_Message({{.text = 3121},
                                                         MessagePiece::Literal("\n\r( "),
                                                         {.text = 3122},
                                                         MessagePiece::Number(entry.id),
                                                         {.text = 3123},
                                                         MessagePiece::Number(entry.byte),
                                                         {.text = 3124},
                                                         MessagePiece::Number(id),
                                                         {.text = 3125},
                                                         MessagePiece::Number(i),
                                                         MessagePiece::Literal(")")}));
            // The position is recorded with its slave and row, for the message of any later
            // duplicate.
            entry = {true, id, i};
        }
    }
    // Reached only when every offset lies in its array and no output position is taken twice.
    return std::nullopt;
}

std::optional<CheckFailure> Check_Offset_Document(const std::filesystem::path &path) {
    DeviceNetOffsets offsets;
    // Only the folder of path is passed to the load. A load failure is returned as a document
    // failure, and no check runs.
    if (Status loaded = offsets.Load(ProjectContext(path.parent_path())); !loaded)
        return Document_Failure(loaded.error());
    return offsets.Controllo_dati();
}

} // namespace gx
