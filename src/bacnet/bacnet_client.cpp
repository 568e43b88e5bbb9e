/*
 * Builds the BACnet client's read and write tables and checks their enabled rows before they are
 * kept. BACnet_Client_Schema lays out both tables from the list items and column helpers below,
 * and the class constructor hands that schema to RuleTables. On_Show reads the client's BACnet
 * type. Set_BACnet_Type then relabels, shows or hides the address column, picks each table's row
 * key and stores the type that the row checks read later. Controllo_dati runs Check_Read and then
 * Check_Write. Each row check gets object-type and property codes from bacnet_objects and, when
 * the row's destination is ticked, runs the destination checks in this file.
 */
#include "bacnet/bacnet_client.h"

#include "common/checks.h"
#include "common/lenient_int.h"
#include "common/text_util.h"

#include <array>
#include <cstdint>
#include <utility>

namespace gx {

namespace {

using C = BACnetClientTables;

// Each list is built once, on the first call, and the same object is returned by reference after
// that. These are the texts that the Object Type cells offer, while Check_Object_Type matches a
// cell trimmed and in upper case.
const SharedListItems &Read_Object_Types() {
    static const SharedListItems items = Make_List_Items(
        {"Accumulator", "Multi-State Input", "Multi-State Output", "Multi-State Value",
         "Analog Input", "Analog Output", "Analog Value", "Binary Input", "Binary Output",
         "Binary Value", "Integer Value", "Large Analog Value", "Positive Integer Value",
         "Life Safety Point", "Life Safety Zone"});
    return items;
}
// Only types that Check_Object_Type accepts for BACnetAccess::Write are listed here, so the
// input-only types are absent.
const SharedListItems &Write_Object_Types() {
    static const SharedListItems items =
        Make_List_Items({"Multi-State Output", "Multi-State Value", "Analog Output", "Analog Value",
                         "Binary Output", "Binary Value", "Integer Value", "Large Analog Value",
                         "Positive Integer Value"});
    return items;
}
// The number in brackets is part of the text that Check_Property compares, so "Units (117)"
// matches while "Units" alone is judged only as a proprietary property number and fails.
const SharedListItems &Read_Properties() {
    static const SharedListItems items =
        Make_List_Items({"Present Value (85)", "Object Identifier (75)", "Units (117)",
                         "Scale (187)", "PreScale (185)", "Polarity (84)", "Event State (36)",
                         "Status Flags (111)", "Object Type (79)", "Number of States (74)"});
    return items;
}
const SharedListItems &Write_Properties() {
    static const SharedListItems items = Make_List_Items({"Present Value (85)"});
    return items;
}
// The Data Type chosen here also sets the NumByte limit of a write row, through
// Check_Num_Byte_Max.
const SharedListItems &Data_Types() {
    static const SharedListItems items = Make_List_Items(
        {"Null", "Boolean", "Unsigned Int", "Signed Int", "Real", "Double", "Octet String",
         "Character String", "Bit String", "Enumerated", "Date", "Time", "Object ID"});
    return items;
}
// "1", "2" and "6" read as integers and take Check_Destination's switch. "M1".."M8" take the
// comma-list path, where the digit is the number of bytes required.
const SharedListItems &Destination_Lengths() {
    static const SharedListItems items =
        Make_List_Items({"1", "2", "6", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"});
    return items;
}
const SharedListItems &Read_Conversions() {
    static const SharedListItems items =
        Make_List_Items({"None", "Float to Int", "(Float to Int) * 10", "(Float to Int) * 100"});
    return items;
}
const SharedListItems &Write_Conversions() {
    static const SharedListItems items =
        Make_List_Items({"None", "Int to Float", "(Int to Float) / 10", "(Int to Float) / 100"});
    return items;
}
const SharedListItems &Position_Items() {
    // Offers "0" to "1439", one entry for each of the kPositions places.
    static const SharedListItems items = Make_Number_Items(0, C::kPositions - 1);
    return items;
}
const SharedListItems &Bit_Items() {
    static const SharedListItems items = Make_Number_Items(0, 7);
    return items;
}

// A free-text cell whose missing attribute reads as empty text. With no check given, the column
// checks nothing on its own.
RuleColumn Text_Column(std::string attribute, int header, ColumnCheck check = {}) {
    return {.attribute = std::move(attribute), .header = header, .missing = "", .check = check};
}
RuleColumn List_Column(std::string attribute, int header, ColumnKind kind,
                       const SharedListItems &items, ColumnCheck check = {}, int width = 0) {
    return {.attribute = std::move(attribute),
            .header = header,
            .cell = {.kind = kind, .items = items, .width = width},
            .missing = "",
            .check = check};
}
// The Swap and Convertion columns: kept in the table, hidden and never stored.
RuleColumn Hidden_Check_Column(int header) {
    return {.header = header, .cell = {.kind = ColumnKind::Check, .hidden = true}};
}
RuleColumn Hidden_List_Column(int header, const SharedListItems &items) {
    return {.header = header, .cell = {.kind = ColumnKind::List, .items = items, .hidden = true}};
}

// Object types and properties are long texts.
constexpr int kWideList = 170;
constexpr long long kMaxInstance = 4294967295LL;
constexpr long long kMaxPollTime = 100000000;

// The texts of one table's destination checks.
struct DestinationTexts {
    // One message text for each way a destination can fail. The two constants below give them in
    // this field order, so a new field needs a value in both.
    int network, length, address_1, address_2, address_6, byte, too_many, wrong_length, too_few;
};
constexpr DestinationTexts kReadDestination{2170, 2171, 2172, 2173, 2174, 2182, 2184, 2186, 2188};
constexpr DestinationTexts kWriteDestination{2175, 2176, 2177, 2178, 2179, 2183, 2185, 2187, 2189};

// The cell indices of one table's three destination columns, so that one checker serves both
// tables.
struct DestinationColumns {
    int network, length, address;
};

// The destination address of a "M1".."M8" length: exactly `count` byte values separated by
// ",". An empty text has too few bytes.
void Check_Dest_Add(RowCheck &row, int column, int count, const DestinationTexts &texts) {
    const std::string_view text = Trim_View(row.Cell(column));
    if (text.empty()) {
        row.Fail_If(true, texts.too_few);
        return;
    }
    // Splits at each comma and trims each part. For "M3", the text "10, 20,30" gives three parts
    // and passes, "10,20" fails with too_few, and "1,2,3,4" fails with too_many.
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        // A part that does not read as a number takes the -1 fallback. So "10,,20" fails on its
        // empty middle part with the byte text, and the scan stops there.
        const int value = Lenient_Int(Trim_View(part), -1);
        if (value < 0 || value > 255) {
            row.Fail_If(true, texts.byte);
            return;
        }
        ++parts;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // The count is tested only after every part passed the byte test, so a bad byte is reported
    // instead of a wrong count.
    row.Fail_If(parts > count, texts.too_many).Fail_If(parts < count, texts.too_few);
}

void Check_Destination(RowCheck &row, DestinationColumns c, const DestinationTexts &texts) {
    row.Range(c.network, 1, 65535, texts.network);
    // A bad network number ends the check here, so a destination reports at most one message.
    if (row.failed())
        return;
    std::int32_t length = 0;
    // A length that reads as an integer chooses the address rule. 1 needs 0..255, 2 needs
    // 1..65535, and 6 needs an IP and port that Parse_IP_Port marks valid. Any other integer, such
    // as 3, fails with the length text.
    if (Try_Lenient_Int(row.Cell(c.length), length)) {
        switch (length) {
        case 1:
            row.Range(c.address, 0, 255, texts.address_1);
            return;
        case 2:
            row.Range(c.address, 1, 65535, texts.address_2);
            return;
        case 6:
            row.Fail_If(!Parse_IP_Port(Trim_View(row.Cell(c.address))).valid, texts.address_6);
            return;
        default:
            row.Fail_If(true, texts.length);
            return;
        }
    }
    // Any other text must be "M1".."M8" once trimmed, in either case. "m4" becomes "M4" and
    // requires exactly four bytes, while "M9" or "X" fails with wrong_length.
    const std::string upper = To_Upper_Ascii(Trim_View(row.Cell(c.length)));
    const bool multi = upper.size() == 2 && upper[0] == 'M' && upper[1] >= '1' && upper[1] <= '8';
    row.Fail_If(!multi, texts.wrong_length);
    // The failed test also guards upper[1]. The row arrives clean, so it has failed here only if
    // the two-character form did not match, and the digit is read only after a match.
    if (!row.failed())
        Check_Dest_Add(row, c.address, upper[1] - '0', texts);
}

} // namespace

// Each columns list is positional: entry i is the cell index that the class's column enums name.
// For example, entry 3 is kR_Object_Type and entry 15 is the hidden kR_Swap, and the checks reach
// cells through those constants. A column added or moved here needs the same change in the enum.
RuleDocumentSchema BACnet_Client_Schema() {
    RuleDocumentSchema schema;
    schema.file = ProjectFile::BACnet_Master_Access;
    schema.root = "BACnet_Master_Access";
    schema.version = "1.002";
    schema.window = Standard_Window_Texts({.first = 2100,
                                           .first_hint = -1,
                                           .delete_question = 2136,
                                           .width = 1305,
                                           .commands = {.copy = false, .paste = false}});
    schema.window.extra_buttons = {{.object = "Btn_Import_CSV", .caption = 2159}};

    // The key and enable columns are indices into the list below. Set_BACnet_Type may later move
    // the key to the Object Type column.
    RuleTableSchema read{.section = "BACnet_Read",
                         .tab_text = 2106,
                         .tab_object = "TS_BACnet_Read",
                         .grid_object = "ACG1",
                         .row_count = C::kRows,
                         .key_column = C::kR_Address,
                         .enable_column = C::kR_Enable,
                         .error_row_text = 2137};
    read.columns = {
        Row_Number_Column(2108),
        Enable_Column(2190, -1, "Y", TickRule::Exactly_Y),
        Text_Column("IP_Address_Slave_ID", 2109),
        List_Column("Object_Type", 2111, ColumnKind::List_Free_Entry, Read_Object_Types(),
                    Checked_In_Code(2140), kWideList),
        Text_Column("Instance", 2112, In_Range(0, kMaxInstance, 2141)),
        List_Column("Property", 2113, ColumnKind::List_Free_Entry, Read_Properties(),
                    Checked_In_Code(2142), kWideList),
        Text_Column("NumByte", 2114, In_Range(0, 255, 2143)),
        Check_Column("Enable_Destination", 2162, -1, "N", TickRule::Trimmed_Upper_Case_Y),
        Text_Column("Destination_Network", 2163),
        List_Column("Destination_Length", 2164, ColumnKind::List, Destination_Lengths()),
        Text_Column("Destination_Address", 2165),
        Text_Column("PollTime", 2115, In_Range(0, kMaxPollTime, 2144)),
        Text_Column("MaxError", 2116, In_Range(0, 65535, 2145)),
        List_Column("Position", 2117, ColumnKind::List, Position_Items()),
        List_Column("StartBit", 2118, ColumnKind::List, Bit_Items()),
        Hidden_Check_Column(2160),
        Hidden_List_Column(2180, Read_Conversions()),
        Text_Column("Mnemonic", 2119),
    };
    // Names the Position and NumByte attributes as the start and size of each read row's place in
    // the Input array.
    read.spans = {{.array = DataArray::Input, .position = "Position", .size = "NumByte"}};
    schema.tables.push_back(std::move(read));

    RuleTableSchema write{.section = "BACnet_Write",
                          .tab_text = 2107,
                          .tab_object = "TS_BACnet_Write",
                          .grid_object = "ACG2",
                          .row_count = C::kRows,
                          .key_column = C::kW_Address,
                          .enable_column = C::kW_Enable,
                          .error_row_text = 2146};
    write.columns = {
        Row_Number_Column(2120),
        Enable_Column(2191, -1, "Y", TickRule::Exactly_Y),
        Text_Column("IP_Address_Slave_ID", 2121),
        List_Column("Object_Type", 2123, ColumnKind::List_Free_Entry, Write_Object_Types(),
                    Checked_In_Code(2149), kWideList),
        List_Column("Data_Type", 2124, ColumnKind::List, Data_Types(), Checked_In_Code(2152)),
        Text_Column("Instance", 2125, In_Range(0, kMaxInstance, 2150)),
        List_Column("Property", 2126, ColumnKind::List_Free_Entry, Write_Properties(),
                    Checked_In_Code(2151), kWideList),
        Text_Column("Priority", 2127, In_Range(0, 16, 2153)),
        Text_Column("NumByte", 2128, Checked_In_Code(2154)),
        Check_Column("Enable_Destination", 2166, -1, "N", TickRule::Trimmed_Upper_Case_Y),
        Text_Column("Destination_Network", 2167),
        List_Column("Destination_Length", 2168, ColumnKind::List, Destination_Lengths()),
        Text_Column("Destination_Address", 2169),
        Check_Column("OnChange", 2129, -1, "N"),
        Check_Column("OnTimer", 2130, -1, "N", TickRule::Upper_Case_Y),
        Text_Column("PollTime", 2131, In_Range(0, kMaxPollTime, 2155)),
        Text_Column("MaxError", 2132, In_Range(0, 65535, 2156)),
        List_Column("Position", 2133, ColumnKind::List, Position_Items()),
        List_Column("StartBit", 2134, ColumnKind::List, Bit_Items()),
        Hidden_Check_Column(2161),
        Hidden_List_Column(2181, Write_Conversions()),
        Text_Column("Mnemonic", 2135),
    };
    // Write rows are tied to the Output array the same way, through their own Position and NumByte
    // attributes.
    write.spans = {{.array = DataArray::Output, .position = "Position", .size = "NumByte"}};
    schema.tables.push_back(std::move(write));
    return schema;
}

// For BACnet/IP the text is handed to IP_To_Bytes, and the result of that call decides whether it
// fits. For MS/TP the text must read as an integer 0..254, so "255" and "abc" do not fit. Any
// other type accepts every text, because Set_BACnet_Type hides the column for it.
bool BACnet_Address_Fits(int bacnet_type, std::string_view text) {
    if (bacnet_type == C::kBACnetIP) {
        std::array<std::uint8_t, 4> bytes{};
        return !IP_To_Bytes(text, bytes);
    }
    if (bacnet_type == C::kBACnetMSTP) {
        const int id = Lenient_Int(text, -1);
        return id >= 0 && id <= 254;
    }
    return true;
}

BACnetClientTables::BACnetClientTables() : RuleTables(BACnet_Client_Schema()) {}

// Only IP (0) and MS/TP (1) show the address column and key rows by it. With any other type, for
// example 2, the column is hidden and Object Type becomes the key. MS/TP alone gets its own
// address header text.
void BACnetClientTables::Set_BACnet_Type(int type) {
    m_bacnet_type = type;
    const bool ip = type == kBACnetIP;
    const bool mstp = type == kBACnetMSTP;
    Set_Header_Text(kRead, kR_Address, mstp ? 2110 : 2109);
    Set_Header_Text(kWrite, kW_Address, mstp ? 2122 : 2121);
    Set_Column_Shown(kRead, kR_Address, ip || mstp);
    Set_Column_Shown(kWrite, kW_Address, ip || mstp);
    Set_Key_Column(kRead, ip || mstp ? kR_Address : kR_Object_Type);
    Set_Key_Column(kWrite, ip || mstp ? kW_Address : kW_Object_Type);
}

// A missing BACnet_Master_Type sets the missing flag and is treated as BACnet/IP. A present text
// that does not read as a number also ends as 0, which is kBACnetIP, but leaves the flag clear.
void BACnetClientTables::On_Show(const ProjectContext &context) {
    const std::optional<std::string> type = context.Parameter("BACnet_Master_Type");
    m_type_missing = !type.has_value();
    Set_BACnet_Type(type ? Lenient_Int(*type, 0) : kBACnetIP);
}

// The read table goes first. Its first failure is returned without checking the write table.
std::optional<CheckFailure> BACnetClientTables::Controllo_dati() const {
    if (auto failure = Check_Read())
        return failure;
    return Check_Write();
}

std::optional<CheckFailure> BACnetClientTables::Check_Read() const {
    const RuleTableSchema &schema = table_schema(kRead);
    return Check_Enabled_Rules(*this, kRead, [&](RowCheck &row) {
        // MS/TP rows get their own address message, and every other type shares the other one.
        row.Fail_If(!BACnet_Address_Fits(m_bacnet_type, row.Cell(kR_Address)),
                    m_bacnet_type == kBACnetMSTP ? 2139 : 2138);
        // The object-type code is worked out once and passed to Check_Property, so a property tied
        // to certain types is judged against this row's type. For example, Scale is accepted only
        // for type 1. An invalid type (-1) is still passed on.
        const int type = Check_Object_Type(row.Cell(kR_Object_Type), BACnetAccess::Read);
        row.Fail_If(type < 0, Check_Text(schema, kR_Object_Type)).Apply(kR_Instance);
        row.Fail_If(Check_Property(row.Cell(kR_Property), BACnetAccess::Read, type) < 0,
                    Check_Text(schema, kR_Property))
            .Apply(kR_NByte);
        // The destination is checked only while the row is still clean and Enable_Destination is
        // ticked. Check_Destination relies on that clean start when it reads row.failed().
        if (!row.failed() && row.Ticked(kR_En_Dest))
            Check_Destination(row, {kR_D_Net, kR_D_Len, kR_D_Add}, kReadDestination);
        row.Apply({kR_Poll_Time, kR_Max_Err});
    });
}

std::optional<CheckFailure> BACnetClientTables::Check_Write() const {
    const RuleTableSchema &schema = table_schema(kWrite);
    return Check_Enabled_Rules(*this, kWrite, [&](RowCheck &row) {
        row.Fail_If(!BACnet_Address_Fits(m_bacnet_type, row.Cell(kW_Address)),
                    m_bacnet_type == kBACnetMSTP ? 2148 : 2147);
        const int type = Check_Object_Type(row.Cell(kW_Object_Type), BACnetAccess::Write);
        row.Fail_If(type < 0, Check_Text(schema, kW_Object_Type)).Apply(kW_Instance);
        const int property = Check_Property(row.Cell(kW_Property), BACnetAccess::Write, type);
        row.Fail_If(property < 0, Check_Text(schema, kW_Property));
        // The Data Type is compared only for Present Value. With ANALOG VALUE (12) and Data Type
        // "Unsigned Int" the rule requires "REAL", so the row fails with the row message followed
        // by "Real". Types whose rule has no expected text, such as 14 and 15, get the column's
        // own message instead.
        if (!row.failed() && property == kPresentValue &&
            !Data_Type_Fits(type, row.Cell(kW_Data_Type))) {
            const DataTypeRule rule = Check_Data_Type(type);
            if (rule.expected.empty())
                row.Fail_If(true, Check_Text(schema, kW_Data_Type));
            else
                row.Fail_With(true, Row_Error_Message(Error_Row_Text(kWrite), row.row(), 2158) +
                                        rule.expected);
        }
        // The NumByte limit follows the row's Data Type: "Real" allows 0..4, "Bit String" 0..120,
        // and an unknown text 0..255.
        row.Apply(kW_Priority)
            .Range_With_Limit(kW_NByte, 0, Check_Num_Byte_Max(row.Cell(kW_Data_Type)),
                              Check_Text(schema, kW_NByte));
        if (!row.failed() && row.Ticked(kW_En_Dest))
            Check_Destination(row, {kW_D_Net, kW_D_Len, kW_D_Add}, kWriteDestination);
        // Poll time is checked only when OnTimer is ticked, whereas Max Error is checked on every
        // row.
        if (row.Ticked(kW_Timer))
            row.Apply(kW_Poll_Time);
        row.Apply(kW_Max_Err);
    });
}

// Gives a hint only for the read table's Property cells, and only when both Object Type and
// Property are filled in. Codes 1..49 are the property's own size, so "Units (117)" gives "4".
// Present Value (100) gives the type's size, for example "1" for BINARY INPUT (6). Proprietary
// properties (200) and types without a size give no hint.
std::string BACnetClientTables::Cell_Hint(int table, int row, int column) const {
    if (table != kRead || column != kR_Property)
        return {};
    const std::string &type_cell = Cell(table, row, kR_Object_Type);
    const std::string &property_cell = Cell(table, row, kR_Property);
    if (type_cell.empty() || property_cell.empty())
        return {};
    const int type = Check_Object_Type(type_cell, BACnetAccess::Read);
    const int property = Check_Property(property_cell, BACnetAccess::Read, type);
    if (property >= 1 && property <= 49)
        return std::to_string(property);
    if (property == kPresentValue) {
        if (const std::optional<int> size = Present_Value_Size(type))
            return std::to_string(*size);
    }
    return {};
}

} // namespace gx
