#pragma once

#include "canopen/eds_content.h"

#include <string>
#include <string_view>

namespace gx {

// The electronic data sheet (EDS 4.0) of the family's CANopen model: the fixed communication
// objects, one receive or transmit PDO per PDO row with one data variable per mapped byte, and
// the objects the gateway offers as SDO server. Plain text, lines ended by CR LF.

// The name the file gives itself in [FileInfo], whatever the file is called on disk.
inline constexpr std::string_view kEDSFileName = "OPC_UA_Server_CANopen.eds";

// Local date and time of the file's creation.
struct EdsTime {
    int year = 2000;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;  // 0-23
    int minute = 0;
};

// "hh:mmAM" / "hh:mmPM" on the 12-hour clock: 00:15 is 12:15AM, 12:00 is 12:00PM, 13:05 is
// 01:05PM.
std::string EDS_Time_Text(const EdsTime &time);
// "MM-DD-YYYY".
std::string EDS_Date_Text(const EdsTime &time);

std::string Build_EDS_Text(const EdsContent &content, const EdsTime &time);

} // namespace gx
