#pragma once

#include "common/result.h"
#include "project/export_report.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The MIB file of the SNMP agent models, written from SNMP_Trap.xml: one SMIv2 module
// ("GATEWAY") that describes the objects the gateway publishes, the objects a manager may set
// and the notification sent for each published object, so that a management station can
// compile it.

// One enabled object of the agent table, in table order.
struct MibObject {
    std::string description; // as stored (may be empty or hold anything the file holds)
    bool is_int = false;     // Type "Int" (any case); every other type is an octet string
};

struct MibLists {
    std::vector<MibObject> read;  // published objects; each also has a notification
    std::vector<MibObject> write; // objects a manager may set
};

inline constexpr std::size_t kMaxMibObjects = 256; // per list, as the agent table's rows

// Build_MIB_Lists: the enabled rows of SNMP_Trap.xml (a row without Enable is disabled), at
// most 256 per list. A missing document gives two empty lists; an unreadable one is a
// failure, so that no MIB is written from a document that could not be read.
Result<MibLists> Build_MIB_Lists(const std::filesystem::path &document);

// The maker's identity written into the module.
struct MibVendor {
    std::string organization;
    std::array<std::string, 4> contact;
    long enterprise_number = 0; // the maker's private enterprise number
};
const MibVendor &Default_MIB_Vendor();

// A legal SMIv2 descriptor made from what the user typed: ASCII letters and digits only, a
// lower-case letter first, at most 64 characters. Empty when nothing usable is left.
std::string MIB_Descriptor(std::string_view text);

// The object names of the module, in list order: each description made a legal descriptor,
// or "bufferinval" / "bufferoutval" and the object's number when nothing of it is usable, and
// made unique (without regard to case) against the module's fixed names and every earlier
// name by a suffix "n2", "n3", ...
struct MibNames {
    std::vector<std::string> read;
    std::vector<std::string> write;
};
MibNames MIB_Object_Names(const MibLists &lists);

// The whole MIB text, lines ended by CR LF, plain ASCII.
std::string MIB_Text(const MibLists &lists, const MibVendor &vendor = Default_MIB_Vendor());

// Write_MIB_File: the MIB of `document` (SNMP_Trap.xml) written whole to `target`, and what it
// holds. A document that cannot be read is a failure that says so and names it; nothing is
// written then.
Result<ExportReport> Write_MIB_File(const std::filesystem::path &document,
                                    const std::filesystem::path &target);

} // namespace gx
