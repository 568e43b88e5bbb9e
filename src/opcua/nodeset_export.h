#pragma once

#include "common/result.h"
#include "project/export_report.h"
#include "opcua/variable_document.h"
#include "opcua/variable_tables.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The served variables as an OPC UA NodeSet2 information model, for OPC UA servers and clients
// to load before the gateway is on site: one object for the device, organised under the
// standard Objects folder, and one variable node per served variable under it, in a namespace
// of the gateway's own.
//
// Mapping of a variable:
// - NodeId "ns=1;s=GX114.<browse name>"; the device object is "ns=1;s=GX114".
// - BrowseName (namespace 1) and DisplayName: the variable's name. Names that cannot stand as
//   they are get a documented replacement (Browse_Names).
// - DataType: Boolean, SByte ("Signed Byte"), Byte, Int16, UInt16, Int32, UInt32, Int64,
//   UInt64, Float, Double, String, ByteString; every value is a scalar.
// - AccessLevel and UserAccessLevel: 1 (CurrentRead) for "Read Only", 3 (CurrentRead and
//   CurrentWrite) for "Read/Write".
// - String and ByteString carry their Length as the standard property MaxStringLength or
//   MaxByteStringLength (bytes of the gateway's data array, one byte per character).
// - Value: the type's default (false, 0, the empty text, no bytes).

// The namespace of the gateway's variables.
inline constexpr std::string_view kNodeSetNamespaceUri = "urn:nolvex:gx114:opcua-server";

// One served variable: what the device knows of it.
struct NodeSetVariable {
    std::string type_name; // one of the names of kOpcUaTypes
    std::uint32_t length = 0;
    bool writable = false;
    std::string name; // UTF-8
    int row = 0;      // where it comes from, for messages: the table row or the variable number
};

// The variables the device serves from the rows of a document, as the image compiler reads
// them: the rows whose Enable is exactly "Y", in order; Length lenient, 1 when it does not read
// as a number, the low 16 bits. `row` is the row's number in the document.
std::vector<NodeSetVariable> NodeSet_Variables(std::span<const OpcUaRowView> rows);
// The variables the device will serve from the tables once they are saved: the stored rows
// (up to the first empty Type, then the rows kept beyond the table) whose Enable box is ticked.
std::vector<NodeSetVariable> NodeSet_Variables(const OpcUaVariableTables &tables);

// The browse name of each variable, in order, unique within the device object:
// - an empty name (after trimming) becomes "Variable_<n>", n the variable's place (1, 2, ...);
// - control characters become "_";
// - names are cut after 512 characters, the longest name a browse name may have;
// - a name already taken (compared exactly) gets "_2", "_3", ... until it is unique.
std::vector<std::string> Browse_Names(const std::vector<NodeSetVariable> &variables);

// The NodeSet2 document (UTF-8, with declaration). A type name outside the 13 is refused with
// the message naming the row and the type.
Result<std::string> NodeSet_Document(const std::vector<NodeSetVariable> &variables);

// The export of the tables as the editor holds them: its data check first, then the document,
// written whole over `target`.
Result<ExportReport> Write_NodeSet_File(const OpcUaVariableTables &tables,
                                        const std::filesystem::path &target);

// The export of a configuration's saved variable document as the device will serve it
// (missing: no variables), after the check that the image compiler runs first.
Result<ExportReport> Export_NodeSet(const std::filesystem::path &variable_document,
                                    const std::filesystem::path &target);

} // namespace gx
