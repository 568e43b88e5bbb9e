/*
 * Builds the schema of the SDO client document and checks its two tables, read (values stored in
 * the input array) and write (values taken from the output array). Both tables open with the same
 * five columns from Request_Columns and then differ: the write table puts On_Change before its
 * byte positions, so its address columns start one column later. Controllo_dati checks the read
 * table, then the write table, and returns the first failure. Each table's byte positions are
 * bounded by that table's array size, which On_Reset sets back to kCANopenDataBytes.
 */
#include "canopen/sdo_client_tables.h"

namespace gx {

namespace {

// The columns before the poll time, the same in both tables; `first_header` is the header of
// column 0, `first_hint` and `first_text` those of the device ID.
std::vector<RuleColumn> Request_Columns(int first_header, int first_hint, int first_text) {
    // Column 0 is the row number, and columns 1 to 4 match kDeviceId to kNByte. Each header, hint
    // and text id is the first one plus the column's offset, so a caller passes only the first
    // three ids. NByte accepts only 1, 2 or 4.
    return {
        Row_Number_Column(first_header),
        {.attribute = "Device_ID",
         .header = first_header + 1,
         .hint = first_hint,
         .check = In_Range(1, 127, first_text)},
        {.attribute = "Index",
         .header = first_header + 2,
         .hint = first_hint + 1,
         .check = In_Range(0x1000, 0xFFFF, first_text + 1)},
        {.attribute = "SubIndex",
         .header = first_header + 3,
         .hint = first_hint + 2,
         .check = In_Range(0, 255, first_text + 2)},
        {.attribute = "NByte",
         .header = first_header + 4,
         .hint = first_hint + 3,
         .check = One_Of({1, 2, 4}, first_text + 3)},
    };
}

// Upper bound of Poll_Time in both tables. The read table requires at least 1, while the write
// table also accepts 0.
constexpr long long kMaxTime = 100000000;

} // namespace

RuleDocumentSchema SDO_Client_CANopen_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::SDO_Client_CANopen,
                              .root = "SDO_Client_CANopen",
                              .version = "1.000",
                              .error_row_text = 2660};
    schema.window = Standard_Window_Texts({.first = 2600, .delete_question = 2679, .width = 798});

    std::vector<RuleColumn> read = Request_Columns(2616, 2639, 2661);
    // Column 5 (kPollTime). The address columns that follow start at column 6, which is
    // kReadAddressB1.
    read.push_back({.attribute = "Poll_Time",
                    .header = 2621,
                    .hint = 2643,
                    .check = In_Range(1, kMaxTime, 2665)});
    // The 4 matches NByte's largest allowed value, so a row has one position column for each byte
    // it can carry.
    Append_Columns(read, Address_Columns(2622, 2644, 2666, 4));
    read.push_back({.attribute = "Mnemonic", .header = 2626, .hint = 2648});
    // The read table's byte positions, as many as the row's NByte, refer to the input array.
    schema.tables.push_back(CANopen_Table("SDO_Read", 2614, "sga", SDOClientTables::kRows,
                                          std::move(read),
                                          Address_Span(DataArray::Input, "NByte")));

    std::vector<RuleColumn> write = Request_Columns(2627, 2649, 2670);
    // In the write table, Poll_Time at column 5 is followed by On_Change at 6 (kOnChange) and the
    // addresses from 7 (kWriteAddressB1). The enum depends on this push order.
    write.push_back({.attribute = "Poll_Time",
                     .header = 2632,
                     .hint = 2653,
                     .check = In_Range(0, kMaxTime, 2674)});
    write.push_back(Check_Column("On_Change", 2633, 2654));
    Append_Columns(write, Address_Columns(2634, 2655, 2675, 4));
    write.push_back({.attribute = "Mnemonic", .header = 2638, .hint = 2659});
    schema.tables.push_back(CANopen_Table("SDO_Write", 2615, "sgb", SDOClientTables::kRows,
                                          std::move(write),
                                          Address_Span(DataArray::Output, "NByte")));
    return schema;
}

SDOClientTables::SDOClientTables() : RuleTables(SDO_Client_CANopen_Schema()) {}

void SDOClientTables::On_Reset() {
    // Both sizes go back to their defaults, so the byte-position limits in Controllo_dati do too.
    PROFINET_NByte_IN = kCANopenDataBytes;
    PROFINET_NByte_OUT = kCANopenDataBytes;
}

std::optional<CheckFailure> SDOClientTables::Controllo_dati() const {
    for (int table : {kRead, kWrite}) {
        const bool read = table == kRead;
        // The highest byte position allowed. With PROFINET_NByte_IN at 10, positions up to 9 pass.
        const int limit = (read ? PROFINET_NByte_IN : PROFINET_NByte_OUT) - 1;
        // The first address column differs between the tables because the write table has
        // On_Change in front of its addresses.
        const int first_address = read ? kReadAddressB1 : kWriteAddressB1;
        const RuleTableSchema &schema = table_schema(table);
        auto failure = Check_Enabled_Rules(*this, table, [&](RowCheck &row) {
            row.Apply({kDeviceId, kIndex, kSubIndex, kNByte, kPollTime});
            // Only the first NByte address columns are checked, using the value the row holds.
            Check_Byte_Positions(row, schema, first_address, row.Number(kNByte), limit);
        });
        // A failure in the read table is returned before the write table is looked at.
        if (failure)
            return failure;
    }
    return std::nullopt;
}

} // namespace gx
