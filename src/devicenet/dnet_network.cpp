#include "devicenet/dnet_network.h"

namespace gx {

RuleDocumentSchema DeviceNet_Network_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::DNETM_Net,
                              .root = "DNET_Net",
                              .version = "1.000",
                              .error_row_text = 3023};
    RuleWindowTexts &w = schema.window;
    w.caption = 3000;
    w.description = 3001;
    w.ok = 3002;
    w.cancel = 3003;
    w.del_row = 3004;
    w.ins_row = 3005;
    w.copy_row = 3006;
    w.paste_row = 3007;
    w.ok_hint = 3008;
    w.cancel_hint = 3009;
    w.del_row_hint = 3010;
    w.ins_row_hint = 3011;
    w.copy_row_hint = 3012;
    w.paste_row_hint = 3013;
    w.delete_question = 3027;
    w.width = 745;
    w.height = 337;
    // The slaves are the rows up to the first ID cell that is empty as it stands.
    RuleTableSchema table{.grid_object = "ASG",
                          .row_count = DeviceNetNetworkTables::kRows,
                          .key_column = DeviceNetNetworkTables::kId,
                          .key_trimmed = false};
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
    return Check_Enabled_Rules(*this, 0, [](RowCheck &row) {
        row.Apply({kId, kByteIn, kByteOut});
    });
}

} // namespace gx
