/*
 * Defines the SNMP manager rule table and its checks. SNMP_Manager_Schema describes one grid of
 * manager rules: its columns, list choices, defaults and cell checks. SNMPManagerTables is built
 * on that schema. Controllo_dati validates rows cell by cell, then rejects duplicate rules, then
 * rejects a set whose strings reach the budget String_Budget computes; the first failure found is
 * the one returned.
 */
#include "snmp/snmp_manager.h"

#include "common/checks.h"
#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/utf8.h"

#include <string>
#include <utility>

namespace gx {

namespace {

constexpr int kErrorRow = 3837;
constexpr int kEmptyOid = 3750; // "!! OID string cannot be empty"

// The message of each Check_OID result code (index = code).
constexpr int kOidTexts[] = {-1, 3839, 3840, 3841, 3842, 3843, 3844};

SharedListItems Items(ListItems items) {
    return Make_List_Items(std::move(items));
}

// The Version cell of table 0 is read leniently with -1 as fallback, so only a cell read as 3
// counts.
bool Is_Version_3(const RuleTables &tables, int row) {
    return Lenient_Int(tables.Cell(0, row, SNMPManagerTables::kVersion), -1) == 3;
}

// Security_Level_Code: bit 0 authentication, bit 1 privacy; the empty cell (-1) sets both.
bool Uses_Authentication(int code) {
    return (code & 1) != 0;
}
bool Uses_Privacy(int code) {
    return (code & 2) != 0;
}

} // namespace

RuleDocumentSchema SNMP_Manager_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::SNMP_Manager,
                              .root = "SNMP_Manager_Access",
                              .version = "1.000",
                              .error_row_text = kErrorRow};
    schema.window = Standard_Window_Texts(
        {.first = 3800, .first_hint = 3848, .delete_question = 3847, .width = 1230});

    using C = SNMPManagerTables;
    // enable_column indexes the column list below, as Build_MIB_Lists does for its schema, so the
    // list order must stay in step with the SNMPManagerTables constants.
    RuleTableSchema table{
        .grid_object = "ACG_SNMP", .key_column = C::kIPAddress, .enable_column = C::kEnable};
    table.columns = {
        Row_Number_Column(3808),
        Enable_Column(3809, 3823),
        {.attribute = "IP_Address",
         .header = 3810,
         .hint = 3824,
         .missing = "",
         .check = Valid_IP_Parts(3838)},
        {.attribute = "Version",
         .header = 3811,
         .hint = 3825,
         .cell = {.kind = ColumnKind::List, .items = Items({"1", "2", "3"})},
         .missing = ""},
        {.attribute = "Community_String",
         .header = 3812,
         .hint = 3826,
         .cell = {.kind = ColumnKind::List_Free_Entry,
                  .items = Items({"Public", "Private"}),
                  .width = 120},
         .missing = ""},
        {.attribute = "OID",
         .header = 3813,
         .hint = 3827,
         .cell = {.width = 180},
         .missing = "",
         .check = Checked_In_Code(3840)},
        {.attribute = "Type",
         .header = 3814,
         .hint = 3828,
         .cell = {.kind = ColumnKind::List, .items = Items({"String", "Int"})},
         .missing = ""},
        {.attribute = "Mode",
         .header = 3815,
         .hint = 3829,
         .cell = {.kind = ColumnKind::List, .items = Items({"Get", "Set", "Trap"})},
         .missing = ""},
        Check_Column("On_Change", 3816, 3830, "N"),
        Check_Column("On_Command", 3817, 3831, "N"),
        Check_Column("On_Timer", 3818, 3832, "N"),
        {.attribute = "Time",
         .header = 3819,
         .hint = 3833,
         .missing = "",
         .check = In_Range(1, 100000000, 3845)},
        {.attribute = "Position",
         .header = 3820,
         .hint = 3834,
         .cell = {.kind = ColumnKind::List, .items = Make_Number_Items(0, 1439)},
         .missing = ""},
        {.attribute = "Number_Bytes",
         .header = 3821,
         .hint = 3835,
         .missing = "",
         .check = In_Range(0, 1024, 3846)},
        {.attribute = "ConvertFrom",
         .header = 3854,
         .hint = 3855,
         .cell = {.kind = ColumnKind::List,
                  .items = Items({"None", "Float", "Float * 10", "Float * 100"})},
         .missing = "None",
         .check = Not_Empty(3856)},
        Check_Column("Cancel", 3860, 3861, "N"),
        {.attribute = "User", .header = 3862, .hint = 3868, .missing = ""},
        {.attribute = "Auth_Pass", .header = 3863, .hint = 3869, .missing = ""},
        {.attribute = "Priv_Pass", .header = 3864, .hint = 3870, .missing = ""},
        {.attribute = "Security_Level",
         .header = 3865,
         .hint = 3871,
         .cell = {.kind = ColumnKind::List,
                  .items = Items({"NoAuth NoPriv", "Auth NoPriv", "Auth Priv"})},
         .missing = ""},
        {.attribute = "Auth_Mode",
         .header = 3866,
         .hint = 3872,
         .cell = {.kind = ColumnKind::List, .items = Items({"MD5", "SHA"})},
         .missing = "",
         .check = Not_Empty(3884)},
        {.attribute = "Priv_Mode",
         .header = 3867,
         .hint = 3873,
         .cell = {.kind = ColumnKind::List, .items = Items({"DES", "AES"})},
         .missing = "",
         .check = Not_Empty(3885)},
        {.attribute = "Mnemonic", .header = 3822, .hint = 3836, .missing = ""},
    };
    // An object may be read or set: the rules lie in the one shared array.
    table.spans = {{.array = DataArray::Shared, .position = "Position", .size = "Number_Bytes"}};
    // There is one table only, so every check below addresses table 0.
    schema.tables.push_back(std::move(table));
    return schema;
}

SNMPManagerTables::SNMPManagerTables() : RuleTables(SNMP_Manager_Schema()) {}

std::optional<CheckFailure> SNMPManagerTables::Controllo_dati() const {
    // The lambda runs for each row Check_Enabled_Rules selects; which checks it makes depends on
    // the row's own ticks, version and security level.
    auto failure = Check_Enabled_Rules(*this, 0, [&](RowCheck &row) {
        row.Apply(kIPAddress);
        const std::string &oid = row.Cell(kOID);
        // The OID column's schema check is Checked_In_Code, so the OID is checked here: a blank or
        // all-space OID gets its own message, and anything else goes to Check_OID.
        if (Trim_View(oid).empty()) {
            row.Fail_At(kOID, true, kEmptyOid);
        } else {
            const int code = Check_OID(oid);
            // Fails whenever the code differs from kOidValid, with the text for codes 1 to 6 and
            // -1 for any other code.
            row.Fail_At(kOID, code != kOidValid, code > 0 && code <= 6 ? kOidTexts[code] : -1);
        }
        // Time matters only for rules fired by the timer, so its range is checked only then.
        if (row.Ticked(kOnTimer))
            row.Apply(kTime);
        row.Apply({kNumberBytes, kConvertFrom});
        // Versions 1 and 2 stop here; the security columns count only for version 3.
        if (!Is_Version_3(*this, row.row()))
            return;
        const int level = Security_Level_Code(row.Cell(kSecurityLevel));
        // Auth_Mode and Priv_Mode must be set only when the security level uses them.
        if (Uses_Authentication(level))
            row.Apply(kAuthMode);
        if (Uses_Privacy(level))
            row.Apply(kPrivMode);
    });
    if (failure)
        return failure;

    const auto same = Find_Duplicate_Rows(*this, 0, [&](int row) {
        return Trim(Cell(0, row, kIPAddress)) + '\n' + Trim(Cell(0, row, kVersion)) + '\n' +
               Trim(Cell(0, row, kOID));
    });
    // The message gives both row numbers, and the failure points at the first of them.
    if (same)
        return Document_Failure(Compose_Message({{.text = 3886},
                                                 MessagePiece::Number(same->first),
                                                 {.text = 3887},
                                                 MessagePiece::Number(same->second),
                                                 {.text = 3888}}),
                                0, same->first);

    // Reaching the budget fails, not only exceeding it; this check runs only after every row has
    // passed.
    if (String_Budget() >= kStringBudget)
        return Document_Failure(Compose_Message({{.text = 3889}}), 0);
    return std::nullopt;
}

// Each counted string costs its Utf8_Length plus one, on top of a starting 1: a single version 1
// row with OID "1.3.6" gives 1 + 5 + 1 = 7.
long long SNMPManagerTables::String_Budget() const {
    long long budget = 1;
    auto add = [&budget](const std::string &text) {
        budget += static_cast<long long>(Utf8_Length(text)) + 1;
    };
    for (int row : Checked_Rows(*this, 0)) {
        // An empty OID costs nothing, but a version 3 user name is counted even when empty,
        // costing 1.
        if (const std::string &oid = Cell(0, row, kOID); !oid.empty())
            add(oid);
        if (!Is_Version_3(*this, row))
            continue;
        const int level = Security_Level_Code(Cell(0, row, kSecurityLevel));
        add(Cell(0, row, kUser));
        // Passwords count only when the security level uses them, by the same bits the check uses.
        if (Uses_Authentication(level))
            add(Cell(0, row, kAuthPass));
        if (Uses_Privacy(level))
            add(Cell(0, row, kPrivPass));
    }
    return budget;
}

} // namespace gx
