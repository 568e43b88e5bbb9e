#include "can/pgn_capture.h"

#include "common/text_util.h"

namespace gx {

namespace {

// A span of a long group: Start Byte from 0, and the span's end within the group's limit.
long long Check_Span(RowCheck &row, const CaptureColumns &columns, long long limit, int start_text,
                     int sum_text) {
    row.Range(columns.start, 0, limit, start_text);
    const long long start = row.Number64(columns.start);
    const long long count = row.Number64(columns.count);
    row.Fail_At(columns.count, count < 0 || start + count > limit, sum_text);
    return count;
}

} // namespace

long long Check_Capture(RowCheck &row, const CaptureColumns &columns, const CaptureTexts &texts) {
    if (row.Cell(columns.transport) == "Y")
        return Check_Span(row, columns, kTransportMaxByte, texts.transport_start,
                          texts.transport_sum);
    if (columns.fast_packet >= 0 && row.Cell(columns.fast_packet) == "Y")
        return Check_Span(row, columns, kFastPacketMaxByte, texts.fast_start, texts.fast_sum);

    const bool start_empty = Trim_View(row.Cell(columns.start)).empty();
    const bool count_empty = Trim_View(row.Cell(columns.count)).empty();
    if (start_empty && count_empty)
        return 8; // the whole frame
    row.Fail_At(start_empty ? columns.start : columns.count, start_empty != count_empty,
                texts.both);
    row.Range(columns.start, 1, 8, texts.frame_start).Range(columns.count, 1, 8, texts.frame_count);
    const long long start = row.Number64(columns.start);
    const long long count = row.Number64(columns.count);
    row.Fail_At(columns.count, start + count > 8, texts.frame_sum);
    // A single frame with its bytes named counts them on top of the frame's own 8.
    return count + 8;
}

} // namespace gx
