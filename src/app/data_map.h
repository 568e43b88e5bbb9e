#pragma once

#include "common/result.h"
#include "tables/data_span.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The data-array map of a configuration: which bytes of the gateway's data arrays every enabled
// OPC UA variable and every enabled field-side rule uses, and the problems a reader of the
// positions would have to find row by row (overlaps, bytes that one side reads and no other
// side fills).
//
// The field-side tables say where their rules lie by the span data of their schemas
// (RuleTableSchema::spans); the map walks every editor of the registry whose schema has some.
// The OPC UA variables and the DeviceNet byte offsets, documents of their own, are read here.

struct DataSpan {
    long long start = 0; // first byte
    long long end = 0;   // last byte (inclusive)
    DataArray array = DataArray::Shared;
    std::string window; // editor window ("TFKNXAccess"); the OPC UA variables' is their editor's
    int table = 0;      // table index inside the editor
    int row = 0;        // row number as the editor shows it
    std::string name;   // the row's mnemonic or name, as stored
};

// The largest data array of the family's gateways (byte positions 0 to 1999). No table places a
// valid rule beyond it; the map draws no byte beyond it and reports the bytes of a span that
// lie there, so that a broken document never makes the picture grow without bound.
inline constexpr long long kLargestDataArray = 2000;

struct DataMap {
    std::vector<DataSpan> spans;          // in editor order, then table, span data, row
    std::vector<std::string> problems;    // warnings, one a line
    std::vector<std::string> load_errors; // documents that could not be read
};

// Reads the documents of a configuration folder with the editors' own loaders and builds the
// map. A missing document contributes no spans; an unreadable one is named in load_errors.
DataMap Build_Data_Map(const std::filesystem::path &conf_dir);

// Two spans of the same array that share bytes `from` to `to` (indexes into the span list; the
// first starts no later than the second). Each span that shares bytes with a span starting
// before it is named once, with the earlier span that reaches furthest: many rows at one place
// give one overlap each, not one for every pair.
struct SpanOverlap {
    std::size_t first = 0;
    std::size_t second = 0;
    long long from = 0;
    long long to = 0;
};
std::vector<SpanOverlap> Find_Overlaps(const std::vector<DataSpan> &spans);

// Bytes `from` to `to` of span `span` that the other side leaves alone: bytes of an OPC UA
// variable that no field-side rule covers, or bytes of a field-side rule that no OPC UA
// variable covers. The variables' gaps come first, each side in the order of the spans' starts.
struct SpanGap {
    std::size_t span = 0;
    long long from = 0;
    long long to = 0;
};
std::vector<SpanGap> Find_Unfilled(const std::vector<DataSpan> &spans);

// The problems of a list of spans: every pair of field-side spans (or of OPC UA variables) of
// the same array that share a byte (touching is not overlapping), every OPC UA variable with
// bytes that no field-side rule covers, every field-side rule none of whose bytes an OPC UA
// variable covers.
std::vector<std::string> Find_Map_Problems(const std::vector<DataSpan> &spans);

// "start<TAB>end<TAB>window:table<TAB>row<TAB>name", the table counted from 1 as the
// problems name it.
std::string Span_Line(const DataSpan &span);

} // namespace gx
