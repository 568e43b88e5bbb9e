/*
 * Describes the DeviceNet network document as one 64-row rule table keyed by its ID column, and
 * checks the enabled rows against the column ranges: 0 to 63 for ID and 0 to 65535 for each byte
 * count.
 */
#include "devicenet/dnet_network.h"

namespace gx {

RuleDocumentSchema DeviceNet_Network_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::DNETM_Net,
                              .root = "DNET_Net",
                              .version = "1.000",
                              .error_row_text = 3023};
    schema.window = Standard_Window_Texts({.first = 3000, .delete_question = 3027, .width = 745});
    RuleTableSchema table{.grid_object = "ASG",
                          .row_count = DeviceNetNetworkTables::kRows,
                          .key_column = DeviceNetNetworkTables::kId,
                          .key_trimmed = false};
    // The column order must match the Column enum: the row number sits at 0, then ID is kId (1),
    // NB_IN is kByteIn (2), NB_OUT is kByteOut (3) and Mnemonic is kMnemonic (4).
    table.columns = {
        Row_Number_Column(3014),
        {.attribute = "ID", .header = 3015, .hint = 3019, .check = In_Range(0, 63, 3024)},
        {.attribute = "NB_IN", .header = 3016, .hint = 3020, .check = In_Range(0, 65535, 3025)},
        {.attribute = "NB_OUT", .header = 3017, .hint = 3021, .check = In_Range(0, 65535, 3026)},
        {.attribute = "Mnemonic", .header = 3018, .hint = 3022, .missing = ""},
    };
    schema.tables.push_back(std::move(table));
    return schema;
}

DeviceNetNetworkTables::DeviceNetNetworkTables() : RuleTables(DeviceNet_Network_Schema()) {}

std::optional<CheckFailure> DeviceNetNetworkTables::Controllo_dati() const {
    // Only table 0 is checked, and only its three numeric columns; Mnemonic has no check.
    return Check_Enabled_Rules(*this, 0, [](RowCheck &row) {
        row.Apply({kId, kByteIn, kByteOut});
    });
}

} // namespace gx
