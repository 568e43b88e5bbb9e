/*
 * Defines the EtherNet/IP scanner rule document: a ten-row table of slave connections with enable
 * flag, IP address, input and output spans, poll time, T > O and O > T instance and
 * connection-point numbers, header sizes and mnemonic, plus an Import EDS button. Controllo_dati
 * checks each row the rule walk yields, skipping disabled rows before the key, and then compares
 * the summed input and output byte counts with the gateway's capacity. Import_Connection writes
 * the path cells of a connection picked in the EDS chooser into the first free row.
 */
#include "ethernetip/ethernetip_master.h"

#include "common/text_util.h"

#include <utility>

namespace gx {

namespace {

// Built once and shared by both header-size columns; its single item lets the user pick Default.
const SharedListItems &Header_Items() {
    static const SharedListItems items = Make_List_Items({"Default"});
    return items;
}

// A numeric column whose missing attribute reads as empty; its range check runs only where
// Controllo_dati applies it.
RuleColumn Number_Column(std::string attribute, int header, int hint, long long low, long long high,
                         int text, int width = 0) {
    return {.attribute = std::move(attribute),
            .header = header,
            .hint = hint,
            .cell = {.width = width},
            .missing = "",
            .check = In_Range(low, high, text)};
}

// Free-entry list: the user picks Default or types a number; a missing attribute reads as Default,
// and the 0-7 check is applied only to a cell that is not Default.
RuleColumn Header_Column(std::string attribute, int header, int hint, int text) {
    return {.attribute = std::move(attribute),
            .header = header,
            .hint = hint,
            .cell = {.kind = ColumnKind::List_Free_Entry, .items = Header_Items(), .width = 125},
            .missing = "Default",
            .check = In_Range(0, 7, text)};
}

// Case and surrounding blanks are ignored: " default " and "DEFAULT" both count.
bool Is_Default(const std::string &cell) {
    return To_Upper_Ascii(Trim_View(cell)) == "DEFAULT";
}

} // namespace

RuleDocumentSchema EtherNetIP_Master_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::EtherNetIP_Master_Rules,
                              .root = "EtherNetIP_Master_Access",
                              .version = "1.000",
                              .error_row_text = 4031};
    schema.window = Standard_Window_Texts({.first = 4000, .delete_question = 4040, .width = 1180});
    schema.window.extra_buttons = {{.object = "Btn_Import_EDS", .caption = 4059, .hint = 4060}};

    using C = EtherNetIPMasterTables;
    // Rows are keyed on the IP address and switched on and off by the Enable column.
    RuleTableSchema table{.grid_object = "ACG",
                          .row_count = C::kRows,
                          .key_column = C::kIPAddress,
                          .enable_column = C::kEnable,
                          .walk = RuleWalk::Skip_Disabled_Before_Key};
    table.columns = {
        Row_Number_Column(4014),
        Enable_Column(4015, 4023, "N", TickRule::Upper_Case_Y),
        {.attribute = "IP_Address",
         .header = 4016,
         .hint = 4024,
         .missing = "",
         .check = Valid_IP_Parts(4032)},
        Number_Column("Start_Input", 4017, 4025, 0, 65535, 4033),
        Number_Column("Num_Input", 4018, 4026, 0, 65535, 4034),
        Number_Column("Start_Output", 4019, 4027, 0, 65535, 4035),
        Number_Column("Num_Output", 4020, 4028, 0, 65535, 4036),
        Number_Column("Time_Poll", 4021, 4029, 1, 100000000, 4037),
        Number_Column("Instance_T_O", 4041, 4043, 0, 65535, 4045, 125),
        Number_Column("Connection_Point_T_O", 4047, 4049, 0, 65535, 4051, 125),
        Number_Column("Instance_O_T", 4042, 4044, 0, 65535, 4046, 125),
        Number_Column("Connection_Point_O_T", 4048, 4050, 0, 65535, 4052, 125),
        Header_Column("Dim_Header_T_O", 4053, 4055, 4057),
        Header_Column("Dim_Header_O_T", 4054, 4056, 4058),
        {.attribute = "Mnemonic", .header = 4022, .hint = 4030, .missing = ""},
    };
    // Each connection fills input bytes and reads output bytes.
    table.spans = {
        {.array = DataArray::Input, .position = "Start_Input", .size = "Num_Input"},
        {.array = DataArray::Output, .position = "Start_Output", .size = "Num_Output"},
    };
    schema.tables.push_back(std::move(table));
    return schema;
}

EtherNetIPMasterTables::EtherNetIPMasterTables() : RuleTables(EtherNetIP_Master_Schema()) {}

std::optional<CheckFailure> EtherNetIPMasterTables::Controllo_dati() const {
    // Totals over the checked rows, compared with kTotalBytes only after every row has passed.
    long long inputs = 0;
    long long outputs = 0;
    auto failure = Check_Enabled_Rules(*this, 0, [&](RowCheck &row) {
        row.Apply({kIPAddress, kStartInput, kNumInput, kStartOutput, kNumOutput, kTimePoll,
                   kInstanceTO, kConnPointTO, kInstanceOT, kConnPointOT});
        // Default is not a number, so the 0-7 check runs only on a typed value; e.g. "3" is
        // checked, "default" is not.
        if (!Is_Default(row.Cell(kDimHeaderTO)))
            row.Apply(kDimHeaderTO);
        if (!Is_Default(row.Cell(kDimHeaderOT)))
            row.Apply(kDimHeaderOT);
        // E.g. three checked rows of 500 input bytes total 1500, above 1438, so the input message
        // is returned.
        inputs += row.Number(kNumInput);
        outputs += row.Number(kNumOutput);
    });
    // A row failure is reported before any total is tested.
    if (failure)
        return failure;
    // Inputs are tested before outputs, so when both overflow only the input message is returned.
    if (inputs > kTotalBytes)
        return Document_Failure(
            Compose_Message({{.text = 4038}, MessagePiece::Number(kTotalBytes)}));
    if (outputs > kTotalBytes)
        return Document_Failure(
            Compose_Message({{.text = 4039}, MessagePiece::Number(kTotalBytes)}));
    return std::nullopt;
}

int EtherNetIPMasterTables::Import_Connection(const ConnectionCells &connection) {
    // The first free row from row 1 is taken, so imports fill the table from the top down.
    for (int row = 1; row <= Row_Count(0); ++row) {
        // A row is taken when it has an address or a T > O instance; cells holding only blanks
        // count as empty.
        if (!Trim_View(Cell(0, row, kIPAddress)).empty() ||
            !Trim_View(Cell(0, row, kInstanceTO)).empty())
            continue;
        // Only the six path cells are written; enable, address, spans, poll time and mnemonic keep
        // what they hold, and a "Default" header cell is accepted as is by the header columns.
        Set_Cell(0, row, kInstanceOT, connection[kConnCell_InstanceOT]);
        Set_Cell(0, row, kConnPointOT, connection[kConnCell_ConnPointOT]);
        Set_Cell(0, row, kInstanceTO, connection[kConnCell_InstanceTO]);
        Set_Cell(0, row, kConnPointTO, connection[kConnCell_ConnPointTO]);
        Set_Cell(0, row, kDimHeaderTO, connection[kConnCell_DimHeaderTO]);
        Set_Cell(0, row, kDimHeaderOT, connection[kConnCell_DimHeaderOT]);
        return row;
    }
    return 0;
}

} // namespace gx
