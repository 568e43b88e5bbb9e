#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gx {

// The codes of BACnet object types and properties that the client tables check, and the
// numbers of the object types that EDE files carry.

// Which client table a row belongs to: some object types and properties may only be read.
enum class BACnetAccess { Read, Write };

// Object type of a client row (the text trimmed and compared in upper case): 1 "ACCUMULATOR",
// 2 "MULTI-STATE INPUT", 3 "MULTI-STATE OUTPUT", 4 "ANALOG INPUT", 5 "ANALOG OUTPUT",
// 6 "BINARY INPUT", 7 "BINARY OUTPUT", 8 "INTEGER VALUE", 9 "LARGE ANALOG VALUE",
// 10 "POSITIVE INTEGER VALUE", 11 "MULTI-STATE VALUE", 12 "ANALOG VALUE", 13 "BINARY VALUE",
// 14 "LIFE SAFETY POINT", 15 "LIFE SAFETY ZONE", or a proprietary type 128..1023 given as a
// number. The input-only types (1, 2, 4, 6) are refused in the write table; -1: invalid.
int Check_Object_Type(std::string_view text, BACnetAccess access);

// Property codes: the size in bytes of the property's value, 100 for Present Value (its size
// depends on the object type), 200 for a proprietary property (a number 512..4194303);
// -1 when the property is not valid for the object type in that table.
inline constexpr int kPresentValue = 100;
inline constexpr int kProprietaryProperty = 200;
int Check_Property(std::string_view text, BACnetAccess access, int object_type);

// The data type that a Present Value written to an object type must have, in upper case
// ("UNSIGNED INT"), and the text shown when it is wrong ("Unsigned Int"). `any` is true for
// the proprietary types, which take any data type; nothing matches the other types.
struct DataTypeRule {
    bool any = false;
    std::string required{}; // upper case; empty: no data type is accepted
    std::string expected{}; // shown after "Aspected Data Type is "; empty: none
};
DataTypeRule Check_Data_Type(int object_type);
bool Data_Type_Fits(int object_type, std::string_view data_type);

// The largest NByte of a write row by its data type (trimmed, upper case); 255 for any other
// text.
int Check_Num_Byte_Max(std::string_view data_type);

// The size in bytes of a read row's Present Value shown as the Property cell's hint: 4 for
// types 1 to 5, 8 and 10, 1 for 6 and 7, 8 for 9; nothing for the others.
std::optional<int> Present_Value_Size(int object_type);

// ---- EDE object type numbers (the BACnet object-type enumeration) ----

// Object type number of a server row's Data Type (trimmed, upper case): "ANALOG INPUT" 0,
// "ANALOG OUT" 1, ... "POSITIVE INTEGER VALUE" 48; 0 for any other text.
int Server_Object_Type_Number(std::string_view data_type);

// The object types that the client tables can take from an EDE file.
bool Is_Importable_Object_Type(int number);
// The client table's Object Type text of a number ("Analog Input" for 0); empty for others.
std::string Get_ObjType_EDE(int number);
// The write table's Data Type of a number ("Real" for 0); "Null" for others.
std::string Get_DataType_EDE(int number);
// The size in bytes of the Present Value of a number; 4 for others.
int Get_NumByte_EDE(int number);

} // namespace gx
