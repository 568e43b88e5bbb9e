#pragma once

#include "tables/rule_tables.h"

#include <optional>
#include <string_view>

namespace gx {

// The receive rules of the J1939 and NMEA 2000 tables: which bytes of a parameter group are
// captured. A transport-protocol rule (and in NMEA 2000 a fast-packet rule) captures a span of
// a long group; a single-frame rule captures bytes 1 to 8 of one frame, or the whole frame
// when Start Byte and N° Byte are both left empty.

struct CaptureColumns {
    int transport = -1;
    int fast_packet = -1; // -1: the table has no Fast Packet column
    int start = -1;
    int count = -1;
};

// The messages of the capture steps, in their order.
struct CaptureTexts {
    int transport_start = -1; // "!! Start Byte must be between 0 and 1785"
    int transport_sum = -1;   // "!! Start Byte plus Number Bytes must be between 0 and 1785"
    int fast_start = -1;      // "!! Start Byte must be between 0 and 223"
    int fast_sum = -1;        // "!! Start Byte plus Number Bytes must be between 0 and 223"
    int both = -1;            // "!! Start Byte and Number Bytes must be both compiled"
    int frame_start = -1;     // "!! The Start Byte must be between 1 and 8"
    int frame_count = -1;     // "!! The Number Bytes must be between 1 and 8"
    int frame_sum = -1;       // "!! The Number Bytes plus Start Byte must be minor of 9"
};

inline constexpr long long kTransportMaxByte = 1785;
inline constexpr long long kFastPacketMaxByte = 223;

// The bytes a receive rule captures, which it adds to the table's total and takes in the packed
// input array: N° Byte for a span of a long group (`long_group`: transport protocol or fast
// packet ticked), 8 for a whole frame (Start Byte and N° Byte both empty), and N° Byte + 8 for
// bytes named in a single frame (counted on top of the frame's own 8). Nothing when N° Byte is
// needed and does not read as a number.
std::optional<long long> Captured_Bytes(bool long_group, std::string_view start,
                                        std::string_view count);

// Runs the capture steps of one rule; gives the bytes the rule adds to the table's total
// (meaningless once the row failed). The boxes are read as their columns say.
long long Check_Capture(RowCheck &row, const CaptureColumns &columns, const CaptureTexts &texts);

} // namespace gx
