/*
 * Looks up entries of the kOpcUaTypes table by name or device code, and gives a type's NodeSet
 * node id.
 */
#include "opcua/opcua_types.h"

#include "common/text_util.h"

namespace gx {

const OpcUaType *Find_OPC_UA_Type(std::string_view name) {
    const std::size_t index = Find_Name(kOpcUaTypeNames, name);
    return index < kOpcUaTypes.size() ? &kOpcUaTypes[index] : nullptr;
}

const OpcUaType *Find_OPC_UA_Type_Code(std::uint32_t code) {
    for (const OpcUaType &type : kOpcUaTypes) {
        if (type.device_code == code)
            return &type;
    }
    return nullptr;
}

std::string OPC_UA_Type_Node_Id(const OpcUaType &type) {
    // Device code plus one: Boolean (0) gives "i=1", ByteString (14) gives "i=15".
    return "i=" + std::to_string(type.device_code + 1);
}

} // namespace gx
