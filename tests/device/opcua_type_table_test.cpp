// The OPC UA types as the gateway knows them, written out once here from the device's own
// description: the order of the editor's drop-down list, the Length each type sets and whether
// it stays editable, the type code the variable area holds (the built-in data type identifier
// minus one) and the data type a NodeSet model gives it. The editor, the check, the image
// compiler and the NodeSet export all read the one type table; this test holds it to the
// device's answer.

#include "device/device_image.h"
#include "opcua/nodeset_export.h"
#include "opcua/variable_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gx {
namespace {

struct TypeCase {
    const char *name;
    const char *length;
    bool length_editable;
    std::uint32_t code;
    const char *data_type;
};

const TypeCase kTypes[] = {
    {"Boolean", "1", false, 0, "Boolean"},     {"Signed Byte", "1", false, 1, "SByte"},
    {"Byte", "1", false, 2, "Byte"},           {"Int16", "2", false, 3, "Int16"},
    {"UInt16", "2", false, 4, "UInt16"},       {"Int32", "4", false, 5, "Int32"},
    {"UInt32", "4", false, 6, "UInt32"},       {"Int64", "8", false, 7, "Int64"},
    {"UInt64", "8", false, 8, "UInt64"},       {"Float", "4", false, 9, "Float"},
    {"Double", "8", false, 10, "Double"},      {"String", "10", true, 11, "String"},
    {"ByteString", "10", true, 14, "ByteString"},
};

TEST(OpcUaTypeTable, TheDropDownListsEveryTypeInTheDevicesOrder) {
    std::vector<std::string> listed(kOpcUaTypeNames.begin(), kOpcUaTypeNames.end());
    std::vector<std::string> expected;
    for (const TypeCase &type : kTypes)
        expected.emplace_back(type.name);
    EXPECT_EQ(listed, expected);
}

TEST(OpcUaTypeTable, EditorCompilerAndNodeSetAgreeOnEveryType) {
    for (const TypeCase &type : kTypes) {
        SCOPED_TRACE(type.name);
        const OpcUaType *rule = Find_OPC_UA_Type(type.name);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(std::to_string(rule->length), type.length);
        EXPECT_EQ(rule->length_editable, type.length_editable);
        EXPECT_EQ(Type_Code(type.name), type.code);
        EXPECT_EQ(Type_Name(type.code), type.name);

        // The editor's Type list offers it, and choosing it sets the Length and its editability.
        OpcUaVariableTables tables;
        const SharedListItems &items =
            tables.table_schema(0).columns[OpcUaVariableTables::kType].cell.items;
        ASSERT_TRUE(items);
        EXPECT_NE(std::find(items->begin(), items->end(), type.name), items->end());
        tables.Set_Cell(0, 1, OpcUaVariableTables::kType, type.name);
        tables.On_Cell_Edited(0, 1, OpcUaVariableTables::kType);
        EXPECT_EQ(tables.Cell(0, 1, OpcUaVariableTables::kLength), type.length);
        EXPECT_EQ(tables.Cell_Editable(0, 1, OpcUaVariableTables::kLength),
                  type.length_editable);

        const auto document = NodeSet_Document(
            {NodeSetVariable{.type_name = type.name, .length = 10, .name = "V", .row = 1}});
        ASSERT_TRUE(document.ok()) << document.error();
        EXPECT_NE(document->find("DataType=\"" + std::string(type.data_type) + "\""),
                  std::string::npos);
        EXPECT_NE(document->find("<Alias Alias=\"" + std::string(type.data_type) + "\">i=" +
                                 std::to_string(type.code + 1) + "</Alias>"),
                  std::string::npos);
    }
}

// Any other text is no type: the editor leaves Length alone and the device gets code 0.
TEST(OpcUaTypeTable, OtherTextsAreNoType) {
    for (const char *text : {"", "int16", "Int16 ", "Bool", "Char"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Find_OPC_UA_Type(text), nullptr);
        EXPECT_EQ(Type_Code(text), 0u);
    }
    // The codes between the types' codes name no type.
    for (std::uint32_t code : {12u, 13u, 15u})
        EXPECT_EQ(Type_Name(code), "") << code;
}

} // namespace
} // namespace gx
