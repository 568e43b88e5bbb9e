#pragma once

#include "common/result.h"
#include "params/exchanged_areas.h"
#include "project/model_profile.h"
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
// A model whose field side exchanges whole areas sized by its parameters (params/
// exchanged_areas.h) has those areas as its field side instead of rules.

// A cell that places a span, as the user sees it: the column's caption and the cell's text.
struct SpanCell {
    std::string column;
    std::string text;
};

struct DataSpan {
    long long start = 0; // first byte
    long long end = 0;   // last byte (inclusive)
    DataArray array = DataArray::Shared;
    std::string window; // editor window ("TFKNXAccess"); the OPC UA variables' is their editor's
    int table = 0;      // table index inside the editor
    int row = 0;        // row number as the editor shows it
    std::string name;   // the row's mnemonic or name, as stored
    // What the user sees: the window's caption (with the table's tab caption in an editor of
    // several tables), and the cells that place the span.
    std::string caption;
    std::vector<SpanCell> cells;
    bool writable = false; // an OPC UA variable that clients may write (the device's reading)
};

// The largest data array of the family's gateways (byte positions 0 to 1999). No table places a
// valid rule beyond it; the map draws no byte beyond it and reports the bytes of a span that
// lie there, so that a broken document never makes the picture grow without bound.
inline constexpr long long kLargestDataArray = 2000;

struct DataMap {
    std::vector<DataSpan> spans;          // in editor order, then table, span data, row
    std::vector<ExchangedArea> areas;     // the model's exchanged areas, when it has some
    std::vector<std::string> problems;    // warnings, one a line
    std::vector<std::string> load_errors; // documents that could not be read
};

// Reads the documents of a configuration folder with the editors' own loaders and builds the
// map of a model (the one the program runs as, unless told). A missing document contributes no
// spans; an unreadable one is named in load_errors. The model's exchanged areas are sized by
// the folder's parameter document.
DataMap Build_Data_Map(const std::filesystem::path &conf_dir,
                       std::string_view model_code = kModelProfile.model_code);

// One byte range of an array where two or more spans meet: the largest run of bytes each held
// by at least two spans, with every span that holds a byte of it (indexes into the span list,
// in the order of their starts). Touching (one ends at 9, the next starts at 10) is not
// meeting. The cost is that of sorting the spans; each span is named in at most a few ranges.
struct SpanOverlap {
    DataArray array = DataArray::Shared;
    long long from = 0;
    long long to = 0;
    std::vector<std::size_t> spans;
};
std::vector<SpanOverlap> Find_Overlaps(const std::vector<DataSpan> &spans);

// Bytes `from` to `to` of span `span` that the other side leaves alone: bytes of an OPC UA
// variable that no field-side rule covers (with exchanged areas: that lie outside the area of
// the variable's flow, `area` indexing it), or bytes of a field-side rule that no OPC UA
// variable covers. The variables' gaps come first, each side in the order of the spans' starts.
struct SpanGap {
    std::size_t span = 0;
    long long from = 0;
    long long to = 0;
    int area = -1;
};
std::vector<SpanGap> Find_Unfilled(const std::vector<DataSpan> &spans,
                                   const std::vector<ExchangedArea> &areas = {});

// The area an OPC UA variable belongs in: the sent area for a writable variable, the received
// area for one that clients only read; -1 when the model has no such area.
int Area_Of(const DataSpan &variable, const std::vector<ExchangedArea> &areas);

// The problems of a list of spans: each byte range where field-side spans (or OPC UA variables)
// of the same array meet, naming every span in it; every OPC UA variable with bytes that no
// field-side rule covers, or, for a model with exchanged areas, that lie outside its area;
// every field-side rule none of whose bytes an OPC UA variable covers.
std::vector<std::string> Find_Map_Problems(const std::vector<DataSpan> &spans,
                                           const std::vector<ExchangedArea> &areas = {});

// Where a span lies, as the user finds it: the window's caption, "row N" and the name.
std::string Span_Place(const DataSpan &span);

// "start<TAB>end<TAB>caption<TAB>row<TAB>name": the caption of the window (and of its table's
// tab) as the user sees it, as the problems name it; the caption and the name as Printable
// shows them (no TAB or line break of their own).
std::string Span_Line(const DataSpan &span);

} // namespace gx
