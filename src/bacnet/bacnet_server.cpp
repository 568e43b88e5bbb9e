/*
 * Builds the BACnet server's two tables, the objects offered for reading and those offered for
 * writing, and checks their rows. BACnet_Server_Schema builds both tables from Server_Table, each
 * with its own header range, data-type list and data array. On_Reset sets NByte_IN and NByte_OUT,
 * which Check_Table later uses as the end of each array. On_Show sets the name-length flag and
 * resizes both tables to Max_Requests. Editing a write row's Data Type proposes its Length, and
 * Controllo_dati checks each table's rows and then the total rule count.
 */
#include "bacnet/bacnet_server.h"

#include "common/text_util.h"

#include <array>
#include <utility>

namespace gx {

namespace {

using S = BACnetServerTables;

const SharedListItems &Read_Data_Types() {
    static const SharedListItems items = Make_List_Items(
        {"Analog Input", "Analog Value", "Binary Input", "Binary Value", "Positive Integer Value",
         "Large Analog Value", "Integer Value", "Multi State Input", "Multi State Value",
         "Life Safety Point", "Life Safety Zone", "Access Door", "Accumulator"});
    return items;
}
const SharedListItems &Write_Data_Types() {
    static const SharedListItems items =
        Make_List_Items({"Analog Out", "Analog Value", "Binary Out", "Binary Value",
                         "Positive Integer Value", "Large Analog Value", "Integer Value",
                         "Multi State Output", "Multi State Value", "Access Door"});
    return items;
}
const SharedListItems &Position_Items() {
    static const SharedListItems items = Make_Number_Items(0, S::kDataBytes - 1);
    return items;
}
const SharedListItems &Bit_Items() {
    static const SharedListItems items = Make_Number_Items(0, 7);
    return items;
}

// The Length rule of a data type: the range it allows and the message when it is out of it.
struct LengthRule {
    // Compared exactly: "Analog Input" matches but "analog input" does not, unlike
    // Proposed_Length, which upper-cases the text.
    std::string_view data_type; // compared exactly as listed
    int low;
    int high;
    int text;
};

// Binary types use no Length: their value is one bit at Start Bit.
constexpr std::array<std::string_view, 2> kReadBinaryTypes = {"Binary Input", "Binary Value"};
constexpr std::array<std::string_view, 2> kWriteBinaryTypes = {"Binary Out", "Binary Value"};

constexpr std::array<LengthRule, 9> kReadLengthRules = {{
    {"Analog Input", 1, 4, 1735},
    {"Positive Integer Value", 1, 4, 1736},
    {"Large Analog Value", 1, 8, 1737},
    {"Analog Value", 1, 4, 1738},
    {"Multi State Input", 1, 4, 1739},
    {"Multi State Value", 1, 4, 1740},
    {"Life Safety Point", 1, 2, 1741},
    {"Life Safety Zone", 1, 2, 1742},
    {"Access Door", 1, 1, 1743},
}};
// Kept apart because only the read table has Accumulator. The write lookup never reaches it.
constexpr LengthRule kReadAccumulator{"Accumulator", 1, 4, 1744};
constexpr std::array<LengthRule, 8> kWriteLengthRules = {{
    {"Analog Out", 1, 4, 1749},
    {"Analog Value", 1, 4, 1750},
    {"Positive Integer Value", 1, 4, 1751},
    {"Large Analog Value", 1, 8, 1752},
    {"Integer Value", 1, 4, 1753},
    {"Multi State Output", 1, 4, 1754},
    {"Multi State Value", 1, 4, 1755},
    {"Access Door", 1, 1, 1756},
}};

// Returns null for binary types and for any type without a rule, such as "Integer Value" in the
// read table. Such rows get no Length range check but still get the data-end check.
const LengthRule *Length_Rule(int table, const std::string &data_type) {
    if (table == S::kRead) {
        for (const LengthRule &rule : kReadLengthRules)
            if (rule.data_type == data_type)
                return &rule;
        return data_type == kReadAccumulator.data_type ? &kReadAccumulator : nullptr;
    }
    for (const LengthRule &rule : kWriteLengthRules)
        if (rule.data_type == data_type)
            return &rule;
    return nullptr;
}

bool Is_Binary(int table, const std::string &data_type) {
    // Chooses the table's own binary list, so "Binary Out" counts as binary only in the write
    // table.
    for (std::string_view binary : table == S::kRead ? kReadBinaryTypes : kWriteBinaryTypes)
        if (binary == data_type)
            return true;
    return false;
}

// The messages of one table's steps.
struct ServerTexts {
    int eng_unit, position, bit, data_end;
};
// Indexed directly by the table number passed to Check_Table, with the read table's texts first.
constexpr ServerTexts kTexts[2] = {{1733, 1734, 1745, 1746}, {1747, 1748, 1757, 1758}};

RuleTableSchema Server_Table(std::string section, int tab, int first_header,
                             const SharedListItems &data_types, DataArray array) {
    // The row-number column takes h and the seven columns after it take h+1..h+7. The read table,
    // starting at 1716, uses 1716..1723, and the write table uses 1724..1731.
    const int h = first_header;
    RuleTableSchema table{.section = section,
                          .tab_text = tab,
                          .tab_object = "TS_" + section,
                          .grid_object = "ACG_" + section,
                          .row_count = S::kRows,
                          .key_column = S::kData_Type,
                          .error_row_text = 1732};
    table.columns = {
        Row_Number_Column(h),
        // The EDE export reads the type with blanks and case not counting, and takes any
        // other text as an Analog Input (object type 0).
        {.attribute = "Data_Type",
         .header = h + 1,
         .cell = {.kind = ColumnKind::List, .items = data_types},
         .unlisted = UnlistedReading{.match = ListMatch::Trimmed_Any_Case,
                                     .taken_as = "Analog Input",
                                     .reader = ListReader::Export}},
        {.attribute = "Eng_Unit", .header = h + 2, .missing = "", .chooser = "TFBACnet_Eng_Unit"},
        {.attribute = "Position",
         .header = h + 3,
         .cell = {.kind = ColumnKind::List, .items = Position_Items()},
         .missing = ""},
        {.attribute = "Bit",
         .header = h + 4,
         .cell = {.kind = ColumnKind::List, .items = Bit_Items()},
         .missing = ""},
        {.attribute = "Length", .header = h + 5, .missing = ""},
        {.attribute = "Swap",
         .header = h + 6,
         .cell = {.kind = ColumnKind::Check, .hidden = true},
         .missing = "N"},
        {.attribute = "Mnemonic", .header = h + 7, .missing = ""},
    };
    table.spans = {
        {.array = array, .position = "Position", .size = "Length", .rule = SpanSize::Bit_Or_Bytes}};
    return table;
}

} // namespace

RuleDocumentSchema BACnet_Server_Schema() {
    RuleDocumentSchema schema;
    schema.file = ProjectFile::BACnet_Slave;
    schema.root = "BACnet_to_Modbus";
    schema.version = "1.000";
    schema.error_row_text = 1732;
    schema.window = Standard_Window_Texts(
        {.first = 1700, .first_hint = 1710, .delete_question = 1760, .width = 764});
    schema.tables.push_back(
        Server_Table("BACnet_in_Read", 1708, 1716, Read_Data_Types(), DataArray::Input));
    schema.tables.push_back(
        Server_Table("BACnet_in_Write", 1709, 1724, Write_Data_Types(), DataArray::Output));
    return schema;
}

// Compares in upper case without trimming, so "binary out" gives "1" while " Binary Out" gives
// nothing. Every entry of the write Data Type list has a proposal.
std::string Proposed_Length(std::string_view data_type) {
    const std::string upper = To_Upper_Ascii(data_type);
    if (upper == "ANALOG OUT" || upper == "ANALOG VALUE" || upper == "POSITIVE INTEGER VALUE" ||
        upper == "INTEGER VALUE" || upper == "MULTI STATE OUTPUT" || upper == "MULTI STATE VALUE")
        return "4";
    if (upper == "BINARY OUT" || upper == "BINARY VALUE" || upper == "ACCESS DOOR")
        return "1";
    if (upper == "LARGE ANALOG VALUE")
        return "8";
    return {};
}

BACnetServerTables::BACnetServerTables() : RuleTables(BACnet_Server_Schema()) {}

void BACnetServerTables::On_Reset() {
    // Both arrays start at the full kDataBytes size.
    NByte_IN = kDataBytes;
    NByte_OUT = kDataBytes;
}

void BACnetServerTables::Set_Desc_Lenght(bool long_names) {
    // The flag is stored before the row count is read. Only tables whose count differs from
    // Max_Requests are resized.
    m_long_names = long_names;
    const int rows = Max_Requests();
    for (int t = 0; t < Table_Count(); ++t)
        if (Row_Count(t) != rows)
            Set_Row_Count(t, rows);
}

void BACnetServerTables::On_Show(const ProjectContext &context) {
    // Only the exact text "1" selects long names. A missing parameter or any other text selects
    // short ones.
    Set_Desc_Lenght(context.Parameter("BACnet_Desc_Chars_Limit") ==
                    std::optional<std::string>("1"));
}

// Acts only on the write table's Data Type column. It returns true only when it wrote a proposed
// Length, for example "8" after choosing "Large Analog Value".
bool BACnetServerTables::On_Cell_Edited(int table, int row, int column) {
    if (table != kWrite || column != kData_Type)
        return false;
    std::string length = Proposed_Length(Cell(table, row, column));
    if (length.empty())
        return false;
    Set_Cell(table, row, kLength, std::move(length));
    return true;
}

std::optional<CheckFailure> BACnetServerTables::Controllo_dati() const {
    // Row failures are reported first, read table before write. Only when both tables pass is
    // their combined Rule_Count compared with Max_Requests, and the message then carries that
    // limit.
    for (int t : {kRead, kWrite})
        if (auto failure = Check_Table(t))
            return failure;
    const int rows = Rule_Count(kRead) + Rule_Count(kWrite);
    if (rows > Max_Requests())
        return Document_Failure(
            Compose_Message({{.text = 1759}, MessagePiece::Number(Max_Requests())}));
    return std::nullopt;
}

std::optional<CheckFailure> BACnetServerTables::Check_Table(int table) const {
    const ServerTexts &texts = kTexts[table];
    const int nbyte = table == kRead ? NByte_IN : NByte_OUT;
    return Check_Enabled_Rules(*this, table, [&](RowCheck &row) {
        // Position must lie within 0..NByte-1 of the array that this table uses.
        row.Range(kEng_Unit, 0, 65535, texts.eng_unit)
            .Range_With_Limit(kPosition, 0, nbyte - 1, texts.position);
        const std::string &data_type = row.Cell(kData_Type);
        const bool binary = Is_Binary(table, data_type);
        // Length takes 0 as its fallback when it cannot be read. Binary rows ignore it and must
        // instead have a Start Bit.
        const int length = row.Number(kLength, 0);
        if (binary) {
            row.Not_Empty(kStart_Bit, texts.bit);
        } else if (const LengthRule *rule = Length_Rule(table, data_type)) {
            row.Range(kLength, rule->low, rule->high, rule->text);
        }
        // The last byte the object's value occupies.
        const long long position = row.Number(kPosition);
        // A binary object ends at its Position byte, and any other object ends at Position +
        // Length - 1. Position 10 with Length 4 gives 13, which must stay below the table's NByte.
        const long long last = binary ? position : position + length - 1;
        row.Fail_If(last >= nbyte, texts.data_end);
    });
}

} // namespace gx
