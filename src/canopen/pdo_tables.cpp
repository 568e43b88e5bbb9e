/*
 * Defines the PDO document: its root, version, window texts and two tables, receive and transmit.
 * Both tables share row number, COB-ID, dimension and eight address columns, and each adds columns
 * of its own. PDOTables also runs the data check on them. On_Reset sets the byte counts that
 * Controllo_dati later turns into the limit for byte positions.
 */
#include "canopen/pdo_tables.h"

namespace gx {

namespace {

// Receive and transmit tables hold the same first columns; their texts follow one another in
// the text table, `first` being the header of column 0.
std::vector<RuleColumn> PDO_Columns(int first_header, int first_hint, int first_text) {
    // Texts are consecutive: each column's header, hint and check texts follow those of the
    // previous column, e.g. COB-ID uses first_header + 1 and Dimension first_header + 2.
    std::vector<RuleColumn> columns = {
        Row_Number_Column(first_header),
        {.attribute = "COB-ID",
         .header = first_header + 1,
         .hint = first_hint,
         .check = In_Range(0, 2047, first_text)},
        {.attribute = "Dimension",
         .header = first_header + 2,
         .hint = first_hint + 1,
         .check = In_Range(1, 8, first_text + 1)},
    };
    // Adds eight address columns, one per possible data byte, matching the Dimension limit of 8.
    Append_Columns(columns, Address_Columns(first_header + 3, first_hint + 2, first_text + 2, 8));
    return columns;
}

} // namespace

RuleDocumentSchema PDO_CANopen_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::PDO_CANopen,
                              .root = "PDO_CANopen",
                              .version = "1.000",
                              .error_row_text = 2568};
    schema.window = Standard_Window_Texts({.first = 2500, .delete_question = 2591, .width = 798});

    std::vector<RuleColumn> receive = PDO_Columns(2516, 2543, 2569);
    receive.push_back(
        {.attribute = "TimeOut", .header = 2527, .hint = 2553, .check = In_Range(0, 65535, 2579)});
    receive.push_back({.attribute = "Mnemonic", .header = 2528, .hint = 2554});
    schema.tables.push_back(CANopen_Table("Receive_PDO", 2514, "sga", PDOTables::kRows,
                                          std::move(receive),
                                          Address_Span(DataArray::Input, "Dimension")));

    std::vector<RuleColumn> transmit = PDO_Columns(2529, 2555, 2580);
    transmit.push_back({.attribute = "Send_Time",
                        .header = 2540,
                        .hint = 2565,
                        .check = In_Range(0, 100000000, 2590)});
    transmit.push_back(Check_Column("On_Change", 2541, 2566));
    transmit.push_back({.attribute = "Mnemonic", .header = 2542, .hint = 2567});
    schema.tables.push_back(CANopen_Table("Transmit_PDO", 2515, "sgb", PDOTables::kRows,
                                          std::move(transmit),
                                          Address_Span(DataArray::Output, "Dimension")));
    return schema;
}

PDOTables::PDOTables() : RuleTables(PDO_CANopen_Schema()) {}

void PDOTables::On_Reset() {
    // Both directions start with the same byte count.
    PROFINET_NByte_IN = kCANopenDataBytes;
    PROFINET_NByte_OUT = kCANopenDataBytes;
}

std::optional<CheckFailure> PDOTables::Controllo_dati() const {
    for (int table : {kReceive, kTransmit}) {
        // The limit passed on is one less than the byte count of that direction, e.g. 7 for 8
        // bytes.
        const int limit = (table == kReceive ? PROFINET_NByte_IN : PROFINET_NByte_OUT) - 1;
        const RuleTableSchema &schema = table_schema(table);
        auto failure = Check_Enabled_Rules(*this, table, [&](RowCheck &row) {
            row.Apply({kCobId, kDimension});
            Check_Byte_Positions(row, schema, kAddressB1, row.Number(kDimension), limit);
            row.Apply(kTimeOut); // Send Time in the transmit table
        });
        // The first failing table stops the check, so a receive error is reported before any
        // transmit error.
        if (failure)
            return failure;
    }
    return std::nullopt;
}

} // namespace gx
