#include "app/data_map.h"

#include "app/editor_registry.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "opcua/variable_document.h"
#include "project/project_context.h"
#include "text/text_table.h"

#include <algorithm>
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

using D = DataArray;
using S = SpanSize;

// The column of a table whose document attribute is `attribute`; -1 when there is none.
int Column_Of(const RuleTables &tables, int table, std::string_view attribute) {
    if (attribute.empty())
        return -1;
    const auto &columns = tables.table_schema(table).columns;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].attribute == attribute)
            return static_cast<int>(c);
    return -1;
}

bool Number_Cell(const RuleTables &tables, int table, int row, int column, long long &value) {
    if (column < 0)
        return false;
    std::int64_t number = 0;
    if (!Try_Lenient_Int64(Trim_View(tables.Cell(table, row, column)), number))
        return false;
    value = number;
    return true;
}

// The Modbus types whose points are bits (the rest are registers of two bytes).
bool Modbus_Status_Type(int table, std::string_view type) {
    const std::string upper = To_Upper_Ascii(Trim_View(type));
    return upper == "COIL STATUS" || (table == 0 && upper == "INPUT STATUS");
}

// The bytes a rule occupies, as its table's check counts them to its data end; 0 when its
// cells do not say.
long long Span_Bytes(const RuleTables &tables, const SpanSource &source, int row) {
    long long size = 0;
    const int size_column = Column_Of(tables, source.table, source.size);
    const bool has_size = Number_Cell(tables, source.table, row, size_column, size);
    long long bit = 0;
    const bool has_bit =
        Number_Cell(tables, source.table, row, Column_Of(tables, source.table, source.bit), bit);
    switch (source.rule) {
    case S::Bytes:
        return has_size ? size : 0;
    case S::Modbus_Points: {
        if (!has_size)
            return 0;
        const int type_column = Column_Of(tables, source.table, source.type);
        if (Modbus_Status_Type(source.table, tables.Cell(source.table, row, type_column)))
            return (size + (has_bit ? bit : 0) + 7) / 8;
        return 2 * size;
    }
    case S::Bits_From_Bit:
        if (!has_size)
            return 0;
        return has_bit ? (size + bit + 7) / 8 : size;
    case S::Bits_If_Int: {
        if (!has_size)
            return 0;
        const int type_column = Column_Of(tables, source.table, source.type);
        const bool bits =
            To_Upper_Ascii(Trim_View(tables.Cell(source.table, row, type_column))) == "INT";
        return bits ? (size + (has_bit ? bit : 0) + 7) / 8 : size;
    }
    case S::Byte_Columns:
        return 0; // placed byte by byte (Add_Byte_Column_Spans)
    case S::Bit_Or_Bytes:
        if (Trim_View(tables.Cell(source.table, row, size_column)).empty())
            return 1;
        return has_size ? size : 0;
    }
    return 0;
}

DataSpan Rule_Span(const RuleTables &tables, const SpanSource &source, int row, long long start,
                   long long end) {
    const int name_column = Column_Of(tables, source.table, "Mnemonic");
    return {.start = start,
            .end = end,
            .array = source.array,
            .window = std::string(source.window),
            .table = source.table,
            .row = row,
            .name = std::string(Trim_View(tables.Cell(source.table, row, name_column)))};
}

// A rule whose bytes are placed one by one: a span for each run of consecutive places.
void Add_Byte_Column_Spans(const RuleTables &tables, const SpanSource &source, int row,
                           int first_column, DataMap &map) {
    long long count = 0;
    if (!Number_Cell(tables, source.table, row, Column_Of(tables, source.table, source.size),
                     count))
        return;
    const int columns = static_cast<int>(tables.table_schema(source.table).columns.size());
    std::optional<std::pair<long long, long long>> run;
    for (int k = 0; k < count && first_column + k < columns; ++k) {
        long long place = 0;
        if (!Number_Cell(tables, source.table, row, first_column + k, place) || place < 0)
            continue;
        if (run && place == run->second + 1) {
            run->second = place;
            continue;
        }
        if (run)
            map.spans.push_back(Rule_Span(tables, source, row, run->first, run->second));
        run.emplace(place, place);
    }
    if (run)
        map.spans.push_back(Rule_Span(tables, source, row, run->first, run->second));
}

void Add_Rule_Spans(const RuleTables &tables, const SpanSource &source, DataMap &map) {
    const int position_column = Column_Of(tables, source.table, source.position);
    if (position_column < 0 || !tables.Column_Shown(source.table, position_column))
        return;
    for (int row : Checked_Rows(tables, source.table)) {
        if (source.rule == S::Byte_Columns) {
            Add_Byte_Column_Spans(tables, source, row, position_column, map);
            continue;
        }
        long long start = 0;
        if (!Number_Cell(tables, source.table, row, position_column, start) || start < 0)
            continue;
        const long long bytes = Span_Bytes(tables, source, row);
        if (bytes <= 0)
            continue;
        map.spans.push_back(Rule_Span(tables, source, row, start, start + bytes - 1));
    }
}

// The enabled variables as the image compiler reads them: the rows up to the first empty Type,
// Enable anything but "N", Position and Length as numbers.
void Add_OPC_UA_Spans(const std::filesystem::path &path, DataMap &map) {
    auto rows = Read_OPC_UA_Document_Rows(path, OpcUaRootLookup::By_Name);
    if (!rows) {
        map.load_errors.push_back(Text(kTextUnreadable) + rows.error());
        return;
    }
    int number = 0;
    for (const OpcUaDocumentRow &row : *rows) {
        ++number;
        if (Trim_View(row.Type.value_or("")).empty())
            break;
        if (row.Enable.value_or("Y") == "N")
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
                             .name = row.Name.value_or("")});
    }
}

std::string Span_Place(const DataSpan &span) {
    std::string place = span.window + Text_Format(kTextSpanPlace, {span.table + 1, span.row});
    if (!span.name.empty())
        place += " \"" + span.name + "\"";
    return place;
}

// The byte ranges of `span` that no span of `cover` holds.
std::vector<std::pair<long long, long long>> Uncovered(const DataSpan &span,
                                                       const std::vector<const DataSpan *> &cover) {
    std::vector<std::pair<long long, long long>> gaps;
    long long next = span.start;          // first byte not yet known to be covered
    for (const DataSpan *other : cover) { // sorted by start
        if (other->end < next)
            continue;
        if (other->start > span.end)
            break;
        if (other->start > next)
            gaps.emplace_back(next, other->start - 1);
        next = std::max(next, other->end + 1);
        if (next > span.end)
            return gaps;
    }
    if (next <= span.end)
        gaps.emplace_back(next, span.end);
    return gaps;
}

void Add_Uncovered(const std::vector<const DataSpan *> &spans,
                   const std::vector<const DataSpan *> &cover, int text,
                   std::vector<std::string> &problems) {
    for (const DataSpan *span : spans)
        for (const auto &[from, to] : Uncovered(*span, cover))
            problems.push_back(Text_Format(text, {from, to}) + Span_Place(*span));
}

} // namespace

const std::vector<SpanSource> &Span_Sources() {
    static const std::vector<SpanSource> sources = {
        {"TFSetAccess", 0, D::Input, "Position", "NPoint", S::Modbus_Points, "Bit", "Type"},
        {"TFSetAccess", 1, D::Output, "Position", "NPoint", S::Modbus_Points, "Bit", "Type"},
        {"TFModbus_TCP_Master_Set_Access", 0, D::Input, "Position", "NPoint", S::Modbus_Points,
         "Bit", "Type"},
        {"TFModbus_TCP_Master_Set_Access", 1, D::Output, "Position", "NPoint", S::Modbus_Points,
         "Bit", "Type"},
        {"TFBACnetSlaveSetAccess", 0, D::Input, "Position", "Length", S::Bit_Or_Bytes},
        {"TFBACnetSlaveSetAccess", 1, D::Output, "Position", "Length", S::Bit_Or_Bytes},
        {"TFReceiveCAN", 0, D::Input, "Byte1", "Dim", S::Byte_Columns},
        {"TFTransmitCAN", 0, D::Output, "Byte1", "Dim", S::Byte_Columns},
        {"TFSet_PDO_Access", 0, D::Input, "Address_B1", "Dimension", S::Byte_Columns},
        {"TFSet_PDO_Access", 1, D::Output, "Address_B1", "Dimension", S::Byte_Columns},
        {"TFSet_SDO_Client_Access", 0, D::Input, "Address_B1", "NByte", S::Byte_Columns},
        {"TFSet_SDO_Client_Access", 1, D::Output, "Address_B1", "NByte", S::Byte_Columns},
        {"TFSet_SDO_Server_Access", 0, D::Input, "Address_B1", "NByte", S::Byte_Columns},
        {"TFSet_SDO_Server_Access", 1, D::Output, "Address_B1", "NByte", S::Byte_Columns},
        {"TFBACnetAccess", 0, D::Input, "Position", "NumByte", S::Bytes},
        {"TFBACnetAccess", 1, D::Output, "Position", "NumByte", S::Bytes},
        {"TFMQTT_Set_Topic", 0, D::Input, "Position", "Dimension", S::Bytes},
        {"TFMQTT_Set_Topic", 1, D::Output, "Position", "Dimension", S::Bytes},
        {"TFSNMP_Trap_Access", 0, D::Input, "Position", "NumBits", S::Bits_If_Int, "Bit", "Type"},
        {"TFSNMP_Trap_Access", 1, D::Output, "Position", "NumBits", S::Bits_If_Int, "Bit", "Type"},
        {"TFKNXAccess", 0, D::Shared, "Position", "Length", S::Bits_From_Bit, "Bit_Mode"},
        {"TFSNMPManagerAccess", 0, D::Shared, "Position", "Number_Bytes", S::Bytes},
        {"TFEtherNetIP_Master_Access", 0, D::Input, "Start_Input", "Num_Input", S::Bytes},
        {"TFEtherNetIP_Master_Access", 0, D::Output, "Start_Output", "Num_Output", S::Bytes},
    };
    return sources;
}

std::vector<SpanOverlap> Find_Overlaps(const std::vector<DataSpan> &spans) {
    std::vector<std::size_t> sorted(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i)
        sorted[i] = i;
    std::stable_sort(sorted.begin(), sorted.end(), [&spans](std::size_t a, std::size_t b) {
        return spans[a].start < spans[b].start;
    });
    std::vector<SpanOverlap> overlaps;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const DataSpan &first = spans[sorted[i]];
        for (std::size_t j = i + 1; j < sorted.size() && spans[sorted[j]].start <= first.end; ++j) {
            const DataSpan &second = spans[sorted[j]];
            if (first.array == second.array)
                overlaps.push_back({.first = sorted[i],
                                    .second = sorted[j],
                                    .from = second.start,
                                    .to = std::min(first.end, second.end)});
        }
    }
    return overlaps;
}

std::vector<std::string> Find_Map_Problems(const std::vector<DataSpan> &spans) {
    std::vector<std::string> problems;
    for (const SpanOverlap &overlap : Find_Overlaps(spans))
        problems.push_back(Text_Format(kTextOverlap, {overlap.from, overlap.to}) +
                           Span_Place(spans[overlap.first]) + Text(kTextAnd) +
                           Span_Place(spans[overlap.second]));
    std::vector<const DataSpan *> opcua;
    std::vector<const DataSpan *> field;
    for (const DataSpan &span : spans)
        (span.array == D::OpcUa ? opcua : field).push_back(&span);
    const auto by_start = [](const DataSpan *a, const DataSpan *b) { return a->start < b->start; };
    std::stable_sort(opcua.begin(), opcua.end(), by_start);
    std::stable_sort(field.begin(), field.end(), by_start);
    Add_Uncovered(opcua, field, kTextUnfilled, problems);
    Add_Uncovered(field, opcua, kTextUnread, problems);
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
    // Each editor's document is loaded once, however many of its tables place rules.
    std::map<std::string_view, std::unique_ptr<RuleTables>> loaded;
    for (const SpanSource &source : Span_Sources()) {
        auto found = loaded.find(source.window);
        if (found == loaded.end()) {
            const EditorDescriptor *editor = Editor_Named(source.window);
            std::unique_ptr<RuleTables> tables;
            if (editor != nullptr && editor->tables != nullptr) {
                tables = editor->tables();
                const Status status = tables->Load(context);
                if (!status || tables->Document_Unreadable()) {
                    map.load_errors.push_back(
                        Text(kTextUnreadable) +
                        (status ? std::string(source.window) : status.error()));
                    tables.reset();
                }
            }
            found = loaded.emplace(source.window, std::move(tables)).first;
        }
        if (found->second && source.table < found->second->Table_Count())
            Add_Rule_Spans(*found->second, source, map);
    }
    map.problems = Find_Map_Problems(map.spans);
    return map;
}

} // namespace gx
