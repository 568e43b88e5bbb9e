#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gx {

// The OPC UA types a variable of the gateway may have: the one table that the editor's Type
// list and Length rule, the data check, the image compiler and the NodeSet export read.
struct OpcUaType {
    std::string_view name;      // as the Type cell and the document hold it (exact, case-sensitive)
    std::uint32_t device_code;  // in the variable area: the built-in data type identifier minus one
    int length;                 // the Length that choosing the type sets, in bytes
    bool length_editable;       // only the string types have a length of the user's choice
    std::string_view data_type; // DataType of the variable in a NodeSet model
    std::string_view default_value; // Value of the variable in a NodeSet model
};

// In the order of the Type list. The two string types default to 10 bytes.
inline constexpr std::array<OpcUaType, 13> kOpcUaTypes = {{
    {"Boolean", 0, 1, false, "Boolean", "false"},
    {"Signed Byte", 1, 1, false, "SByte", "0"},
    {"Byte", 2, 1, false, "Byte", "0"},
    {"Int16", 3, 2, false, "Int16", "0"},
    {"UInt16", 4, 2, false, "UInt16", "0"},
    {"Int32", 5, 4, false, "Int32", "0"},
    {"UInt32", 6, 4, false, "UInt32", "0"},
    {"Int64", 7, 8, false, "Int64", "0"},
    {"UInt64", 8, 8, false, "UInt64", "0"},
    {"Float", 9, 4, false, "Float", "0"},
    {"Double", 10, 8, false, "Double", "0"},
    {"String", 11, 10, true, "String", ""},
    {"ByteString", 14, 10, true, "ByteString", ""},
}};

// The type names alone, in the same order (the Type list).
inline constexpr auto kOpcUaTypeNames = [] {
    std::array<std::string_view, kOpcUaTypes.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = kOpcUaTypes[i].name;
    return names;
}();

// The type of a name; null for any other text (another case, blanks around it, the empty text).
const OpcUaType *Find_OPC_UA_Type(std::string_view name);
// The type of a device code; null for a code that no type has.
const OpcUaType *Find_OPC_UA_Type_Code(std::uint32_t code);
// The node id of the type's built-in data type in a NodeSet model ("i=" and the identifier).
std::string OPC_UA_Type_Node_Id(const OpcUaType &type);

// The access names, in the order of the R/W list.
inline constexpr std::string_view kOpcUaReadOnly = "Read Only";
inline constexpr std::string_view kOpcUaReadWrite = "Read/Write";
inline constexpr std::array<std::string_view, 2> kOpcUaAccessNames = {kOpcUaReadOnly,
                                                                      kOpcUaReadWrite};

} // namespace gx
