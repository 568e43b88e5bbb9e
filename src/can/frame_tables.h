#pragma once

#include "tables/rule_tables.h"

namespace gx {

// What the frame editors (CAN, J1939, NMEA 2000; receive and transmit) have in common: the
// packed tables add up the bytes of their rules against a total.

// Adds the bytes of a rule to the running total of its table and fails, with the total's
// message and no row part ("Error!! Too many bytes of data, the max number is 512"), once the
// total passes `max`. The sum is 64-bit: no cell can wrap it.
void Add_To_Byte_Total(RowCheck &row, long long bytes, long long &total, long long max,
                       int total_text);

// A check box of the J1939 and NMEA 2000 tables: stored "Y"/"N", "N" when the attribute is
// missing, and ticked only when it holds exactly "Y".
RuleColumn Exact_Check_Column(std::string attribute, int header, int hint);

} // namespace gx
