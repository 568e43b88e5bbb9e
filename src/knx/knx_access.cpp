/*
 * Describes and checks the KNX access table. The schema names the XML file and root and defines
 * one table of 1024 rules with its columns, the defaults for missing attributes, and the span each
 * rule takes in the shared data array. KNXAccessTables loads cells through that schema and
 * validates each enabled row in Controllo_dati. On_Reset restores the data-array size that the
 * Position and data-end checks use, and Load_Cell replaces unknown priorities with Normal.
 */
#include "knx/knx_access.h"

#include "common/checks.h"
#include "common/text_util.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace gx {

namespace {

// The four priority names accepted on load and by the check. They match the Priority list items,
// and Is_Priority compares them exactly, so case matters.
constexpr std::array<std::string_view, 4> kPriorities = {"System", "Urgent", "Normal", "Low"};
// Upper bound of the Poll_Time and TimeOut cells.
constexpr long long kMaxTime = 100000000;

const SharedListItems &Apci_Items() {
    static const SharedListItems items = Make_List_Items({"Read", "Write"});
    return items;
}
const SharedListItems &Priority_Items() {
    static const SharedListItems items = Make_List_Items({"System", "Urgent", "Normal", "Low"});
    return items;
}
const SharedListItems &Format_Items() {
    static const SharedListItems items =
        Make_List_Items({"None", "Swap16", "Swap32", "Swap All", "Int to Float", "Float to Int",
                         "Float16 to Float32", "Float16 to Int"});
    return items;
}
const SharedListItems &Bit_Mode_Items() {
    static const SharedListItems items =
        Make_List_Items({"No", "0", "1", "2", "3", "4", "5", "6", "7"});
    return items;
}

bool Is_Priority(std::string_view text) {
    return std::find(kPriorities.begin(), kPriorities.end(), text) != kPriorities.end();
}

// Addresses are judged trimmed; a destination without "." is a group address.
bool Valid_Source(std::string_view cell) {
    return Check_KNX_Address(Trim_View(cell), false, true) == 0;
}
bool Valid_Destination(std::string_view cell) {
    const std::string_view text = Trim_View(cell);
    // The second argument tells Check_KNX_Address to judge the text as a group address when it has
    // no dot; the source is always judged with false.
    return Check_KNX_Address(text, Has_No_Dot(text), true) == 0;
}

} // namespace

// Example: a bit-mode rule in a standard frame may span 112 bits, the same frame in bytes 14;
// extended frames allow 2040 bits or 255 bytes.
int KNX_Length_Limit(bool bit_mode, bool extended) {
    if (bit_mode)
        return extended ? 2040 : 112;
    return extended ? 255 : 14;
}

RuleDocumentSchema KNX_Access_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::KNX_SetAccess,
                              .root = "BACnet_to_KNX",
                              .version = "1.000",
                              .error_row_text = 3548};
    schema.window = Standard_Window_Texts({.first = 3500, .delete_question = 3560, .width = 1205});
    using K = KNXAccessTables;
    RuleTableSchema table{.section = "KNX_in_Write",
                          .grid_object = "ACG_KNX_in_Write",
                          .row_count = K::kRows,
                          .key_column = K::kSourceAddress,
                          .enable_column = K::kEnable};
    // The column order must follow the Column enum in the header, because the check code reads
    // cells by those values. Row number sits at 0, Enable at kEnable = 1, and so on to Mnemonic at
    // 18.
    table.columns = {
        Row_Number_Column(3514),
        Enable_Column(3515, 3531),
        {.attribute = "Source_Address",
         .header = 3516,
         .hint = 3532,
         .check = Checked_In_Code(3549)},
        {.attribute = "Destination_Address",
         .header = 3517,
         .hint = 3533,
         .check = Checked_In_Code(3551)},
        {.attribute = "APCI",
         .header = 3518,
         .hint = 3534,
         .cell = {.kind = ColumnKind::List_Free_Entry, .items = Apci_Items()},
         .check = Checked_In_Code(3552)},
        {.attribute = "Priority",
         .header = 3519,
         .hint = 3535,
         .cell = {.kind = ColumnKind::List, .items = Priority_Items()},
         .missing = "Normal",
         .check = Checked_In_Code(3553)},
        {.attribute = "Format",
         .header = 3520,
         .hint = 3536,
         .cell = {.kind = ColumnKind::List, .items = Format_Items()},
         .missing = "None",
         .check = Not_Empty(3554)},
        {.attribute = "MultiplicationFactor",
         .header = 3561,
         .hint = 3563,
         .missing = "",
         .check = Checked_In_Code(3565)},
        Check_Column("Extended", 3521, 3537, std::nullopt, TickRule::Upper_Case_Y),
        Check_Column("ReTest", 3522, 3538),
        Check_Column("On_Command", 3523, 3540, "N"),
        Check_Column("On_Change", 3524, 3541),
        Check_Column("On_Timer", 3525, 3542, "N", TickRule::Upper_Case_Y),
        {.attribute = "Poll_Time",
         .header = 3526,
         .hint = 3543,
         .check = In_Range(1, kMaxTime, 3555)},
        {.attribute = "Position",
         .header = 3527,
         .hint = 3544,
         .cell = {.kind = ColumnKind::List, .items = Make_Number_Items(0, K::kDataBytes - 1)},
         .check = Checked_In_Code(3556)},
        {.attribute = "Bit_Mode",
         .header = 3528,
         .hint = 3545,
         .cell = {.kind = ColumnKind::List, .items = Bit_Mode_Items()},
         .check = Checked_In_Code(3557)},
        {.attribute = "Length", .header = 3529, .hint = 3546, .check = Checked_In_Code(3558)},
        {.attribute = "TimeOut",
         .header = 3562,
         .hint = 3564,
         .missing = "0",
         .check = In_Range(0, kMaxTime, 3566)},
        {.attribute = "Mnemonic", .header = 3530, .hint = 3547, .cell = {.width = 96}},
    };
    // Group addresses are read and written: the rules lie in the one shared array, as bits
    // from the start bit in bit mode, else as bytes.
    table.spans = {{.array = DataArray::Shared,
                    .position = "Position",
                    .size = "Length",
                    .rule = SpanSize::Bits_From_Bit,
                    .bit = "Bit_Mode"}};
    schema.tables.push_back(std::move(table));
    return schema;
}

KNXAccessTables::KNXAccessTables() : RuleTables(KNX_Access_Schema()) {}

void KNXAccessTables::On_Reset() {
    // Each reset puts the data array back to kDataBytes, which bounds both the Position check and
    // the data-end check.
    Max_Num_Byte = kDataBytes;
}

void KNXAccessTables::Load_Cell(int table, int row, int column, std::string_view value,
                                std::string &cell) {
    // Only the Priority column is repaired here. For example, a stored "urgent" fails the exact
    // comparison and loads as Normal; every other column loads through the base class.
    if (column == kPriority && !Is_Priority(value))
        cell = "Normal";
    else
        RuleTables::Load_Cell(table, row, column, value, cell);
}

std::optional<CheckFailure> KNXAccessTables::Controllo_dati() const {
    const RuleTableSchema &schema = table_schema(0);
    // Runs the steps below on each enabled row of table 0 and returns what Check_Enabled_Rules
    // reports for them.
    return Check_Enabled_Rules(*this, 0, [&](RowCheck &row) {
        // The destination's message cites the kind it was judged as.
        const bool group = Has_No_Dot(Trim_View(row.Cell(kDestination)));
        row.Fail_At(kSourceAddress, !Valid_Source(row.Cell(kSourceAddress)),
                    Check_Text(schema, kSourceAddress))
            .Fail_At(kDestination, !Valid_Destination(row.Cell(kDestination)), group ? 3551 : 3550);
        // A service by name, or by its number.
        const std::string &apci = row.Cell(kApci);
        // The service passes by name in any case, such as "write". Otherwise it passes as a number
        // from 0 to 1023, so "512" passes and "1024" fails.
        bool apci_valid =
            Equals_Ignore_Case_Ascii(apci, "READ") || Equals_Ignore_Case_Ascii(apci, "WRITE");
        if (!apci_valid) {
            const int number = row.Number(kApci);
            apci_valid = number >= 0 && number <= 1023;
        }
        // Apply(kFormat) runs the schema's own check for Format, which is Not_Empty.
        row.Fail_At(kApci, !apci_valid, Check_Text(schema, kApci))
            .Fail_At(kPriority, !Is_Priority(row.Cell(kPriority)), Check_Text(schema, kPriority))
            .Apply(kFormat);
        const std::string_view factor = Trim_View(row.Cell(kMulFactor));
        // An empty factor passes. Otherwise the factor must parse as a float with the separator
        // from Decimal_Separator().
        row.Fail_At(kMulFactor, !factor.empty() && !Text_To_Float(factor, Decimal_Separator()).ok,
                    Check_Text(schema, kMulFactor));
        // The poll time is checked only for rules that run on a timer.
        if (row.Ticked(kOnTimer))
            row.Apply(kPollTime);
        row.Range_With_Limit(kPosition, 0, Max_Num_Byte - 1, Check_Text(schema, kPosition));
        // Any Bit_Mode other than "No" in any case means bit mode, and the cell is then
        // range-checked as a start bit from 0 to 7.
        const bool bit_mode = !Equals_Ignore_Case_Ascii(row.Cell(kBitMode), "NO");
        if (bit_mode)
            row.Range(kBitMode, 0, 7, Check_Text(schema, kBitMode));
        const bool extended = row.Ticked(kExtended);
        // The length must lie between 1 and KNX_Length_Limit; for example, at most 112 in bit mode
        // without Extended.
        row.Range_With_Limit(kLength, 1, KNX_Length_Limit(bit_mode, extended),
                             Check_Text(schema, kLength));
        // The span end is computed only when no earlier check failed, so the numbers it reads have
        // passed their own checks.
        if (!row.failed()) {
            const long long length = row.Number(kLength);
            // Bit mode rounds the bits plus the start bit up to whole bytes. Length 10 from bit 3
            // gives (10+3+7)/8 = 2 bytes; at Position 1499 that reaches 1501 > 1500 and fails with
            // text 3559.
            const long long bytes = bit_mode ? (length + row.Number(kBitMode) + 7) / 8 : length;
            row.Fail_At(kLength, row.Number(kPosition) + bytes > Max_Num_Byte, 3559, Max_Num_Byte);
        }
        // TimeOut runs its schema rule, 0 to kMaxTime, after the span check.
        row.Apply(kTimeOut);
    });
}

} // namespace gx
