/*
 * Builds the NMEA 2000 receive and transmit schemas and their row checks, following the J1939
 * pattern: each class passes its schema to RuleTables, and Controllo_dati applies the column
 * checks of each rule of table 0 and then adds the rule's bytes to a running total checked against
 * kMaxTotalBytes. Receive rules count their bytes through Check_Capture, which here also knows the
 * Fast Packet column. Transmit rules count N° Byte. Neither table has a Data Page column, and the
 * receive table has no request columns, so its checks end with the byte total.
 */
#include "can/nmea_frames.h"

#include "can/frame_tables.h"
#include "can/pgn_capture.h"

#include <utility>

namespace gx {

namespace {

// Both documents carry the same root name; stored transmit documents have it too.
constexpr const char *kRoot = "Receive_NMEA_2000";

// The grid has kNmeaRuleRows rows, unlike the J1939 tables, which leave the row count to the
// schema's default.
RuleTableSchema Nmea_Table(int key_column) {
    // The PGN cell is the key as it stands, as in the J1939 tables.
    return {.grid_object = "sga",
            .row_count = kNmeaRuleRows,
            .key_column = key_column,
            .key_trimmed = false};
}

} // namespace

RuleDocumentSchema Receive_NMEA_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::NMEA_Rec_Frames,
                              .root = kRoot,
                              .version = "1.000",
                              .error_row_text = 3631};
    schema.window = Standard_Window_Texts({.first = 3600, .delete_question = 3643, .width = 810});
    // The Column enum starts at 1 after the row-number column and must follow the order of the
    // list below.
    RuleTableSchema table = Nmea_Table(ReceiveNMEATables::kPgn);
    table.columns = {
        Row_Number_Column(3614),
        {.attribute = "PGN",
         .header = 3615,
         .hint = 3623,
         .missing = "",
         .check = In_Range(0, 0x1FFFF, 3632)},
        {.attribute = "SA",
         .header = 3616,
         .hint = 3624,
         .missing = "",
         .check = In_Range(0, 239, 3633)},
        Exact_Check_Column("TP", 3617, 3625),
        Exact_Check_Column("FP", 3618, 3626),
        {.attribute = "TP_Start", .header = 3619, .hint = 3627, .missing = ""},
        {.attribute = "TP_NByte", .header = 3620, .hint = 3628, .missing = ""},
        Exact_Check_Column("Delete", 3621, 3629),
        {.attribute = "Mnemonic", .header = 3622, .hint = 3630, .missing = ""},
    };
    // Packed into the input array as in the J1939 tables; a fast-packet rule captures a span
    // of a long group too.
    table.spans = {{.array = DataArray::Input,
                    .size = "TP_NByte",
                    .rule = SpanSize::Packed_Capture,
                    .bit = "TP_Start",
                    .long_group = {"TP", "FP"}}};
    // Table 0 is the one that Controllo_dati checks.
    schema.tables.push_back(std::move(table));
    return schema;
}

// The transmit table has a Fast Packet box but no Transport box. SA stops at 239 here, where the
// J1939 transmit table allows 255.
RuleDocumentSchema Transmit_NMEA_Schema() {
    using C = TransmitNMEATables;
    RuleDocumentSchema schema{.file = ProjectFile::NMEA_Send_Frames,
                              .root = kRoot,
                              .version = "1.000",
                              .error_row_text = 3735};
    schema.window = Standard_Window_Texts({.first = 3700, .delete_question = 3742, .width = 810});
    RuleTableSchema table = Nmea_Table(C::kPgn);
    table.columns = {
        Row_Number_Column(3714),
        {.attribute = "Priority",
         .header = 3715,
         .hint = 3725,
         .missing = "",
         .check = In_Range(0, 7, 3736)},
        {.attribute = "PGN",
         .header = 3716,
         .hint = 3726,
         .missing = "",
         .check = In_Range(0, 0x1FFFF, 3737)},
        {.attribute = "SA",
         .header = 3717,
         .hint = 3727,
         .missing = "",
         .check = In_Range(0, 239, 3738)},
        Exact_Check_Column("FP", 3718, 3728),
        {.attribute = "TP_NByte",
         .header = 3719,
         .hint = 3729,
         .missing = "",
         .check = In_Range_With_Limit(0, C::kMaxTotalBytes, 3739)},
        Exact_Check_Column("On_Request", 3720, 3730),
        Exact_Check_Column("On_Data_Change", 3721, 3731),
        Exact_Check_Column("On_Timer", 3722, 3732),
        {.attribute = "SendTimer",
         .header = 3723,
         .hint = 3733,
         .missing = "",
         .check = In_Range(1, 65535, 3741)},
        {.attribute = "Mnemonic", .header = 3724, .hint = 3734, .missing = ""},
    };
    // Fast Packet does not change the span: every rule's N° Byte bytes are packed in turn from the
    // output array.
    table.spans = {
        {.array = DataArray::Output, .size = "TP_NByte", .rule = SpanSize::Packed_Bytes}};
    schema.tables.push_back(std::move(table));
    return schema;
}

ReceiveNMEATables::ReceiveNMEATables() : RuleTables(Receive_NMEA_Schema()) {}

std::optional<CheckFailure> ReceiveNMEATables::Controllo_dati() const {
    // fast_packet is set here, so Check_Capture reads the Fast Packet box; the J1939 table leaves
    // it at -1.
    static constexpr CaptureColumns kCapture{.transport = kTransport,
                                             .fast_packet = kFastPacket,
                                             .start = kStartByte,
                                             .count = kByteCount};
    static constexpr CaptureTexts kTexts{.transport_start = 3634,
                                         .transport_sum = 3635,
                                         .fast_start = 3636,
                                         .fast_sum = 3637,
                                         .both = 3638,
                                         .frame_start = 3639,
                                         .frame_count = 3640,
                                         .frame_sum = 3641};
    // The total is reset for each check run and shared by all rows. For example, two fast-packet
    // rules of 223 bytes and one of 100 reach 546 > 512, and the third rule fails.
    long long total = 0;
    return Check_Enabled_Rules(*this, 0, [&total](RowCheck &row) {
        // PGN and SA come first; once either fails, Add_To_Byte_Total ignores the captured bytes.
        row.Apply({kPgn, kSourceAddress});
        Add_To_Byte_Total(row, Check_Capture(row, kCapture, kTexts), total, kMaxTotalBytes, 3642);
    });
}

TransmitNMEATables::TransmitNMEATables() : RuleTables(Transmit_NMEA_Schema()) {}

std::optional<CheckFailure> TransmitNMEATables::Controllo_dati() const {
    long long total = 0;
    // This matches the J1939 transmit check without Data Page. N° Byte's range check, with its
    // limit of 512, runs before its value is added to the total.
    return Check_Enabled_Rules(*this, 0, [&total](RowCheck &row) {
        row.Apply({kPriority, kPgn, kSourceAddress, kByteCount});
        Add_To_Byte_Total(row, row.Number64(kByteCount), total, kMaxTotalBytes, 3740);
        // Send Timer must be between 1 and 65535 only when On Timer is ticked.
        if (row.Ticked(kOnTimer))
            row.Apply(kSendTimer);
    });
}

} // namespace gx
