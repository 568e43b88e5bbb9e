/*
 * Defines the type rules and the checks behind the variable table. Find_OPC_UA_Type and
 * VarSetLength set a row's Length from its type. The data check runs over rows 1 to 250 in two
 * passes and stops at the first failure. Find_Overlap looks for shared data bytes, and
 * Find_Unsaved_Rows looks for data after the first empty row.
 */
#include "opcua/variable_table.h"

#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "text/text_table.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gx {

namespace {

// The index that Find_Name returns from kOpcUaTypeNames is used directly as an index into this
// array. Because of that, the order must be the same in both, and the static_assert below enforces
// it.
constexpr std::array<OpcUaTypeRule, kOpcUaTypeNames.size()> kTypeRules = {{
    {"Boolean", "1", false},
    {"Signed Byte", "1", false},
    {"Byte", "1", false},
    {"Int16", "2", false},
    {"UInt16", "2", false},
    {"Int32", "4", false},
    {"UInt32", "4", false},
    {"Int64", "8", false},
    {"UInt64", "8", false},
    {"Float", "4", false},
    {"Double", "8", false},
    {"String", "10", true},
    {"ByteString", "10", true},
}};

constexpr bool Rules_Follow_The_Type_Names() {
    for (std::size_t i = 0; i < kTypeRules.size(); ++i) {
        if (kTypeRules[i].name != kOpcUaTypeNames[i])
            return false;
    }
    return true;
}
static_assert(Rules_Follow_The_Type_Names());

// These are text-table ids of the check's messages. Each is formatted with the values listed where
// it is used.
constexpr int kPositionErrorText = 1427;
constexpr int kStringLengthErrorText = 1454;
constexpr int kPastTheEndErrorText = 1455;
constexpr int kNameCharacterErrorText = 1456;
constexpr int kNameUsedErrorText = 1457;
constexpr int kTypeErrorText = 1458;
constexpr int kFixedLengthErrorText = 1459;

// The largest character code a gateway string holds (one byte per character).
constexpr char32_t kLastDeviceCharacter = 0xFF;

// A row is judged only when it has a non-blank Type and its Enable is set.
bool Checked(const OpcUaVariable &row) {
    return !row.Is_Empty() && row.Enable;
}

bool Checked(const OpcUaCheckRow &row) {
    return row.Enable && !Trim_View(row.Type).empty();
}

// The place is optional and is written only when there is a failure.
Status Fail_At(OpcUaCheckPlace *place, int row, OpcUaField field, std::string message) {
    if (place)
        *place = {row, field};
    return Failure{std::move(message)};
}

// Every decoded code point must be at most 0xFF. "é" (U+00E9) passes and "€" (U+20AC) is refused.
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
        // This is linear probing. There are 501 slots and at most 250 names, so a free slot always
        // ends the probe. Row 0 marks a free slot, which works because row numbers start at 1. The
        // stored names are views, so their texts must outlive this object.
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
    static constexpr std::size_t kSlots = 2 * kOpcUaVariableRows + 1;

    static std::uint32_t Hash(std::string_view text) {
        std::uint32_t hash = 2166136261u; // FNV-1a
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash;
    }

    std::array<std::int16_t, kSlots> m_rows{}; // 0: a free slot
    std::array<std::string_view, kSlots> m_names;
};

} // namespace

// Any index at or past the end of the rules, as when the name is not found, gives null.
const OpcUaTypeRule *Find_OPC_UA_Type(std::string_view type_name) {
    const std::size_t index = Find_Name(kOpcUaTypeNames, type_name);
    return index < kTypeRules.size() ? &kTypeRules[index] : nullptr;
}

bool OpcUaVariable::Is_Empty() const {
    return Trim_View(Type).empty();
}

bool OpcUaVariable::Holds_Data() const {
    for (const std::string *cell : {&Type, &Position, &Length, &Name, &ReadWrite, &Mnemonic}) {
        if (!Trim_View(*cell).empty())
            return true;
    }
    return false;
}

// OpcUaVariable{} has Enable set, every text empty and Length_Read_Only false.
void Reset(OpcUaVariableTable &table) {
    table.rows.fill(OpcUaVariable{});
}

void VarSetLength(OpcUaVariable &row, std::string_view type_name) {
    if (const OpcUaTypeRule *rule = Find_OPC_UA_Type(type_name)) {
        row.Length = std::string(rule->length);
        row.Length_Read_Only = !rule->length_editable;
    }
    // Only an exactly empty cell is filled. A cell holding blanks keeps its text.
    if (row.ReadWrite.empty())
        row.ReadWrite = std::string(kOpcUaReadWrite);
}

Status Controllo_dati(const OpcUaVariableTable &table, OpcUaCheckPlace *place) {
    // The views point into the table's strings and are used only during this call.
    std::array<OpcUaCheckRow, kOpcUaVariableRows> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OpcUaVariable &row = table.rows[i];
        rows[i] = {row.Enable, row.Type, row.Position, row.Length, row.Name};
    }
    return Check_OPC_UA_Rows(rows, place);
}

Status Check_OPC_UA_Rows(std::span<const OpcUaCheckRow> rows, OpcUaCheckPlace *place) {
    // At most 250 rows are read. If fewer are given, the arrays stay zero for the rest, and those
    // rows count as unchecked.
    const int count = static_cast<int>(std::min(rows.size(), std::size_t{kOpcUaVariableRows}));
    // Whether each row is checked, and its position: the second pass reads them again.
    std::array<bool, kOpcUaVariableRows> checked{};
    std::array<std::int32_t, kOpcUaVariableRows> positions{};
    for (int number = 1; number <= count; ++number) {
        const std::size_t i = static_cast<std::size_t>(number - 1);
        checked[i] = Checked(rows[i]);
        if (!checked[i])
            continue;
        // Text that does not read as a number gives -1 and is refused here.
        const std::int32_t position = Lenient_Int(rows[i].Position, -1);
        positions[i] = position;
        if (position < 0 || position >= kOpcUaPositionLimit) {
            return Fail_At(place, number, OpcUaField::Position,
                           Text_Format(kPositionErrorText, {number, kOpcUaPositionLimit}));
        }
    }

    // Names of the enabled rows seen so far, with their rows: the device tells its variables
    // apart by name.
    NameRows names;
    // This pass runs only after every position has passed. A bad position in row 200 is therefore
    // reported before a bad type in row 3.
    for (int number = 1; number <= count; ++number) {
        const std::size_t i = static_cast<std::size_t>(number - 1);
        if (!checked[i])
            continue;
        const OpcUaCheckRow &row = rows[i];
        const OpcUaTypeRule *rule = Find_OPC_UA_Type(row.Type);
        if (rule == nullptr)
            return Fail_At(place, number, OpcUaField::Type, Text_Format(kTypeErrorText, {number}));
        const std::int32_t length = Lenient_Int(row.Length, -1);
        if (rule->length_editable) {
            if (length < 1 || length > kOpcUaPositionLimit) {
                return Fail_At(place, number, OpcUaField::Length,
                               Text_Format(kStringLengthErrorText, {number, kOpcUaPositionLimit}));
            }
        } else {
            // The rule's text reads as the fixed byte count, for example "8" for Double.
            const std::int32_t fixed = Lenient_Int(rule->length, 0);
            if (length != fixed) {
                return Fail_At(place, number, OpcUaField::Length,
                               Text_Format(kFixedLengthErrorText, {number, fixed}));
            }
        }
        const std::int32_t position = positions[i];
        // The span must end inside the 2000 bytes. Position 1990 with length 10 covers bytes 1990
        // to 1999 and passes, while a length of 20 would end past the data array and fails.
        if (position + length > kOpcUaPositionLimit) {
            return Fail_At(
                place, number, OpcUaField::Length,
                Text_Format(kPastTheEndErrorText, {number, position, length, kOpcUaPositionLimit}));
        }
        if (!Device_Can_Hold(row.Name)) {
            return Fail_At(place, number, OpcUaField::Name,
                           Text_Format(kNameCharacterErrorText, {number}));
        }
        // Blank names are not trimmed here, so " " counts as a name and is compared with the
        // others.
        if (row.Name.empty())
            continue; // rows without a name share the device's empty string
        // The comparison is byte-exact and case-sensitive. The later row is reported together with
        // the row that used the name first.
        if (const int used = names.First_Row(row.Name, number); used != 0) {
            return Fail_At(place, number, OpcUaField::Name,
                           Text_Format(kNameUsedErrorText, {number, used}));
        }
    }
    return Status::Ok();
}

std::optional<OpcUaOverlap> Find_Overlap(const OpcUaVariableTable &table) {
    struct Span {
        int row, from, to;
    };
    std::vector<Span> spans;
    for (int number = 1; number <= kOpcUaVariableRows; ++number) {
        const OpcUaVariable &row = table.row(number);
        if (!Checked(row))
            continue;
        // Rows whose Position or Length does not read as a number are left out. Nothing else of
        // the check is applied here.
        const std::int32_t from = Lenient_Int(row.Position, -1);
        const std::int32_t length = Lenient_Int(row.Length, -1);
        if (from < 0 || length < 1)
            continue;
        // Spans are inclusive. Position 10 with length 4 covers bytes 10 to 13.
        spans.push_back({number, from, from + length - 1});
    }
    // Pairs are compared by the earliest first row, then by the earliest second row. For example,
    // row 2 covering bytes 10 to 13 and row 5 covering bytes 12 to 13 give an overlap of 12 to 13.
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

RowGap Find_Unsaved_Rows(const OpcUaVariableTable &table) {
    // Emptiness looks only at Type, while data includes every text cell. A row with a blank Type
    // but a Name therefore ends the stored rows, and its Name counts as data that would be
    // dropped.
    return Find_Row_Gap(
        kOpcUaVariableRows, [&](int number) { return table.row(number).Is_Empty(); },
        [&](int number) { return table.row(number).Holds_Data(); });
}

} // namespace gx
