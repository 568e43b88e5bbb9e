/*
 * Turns the texts of client rows into numeric codes and byte sizes, and holds the EDE object-type
 * table. The client checks call Check_Object_Type first, then pass its code to Check_Property,
 * Check_Data_Type and Present_Value_Size, which all use the client numbering of kClientObjectTypes
 * (1..15, plus proprietary 128..1023). The EDE functions and Server_Object_Type_Number use the
 * separate numbering of kEdeObjectTypes and kServerObjectTypes. Codes do not carry across the two
 * schemes: Analog Input is 4 in the client table but 0 in the EDE table.
 */
#include "bacnet/bacnet_objects.h"

#include "common/lenient_int.h"
#include "common/text_util.h"

#include <array>
#include <initializer_list>

namespace gx {

namespace {

struct NamedCode {
    std::string_view name;
    int code;
};

// Names are stored in upper case because callers compare them with the cell text after trimming
// and upper-casing it.
constexpr std::array<NamedCode, 15> kClientObjectTypes = {{
    {"ACCUMULATOR", 1},
    {"MULTI-STATE INPUT", 2},
    {"MULTI-STATE OUTPUT", 3},
    {"ANALOG INPUT", 4},
    {"ANALOG OUTPUT", 5},
    {"BINARY INPUT", 6},
    {"BINARY OUTPUT", 7},
    {"INTEGER VALUE", 8},
    {"LARGE ANALOG VALUE", 9},
    {"POSITIVE INTEGER VALUE", 10},
    {"MULTI-STATE VALUE", 11},
    {"ANALOG VALUE", 12},
    {"BINARY VALUE", 13},
    {"LIFE SAFETY POINT", 14},
    {"LIFE SAFETY ZONE", 15},
}};

bool Is_Proprietary_Type(int code) {
    return code >= 128 && code <= 1023;
}

bool One_Of(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

// A read-only property: its size, or -1 in the write table or for an object type it does
// not belong to.
int Read_Only(BACnetAccess access, int size, bool fits_type = true) {
    // Polarity, for example, gives 1 for BINARY INPUT (6) in the read table and -1 in the write
    // table. It gives -1 in either table for ANALOG INPUT (4).
    return access == BACnetAccess::Read && fits_type ? size : -1;
}

struct EdeObjectType {
    int number;
    std::string_view object_type; // the client table's Object Type text
    std::string_view data_type;   // the write table's Data Type text
    int size;                     // NByte of the Present Value
};

// Searched linearly by number. Each object_type text is spelled exactly as an entry of the
// client's read Object Type list, so an imported row shows a listed entry.
constexpr std::array<EdeObjectType, 15> kEdeObjectTypes = {{
    {0, "Analog Input", "Real", 4},
    {1, "Analog Output", "Real", 4},
    {2, "Analog Value", "Real", 4},
    {3, "Binary Input", "Enumerated", 1},
    {4, "Binary Output", "Enumerated", 1},
    {5, "Binary Value", "Enumerated", 1},
    {13, "Multi-State Input", "Unsigned Int", 4},
    {14, "Multi-State Output", "Unsigned Int", 4},
    {19, "Multi-State Value", "Unsigned Int", 4},
    {21, "Life Safety Point", "Enumerated", 2},
    {22, "Life Safety Zone", "Enumerated", 2},
    {23, "Accumulator", "Unsigned Int", 4},
    {45, "Integer Value", "Signed Int", 4},
    {46, "Large Analog Value", "Double", 8},
    {48, "Positive Integer Value", "Unsigned Int", 4},
}};

const EdeObjectType *Find_Ede_Type(int number) {
    for (const EdeObjectType &type : kEdeObjectTypes)
        if (type.number == number)
            return &type;
    return nullptr;
}

// Uses the server lists' spellings ("ANALOG OUT", "MULTI STATE"), which differ from the client
// names above.
constexpr std::array<NamedCode, 18> kServerObjectTypes = {{
    {"ANALOG INPUT", 0},
    {"ANALOG OUT", 1},
    {"ANALOG VALUE", 2},
    {"BINARY INPUT", 3},
    {"BINARY OUT", 4},
    {"BINARY VALUE", 5},
    {"MULTI STATE INPUT", 13},
    {"MULTI STATE OUTPUT", 14},
    {"MULTI STATE VALUE", 19},
    {"LIFE SAFETY POINT", 21},
    {"LIFE SAFETY ZONE", 22},
    {"ACCUMULATOR", 23},
    {"ACCESS DOOR", 30},
    {"CHARACTERSTRING VALUE", 40},
    {"DATETIME VALUE", 44},
    {"INTEGER VALUE", 45},
    {"LARGE ANALOG VALUE", 46},
    {"POSITIVE INTEGER VALUE", 48},
}};

} // namespace

int Check_Object_Type(std::string_view text, BACnetAccess access) {
    // Names are tried before numbers, so " analog value " gives 12. "2" matches no name and lies
    // outside 128..1023, so it gives -1 even though 2 is a client code. In the write table "ANALOG
    // INPUT" also gives -1.
    const std::string upper = To_Upper_Ascii(Trim_View(text));
    for (const NamedCode &type : kClientObjectTypes) {
        if (type.name != upper)
            continue;
        if (access == BACnetAccess::Write && One_Of(type.code, {1, 2, 4, 6}))
            return -1;
        return type.code;
    }
    const int number = Lenient_Int(Trim_View(text), -1);
    return Is_Proprietary_Type(number) ? number : -1;
}

int Check_Property(std::string_view text, BACnetAccess access, int object_type) {
    // Present Value gives 100 in both tables for any type, leaving its data type to the caller.
    // The other names are read-only sizes. An invalid type (-1) is in none of the lists, so Units
    // still gives 4 for it while Scale gives -1.
    const std::string upper = To_Upper_Ascii(Trim_View(text));
    const int t = object_type;
    if (upper == "PRESENT VALUE (85)")
        return kPresentValue;
    if (upper == "OBJECT IDENTIFIER (75)")
        return Read_Only(access, 4);
    if (upper == "UNITS (117)")
        return Read_Only(access, 4, !One_Of(t, {2, 3, 6, 7, 11, 13}));
    if (upper == "SCALE (187)")
        return Read_Only(access, 1, t == 1);
    if (upper == "PRESCALE (185)")
        return Read_Only(access, 5, t == 1);
    if (upper == "POLARITY (84)")
        return Read_Only(access, 1, One_Of(t, {6, 7, 13}));
    if (upper == "EVENT STATE (36)")
        return Read_Only(access, 4);
    if (upper == "STATUS FLAGS (111)")
        return Read_Only(access, 1);
    if (upper == "OBJECT TYPE (79)")
        return Read_Only(access, 2);
    if (upper == "NUMBER OF STATES (74)")
        return Read_Only(access, 4, One_Of(t, {2, 3, 11}));
    // Any text not named above passes only as a proprietary property number 512..4194303.
    const int number = Lenient_Int(Trim_View(text), -1);
    return number >= 512 && number <= 4194303 ? kProprietaryProperty : -1;
}

// Only the listed codes get a required type. Every other code, including 14, 15 and the input-only
// types, returns an empty rule that accepts no data type.
DataTypeRule Check_Data_Type(int object_type) {
    if (Is_Proprietary_Type(object_type))
        return {.any = true};
    if (One_Of(object_type, {3, 10, 11}))
        return {.required = "UNSIGNED INT", .expected = "Unsigned Int"};
    if (object_type == 8)
        return {.required = "SIGNED INT", .expected = "Signed Int"};
    if (One_Of(object_type, {5, 12}))
        return {.required = "REAL", .expected = "Real"};
    if (object_type == 9)
        return {.required = "DOUBLE", .expected = "Double"};
    if (One_Of(object_type, {7, 13}))
        return {.required = "ENUMERATED", .expected = "Enumerated"};
    return {};
}

bool Data_Type_Fits(int object_type, std::string_view data_type) {
    const DataTypeRule rule = Check_Data_Type(object_type);
    if (rule.any)
        return true;
    // An empty required text never matches, so types without a rule reject any Data Type.
    return !rule.required.empty() && To_Upper_Ascii(Trim_View(data_type)) == rule.required;
}

int Check_Num_Byte_Max(std::string_view data_type) {
    const std::string upper = To_Upper_Ascii(Trim_View(data_type));
    if (upper == "NULL")
        return 0;
    if (upper == "BOOLEAN")
        return 1;
    if (upper == "UNSIGNED INT" || upper == "SIGNED INT" || upper == "REAL")
        return 4;
    if (upper == "DOUBLE")
        return 8;
    if (upper == "BIT STRING")
        return 120;
    if (upper == "ENUMERATED" || upper == "DATE" || upper == "TIME" || upper == "OBJECT ID")
        return 4;
    // The texts are compared after trimming and upper-casing, so "real" also gives 4.
    return 255; // "OCTET STRING", "CHARACTER STRING" and any other text
}

std::optional<int> Present_Value_Size(int object_type) {
    if (One_Of(object_type, {1, 2, 3, 4, 5, 8, 10}))
        return 4;
    if (One_Of(object_type, {6, 7}))
        return 1;
    if (object_type == 9)
        return 8;
    return std::nullopt;
}

int Server_Object_Type_Number(std::string_view data_type) {
    const std::string upper = To_Upper_Ascii(Trim_View(data_type));
    for (const NamedCode &type : kServerObjectTypes)
        if (type.name == upper)
            return type.code;
    // Returns 0 both for "ANALOG INPUT" and for an unknown text, so a caller cannot tell the two
    // apart.
    return 0;
}

bool Is_Importable_Object_Type(int number) {
    return Find_Ede_Type(number) != nullptr;
}

// The three lookups fall back differently for a number not in the table: an empty text, "Null",
// and 4 bytes.
std::string Get_ObjType_EDE(int number) {
    const EdeObjectType *type = Find_Ede_Type(number);
    return type ? std::string(type->object_type) : std::string();
}

std::string Get_DataType_EDE(int number) {
    const EdeObjectType *type = Find_Ede_Type(number);
    return type ? std::string(type->data_type) : std::string("Null");
}

int Get_NumByte_EDE(int number) {
    const EdeObjectType *type = Find_Ede_Type(number);
    return type ? type->size : 4;
}

} // namespace gx
