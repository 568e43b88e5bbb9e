/*
 * Checks which bytes of a parameter group a J1939 or NMEA 2000 receive rule captures, and counts
 * them. Check_Capture picks a single check from the boxes: Transport ticked gives a span check
 * within 1785, otherwise Fast Packet ticked gives one within 223, otherwise the frame check within
 * bytes 1 to 8. Whatever the checks found, it then asks Captured_Bytes for the count that the
 * caller adds to the table's total.
 */
#include "can/pgn_capture.h"

#include "common/lenient_int.h"
#include "common/text_util.h"

namespace gx {

namespace {

// A span of a long group: Start Byte from 0, and the span's end within the group's limit.
void Check_Span(RowCheck &row, const CaptureColumns &columns, long long limit, int start_text,
                int sum_text) {
    row.Range(columns.start, 0, limit, start_text);
    const long long start = row.Number64(columns.start);
    const long long count = row.Number64(columns.count);
    // Only Start Byte gets a range check, so N° Byte is tested for being negative here. For
    // example, Start Byte 1780 with N° Byte 10 gives 1790 > 1785 and fails.
    row.Fail_At(columns.count, count < 0 || start + count > limit, sum_text);
}

// Bytes 1 to 8 of a single frame, or the whole frame when both cells are left empty.
void Check_Frame(RowCheck &row, const CaptureColumns &columns, const CaptureTexts &texts) {
    // Both cells are trimmed, so a cell of blanks counts as empty.
    const bool start_empty = Trim_View(row.Cell(columns.start)).empty();
    const bool count_empty = Trim_View(row.Cell(columns.count)).empty();
    if (start_empty && count_empty)
        return;
    // When only one cell is filled, the failure is marked at the empty one: an empty Start Byte
    // marks Start Byte, and an empty N° Byte marks N° Byte.
    row.Fail_At(start_empty ? columns.start : columns.count, start_empty != count_empty,
                texts.both);
    row.Range(columns.start, 1, 8, texts.frame_start).Range(columns.count, 1, 8, texts.frame_count);
    const long long start = row.Number64(columns.start);
    const long long count = row.Number64(columns.count);
    // For example, Start Byte 3 with N° Byte 5 sums to 8 and passes, while Start Byte 5 with N°
    // Byte 4 sums to 9 and fails.
    row.Fail_At(columns.count, start + count > 8, texts.frame_sum);
}

} // namespace

std::optional<long long> Captured_Bytes(bool long_group, std::string_view start,
                                        std::string_view count) {
    const bool start_empty = Trim_View(start).empty();
    const bool count_empty = Trim_View(count).empty();
    // The whole-frame case applies only to single-frame rules; a long-group rule with both cells
    // empty reaches the parse and returns nothing.
    if (!long_group && start_empty && count_empty)
        return 8; // the whole frame
    std::int64_t bytes = 0;
    // On nullopt, Check_Capture returns -1.
    if (!Try_Lenient_Int64(Trim_View(count), bytes))
        return std::nullopt;
    // For example, a single-frame rule with N° Byte 4 counts 4 + 8 = 12, and a transport rule with
    // N° Byte 4 counts 4.
    return long_group ? bytes : bytes + 8;
}

long long Check_Capture(RowCheck &row, const CaptureColumns &columns, const CaptureTexts &texts) {
    const bool transport = row.Ticked(columns.transport);
    // The -1 test keeps the J1939 table, which has no Fast Packet column, from reading a box it
    // does not have.
    const bool fast_packet = columns.fast_packet >= 0 && row.Ticked(columns.fast_packet);
    if (transport)
        Check_Span(row, columns, kTransportMaxByte, texts.transport_start, texts.transport_sum);
    else if (fast_packet)
        Check_Span(row, columns, kFastPacketMaxByte, texts.fast_start, texts.fast_sum);
    else
        Check_Frame(row, columns, texts);
    return Captured_Bytes(transport || fast_packet, row.Cell(columns.start),
                          row.Cell(columns.count))
        .value_or(-1);
}

} // namespace gx
