#include "app/data_map.h"

#include "app/editor_registry.h"
#include "can/pgn_capture.h"
#include "common/lenient_int.h"
#include "common/printable_text.h"
#include "common/text_util.h"
#include "device/device_image.h"
#include "opcua/variable_document.h"
#include "project/project_context.h"
#include "text/text_table.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace gx {

namespace {

constexpr std::string_view kOpcUaWindow = "TFOPC_UA_Server_Access";
constexpr int kTextUnfilled = 4162; // "Bytes %d to %d are read by OPC UA and filled by no rule: "
constexpr int kTextUnread =
    4163; // "Bytes %d to %d are filled by a rule and read by no OPC UA variable: "
constexpr int kTextAnd = 4164;        // " and "
constexpr int kTextUnreadable = 4165; // "The document cannot be read: "
constexpr int kTextBeyondArray =
    4195; // "Bytes %d to %d lie beyond the %d bytes of the data array: "
constexpr int kTextOutsideArea = 4177; // "Bytes %d to %d of %s lie outside the %d bytes %s"
constexpr int kTextMeeting = 4186;     // "Bytes %d to %d are used by %d rules: "
constexpr int kTextRow = 4187;         // "row %d"
constexpr int kTextListComma = 4188;   // ", "
constexpr int kTextUnnamed = 4189;     // "the variable of row %d"

// The captions the user sees of the windows whose documents the map reads itself.
constexpr int kTextOpcUaCaption = 1400; // "Definition of OPC UA Server Variables"
constexpr int kTextPosition = 1417;     // "Position"
constexpr int kTextLength = 1418;       // "Length"

using D = DataArray;
using S = SpanSize;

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
                .name = std::string(Trim_View(Cell(row, "Mnemonic"))),
                .caption = caption,
                .cells = Cells(row)};
    }
    // The cells that place a rule, by the captions of their columns.
    std::vector<SpanCell> Cells(int row) const {
        std::vector<SpanCell> cells;
        for (const std::string *attribute : {&span.position, &span.bit, &span.size}) {
            const int column = Column(*attribute);
            if (column < 0)
                continue;
            const RuleColumn &rule_column = tables.table_schema(table).columns[column];
            cells.push_back({.column = Text(rule_column.header),
                             .text = std::string(Trim_View(tables.Cell(table, row, column)))});
        }
        return cells;
    }
    std::string caption; // the window's caption, and the table's in an editor of several
};

std::string Editor_Caption(const RuleTables &tables, int table) {
    std::string caption = Text(tables.schema().window.caption);
    const int tab = tables.table_schema(table).tab_text;
    if (tables.Table_Count() > 1 && tab >= 0)
        caption += " (" + Text(tab) + ")";
    return caption;
}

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
    case S::Row_Place:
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
            Add_Rule_Spans({.tables = *tables,
                            .window = editor.window,
                            .table = t,
                            .span = span,
                            .caption = Editor_Caption(*tables, t)},
                           map);
}

// The rows of every node of an editor of nested tables whose schema places them: each row one
// byte at the place its position column names, a span for each run of consecutive places, named
// after the node.
void Add_Nested_Spans(const EditorDescriptor &editor, const ProjectContext &context,
                      DataMap &map) {
    if (editor.nested == nullptr || !File_Exists(context.Path(editor.document)))
        return;
    const std::unique_ptr<NestedTables> tables = editor.nested();
    const Status status = tables->Load(context);
    if (!status || tables->Document_Unreadable()) {
        map.load_errors.push_back(Text(kTextUnreadable) +
                                  (status ? std::string(editor.window) : status.error()));
        return;
    }
    const NestedDocumentSchema &schema = tables->schema();
    for (int t = 0; t < tables->Table_Count(); ++t) {
        const NestedTableSchema &table = schema.tables[static_cast<std::size_t>(t)];
        if (!table.span)
            continue;
        int position = -1;
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].attribute == table.span->position)
                position = static_cast<int>(c);
        const std::string caption = Text(schema.caption) + " (" + Text(table.tab_text) + ")";
        for (int n = 0; n < tables->Node_Count(); ++n) {
            std::vector<std::optional<long long>> places;
            for (int row = 0; row < tables->Row_Count(n, t); ++row) {
                const int place = Lenient_Int(tables->Cell(n, t, row, position), INT_MIN);
                places.push_back(place != INT_MIN ? std::optional<long long>(place) : std::nullopt);
            }
            Add_Place_Runs(
                places,
                [&](long long from, long long to) {
                    return DataSpan{.start = from,
                                    .end = to,
                                    .array = table.span->array,
                                    .window = std::string(editor.window),
                                    .table = t,
                                    .row = n + 1,
                                    .name = std::string(Trim_View(tables->Node(n).name)),
                                    .caption = caption};
                },
                map);
        }
    }
}

// The variables the device serves, as the image compiler takes them: the compiler's own reading
// of the rows (served when Enable is exactly "Y"; Position and Length read leniently with its
// fall-backs and kept to 16 bits; writable when R/W is exactly "Read/Write"), each with the row
// of the document it was compiled from.
void Add_OPC_UA_Spans(const std::filesystem::path &conf_dir, const std::filesystem::path &path,
                      DataMap &map) {
    Result<OpcUaRowViews> rows = Read_OPC_UA_Row_Views(path);
    if (!rows) {
        map.load_errors.push_back(Text(kTextUnreadable) + rows.error());
        return;
    }
    const ImageSource source = Read_Image_Source(conf_dir, std::move(rows));
    const Result<DeviceImage> image = Compile_Image(source);
    if (!image) {
        map.load_errors.push_back(image.error());
        return;
    }
    for (const TOPC_UA_Var &variable : image->server.Variables) {
        if (variable.Length == 0)
            continue;
        map.spans.push_back({.start = variable.Position,
                             .end = variable.Position + variable.Length - 1,
                             .array = D::OpcUa,
                             .window = std::string(kOpcUaWindow),
                             .table = 0,
                             .row = variable.Source_Row,
                             .name = variable.Name,
                             .caption = Text(kTextOpcUaCaption),
                             .cells = {{Text(kTextPosition), std::to_string(variable.Position)},
                                       {Text(kTextLength), std::to_string(variable.Length)}},
                             .writable = (variable.Options & 1u) != 0});
    }
}

// Inclusive byte ranges, sorted and merged: what a side of the map covers.
using ByteRanges = std::vector<std::pair<long long, long long>>;

ByteRanges Merged_Ranges(const std::vector<DataSpan> &spans, const std::vector<std::size_t> &of) {
    ByteRanges ranges;
    ranges.reserve(of.size());
    for (const std::size_t i : of)
        ranges.emplace_back(spans[i].start, spans[i].end);
    std::sort(ranges.begin(), ranges.end());
    ByteRanges merged;
    for (const auto &[from, to] : ranges) {
        if (!merged.empty() && from <= merged.back().second + 1) {
            merged.back().second = std::max(merged.back().second, to);
            continue;
        }
        merged.emplace_back(from, to);
    }
    return merged;
}

// The byte ranges of `span` that no range of `cover` holds: a binary search finds the first
// range that may reach it, so a span costs the ranges it meets, not the whole side.
void Add_Uncovered(const std::vector<DataSpan> &spans, std::size_t span, const ByteRanges &cover,
                   int area, std::vector<SpanGap> &gaps) {
    const DataSpan &s = spans[span];
    long long next = s.start; // first byte not yet known to be covered
    auto range = std::lower_bound(cover.begin(), cover.end(), s.start,
                                  [](const auto &r, long long byte) { return r.second < byte; });
    for (; range != cover.end() && range->first <= s.end; ++range) {
        if (range->first > next)
            gaps.push_back({.span = span, .from = next, .to = range->first - 1, .area = area});
        next = std::max(next, range->second + 1);
    }
    if (next <= s.end)
        gaps.push_back({.span = span, .from = next, .to = s.end, .area = area});
}

// "A row 1 "x", row 2 and B row 4": the caption once for each run of places in one window.
std::string Join_Places(const std::vector<DataSpan> &spans, const std::vector<std::size_t> &of) {
    std::string text;
    const std::string *caption = nullptr;
    for (std::size_t k = 0; k < of.size(); ++k) {
        const DataSpan &span = spans[of[k]];
        if (k > 0)
            text += Text(k + 1 == of.size() ? kTextAnd : kTextListComma);
        if ((caption == nullptr || *caption != span.caption) && !span.caption.empty())
            text += span.caption + ' ';
        caption = &span.caption;
        text += Text_Format(kTextRow, {span.row});
        if (!span.name.empty())
            text += " \"" + span.name + "\"";
    }
    return text;
}

} // namespace

std::string Span_Place(const DataSpan &span) {
    return Join_Places({span}, {0});
}

std::vector<SpanOverlap> Find_Overlaps(const std::vector<DataSpan> &spans) {
    // A sweep over the span edges of each array: a span holds bytes start to end, so it comes
    // in at `start` and goes out at `end + 1`; at one place the goings come before the comings.
    struct Edge {
        DataArray array;
        long long at;
        bool comes;
        std::size_t span;
    };
    std::vector<Edge> edges;
    edges.reserve(2 * spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        edges.push_back({spans[i].array, spans[i].start, true, i});
        edges.push_back({spans[i].array, spans[i].end + 1, false, i});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) {
        if (a.array != b.array)
            return a.array < b.array;
        if (a.at != b.at)
            return a.at < b.at;
        if (a.comes != b.comes)
            return !a.comes;
        return a.span < b.span;
    });
    std::vector<SpanOverlap> overlaps;
    std::set<std::size_t> held; // the spans holding the current byte
    std::optional<SpanOverlap> open;
    for (std::size_t e = 0; e < edges.size();) {
        const DataArray array = edges[e].array;
        const long long at = edges[e].at;
        std::vector<std::size_t> coming;
        for (; e < edges.size() && edges[e].array == array && edges[e].at == at; ++e) {
            if (edges[e].comes) {
                held.insert(edges[e].span);
                coming.push_back(edges[e].span);
            } else {
                held.erase(edges[e].span);
            }
        }
        if (open && held.size() < 2) {
            open->to = at - 1;
            overlaps.push_back(std::move(*open));
            open.reset();
        }
        if (open) {
            open->spans.insert(open->spans.end(), coming.begin(), coming.end());
            continue;
        }
        // Opening: the spans held now are the one held before (at most) and those coming in.
        if (held.size() >= 2)
            open = SpanOverlap{.array = array,
                               .from = at,
                               .to = at,
                               .spans = std::vector<std::size_t>(held.begin(), held.end())};
    }
    // Every span goes out at the end, so no range is left open.
    for (SpanOverlap &overlap : overlaps)
        std::stable_sort(overlap.spans.begin(), overlap.spans.end(),
                         [&spans](std::size_t a, std::size_t b) {
                             return spans[a].start < spans[b].start;
                         });
    return overlaps;
}

int Area_Of(const DataSpan &variable, const std::vector<ExchangedArea> &areas) {
    const AreaFlow flow = variable.writable ? AreaFlow::Sent : AreaFlow::Received;
    for (std::size_t a = 0; a < areas.size(); ++a)
        if (areas[a].flow == flow)
            return static_cast<int>(a);
    return -1;
}

std::vector<SpanGap> Find_Unfilled(const std::vector<DataSpan> &spans,
                                   const std::vector<ExchangedArea> &areas) {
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
    // A model with exchanged areas: a variable's field side is the area of its flow.
    const ByteRanges rules = Merged_Ranges(spans, field);
    for (const std::size_t span : opcua) {
        const int area = Area_Of(spans[span], areas);
        if (areas.empty()) {
            Add_Uncovered(spans, span, rules, -1, gaps);
            continue;
        }
        ByteRanges exchanged;
        if (area >= 0 && areas[static_cast<std::size_t>(area)].bytes > 0)
            exchanged.emplace_back(0, areas[static_cast<std::size_t>(area)].bytes - 1);
        Add_Uncovered(spans, span, exchanged, area, gaps);
    }
    const ByteRanges variables = Merged_Ranges(spans, opcua);
    for (const std::size_t span : field)
        Add_Uncovered(spans, span, variables, -1, gaps);
    return gaps;
}

std::vector<std::string> Find_Map_Problems(const std::vector<DataSpan> &spans,
                                           const std::vector<ExchangedArea> &areas) {
    std::vector<std::string> problems;
    for (const DataSpan &span : spans)
        if (span.end >= kLargestDataArray)
            problems.push_back(
                Text_Format(kTextBeyondArray, {std::max(span.start, kLargestDataArray), span.end,
                                               kLargestDataArray}) +
                Span_Place(span));
    for (const SpanOverlap &overlap : Find_Overlaps(spans))
        problems.push_back(Text_Format(kTextMeeting,
                                       {overlap.from, overlap.to,
                                        static_cast<long long>(overlap.spans.size())}) +
                           Join_Places(spans, overlap.spans));
    for (const SpanGap &gap : Find_Unfilled(spans, areas)) {
        const DataSpan &span = spans[gap.span];
        if (gap.area >= 0 || (span.array == D::OpcUa && !areas.empty())) {
            // Outside the exchanged area (or in a model whose area for this flow is missing).
            const long long bytes =
                gap.area >= 0 ? areas[static_cast<std::size_t>(gap.area)].bytes : 0;
            const int peer = gap.area >= 0 ? areas[static_cast<std::size_t>(gap.area)].peer_text
                                           : areas.front().peer_text;
            const std::string name =
                span.name.empty() ? Text_Format(kTextUnnamed, {span.row}) : span.name;
            problems.push_back(Fill_Words(Text_Format(kTextOutsideArea, {gap.from, gap.to, bytes}),
                                          {name, Text(peer)}));
            continue;
        }
        problems.push_back(Text_Format(span.array == D::OpcUa ? kTextUnfilled : kTextUnread,
                                       {gap.from, gap.to}) +
                           Span_Place(span));
    }
    return problems;
}

std::string Span_Line(const DataSpan &span) {
    return std::to_string(span.start) + '\t' + std::to_string(span.end) + '\t' +
           Printable(span.caption) + '\t' + std::to_string(span.row) + '\t' + Printable(span.name);
}

DataMap Build_Data_Map(const std::filesystem::path &conf_dir, std::string_view model_code) {
    DataMap map;
    const ProjectContext context(conf_dir);
    map.areas = Read_Exchanged_Areas(context.Path(ProjectFile::ParGen), model_code);
    Add_OPC_UA_Spans(conf_dir, context.Path(ProjectFile::OPC_UA_Server), map);
    for (const EditorDescriptor &editor : Editors()) {
        Add_Nested_Spans(editor, context, map);
        Add_Editor_Spans(editor, context, map);
    }
    map.problems = Find_Map_Problems(map.spans, map.areas);
    return map;
}

} // namespace gx
