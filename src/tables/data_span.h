#pragma once

#include <string>
#include <vector>

namespace gx {

// Where the rules of a table lie in the gateway's data arrays, as data of the table's schema:
// the data-array map reads it to draw every rule of every table as a span of bytes.

// Which array a span lies in. The OPC UA variables are slices of the array the field side fills
// and reads; a field-side table says whether its rules fill the input array, read the output
// array, or (tables whose rules go either way) lie in the one shared array.
enum class DataArray { Input, Output, Shared, OpcUa };

// How a rule's cells give its first byte and its bytes.
enum class SpanSize {
    // The position column holds the first byte and:
    Bytes,         // the size cell is a byte count
    Modbus_Points, // registers of two bytes, or for the status types bits from a start bit
    Bits_From_Bit, // bits from the start bit in `bit` when that cell is a number, else bytes
    Bit_Or_Bytes,  // an empty size is one bit (one byte); otherwise a byte count
    Bits_If_Int,   // for the "INT" type bits from the start bit, for the others bytes
    // `position` names the first of consecutive byte columns, each the place of one byte (an
    // unset cell, "None", places none); the size cell says how many of them the rule uses.
    // Consecutive places make one span.
    Byte_Columns,
    // No position column: the rules are packed one after the other from byte 0 in table order,
    // as the table's check adds up their bytes against its total. A rule whose bytes are not a
    // number ends the placing (the rules after it have no known place).
    Packed_Bytes,   // the size cell is a byte count
    Packed_Capture, // the bytes a receive rule captures of a parameter group: the size cell
                    // when a `long_group` box is ticked, else 8 for the whole frame (`bit` and
                    // the size cell both empty) or the size cell plus the frame's own 8
    // No position column: row r is byte r - 1 (one channel a row).
    Row_Byte,
    // Each row is one byte, at the place its position column names (an unset cell, "None",
    // places none); consecutive places make one span (the bytes of a node of nested tables).
    Row_Place,
};

// One span of every rule of a table. A table whose rules take two places (the input and the
// output bytes of one connection) has two.
struct TableSpan {
    DataArray array = DataArray::Shared;
    std::string position{}; // attribute of the position column; empty for the packed rules
    std::string size{};     // attribute of the size column; empty for Row_Byte
    SpanSize rule = SpanSize::Bytes;
    std::string bit{};  // attribute of the start-bit (or start-byte) column, when the rule has one
    std::string type{}; // attribute of the type column (Modbus status types, INT)
    std::vector<std::string> long_group{}; // check columns of Packed_Capture (transport, fast
                                           // packet)

    // The attributes this span names, so that a test can find each among the table's columns.
    std::vector<std::string> Attributes() const;
};

} // namespace gx
