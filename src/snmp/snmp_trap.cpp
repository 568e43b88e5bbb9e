/*
 * Builds the schema of the SNMP agent document and the checks and upkeep for its two tables, read
 * and write, of 256 rules each. SNMP_Trap_Schema assembles each table's columns from the shared
 * list helpers, Trap_Table and Name_Column, and the constructor hands that schema to RuleTables.
 * After a load, and after each click on an Enable box, Index_Row_Build renumbers column 0 over the
 * enabled rows. Controllo_dati checks the read table and then the write table, collecting the
 * descriptions of rules that passed, and refuses the document when a description occurs twice
 * across both tables.
 */
#include "snmp/snmp_trap.h"

#include "common/checks.h"
#include "common/text_util.h"

#include <set>
#include <string>
#include <utility>

namespace gx {

namespace {

// The same error-row text serves the document and both tables.
constexpr int kErrorRow = 3960;
constexpr int kNameLength = 15; // Community Name and Description, as typed

// Each list is built once, on first call, and is shared by every column that uses it, in both
// tables.
const SharedListItems &Type_Items() {
    static const SharedListItems items = Make_List_Items({"Int", "String"});
    return items;
}
const SharedListItems &Community_Items() {
    static const SharedListItems items = Make_List_Items({"Public", "Private"});
    return items;
}
const SharedListItems &Position_Items() {
    // One item per data byte: positions 0 to 1439 when kDataBytes is 1440.
    static const SharedListItems items = Make_Number_Items(0, SNMPTrapTables::kDataBytes - 1);
    return items;
}
const SharedListItems &Bit_Items() {
    static const SharedListItems items = Make_Number_Items(0, 7);
    return items;
}
const SharedListItems &Conversion_Items() {
    static const SharedListItems items = Make_List_Items(
        {"None", "Float", "Float * 10", "Float * 100", "Float / 10", "Float / 100"});
    return items;
}

// Plain ASCII ranges, with no locale, so accented letters count as neither letter nor digit.
bool Is_Lower(char c) {
    return c >= 'a' && c <= 'z';
}
bool Is_Letter_Or_Digit(char c) {
    return Is_Lower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The texts of the checks that differ between the two tables.
struct TableTexts {
    // Each member holds the text of one refusal; write has no Time or IP column, so its time and
    // ip are -1.
    int community, type, time, position, bit, bit_string, bits_int, bytes_string, description, ip,
        conversion;
};
// Each number must match the text that the schema's column gives for the same check (read
// community 3976 and NumBits 3966, write NumBits 3973), so the message and the column agree.
constexpr TableTexts kReadTexts{3976, 3961, 3962, 3963, 3964, 3965, 3966, 3967, 3977, 3968, 3985};
constexpr TableTexts kWriteTexts{3978, 3969, -1, 3970, 3971, 3972, 3973, 3974, 3979, -1, 3986};

// Any section other than "SNMP_Trap_Read" gets the write objects and the Output data array; column
// 2, the community, is the key.
RuleTableSchema Trap_Table(std::string section, int tab, std::vector<RuleColumn> columns) {
    return {.section = section,
            // Read row by row, as the MIB export reads them: another element is no object.
            .named_rows_only = true,
            .tab_text = tab,
            .tab_object = section == "SNMP_Trap_Read" ? "TS_SNMP_Read" : "TS_SNMP_Write",
            .grid_object = section == "SNMP_Trap_Read" ? "ACG_SNMP_Read" : "ACG_SNMP_Write",
            .row_count = SNMPTrapTables::kRows,
            .key_column = 2,
            .enable_column = 1,
            .error_row_text = kErrorRow,
            .columns = std::move(columns),
            // An INT object counts bits from its start bit, the other types bytes.
            .spans = {{.array = section == "SNMP_Trap_Read" ? DataArray::Input : DataArray::Output,
                       .position = "Position",
                       .size = "NumBits",
                       .rule = SpanSize::Bits_If_Int,
                       .bit = "Bit",
                       .type = "Type"}}};
}

// With key, the cell is a Public/Private list that also takes typed text; otherwise it is plain
// text. Both are capped at 15 characters and checked in code under `text`.
RuleColumn Name_Column(std::string attribute, int header, int hint, int text, bool key) {
    return {.attribute = std::move(attribute),
            .header = header,
            .hint = hint,
            .cell = {.kind = key ? ColumnKind::List_Free_Entry : ColumnKind::Text,
                     .items = key ? Community_Items() : SharedListItems{},
                     .width = 120,
                     .max_length = kNameLength},
            .missing = "",
            .check = Checked_In_Code(text)};
}

} // namespace

// Traced: "temp1" passes as a description; "Temp1" fails as a description but passes as a
// community name; "my_name" fails either way on the '_'.
bool Check_Error_CommName_Desc(std::string_view text, bool description) {
    if (text.empty())
        return false;
    if (description && !Is_Lower(text.front()))
        return true;
    for (char c : text)
        if (!Is_Letter_Or_Digit(c))
            return true;
    return false;
}

RuleDocumentSchema SNMP_Trap_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::SNMP_Trap,
                              .root = "SNMP_Trap",
                              .version = "1.000",
                              .error_row_text = kErrorRow};
    schema.window = Standard_Window_Texts(
        {.first = 3900, .first_hint = 3910, .delete_question = 3975, .width = 1256});

    // These three are templates: `with` fills in each table's header, hint and check text, so both
    // tables share the items but keep their own texts.
    const RuleColumn position{.attribute = "Position",
                              .cell = {.kind = ColumnKind::List, .items = Position_Items()},
                              .missing = ""};
    const RuleColumn bit{.attribute = "Bit",
                         .cell = {.kind = ColumnKind::List, .items = Bit_Items()},
                         .missing = ""};
    const RuleColumn conversion{.attribute = "Conversion",
                                .cell = {.kind = ColumnKind::List, .items = Conversion_Items()},
                                .missing = "None"};
    // The column is taken by value, so each call leaves the template unchanged.
    auto with = [](RuleColumn column, int header, int hint, int text) {
        column.header = header;
        column.hint = hint;
        column.check = Checked_In_Code(text);
        return column;
    };
    // The MIB export declares an object INTEGER only for "Int" in any case, blanks counting,
    // and any other type as a string (the check refuses an empty one).
    const RuleColumn type{.attribute = "Type",
                          .cell = {.kind = ColumnKind::List, .items = Type_Items()},
                          .missing = "",
                          .unlisted = UnlistedReading{.match = ListMatch::Any_Case,
                                                      .taken_as = "String",
                                                      .reader = ListReader::Export,
                                                      .empty_taken = false}};

    // The list order is the ReadColumn enum: row number at 0, Enable at 1, through Mnemonic at 13.
    // Moving an entry breaks the indexes Check_Table uses.
    schema.tables.push_back(
        Trap_Table("SNMP_Trap_Read", 3908,
                   {
                       Row_Number_Column(3916),
                       Enable_Column(3917, 3939, "Y", TickRule::Upper_Case_Y),
                       Name_Column("Community_Name", 3918, 3940, 3976, true),
                       with(type, 3919, 3941, 3961),
                       Check_Column("On_Change", 3920, 3942, "N"),
                       Check_Column("On_Command", 3921, 3943, "N"),
                       Check_Column("On_Timer", 3922, 3944, "N", TickRule::Upper_Case_Y),
                       {.attribute = "Time",
                        .header = 3923,
                        .hint = 3945,
                        .missing = "",
                        .check = In_Range(1, 1000000000, 3962)},
                       with(position, 3924, 3946, 3963),
                       with(bit, 3925, 3947, 3964),
                       {.attribute = "NumBits",
                        .header = 3926,
                        .hint = 3948,
                        .missing = "",
                        .check = Checked_In_Code(3966)},
                       Name_Column("Description", 3927, 3949, 3977, false),
                       {.attribute = "IP_Address",
                        .header = 3928,
                        .hint = 3950,
                        .missing = "",
                        .check = Valid_IP_Parts(3968)},
                       with(conversion, 3981, 3983, 3985),
                       {.attribute = "Mnemonic", .header = 3929, .hint = 3951, .missing = ""},
                   }));
    // Same order rule, against WriteColumn; there is no timer, Time or IP column.
    schema.tables.push_back(
        Trap_Table("SNMP_Trap_Write", 3909,
                   {
                       Row_Number_Column(3930),
                       Enable_Column(3931, 3952, "Y", TickRule::Upper_Case_Y),
                       Name_Column("Community_Name", 3932, 3953, 3978, true),
                       with(type, 3933, 3954, 3969),
                       with(position, 3934, 3955, 3970),
                       with(bit, 3935, 3956, 3971),
                       {.attribute = "NumBits",
                        .header = 3936,
                        .hint = 3957,
                        .missing = "",
                        .check = Checked_In_Code(3973)},
                       Name_Column("Description", 3937, 3958, 3979, false),
                       with(conversion, 3982, 3984, 3986),
                       {.attribute = "Mnemonic", .header = 3938, .hint = 3959, .missing = ""},
                   }));
    return schema;
}

SNMPTrapTables::SNMPTrapTables() : RuleTables(SNMP_Trap_Schema()) {}

// Column 0 is rebuilt from the Enable boxes after every load, so a loaded value there is always
// replaced.
void SNMPTrapTables::On_Loaded() {
    Index_Row_Build(kRead);
    Index_Row_Build(kWrite);
}

// Example: with rows 1, 3 and 4 enabled, column 0 reads "1", "", "2", "3"; every later disabled
// row gets an empty cell.
void SNMPTrapTables::Index_Row_Build(int table) {
    int index = 0;
    for (int row = 1; row <= Row_Count(table); ++row)
        Set_Cell(table, row, 0, Is_Enabled(table, row) ? std::to_string(++index) : std::string());
}

// Only the Enable column, column 1, triggers renumbering; the result is true only when column 0
// was rebuilt.
bool SNMPTrapTables::On_Cell_Edited(int table, int, int column) {
    if (column != 1)
        return false;
    Index_Row_Build(table);
    return true;
}

// The first failing table stops the check; the write table is checked only when the read table
// passes.
std::optional<CheckFailure> SNMPTrapTables::Controllo_dati() const {
    std::vector<std::string> SL_Check_Desc;
    if (auto failure = Check_Table(kRead, SL_Check_Desc))
        return failure;
    if (auto failure = Check_Table(kWrite, SL_Check_Desc))
        return failure;
    // The comparison is exact: case-sensitive and untrimmed. An empty description passes the name
    // rule, so two enabled rules that both leave it empty fail here as duplicates.
    std::set<std::string> seen;
    for (const std::string &description : SL_Check_Desc)
        if (!seen.insert(description).second)
            return Document_Failure(Compose_Message({{.text = 3980}}));
    return std::nullopt;
}

std::optional<CheckFailure>
SNMPTrapTables::Check_Table(int table, std::vector<std::string> &descriptions) const {
    // Maps the table to its own column indexes and texts, so one body checks both tables.
    const bool read = table == kRead;
    const TableTexts &t = read ? kReadTexts : kWriteTexts;
    const int community = read ? kReadCommunity : kWriteCommunity;
    const int type = read ? kReadType : kWriteType;
    const int position = read ? kReadPosition : kWritePosition;
    const int bit = read ? kReadBit : kWriteBit;
    const int num_bits = read ? kReadNumBits : kWriteNumBits;
    const int description = read ? kReadDescription : kWriteDescription;
    const int conversion = read ? kReadConversion : kWriteConversion;

    return Check_Enabled_Rules(*this, table, [&](RowCheck &row) {
        // With false, the community name has no first-letter rule: only ASCII letters and digits.
        row.Fail_At(community, Check_Error_CommName_Desc(row.Cell(community), false), t.community);
        row.Not_Empty(type, t.type);
        // Time goes through its column's own range check of 1 to 1000000000, and only when
        // On_Timer is ticked.
        if (read && row.Ticked(kReadOnTimer))
            row.Apply(kReadTime);
        row.Not_Empty(position, t.position).Not_Empty(bit, t.bit);
        // The type is uppercased but not trimmed: "int" counts as INT, while " Int" is a string
        // type, as in the MIB export.
        const bool string_type = To_Upper_Ascii(row.Cell(type)) != "INT";
        if (string_type) {
            // A string object must start on bit 0 and spans 1 to 16 bytes. An INT spans 1 to 64
            // bits from any bit, so Int at bit 3 with 12 bits passes, while String at bit 2 fails.
            row.Fail_At(bit, Trim_View(row.Cell(bit)) != "0", t.bit_string);
            row.Range(num_bits, 1, 16, t.bytes_string);
        } else {
            row.Range(num_bits, 1, 64, t.bits_int);
        }
        row.Fail_At(description, Check_Error_CommName_Desc(row.Cell(description), true),
                    t.description);
        // Only the read table has an IP address, checked by its column's Valid_IP_Parts.
        if (read)
            row.Apply(kReadIPAddress);
        row.Not_Empty(conversion, t.conversion);
        // Only a rule with no failure so far adds its description to the duplicate check.
        if (!row.failed())
            descriptions.push_back(row.Cell(description));
    });
}

} // namespace gx
