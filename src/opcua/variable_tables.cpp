#include "opcua/variable_tables.h"

#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "project/model_profile.h"
#include "text/text_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace gx {

namespace {

using V = OpcUaVariableTables;

constexpr int kPositionErrorText = 1427;
constexpr int kStringLengthErrorText = 1454;
constexpr int kPastTheEndErrorText = 1455;
constexpr int kNameCharacterErrorText = 1456;
constexpr int kNameUsedErrorText = 1457;
constexpr int kTypeErrorText = 1458;
constexpr int kFixedLengthErrorText = 1459;
constexpr int kOverlapText = 1460;
constexpr int kSurplusNoteText = 1431;

// The largest character code a gateway string holds (one byte per character).
constexpr char32_t kLastDeviceCharacter = 0xFF;

template <std::size_t N> SharedListItems Items_Of(const std::array<std::string_view, N> &names) {
    return Make_List_Items(ListItems(names.begin(), names.end()));
}

// A row the check judges: enabled as the editor reads it, with a type.
bool Checked(const OpcUaRowView &row) {
    return Is_Ticked(kOpcUaEnableTick, row.Enable.value_or("")) &&
           !Trim_View(row.Type.value_or("")).empty();
}

CheckFailure Fail_At(int row, int column, int text, std::string message) {
    CheckFailure failure;
    failure.table = 0;
    failure.row = row;
    failure.column = column;
    failure.text = text;
    failure.message = std::move(message);
    return failure;
}

bool Device_Can_Hold(std::string_view text) {
    if (Is_Ascii(text))
        return true;
    for (char32_t c : Utf8_Decode(text)) {
        // A malformed sequence decodes as U+FFFD, which is refused like any wide character.
        if (c > kLastDeviceCharacter)
            return false;
    }
    return true;
}

// The row that first used each name, for the names of at most one table: an open-addressed
// table of twice as many slots, so that recording a name allocates nothing.
class NameRows {
public:
    // The row that used `name` before; 0 when it is new, and `number` is then recorded for it.
    int First_Row(std::string_view name, int number) {
        std::size_t slot = Hash(name) % kSlots;
        for (; m_rows[slot] != 0; slot = (slot + 1) % kSlots) {
            if (m_names[slot] == name)
                return m_rows[slot];
        }
        m_names[slot] = name;
        m_rows[slot] = static_cast<std::int16_t>(number);
        return 0;
    }

private:
    static constexpr std::size_t kSlots = 2 * V::kRows + 1;

    static std::uint32_t Hash(std::string_view text) {
        std::uint32_t hash = 2166136261u; // FNV-1a
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash;
    }

    std::array<std::int16_t, kSlots> m_rows{}; // 0: a free slot
    std::array<std::string_view, kSlots> m_names;
};

// A row of the table in the one row shape, as views into its cells (the editor's load puts a
// missing attribute as an empty cell, which every reading takes as it takes a missing one).
OpcUaRowView Cells_View(const ColumnGrid &grid, int row) {
    return {.Enable = grid.Cell(row, V::kEnable),
            .Type = grid.Cell(row, V::kType),
            .Position = grid.Cell(row, V::kPosition),
            .Length = grid.Cell(row, V::kLength),
            .Name = grid.Cell(row, V::kName),
            .ReadWrite = grid.Cell(row, V::kReadWrite)};
}

// The rows of the tables as the check reads them: the rows the walk covers (all of them, or
// one row alone in a CSV import's check), rows[i] being row first + i.
struct CheckRows {
    int first = 1;
    std::vector<OpcUaRowView> rows{};
};

CheckRows Check_Rows(const OpcUaVariableTables &tables) {
    CheckRows walked{.first = tables.First_Walked_Row()};
    const int last = std::min(tables.Last_Walked_Row(0), V::kRows);
    walked.rows.reserve(static_cast<std::size_t>(std::max(last - walked.first + 1, 0)));
    for (int number = walked.first; number <= last; ++number)
        walked.rows.push_back(Cells_View(tables.grid(0), number));
    return walked;
}

// The rule of one cell of a checked row (Type, Position, Length or Name), as the check words it;
// nothing when the cell passes. Length is judged once Type and Position pass.
// What the rules of a row's cells read of it, read once for all of them.
struct RowReading {
    explicit RowReading(const OpcUaRowView &row)
        : position(Lenient_Int(row.Position.value_or(""), -1)),
          position_valid(position >= 0 && position < V::kPositionLimit),
          type(Find_OPC_UA_Type(row.Type.value_or(""))) {}
    std::int32_t position;
    bool position_valid;
    const OpcUaType *type;
};

std::optional<CheckFailure> Cell_Failure(const OpcUaRowView &row, const RowReading &reading,
                                         int number, int column) {
    const auto [position, position_valid, type] = reading;
    switch (column) {
    case V::kPosition:
        if (position_valid)
            return std::nullopt;
        return Fail_At(number, V::kPosition, kPositionErrorText,
                       Text_Format(kPositionErrorText, {number, V::kPositionLimit}));
    case V::kType:
        if (type != nullptr)
            return std::nullopt;
        return Fail_At(number, V::kType, kTypeErrorText, Text_Format(kTypeErrorText, {number}));
    case V::kLength: {
        if (type == nullptr || !position_valid)
            return std::nullopt;
        const std::int32_t length = Lenient_Int(row.Length.value_or(""), -1);
        if (type->length_editable && (length < 1 || length > V::kPositionLimit)) {
            return Fail_At(number, V::kLength, kStringLengthErrorText,
                           Text_Format(kStringLengthErrorText, {number, V::kPositionLimit}));
        }
        if (!type->length_editable && length != type->length) {
            return Fail_At(number, V::kLength, kFixedLengthErrorText,
                           Text_Format(kFixedLengthErrorText, {number, type->length}));
        }
        if (position + length > V::kPositionLimit) {
            return Fail_At(
                number, V::kLength, kPastTheEndErrorText,
                Text_Format(kPastTheEndErrorText, {number, position, length, V::kPositionLimit}));
        }
        return std::nullopt;
    }
    case V::kName:
        if (Device_Can_Hold(row.Name.value_or("")))
            return std::nullopt;
        return Fail_At(number, V::kName, kNameCharacterErrorText,
                       Text_Format(kNameCharacterErrorText, {number}));
    default:
        return std::nullopt;
    }
}

} // namespace

RuleDocumentSchema OPC_UA_Variables_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::OPC_UA_Server,
                              .root = std::string(kOpcUaRootElement),
                              .version = std::string(kModelProfile.sw_version)};
    RuleWindowTexts &w = schema.window;
    w = Standard_Window_Texts({.first = 1400, .delete_question = 1428, .width = 1200});
    w.ok_hint = 2475; // its own (1408 names another table)
    w.cancel_hint = 2476;
    w.unreadable_shown = 1433;
    w.keep_surplus = 1432;
    w.not_written = 1434;
    w.surplus_note_information = true;
    // The variables as an OPC UA client will see them once saved and sent to the device.
    w.extra_buttons = {{.object = "Btn_ExportNodeSet", .caption = 2413, .hint = 2414}};
    RuleTableSchema table{.section = std::string(kOpcUaVariablesElement),
                          .row_element = std::string(kOpcUaRowElement),
                          .named_rows_only = true,
                          .grid_object = "ASG",
                          .row_count = V::kRows,
                          .key_column = V::kType,
                          .enable_column = V::kEnable,
                          .walk = RuleWalk::Every_Row};
    // A missing attribute is an empty cell: the editor then reads Enable as ticked, the
    // device as not served, and a save writes the editor's reading.
    RuleColumn enable = Enable_Column(1415, 1421, "");
    enable.cell.tick = kOpcUaEnableTick;
    enable.device_tick = kOpcUaServedTick;
    enable.cell.width = 60;
    table.columns = {
        Row_Number_Column(1414),
        enable,
        {.attribute = "Type",
         .header = 1416,
         .hint = 1422,
         .cell = {.kind = ColumnKind::List, .items = Items_Of(kOpcUaTypeNames), .width = 110},
         .missing = ""},
        {.attribute = "Position",
         .header = 1417,
         .hint = 1423,
         .cell = {.width = 80},
         .missing = ""},
        {.attribute = "Length", .header = 1418, .hint = 1424, .cell = {.width = 70}, .missing = ""},
        {.attribute = "Name", .header = 1419, .hint = 1425, .cell = {.width = 300}, .missing = ""},
        {.attribute = "ReadWrite",
         .header = 1429,
         .hint = 1430,
         .cell = {.kind = ColumnKind::List, .items = Items_Of(kOpcUaAccessNames), .width = 100},
         .missing = "",
         // The device and the NodeSet export give write access only to "Read/Write" as
         // it stands.
         .unlisted =
             UnlistedReading{.match = ListMatch::Exact, .taken_as = std::string(kOpcUaReadOnly)}},
        {.attribute = "Mnemonic",
         .header = 1420,
         .hint = 1426,
         .cell = {.width = 380},
         .missing = ""},
    };
    schema.tables.push_back(std::move(table));
    return schema;
}

OpcUaVariableTables::OpcUaVariableTables() : RuleTables(OPC_UA_Variables_Schema()) {}

std::optional<CheckFailure> OpcUaVariableTables::Controllo_dati() const {
    const CheckRows walked = Check_Rows(*this);
    return Check_OPC_UA_Rows(walked.rows, walked.first);
}

std::optional<CheckFailure> Check_OPC_UA_Rows(std::span<const OpcUaRowView> rows,
                                              int first_number) {
    const int last = std::min(first_number - 1 + static_cast<int>(rows.size()), V::kRows);
    int checked_rows = 0;
    for (int number = first_number; number <= last; ++number) {
        const std::size_t i = static_cast<std::size_t>(number - first_number);
        if (!Checked(rows[i]))
            continue;
        ++checked_rows;
        const std::int32_t position = Lenient_Int(rows[i].Position.value_or(""), -1);
        if (position < 0 || position >= V::kPositionLimit) {
            return Fail_At(number, V::kPosition, kPositionErrorText,
                           Text_Format(kPositionErrorText, {number, V::kPositionLimit}));
        }
    }

    // Names of the enabled rows seen so far, with their rows: the device tells its variables
    // apart by name (one row alone has no name to clash with).
    std::unique_ptr<NameRows> names; // a table of 500 slots: made only when it can be needed
    if (checked_rows > 1)
        names = std::make_unique<NameRows>();
    // The second pass reads each checked row again (the first one found every position valid):
    // reading a few cells costs less than keeping them.
    for (int number = first_number; number <= last; ++number) {
        const OpcUaRowView &row = rows[static_cast<std::size_t>(number - first_number)];
        if (!Checked(row))
            continue;
        const RowReading reading(row);
        for (const int column : {V::kType, V::kLength, V::kName})
            if (std::optional<CheckFailure> failure = Cell_Failure(row, reading, number, column))
                return failure;
        const std::string_view name = row.Name.value_or("");
        if (name.empty() || !names)
            continue; // rows without a name share the device's empty string
        if (const int used = names->First_Row(name, number); used != 0) {
            return Fail_At(number, V::kName, kNameUsedErrorText,
                           Text_Format(kNameUsedErrorText, {number, used}));
        }
    }
    return std::nullopt;
}

std::optional<OpcUaOverlap> Find_Overlap(const OpcUaVariableTables &tables) {
    struct Span {
        int row, from, to;
    };
    std::vector<Span> spans;
    const CheckRows walked = Check_Rows(tables);
    for (std::size_t i = 0; i < walked.rows.size(); ++i) {
        const int number = walked.first + static_cast<int>(i);
        const OpcUaRowView &row = walked.rows[i];
        if (!Checked(row))
            continue;
        const std::int32_t from = Lenient_Int(row.Position.value_or(""), -1);
        const std::int32_t length = Lenient_Int(row.Length.value_or(""), -1);
        if (from < 0 || length < 1)
            continue;
        spans.push_back({number, from, from + length - 1});
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
        for (std::size_t j = i + 1; j < spans.size(); ++j) {
            const int from = std::max(spans[i].from, spans[j].from);
            const int to = std::min(spans[i].to, spans[j].to);
            if (from <= to)
                return OpcUaOverlap{spans[i].row, spans[j].row, from, to};
        }
    }
    return std::nullopt;
}

std::optional<CheckFailure> OpcUaVariableTables::Save_Question() const {
    const std::optional<OpcUaOverlap> overlap = Find_Overlap(*this);
    if (!overlap)
        return std::nullopt;
    return Fail_At(overlap->second_row, kPosition, kOverlapText,
                   Text_Format(kOverlapText, {overlap->first_row, overlap->second_row,
                                              overlap->from, overlap->to}));
}

std::string OpcUaVariableTables::Cell_Problem(int table, int row, int column) const {
    if (table != 0 || row < 1 || row > V::kRows)
        return {};
    const OpcUaRowView checked = Cells_View(grid(0), row);
    if (!Checked(checked))
        return {};
    if (std::optional<CheckFailure> failure =
            Cell_Failure(checked, RowReading(checked), row, column))
        return failure->message;
    return column == kReadWrite ? Unlisted_Message(0, row, column) : std::string();
}

bool OpcUaVariableTables::Cell_Editable(int table, int row, int column) const {
    if (column == kLength) {
        const OpcUaType *type = Find_OPC_UA_Type(Cell(table, row, kType));
        if (type != nullptr && !type->length_editable)
            return false;
    }
    return RuleTables::Cell_Editable(table, row, column);
}

bool OpcUaVariableTables::On_Cell_Edited(int table, int row, int column) {
    if (table != 0 || column != kType)
        return false;
    VarSetLength(row, Cell(0, row, kType));
    return true;
}

void OpcUaVariableTables::On_Row_Filled(int table, int row) {
    if (table == 0)
        Fill_Empty_Access(row);
}

void OpcUaVariableTables::VarSetLength(int row, std::string_view type_name) {
    if (const OpcUaType *type = Find_OPC_UA_Type(type_name))
        Set_Cell(0, row, kLength, std::to_string(type->length));
    Fill_Empty_Access(row);
}

void OpcUaVariableTables::Fill_Empty_Access(int row) {
    if (Cell(0, row, kReadWrite).empty())
        Set_Cell(0, row, kReadWrite, std::string(kOpcUaReadWrite));
}

std::vector<OpcUaRowView> OpcUaVariableTables::Saved_Row_Views() const {
    const int rules = Rule_Count(0);
    const int written = Written_Rows(0);
    std::vector<std::vector<const char *>> kept = Surplus_Row_Values(0);
    std::vector<OpcUaRowView> rows(static_cast<std::size_t>(written) + kept.size());
    std::string scratch; // this table stores its cells or literals: nothing is written here
    for (int row = 1; row <= written; ++row) {
        OpcUaRowView &view = rows[static_cast<std::size_t>(row - 1)];
        for (const auto &[column, field] : kOpcUaRowFields)
            view.*field = Save_Cell(0, row, column, Written_Cell(0, row, column, rules), scratch);
    }
    for (std::size_t k = 0; k < kept.size(); ++k) {
        OpcUaRowView &view = rows[static_cast<std::size_t>(written) + k];
        for (const auto &[column, field] : kOpcUaRowFields)
            if (const char *value = kept[k][static_cast<std::size_t>(column)])
                view.*field = value;
    }
    return rows;
}

std::string OpcUaVariableTables::Surplus_Rows_Note(int table) const {
    const int rows = Row_Count(table);
    return Text_Format(kSurplusNoteText, {rows + Surplus_Rows(table), rows, rows});
}

std::string_view OpcUaVariableTables::Save_Cell(int table, int row, int column,
                                                const std::string &cell,
                                                std::string &scratch) const {
    if (column == kEnable)
        return gx::Is_Ticked(kOpcUaEnableTick, cell) ? "Y" : "N";
    return RuleTables::Save_Cell(table, row, column, cell, scratch);
}

} // namespace gx
