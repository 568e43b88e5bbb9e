/*
 * Builds the schemas of the J1939 receive and transmit tables and the checks of their rows. Each
 * table class passes its schema to RuleTables when it is constructed. Controllo_dati walks the
 * rules of table 0 with Check_Enabled_Rules and applies each rule's column checks first. It then
 * adds the rule's bytes to a total that the row lambda carries from row to row, so the first rule
 * that pushes the sum past kMaxTotalBytes fails. Receive rules take their bytes from
 * Check_Capture, and transmit rules take them from N° Byte. Transmit rows are given defaults as
 * they load, before any check runs.
 */
#include "can/j1939_frames.h"

#include "can/frame_tables.h"
#include "can/pgn_capture.h"
#include "common/text_util.h"
#include "common/xml_doc.h"

#include <utility>

namespace gx {

namespace {

// Built on the first call and returned by reference, so the DP columns of both schemas take their
// items from the same list.
const SharedListItems &Data_Pages() {
    static const SharedListItems items = Make_List_Items({"0", "1"});
    return items;
}

// Both J1939 schemas start from this; only the key column differs, and columns and spans are
// filled in by the caller.
RuleTableSchema J1939_Table(int key_column) {
    // The PGN cell is the key as it stands: a cell of blanks is a rule (and fails its check).
    return {.grid_object = "sga", .key_column = key_column, .key_trimmed = false};
}

} // namespace

RuleDocumentSchema Receive_J1939_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::J1939_Rec_Frames,
                              .root = "Receive_J1939",
                              .version = "1.000",
                              .error_row_text = 3335};
    schema.window = Standard_Window_Texts({.first = 3300, .delete_question = 3347, .width = 876});
    // Row_Number_Column is column 0, so the Column enum, starting at 1, indexes this list in
    // order; reordering the list means reordering the enum. OnReq_Time loads as "1000" when the
    // attribute is missing, and every other column loads empty.
    RuleTableSchema table = J1939_Table(ReceiveJ1939Tables::kPgn);
    table.columns = {
        Row_Number_Column(3314),
        {.attribute = "DP",
         .header = 3315,
         .hint = 3325,
         .cell = {.kind = ColumnKind::List, .items = Data_Pages()},
         .missing = "",
         .check = Not_Empty(3336)},
        {.attribute = "PGN",
         .header = 3316,
         .hint = 3326,
         .missing = "",
         .check = In_Range(0, 0xFFFF, 3337)},
        {.attribute = "SA",
         .header = 3317,
         .hint = 3327,
         .missing = "",
         .check = In_Range(0, 239, 3338)},
        Exact_Check_Column("TP", 3318, 3328),
        {.attribute = "TP_Start", .header = 3319, .hint = 3329, .missing = ""},
        {.attribute = "TP_NByte", .header = 3320, .hint = 3330, .missing = ""},
        Exact_Check_Column("Delete", 3321, 3331),
        Exact_Check_Column("OnRequest", 3322, 3332),
        {.attribute = "OnReq_Time",
         .header = 3323,
         .hint = 3333,
         .missing = "1000",
         .check = In_Range(0, 10000000, 3346)},
        {.attribute = "Mnemonic", .header = 3324, .hint = 3334, .missing = ""},
    };
    // The captured bytes are packed one rule after the other into the input array.
    table.spans = {{.array = DataArray::Input,
                    .size = "TP_NByte",
                    .rule = SpanSize::Packed_Capture,
                    .bit = "TP_Start",
                    .long_group = {"TP"}}};
    // This becomes table 0, the index that Controllo_dati passes to Check_Enabled_Rules.
    schema.tables.push_back(std::move(table));
    return schema;
}

// Unlike the receive schema, PGN runs to 0x1FFFF and SA to 255. N° Byte is checked against the
// table's own total limit, so a single rule can never pass the limit on its own.
RuleDocumentSchema Transmit_J1939_Schema() {
    using C = TransmitJ1939Tables;
    RuleDocumentSchema schema{.file = ProjectFile::J1939_Send_Frames,
                              .root = "Transmit_J1939",
                              .version = "1.000",
                              .error_row_text = 3435};
    schema.window = Standard_Window_Texts({.first = 3400, .delete_question = 3443, .width = 800});
    RuleTableSchema table = J1939_Table(C::kPgn);
    table.columns = {
        Row_Number_Column(3414),
        {.attribute = "Priority",
         .header = 3415,
         .hint = 3425,
         .missing = "",
         .check = In_Range(0, 7, 3436)},
        {.attribute = "DP",
         .header = 3416,
         .hint = 3426,
         .cell = {.kind = ColumnKind::List, .items = Data_Pages()},
         .missing = "",
         .check = Not_Empty(3437)},
        {.attribute = "PGN",
         .header = 3417,
         .hint = 3427,
         .missing = "",
         .check = In_Range(0, 0x1FFFF, 3438)},
        {.attribute = "SA",
         .header = 3418,
         .hint = 3428,
         .missing = "",
         .check = In_Range(0, 255, 3439)},
        {.attribute = "TP_NByte",
         .header = 3419,
         .hint = 3429,
         .missing = "",
         .check = In_Range_With_Limit(0, C::kMaxTotalBytes, 3440)},
        Exact_Check_Column("On_Request", 3420, 3430),
        Exact_Check_Column("On_Data_Change", 3421, 3431),
        Exact_Check_Column("On_Timer", 3422, 3432),
        {.attribute = "SendTimer",
         .header = 3423,
         .hint = 3433,
         .missing = "",
         .check = In_Range(1, 65535, 3442)},
        {.attribute = "Mnemonic", .header = 3424, .hint = 3434, .missing = ""},
    };
    // The groups sent take their bytes one after the other from the output array.
    table.spans = {
        {.array = DataArray::Output, .size = "TP_NByte", .rule = SpanSize::Packed_Bytes}};
    schema.tables.push_back(std::move(table));
    return schema;
}

ReceiveJ1939Tables::ReceiveJ1939Tables() : RuleTables(Receive_J1939_Schema()) {}

std::optional<CheckFailure> ReceiveJ1939Tables::Controllo_dati() const {
    static constexpr CaptureColumns kCapture{
        .transport = kTransport, .start = kStartByte, .count = kByteCount};
    static constexpr CaptureTexts kTexts{.transport_start = 3339,
                                         .transport_sum = 3340,
                                         .both = 3341,
                                         .frame_start = 3342,
                                         .frame_count = 3343,
                                         .frame_sum = 3344};
    // The total is reset on each call and captured by reference across rows. For example, captures
    // of 1000 and 500 bytes reach 1500 > 1440, and the second rule fails with the total's message.
    long long total = 0;
    // Column checks come first, so a row that has already failed adds nothing to the total.
    // Check_Capture still runs as the argument of Add_To_Byte_Total, but its result is dropped.
    // For example, a single frame with Start Byte 3 and N° Byte 4 adds 4 + 8 = 12.
    return Check_Enabled_Rules(*this, 0, [&total](RowCheck &row) {
        row.Apply({kDataPage, kPgn, kSourceAddress});
        Add_To_Byte_Total(row, Check_Capture(row, kCapture, kTexts), total, kMaxTotalBytes, 3345);
        // Request Time is checked only for rules with On Request ticked; otherwise the cell may
        // hold any text.
        if (row.Ticked(kOnRequest))
            row.Apply(kRequestTime);
    });
}

TransmitJ1939Tables::TransmitJ1939Tables() : RuleTables(Transmit_J1939_Schema()) {}

std::optional<CheckFailure> TransmitJ1939Tables::Controllo_dati() const {
    // For example, three rules of 200 bytes each give totals of 200, 400 and 600; the third passes
    // 512 and fails.
    long long total = 0;
    return Check_Enabled_Rules(*this, 0, [&total](RowCheck &row) {
        // Number64 on the next line reads N° Byte only after its range check here, so a row that
        // gets that far has a count from 0 to 512.
        row.Apply({kPriority, kDataPage, kPgn, kSourceAddress, kByteCount});
        Add_To_Byte_Total(row, row.Number64(kByteCount), total, kMaxTotalBytes, 3441);
        // Send Timer is checked only when On Timer is ticked.
        if (row.Ticked(kOnTimer))
            row.Apply(kSendTimer);
    });
}

void TransmitJ1939Tables::On_Row_Loaded(int table, int row, const pugi::xml_node &element) {
    // This runs before any check. Only a truly empty cell becomes "8"; a cell of blanks is kept as
    // it is.
    if (Cell(table, row, kByteCount).empty())
        Set_Cell(table, row, kByteCount, "8");
    // A row without T_Type keeps the three send boxes it loaded from their own attributes.
    const std::optional<std::string> older_form = Attribute_Text(element, "T_Type");
    if (!older_form)
        return;
    // The comparison ignores case, so "on timer" ticks On Timer. On Request is cleared whatever
    // the value, and any value other than the two matched leaves all three boxes at "N".
    const std::string send_type = To_Upper_Ascii(*older_form);
    Set_Cell(table, row, kOnRequest, "N");
    Set_Cell(table, row, kOnDataChange, send_type == "ON DATA CHANGE" ? "Y" : "N");
    Set_Cell(table, row, kOnTimer, send_type == "ON TIMER" ? "Y" : "N");
}

} // namespace gx
