/*
 * Builds the rule-table schemas for the CAN receive and transmit frame documents: their columns,
 * the range check of each column, and the span that places the byte columns in the input or output
 * data array. Controllo_dati runs the row checks over the enabled rows. Check_Identifier and
 * Check_Bytes hold the steps both tables share, and each table runs its own step between them. On
 * loading, a transmit row that has no Time attribute but has OnTimer ticked gets "0".
 */
#include "can/can_frames.h"

#include "can/frame_tables.h"
#include "common/text_util.h"
#include "common/xml_doc.h"

#include <array>
#include <string>
#include <utility>

namespace gx {

namespace {

// The list items are built once, on first use, and shared by every column that uses them.
const SharedListItems &Can_Types() {
    static const SharedListItems items = Make_List_Items({kCanStandardType, kCanExtendedType});
    return items;
}

// "None" (the frame byte is not mapped), then every position of the data array.
const SharedListItems &Byte_Items() {
    // "None" is item 0, so a list has kCanMaxByte + 1 items, and position p is item p + 1.
    static const SharedListItems items = [] {
        ListItems list{"None"};
        for (int position = 0; position < kCanMaxByte; ++position)
            list.push_back(std::to_string(position));
        return Make_List_Items(std::move(list));
    }();
    return items;
}

// This is the upper limit of both TimeOut and Time.
constexpr long long kMaxTime = 100000000;
// These are the largest 11-bit and 29-bit CAN identifiers, for standard and extended frames.
constexpr long long kMaxStandardId = 2047;
constexpr long long kMaxExtendedId = 536870911; // 0x1FFFFFFF

// The eight byte columns: position lists, each with its own message ("!! Byte3 must be between
// 0 and ") and the common " or None" after the limit.
std::vector<RuleColumn> Byte_Columns(int header, int hint, const std::array<int, 8> &texts,
                                     int or_none_text) {
    // The eight columns share the header, the hint and the position list, and differ only in their
    // check texts.
    std::vector<RuleColumn> columns =
        Numbered_Columns({.attribute = "Byte",
                          .header = header,
                          .hint = hint,
                          .cell = {.kind = ColumnKind::List, .items = Byte_Items()},
                          .missing = ""},
                         8);
    // texts[k] gives column k its own message. Or_Unset lets "None" pass, and any other cell must
    // be a position from 0 to kCanMaxByte - 1.
    for (std::size_t k = 0; k < columns.size(); ++k)
        columns[k].check =
            Or_Unset(In_Range_With_Limit(0, kCanMaxByte - 1, texts[k], or_none_text), "None");
    return columns;
}

// The steps both tables share: the identifier against the range of the frame type, the
// Dimension, and (after the table's own step) the bytes 1 to Dimension.
void Check_Identifier(RowCheck &row, int cob_id, int type, int dim, int standard_text,
                      int extended_text) {
    // Only a trimmed cell equal to the standard type uses the 2047 limit. Any other text, an empty
    // one too, is checked against 536870911.
    const bool standard = Trim_View(row.Cell(type)) == kCanStandardType;
    row.Range(cob_id, 0, standard ? kMaxStandardId : kMaxExtendedId,
              standard ? standard_text : extended_text)
        .Apply(dim);
}

// Bytes beyond the Dimension are not looked at, whatever they hold.
void Check_Bytes(RowCheck &row, int dim, int byte1) {
    // This counts the bytes in use. Capping at 8 keeps the loop inside the eight byte columns
    // whatever the cell holds.
    const int used = row.Number(dim);
    for (int k = 0; k < used && k < 8; ++k)
        row.Apply(byte1 + k);
}

// The receive constants serve both tables, because both place Enable and COBID at the same
// columns.
RuleTableSchema Can_Table(std::string grid_object) {
    return {.grid_object = std::move(grid_object),
            .key_column = ReceiveCANTables::kCobId,
            .enable_column = ReceiveCANTables::kEnable};
}

} // namespace

RuleDocumentSchema Receive_CAN_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::CAN_Rec_Frames,
                              .root = "Receive_Frames",
                              .version = "1.001",
                              .error_row_text = 1944};
    schema.window = Standard_Window_Texts(
        {.first = 1900, .first_hint = 1923, .delete_question = 1958, .width = 1010});
    // The receive layout is row number, Enable, COBID, CAN_Type, Dim, TimeOut, Byte1 to Byte8,
    // then Mnemonic. The kByte1-based indexes depend on this order.
    RuleTableSchema table = Can_Table("ACG_CAN_Receive");
    // Header hints from TimeOut on are the ones that describe their column (1934 onwards);
    // 1933 describes a check box this table does not have.
    table.columns = {
        Row_Number_Column(1908),
        Enable_Column(1909, 1929, "Y", TickRule::Trimmed_Upper_Case_Y),
        {.attribute = "COBID", .header = 1910, .hint = 1930, .missing = ""},
        {.attribute = "CAN_Type",
         .header = 1911,
         .hint = 1931,
         .cell = {.kind = ColumnKind::List, .items = Can_Types()},
         .missing = ""},
        {.attribute = "Dim",
         .header = 1912,
         .hint = 1932,
         .missing = "",
         .check = In_Range(1, 8, 1947)},
        {.attribute = "TimeOut",
         .header = 1913,
         .hint = 1934,
         .missing = "0",
         .check = In_Range(0, kMaxTime, 1948)},
    };
    for (RuleColumn &byte :
         Byte_Columns(1914, 1935, {1949, 1951, 1952, 1953, 1954, 1955, 1956, 1957}, 1950))
        table.columns.push_back(std::move(byte));
    table.columns.push_back({.attribute = "Mnemonic", .header = 1922, .hint = 1943, .missing = ""});
    // Byte1 to Byte8 place each byte of the frame; Dim says how many are used.
    table.spans = {{.array = DataArray::Input,
                    .position = "Byte1",
                    .size = "Dim",
                    .rule = SpanSize::Byte_Columns}};
    schema.tables.push_back(std::move(table));
    return schema;
}

RuleDocumentSchema Transmit_CAN_Schema() {
    RuleDocumentSchema schema{.file = ProjectFile::CAN_Send_Frames,
                              .root = "Transmit_Frames",
                              .version = "1.001",
                              .error_row_text = 2047};
    schema.window = Standard_Window_Texts(
        {.first = 2000, .first_hint = 2025, .delete_question = 2061, .width = 1100});
    RuleTableSchema table = Can_Table("ACG_CAN_Transmit");
    // Unlike the receive table, a missing CAN_Type here gives the standard type rather than an
    // empty cell.
    table.columns = {
        Row_Number_Column(2008),
        Enable_Column(2009, 2031, "Y", TickRule::Trimmed_Upper_Case_Y),
        {.attribute = "COBID", .header = 2010, .hint = 2032, .missing = ""},
        {.attribute = "CAN_Type",
         .header = 2011,
         .hint = 2033,
         .cell = {.kind = ColumnKind::List, .items = Can_Types()},
         .missing = kCanStandardType},
        {.attribute = "Dim",
         .header = 2012,
         .hint = 2034,
         .missing = "",
         .check = In_Range(1, 8, 2050)},
        Check_Column("OnChange", 2013, 2035, "Y"),
        Check_Column("OnCMD", 2062, 2063, "N"),
        Check_Column("OnTimer", 2014, 2036, "N", TickRule::Trimmed_Upper_Case_Y),
        {.attribute = "Time",
         .header = 2015,
         .hint = 2037,
         .missing = "",
         .check = In_Range(0, kMaxTime, 2051)},
    };
    for (RuleColumn &byte :
         Byte_Columns(2016, 2038, {2052, 2054, 2055, 2056, 2057, 2058, 2059, 2060}, 2053))
        table.columns.push_back(std::move(byte));
    table.columns.push_back({.attribute = "Mnemonic", .header = 2024, .hint = 2046, .missing = ""});
    // The transmit bytes are placed in the output array, while received bytes go to the input
    // array.
    table.spans = {{.array = DataArray::Output,
                    .position = "Byte1",
                    .size = "Dim",
                    .rule = SpanSize::Byte_Columns}};
    schema.tables.push_back(std::move(table));
    return schema;
}

ReceiveCANTables::ReceiveCANTables() : RuleTables(Receive_CAN_Schema()) {}

std::optional<CheckFailure> ReceiveCANTables::Controllo_dati() const {
    // Only enabled rows are checked, in table 0: first the identifier and Dim, then TimeOut, then
    // the used bytes.
    return Check_Enabled_Rules(*this, 0, [](RowCheck &row) {
        Check_Identifier(row, kCobId, kType, kDim, 1945, 1946);
        row.Apply(kTimeOut);
        Check_Bytes(row, kDim, kByte1);
    });
}

TransmitCANTables::TransmitCANTables() : RuleTables(Transmit_CAN_Schema()) {}

std::optional<CheckFailure> TransmitCANTables::Controllo_dati() const {
    return Check_Enabled_Rules(*this, 0, [](RowCheck &row) {
        Check_Identifier(row, kCobId, kType, kDim, 2048, 2049);
        // Time is checked only when OnTimer is ticked. Otherwise any text passes.
        if (row.Ticked(kOnTimer))
            row.Apply(kTime);
        Check_Bytes(row, kDim, kByte1);
    });
}

void TransmitCANTables::On_Row_Loaded(int table, int row, const pugi::xml_node &element) {
    // This gives a ticked row without Time a value that passes its 0 to kMaxTime check. An
    // unticked row keeps its empty Time.
    if (!Attribute_Text(element, "Time") && Is_Ticked(table, row, kOnTimer))
        Set_Cell(table, row, kTime, "0");
}

} // namespace gx
