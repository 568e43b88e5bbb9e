/*
 * Builds the schema of the SDO server document, with a read table tied to the input array and a
 * write table tied to the output array, both laid out by Object_Columns. Controllo_dati first
 * checks every row's fields table by table. Only when those pass does Check_Object_Entries compare
 * the rows of both tables together. That second step reports, in order, a repeated Index and
 * SubIndex pair, then a SubIndex 0 entry whose Index also has other SubIndexes. The first failure
 * found is the one returned.
 */
#include "canopen/sdo_server_tables.h"

#include "common/lenient_int.h"
#include "common/repeated_key.h"
#include "text/text_table.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace gx {

namespace {

// Messages of the checks across rows.
constexpr int kTextSameEntryRow = 3653; // "Error!! Same Index and SubIndex in row "
// Pieces placed between row numbers and tab names in the duplicate-entry message.
constexpr int kTextSameEntryOf = 3654;  // " of "
constexpr int kTextSameEntryAnd = 3655; // " and row "
// The SubIndex 0 message is chosen by the table the row is in.
constexpr int kTextSubIndexZeroRead = 3656;
constexpr int kTextSubIndexZeroWrite = 3657;

// The columns match the enum: Index at 1, SubIndex at 2, NByte at 3 and the four addresses from 4
// (kAddressB1). Index accepts 0x2000 to 0x5FFF. The four address headers occupy first_header + 4
// to + 7, so Mnemonic takes + 8.
std::vector<RuleColumn> Object_Columns(int first_header, int first_hint, int first_text) {
    std::vector<RuleColumn> columns = {
        Row_Number_Column(first_header),
        {.attribute = "Index",
         .header = first_header + 1,
         .hint = first_hint,
         .check = In_Range(0x2000, 0x5FFF, first_text)},
        {.attribute = "SubIndex",
         .header = first_header + 2,
         .hint = first_hint + 1,
         .check = In_Range(0, 255, first_text + 1)},
        {.attribute = "NByte",
         .header = first_header + 3,
         .hint = first_hint + 2,
         .check = One_Of({1, 2, 4}, first_text + 2)},
    };
    Append_Columns(columns, Address_Columns(first_header + 4, first_hint + 3, first_text + 3, 4));
    columns.push_back(
        {.attribute = "Mnemonic", .header = first_header + 8, .hint = first_hint + 7});
    return columns;
}

// One checked row: where it is and the object entry it names.
struct ObjectEntry {
    // table is kRead or kWrite, and row is the number Checked_Rows yields, which is also the one
    // shown in messages.
    int table;
    int row;
    // Values as Lenient_Int64 reads the cells, with -1 passed as its second argument.
    long long index;
    long long sub;
};

// An object entry as a key: its Index and SubIndex as numbers.
using EntryKey = std::pair<long long, long long>;
struct EntryKeyHash {
    std::size_t operator()(const EntryKey &key) const {
        // Equal pairs always get equal hashes, which is all a hash for unordered keys has to
        // ensure. Different pairs may still collide.
        return std::hash<long long>{}(key.first) * 31 + std::hash<long long>{}(key.second);
    }
};

} // namespace

RuleDocumentSchema SDO_Server_CANopen_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::SDO_Server_CANopen,
                              .root = "SDO_Server_CANopen",
                              .version = "1.000",
                              .error_row_text = 2750};
    schema.window = Standard_Window_Texts({.first = 2700, .delete_question = 2765, .width = 749});
    // Both tables have SDOServerTables::kRows rows. Only the data array behind their byte
    // positions differs.
    schema.tables.push_back(CANopen_Table("SDO_Read", 2714, "sga", SDOServerTables::kRows,
                                          Object_Columns(2716, 2734, 2751),
                                          Address_Span(DataArray::Input, "NByte")));
    schema.tables.push_back(CANopen_Table("SDO_Write", 2715, "sgb", SDOServerTables::kRows,
                                          Object_Columns(2725, 2742, 2758),
                                          Address_Span(DataArray::Output, "NByte")));
    return schema;
}

SDOServerTables::SDOServerTables() : RuleTables(SDO_Server_CANopen_Schema()) {}

void SDOServerTables::On_Reset() {
    PROFINET_NByte_IN = kCANopenDataBytes;
    PROFINET_NByte_OUT = kCANopenDataBytes;
}

std::optional<CheckFailure> SDOServerTables::Controllo_dati() const {
    for (int table : {kRead, kWrite}) {
        // Same bound as in the client tables: an array size of 10 allows positions up to 9.
        const int limit = (table == kRead ? PROFINET_NByte_IN : PROFINET_NByte_OUT) - 1;
        const RuleTableSchema &schema = table_schema(table);
        auto failure = Check_Enabled_Rules(*this, table, [&](RowCheck &row) {
            row.Apply({kIndex, kSubIndex, kNByte});
            // kAddressB1 is column 4 in both tables, because their layouts are the same.
            Check_Byte_Positions(row, schema, kAddressB1, row.Number(kNByte), limit);
        });
        if (failure)
            return failure;
    }
    // Reached only after both tables' row checks pass.
    return Check_Object_Entries();
}

std::optional<CheckFailure> SDOServerTables::Check_Object_Entries() const {
    // Read rows come first, then write rows, each in the order Checked_Rows gives. That order
    // decides which duplicate pair and which SubIndex 0 row is reported.
    std::vector<ObjectEntry> entries;
    for (int table : {kRead, kWrite})
        for (int row : Checked_Rows(*this, table))
            entries.push_back({table, row, Lenient_Int64(Cell(table, row, kIndex), -1),
                               Lenient_Int64(Cell(table, row, kSubIndex), -1)});
    auto tab_name = [this](int table) { return Text(table_schema(table).tab_text); };

    // Index and SubIndex are compared as numbers: "0x2000" and "8192" are the same object.
    std::vector<EntryKey> keys;
    keys.reserve(entries.size());
    for (const ObjectEntry &entry : entries)
        keys.emplace_back(entry.index, entry.sub);
    // The predicate accepts every position, so every key takes part. repeated->first and
    // repeated->second are positions in keys, which line up with entries.
    if (const std::optional<RepeatedKey> repeated =
            First_Repeated_Key<EntryKey, EntryKeyHash>(keys, [](std::size_t) { return true; })) {
        const ObjectEntry &a = entries[repeated->first];
        const ObjectEntry &b = entries[repeated->second];
        // The message names both rows and their tabs, but the failure points at the second one.
        // For example, if read row 3 and write row 7 both hold 0x2001/1, the cursor goes to write
        // row 7, column SubIndex.
        CheckFailure failure =
            Document_Failure(Compose_Message({{.text = kTextSameEntryRow},
                                              MessagePiece::Number(a.row),
                                              {.text = kTextSameEntryOf},
                                              MessagePiece::Literal(tab_name(a.table)),
                                              {.text = kTextSameEntryAnd},
                                              MessagePiece::Number(b.row),
                                              {.text = kTextSameEntryOf},
                                              MessagePiece::Literal(tab_name(b.table))}),
                             b.table, b.row);
        failure.column = kSubIndex;
        return failure;
    }

    // The first SubIndex 0 entry of an object that has other SubIndex entries too.
    std::unordered_set<long long> indexes_with_subs;
    // Collects every Index that has at least one non-zero SubIndex, from either table.
    for (const ObjectEntry &entry : entries)
        if (entry.sub != 0)
            indexes_with_subs.insert(entry.index);
    // Index 0x2000 with SubIndex 0 in the read table and SubIndex 1 in the write table fails at
    // the SubIndex 0 row. Index 0x2001 with only SubIndex 0 passes.
    for (const ObjectEntry &zero : entries) {
        if (zero.sub != 0 || !indexes_with_subs.contains(zero.index))
            continue;
        const int text = zero.table == kRead ? kTextSubIndexZeroRead : kTextSubIndexZeroWrite;
        CheckFailure failure = Document_Failure(
            Row_Error_Message(Error_Row_Text(zero.table), zero.row, text), zero.table, zero.row);
        failure.column = kSubIndex;
        // The chosen message id is also stored in the failure, beside the composed message.
        failure.text = text;
        return failure;
    }
    return std::nullopt;
}

} // namespace gx
