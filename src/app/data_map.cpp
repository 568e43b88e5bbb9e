#include "app/data_map.h"

#include "app/editor_registry.h"
#include "can/pgn_capture.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "devicenet/dnet_offsets.h"
#include "opcua/variable_document.h"
#include "project/project_context.h"
#include "text/text_table.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace gx {

namespace {

constexpr std::string_view kOpcUaWindow = "TFOPC_UA_Server_Access";
constexpr int kTextOverlap = 4160;   // "Bytes %d to %d are used by two rules: "
constexpr int kTextSpanPlace = 4161; // " table %d row %d"
constexpr int kTextUnfilled = 4162;  // "Bytes %d to %d are read by OPC UA and filled by no rule: "
constexpr int kTextUnread =
    4163; // "Bytes %d to %d are filled by a rule and read by no OPC UA variable: "
constexpr int kTextAnd = 4164;        // " and "
constexpr int kTextUnreadable = 4165; // "The document cannot be read: "
constexpr int kTextBeyondArray =
    4195; // "Bytes %d to %d lie beyond the %d bytes of the data array: "

using D = DataArray;
using S = SpanSize;

constexpr std::string_view kDeviceNetWindow = "TFDefOffset";

// One span data of one table of an editor, while its rules are walked.
struct TableWalk {
    const RuleTables &tables;
    std::string_view window;
    int table = 0;
    const TableSpan &span;

    int Column(std::string_view attribute) const {
        return attribute.empty() ? -1 : tables.table_schema(table).Column_Of(attribute);
    }
    const std::string &Cell(int row, std::string_view attribute) const {
        return tables.Cell(table, row, Column(attribute));
    }
    // The cell read as a number (trimmed, lenient); nothing when it is not one.
    std::optional<long long> Number(int row, int column) const {
        std::int64_t number = 0;
        if (column < 0 || !Try_Lenient_Int64(Trim_View(tables.Cell(table, row, column)), number))
            return std::nullopt;
        return number;
    }
    std::optional<long long> Number(int row, std::string_view attribute) const {
        return Number(row, Column(attribute));
    }
    DataSpan Span(int row, long long start, long long end) const {
        return {.start = start,
                .end = end,
                .array = span.array,
                .window = std::string(window),
                .table = table,
                .row = row,
                .name = std::string(Trim_View(Cell(row, "Mnemonic")))};
    }
};

// Bytes from a start bit: the bytes that `bits` bits starting at bit `bit` touch.
long long Bit_Bytes(long long bits, long long bit) {
    return (bits + bit + 7) / 8;
}

// The bytes a rule occupies, as its table's check counts them; 0 when its cells do not say,
// and -1 for a packed rule whose bytes are not a number (the rules after it have no place).
long long Span_Bytes(const TableWalk &walk, int row) {
    const std::optional<long long> size = walk.Number(row, walk.span.size);
    const std::optional<long long> start_bit = walk.Number(row, walk.span.bit);
    const long long bit = start_bit.value_or(0);
    switch (walk.span.rule) {
    case S::Bytes:
        return size.value_or(0);
    case S::Packed_Bytes:
        return size.value_or(-1);
    case S::Modbus_Points: {
        if (!size)
            return 0;
        // Input Status points are bits only where the rule fills the input array.
        const std::string type = To_Upper_Ascii(Trim_View(walk.Cell(row, walk.span.type)));
        const bool bits =
            type == "COIL STATUS" || (walk.span.array == D::Input && type == "INPUT STATUS");
        return bits ? Bit_Bytes(*size, bit) : 2 * *size;
    }
    case S::Bits_From_Bit:
        if (!size)
            return 0;
        return start_bit ? Bit_Bytes(*size, bit) : *size;
    case S::Bits_If_Int: {
        if (!size)
            return 0;
        const bool bits = To_Upper_Ascii(Trim_View(walk.Cell(row, walk.span.type))) == "INT";
        return bits ? Bit_Bytes(*size, bit) : *size;
    }
    case S::Bit_Or_Bytes:
        if (Trim_View(walk.Cell(row, walk.span.size)).empty())
            return 1;
        return size.value_or(0);
    case S::Packed_Capture: {
        bool long_group = false;
        for (const std::string &box : walk.span.long_group)
            long_group = long_group || walk.tables.Device_Ticked(walk.table, row, walk.Column(box));
        return Captured_Bytes(long_group, walk.Cell(row, walk.span.bit),
                              walk.Cell(row, walk.span.size))
            .value_or(-1);
    }
    case S::Row_Byte:
        return 1;
    case S::Byte_Columns:
        return 0; // placed byte by byte (Add_Place_Runs)
    }
    return 0;
}

// Bytes placed one by one (an unset place is nothing): a span for each run of consecutive
// places, made by `make`.
void Add_Place_Runs(const std::vector<std::optional<long long>> &places,
                    const std::function<DataSpan(long long, long long)> &make, DataMap &map) {
    std::optional<std::pair<long long, long long>> run;
    for (const std::optional<long long> &place : places) {
        if (!place || *place < 0)
            continue;
        if (run && *place == run->second + 1) {
            run->second = *place;
            continue;
        }
        if (run)
            map.spans.push_back(make(run->first, run->second));
        run.emplace(*place, *place);
    }
    if (run)
        map.spans.push_back(make(run->first, run->second));
}

void Add_Byte_Column_Spans(const TableWalk &walk, int row, int first_column, DataMap &map) {
    const std::optional<long long> count = walk.Number(row, walk.span.size);
    if (!count)
        return;
    const int columns = walk.tables.table_schema(walk.table).Column_Count();
    std::vector<std::optional<long long>> places;
    for (int k = 0; k < *count && first_column + k < columns; ++k)
        places.push_back(walk.Number(row, first_column + k));
    Add_Place_Runs(
        places, [&walk, row](long long from, long long to) { return walk.Span(row, from, to); },
        map);
}

bool Packed(SpanSize rule) {
    return rule == S::Packed_Bytes || rule == S::Packed_Capture;
}

void Add_Rule_Spans(const TableWalk &walk, DataMap &map) {
    const SpanSize rule = walk.span.rule;
    const int position_column = walk.Column(walk.span.position);
    const bool positioned = !Packed(rule) && rule != S::Row_Byte;
    if (positioned &&
        (position_column < 0 || !walk.tables.Column_Shown(walk.table, position_column)))
        return;
    long long next = 0; // the first byte of the next packed rule
    // The rules the device takes: a box it reads otherwise than the editor decides.
    for (int row : Checked_Rows(walk.tables, walk.table, TickReader::Device)) {
        if (rule == S::Byte_Columns) {
            Add_Byte_Column_Spans(walk, row, position_column, map);
            continue;
        }
        const long long bytes = Span_Bytes(walk, row);
        if (Packed(rule)) {
            if (bytes < 0)
                return; // the rules after this one have no known place
            if (bytes > 0)
                map.spans.push_back(walk.Span(row, next, next + bytes - 1));
            next += bytes;
            continue;
        }
        const long long start =
            rule == S::Row_Byte ? row - 1 : walk.Number(row, position_column).value_or(-1);
        if (start >= 0 && bytes > 0)
            map.spans.push_back(walk.Span(row, start, start + bytes - 1));
    }
}

bool Has_Spans(const RuleTables &tables) {
    for (int t = 0; t < tables.Table_Count(); ++t)
        if (!tables.table_schema(t).spans.empty())
            return true;
    return false;
}

bool File_Exists(const std::filesystem::path &path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Every table of an editor whose schema places its rules, when the editor's document exists.
void Add_Editor_Spans(const EditorDescriptor &editor, const ProjectContext &context, DataMap &map) {
    if (editor.tables == nullptr || editor.document == ProjectFile::Count ||
        !File_Exists(context.Path(editor.document)))
        return;
    std::unique_ptr<RuleTables> tables = editor.tables();
    if (!Has_Spans(*tables))
        return;
    const Status status = tables->Load(context);
    if (!status || tables->Document_Unreadable()) {
        map.load_errors.push_back(Text(kTextUnreadable) +
                                  (status ? std::string(editor.window) : status.error()));
        return;
    }
    for (int t = 0; t < tables->Table_Count(); ++t)
        for (const TableSpan &span : tables->table_schema(t).spans)
            Add_Rule_Spans({.tables = *tables, .window = editor.window, .table = t, .span = span},
                           map);
}

// The bytes of every DeviceNet slave placed by the offset document: the input bytes in the
// input array, the output bytes in the output array, a span for each run of consecutive
// positions, named after the slave.
void Add_DeviceNet_Spans(const ProjectContext &context, DataMap &map) {
    if (!File_Exists(context.Path(ProjectFile::DNETM_DefOff)))
        return;
    DeviceNetOffsets offsets;
    const Status status = offsets.Load(context);
    if (!status || offsets.Offsets_Unread()) {
        map.load_errors.push_back(Text(kTextUnreadable) +
                                  (status ? std::string(kDeviceNetWindow) : status.error()));
        return;
    }
    const std::vector<SlaveDN> &slaves = offsets.List_Slaves_DN();
    for (int table : {DeviceNetOffsets::kByteIn, DeviceNetOffsets::kByteOut})
        for (std::size_t s = 0; s < slaves.size(); ++s) {
            const int row = static_cast<int>(s) + 1;
            const std::vector<std::string> &texts =
                table == DeviceNetOffsets::kByteIn ? slaves[s].SL_ByteIN : slaves[s].SL_ByteOUT;
            std::vector<std::optional<long long>> places;
            for (const std::string &text : texts)
                if (const std::optional<int> place = Offset_Position(text))
                    places.emplace_back(*place);
                else
                    places.emplace_back();
            const std::string name =
                offsets.Slave_Grid().Cell(row, DeviceNetOffsets::kSlaveMnemonic);
            Add_Place_Runs(
                places,
                [&](long long from, long long to) {
                    return DataSpan{.start = from,
                                    .end = to,
                                    .array =
                                        table == DeviceNetOffsets::kByteIn ? D::Input : D::Output,
                                    .window = std::string(kDeviceNetWindow),
                                    .table = table,
                                    .row = row,
                                    .name = std::string(Trim_View(name))};
                },
                map);
        }
}

// The variables the device serves, as the image compiler reads the document: every row whose
// Enable is exactly "Y", Position and Length as numbers.
void Add_OPC_UA_Spans(const std::filesystem::path &path, DataMap &map) {
    const Result<OpcUaRowViews> rows = Read_OPC_UA_Row_Views(path);
    if (!rows) {
        map.load_errors.push_back(Text(kTextUnreadable) + rows.error());
        return;
    }
    int number = 0;
    for (const OpcUaRowView &row : rows->Rows_By_Name()) {
        ++number;
        if (!Served_By_Device(row))
            continue;
        std::int64_t position = 0;
        std::int64_t length = 0;
        if (!Try_Lenient_Int64(Trim_View(row.Position.value_or("")), position) ||
            !Try_Lenient_Int64(Trim_View(row.Length.value_or("")), length) || position < 0 ||
            length <= 0)
            continue;
        map.spans.push_back({.start = position,
                             .end = position + length - 1,
                             .array = D::OpcUa,
                             .window = std::string(kOpcUaWindow),
                             .table = 0,
                             .row = number,
                             .name = std::string(row.Name.value_or(""))});
    }
}

std::string Span_Place(const DataSpan &span) {
    std::string place = span.window + Text_Format(kTextSpanPlace, {span.table + 1, span.row});
    if (!span.name.empty())
        place += " \"" + span.name + "\"";
    return place;
}

// The byte ranges of `span` that no span of `cover` holds.
void Add_Uncovered(const std::vector<DataSpan> &spans, std::size_t span,
                   const std::vector<std::size_t> &cover, std::vector<SpanGap> &gaps) {
    const DataSpan &s = spans[span];
    long long next = s.start;               // first byte not yet known to be covered
    for (const std::size_t other : cover) { // sorted by start
        const DataSpan &o = spans[other];
        if (o.end < next)
            continue;
        if (o.start > s.end)
            break;
        if (o.start > next)
            gaps.push_back({.span = span, .from = next, .to = o.start - 1});
        next = std::max(next, o.end + 1);
        if (next > s.end)
            return;
    }
    if (next <= s.end)
        gaps.push_back({.span = span, .from = next, .to = s.end});
}

} // namespace

std::vector<SpanOverlap> Find_Overlaps(const std::vector<DataSpan> &spans) {
    std::vector<std::size_t> sorted(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i)
        sorted[i] = i;
    std::stable_sort(sorted.begin(), sorted.end(), [&spans](std::size_t a, std::size_t b) {
        return spans[a].start < spans[b].start;
    });
    std::vector<SpanOverlap> overlaps;
    // Per array, the span seen so far that reaches furthest.
    std::array<std::optional<std::size_t>, 4> furthest{};
    for (const std::size_t index : sorted) {
        const DataSpan &span = spans[index];
        std::optional<std::size_t> &reach = furthest[static_cast<std::size_t>(span.array)];
        if (reach && spans[*reach].end >= span.start)
            overlaps.push_back({.first = *reach,
                                .second = index,
                                .from = span.start,
                                .to = std::min(spans[*reach].end, span.end)});
        if (!reach || span.end > spans[*reach].end)
            reach = index;
    }
    return overlaps;
}

std::vector<SpanGap> Find_Unfilled(const std::vector<DataSpan> &spans) {
    std::vector<std::size_t> opcua;
    std::vector<std::size_t> field;
    for (std::size_t i = 0; i < spans.size(); ++i)
        (spans[i].array == D::OpcUa ? opcua : field).push_back(i);
    const auto by_start = [&spans](std::size_t a, std::size_t b) {
        return spans[a].start < spans[b].start;
    };
    std::stable_sort(opcua.begin(), opcua.end(), by_start);
    std::stable_sort(field.begin(), field.end(), by_start);
    std::vector<SpanGap> gaps;
    for (const std::size_t span : opcua)
        Add_Uncovered(spans, span, field, gaps);
    for (const std::size_t span : field)
        Add_Uncovered(spans, span, opcua, gaps);
    return gaps;
}

std::vector<std::string> Find_Map_Problems(const std::vector<DataSpan> &spans) {
    std::vector<std::string> problems;
    for (const DataSpan &span : spans)
        if (span.end >= kLargestDataArray)
            problems.push_back(
                Text_Format(kTextBeyondArray, {std::max(span.start, kLargestDataArray), span.end,
                                               kLargestDataArray}) +
                Span_Place(span));
    for (const SpanOverlap &overlap : Find_Overlaps(spans))
        problems.push_back(Text_Format(kTextOverlap, {overlap.from, overlap.to}) +
                           Span_Place(spans[overlap.first]) + Text(kTextAnd) +
                           Span_Place(spans[overlap.second]));
    for (const SpanGap &gap : Find_Unfilled(spans))
        problems.push_back(
            Text_Format(spans[gap.span].array == D::OpcUa ? kTextUnfilled : kTextUnread,
                        {gap.from, gap.to}) +
            Span_Place(spans[gap.span]));
    return problems;
}

std::string Span_Line(const DataSpan &span) {
    return std::to_string(span.start) + '\t' + std::to_string(span.end) + '\t' + span.window + ':' +
           std::to_string(span.table + 1) + '\t' + std::to_string(span.row) + '\t' + span.name;
}

DataMap Build_Data_Map(const std::filesystem::path &conf_dir) {
    DataMap map;
    const ProjectContext context(conf_dir);
    Add_OPC_UA_Spans(context.Path(ProjectFile::OPC_UA_Server), map);
    for (const EditorDescriptor &editor : Editors()) {
        if (editor.window == kDeviceNetWindow)
            Add_DeviceNet_Spans(context, map);
        Add_Editor_Spans(editor, context, map);
    }
    map.problems = Find_Map_Problems(map.spans);
    return map;
}

} // namespace gx
