#pragma once

#include "common/result.h"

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

// Which array a span lies in. The OPC UA variables are slices of the array the field side fills
// and reads; a field-side table says whether its rules fill the input array, read the output
// array, or (tables whose rules go either way) lie in the one shared array.
enum class DataArray { Input, Output, Shared, OpcUa };

struct DataSpan {
    long long start = 0; // first byte
    long long end = 0;   // last byte (inclusive)
    DataArray array = DataArray::Shared;
    std::string window; // editor window ("TFKNXAccess"); the OPC UA variables' is their editor's
    int table = 0;      // table index inside the editor
    int row = 0;        // row number as the editor shows it
    std::string name;   // the row's mnemonic or name, as stored
};

struct DataMap {
    std::vector<DataSpan> spans;          // in editor order, then table, then row
    std::vector<std::string> problems;    // warnings, one a line
    std::vector<std::string> load_errors; // documents that could not be read
};

// Reads the documents of a configuration folder with the editors' own loaders and builds the
// map. A missing document contributes no spans; an unreadable one is named in load_errors.
DataMap Build_Data_Map(const std::filesystem::path &conf_dir);

// Two spans of the same array that share bytes `from` to `to` (indexes into the span list; the
// first starts no later than the second).
struct SpanOverlap {
    std::size_t first = 0;
    std::size_t second = 0;
    long long from = 0;
    long long to = 0;
};
std::vector<SpanOverlap> Find_Overlaps(const std::vector<DataSpan> &spans);

// The problems of a list of spans: every pair of field-side spans (or of OPC UA variables) of
// the same array that share a byte (touching is not overlapping), every OPC UA variable with
// bytes that no field-side rule covers, every field-side rule none of whose bytes an OPC UA
// variable covers.
std::vector<std::string> Find_Map_Problems(const std::vector<DataSpan> &spans);

// "start<TAB>end<TAB>window:table<TAB>row<TAB>name", the table counted from 1 as the
// problems name it.
std::string Span_Line(const DataSpan &span);

// How one field-side table's rules become spans: the columns (by the document attribute of the
// schema) that hold a rule's position and size, and how the size cell reads as bytes.
enum class SpanSize {
    Bytes,         // the size cell is a byte count
    Modbus_Points, // registers of two bytes, or for the status types bits from a start bit
    Bits_From_Bit, // bits from the start bit in `bit` when that cell is a number, else bytes
    Bit_Or_Bytes,  // an empty size is one bit (one byte); otherwise a byte count
    Bits_If_Int,   // for the "INT" type bits from the start bit, for the others bytes
    // `position` names the first of consecutive byte columns, each the place of one byte (an
    // unset cell, "None", places none); the size cell says how many of them the rule uses.
    // Consecutive places make one span.
    Byte_Columns,
};
struct SpanSource {
    std::string_view window;
    int table = 0;
    DataArray array = DataArray::Shared;
    std::string_view position; // attribute of the position column
    std::string_view size;     // attribute of the size column
    SpanSize rule = SpanSize::Bytes;
    std::string_view bit{};  // attribute of the start-bit column, when the rule uses one
    std::string_view type{}; // attribute of the type column (Modbus status types, INT)
};
// Every field-side table that places its rules in the data array: a new table contributes its
// spans by one row here.
const std::vector<SpanSource> &Span_Sources();

} // namespace gx
