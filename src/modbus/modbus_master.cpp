#include "modbus/modbus_master.h"

#include "common/lenient_int.h"
#include "common/text_util.h"

#include <string>
#include <utility>

namespace gx {

namespace {

const SharedListItems &Read_Types() {
    static const SharedListItems items =
        Make_List_Items({"Coil Status", "Input Status", "Holding Register", "Input Register"});
    return items;
}
const SharedListItems &Write_Types() {
    static const SharedListItems items = Make_List_Items({"Coil Status", "Holding Register"});
    return items;
}
const SharedListItems &Position_Items() {
    static const SharedListItems items = Make_Number_Items(0, ModbusMasterTables::kDataBytes - 1);
    return items;
}
const SharedListItems &Bit_Items() {
    static const SharedListItems items = Make_Number_Items(0, 7);
    return items;
}

bool Is_Status_Type(int table, const std::string &type) {
    const std::string_view name = Trim_View(type);
    if (Equals_Ignore_Case_Ascii(name, "COIL STATUS"))
        return true;
    return table == ModbusMasterTables::kRead && Equals_Ignore_Case_Ascii(name, "INPUT STATUS");
}

// Both editors' tables hold the same columns after the key; over TCP the slave's IP address
// and port come first, so every later column sits two places further right.
ModbusColumns Read_Columns(bool tcp) {
    const int k = tcp ? 2 : 0;
    return {.ip = tcp ? 2 : -1,
            .port = tcp ? 3 : -1,
            .slave_id = 2 + k,
            .type = 3 + k,
            .address = 4 + k,
            .npoint = 5 + k,
            .poll_time = 6 + k,
            .max_error = 7 + k,
            .position = 8 + k,
            .bit = 9 + k,
            .topic = 12 + k};
}

ModbusColumns Write_Columns(bool tcp) {
    const int k = tcp ? 2 : 0;
    return {.ip = tcp ? 2 : -1,
            .port = tcp ? 3 : -1,
            .slave_id = 2 + k,
            .type = 3 + k,
            .address = 4 + k,
            .npoint = 5 + k,
            .poll_time = 6 + k,
            .max_error = 9 + k,
            .position = 10 + k,
            .bit = 11 + k};
}

// The points of a rule from its Position: registers of two bytes, the status types bits from
// the start bit.
TableSpan Modbus_Span(DataArray array) {
    return {.array = array,
            .position = "Position",
            .size = "NPoint",
            .rule = SpanSize::Modbus_Points,
            .bit = "Bit",
            .type = "Type"};
}

// The read table fills the input array, the write table reads the output array.
RuleTableSchema Modbus_Table(std::string section, int tab, int key_column, DataArray array,
                             std::vector<RuleColumn> columns) {
    return {.section = section,
            .tab_text = tab,
            .tab_object = "TS_" + section,
            .grid_object = "ACG_" + section,
            .key_column = key_column,
            .enable_column = 1,
            .columns = std::move(columns),
            .spans = {Modbus_Span(array)}};
}

constexpr long long kMaxTime = 100000000;

} // namespace

RuleDocumentSchema Modbus_TCP_Master_Schema() {
    RuleDocumentSchema schema;
    schema.file = ProjectFile::ModbusTCPM_SetAccess;
    schema.root = "PROFINET_Master_to_Modbus_TCP_Master";
    schema.error_row_text = 2338;
    schema.window =
        Standard_Window_Texts({.first = 2300, .first_hint = 2363, .delete_question = 2361});
    // The TCP editor has no caption texts of its own for Copy and Paste Row.
    schema.window.copy_row = 1506;
    schema.window.paste_row = 1507;
    schema.tables.push_back(Modbus_Table(
        "Modbus_Read", 2306, 2, DataArray::Input,
        {
            Row_Number_Column(2308),
            Enable_Column(2309, 2369),
            {.attribute = "IP_Address",
             .header = 2310,
             .hint = 2370,
             .check = Valid_IP_Address(2339)},
            {.attribute = "Port", .header = 2311, .hint = 2371, .check = In_Range(0, 65535, 2340)},
            {.attribute = "Slave_ID",
             .header = 2312,
             .hint = 2372,
             .check = In_Range(1, 247, 2341)},
            {.attribute = "Type",
             .header = 2313,
             .hint = 2373,
             .kind = ColumnKind::List,
             .items = Read_Types(),
             .check = Not_Empty(2342)},
            {.attribute = "Address",
             .header = 2314,
             .hint = 2374,
             .check = In_Range(0, 65535, 2343)},
            {.attribute = "NPoint", .header = 2315, .hint = 2375, .check = Checked_In_Code(2344)},
            {.attribute = "PollTime",
             .header = 2316,
             .hint = 2376,
             .check = In_Range(1, kMaxTime, 2399)},
            {.attribute = "MaxError",
             .header = 2317,
             .hint = 2377,
             .check = In_Range(0, kMaxTime, 2346)},
            {.attribute = "Position",
             .header = 2318,
             .hint = 2378,
             .kind = ColumnKind::List,
             .items = Position_Items(),
             .check = Checked_In_Code(2347)},
            {.attribute = "Bit",
             .header = 2319,
             .hint = 2379,
             .kind = ColumnKind::List,
             .items = Bit_Items(),
             .check = Checked_In_Code(2348)},
            Check_Column("Swap", 2320, 2380, "N"),
            Check_Column("SwapWord", 2400, 2402, "N"),
            {.attribute = "Index_Topic",
             .header = 2362,
             .hint = 2381,
             .kind = ColumnKind::List,
             .missing = "",
             .hidden = true,
             .check = Not_Empty(2398)},
            {.attribute = "Mnemonic", .header = 2321, .hint = 2382},
        }));
    schema.tables.push_back(Modbus_Table(
        "Modbus_Write", 2307, 2, DataArray::Output,
        {
            Row_Number_Column(2322),
            Enable_Column(2323, 2383),
            {.attribute = "IP_Address",
             .header = 2324,
             .hint = 2384,
             .check = Valid_IP_Address(2350)},
            {.attribute = "Port", .header = 2325, .hint = 2385, .check = In_Range(0, 65535, 2351)},
            {.attribute = "Slave_ID",
             .header = 2326,
             .hint = 2386,
             .check = In_Range(1, 247, 2352)},
            {.attribute = "Type",
             .header = 2327,
             .hint = 2387,
             .kind = ColumnKind::List,
             .items = Write_Types(),
             .check = Not_Empty(2353)},
            {.attribute = "Address",
             .header = 2328,
             .hint = 2388,
             .check = In_Range(0, 65535, 2354)},
            {.attribute = "NPoint", .header = 2329, .hint = 2389, .check = Checked_In_Code(2355)},
            {.attribute = "PollTime",
             .header = 2330,
             .hint = 2390,
             .check = In_Range(0, kMaxTime, 2356)},
            Check_Column("OnChange", 2331, 2391),
            Check_Column("OnCMD", 2332, 2392, "N"),
            {.attribute = "MaxError",
             .header = 2333,
             .hint = 2393,
             .check = In_Range(0, kMaxTime, 2357)},
            {.attribute = "Position",
             .header = 2334,
             .hint = 2394,
             .kind = ColumnKind::List,
             .items = Position_Items(),
             .check = Checked_In_Code(2358)},
            {.attribute = "Bit",
             .header = 2335,
             .hint = 2395,
             .kind = ColumnKind::List,
             .items = Bit_Items(),
             .check = Checked_In_Code(2359)},
            Check_Column("Swap", 2336, 2396, "N"),
            Check_Column("SwapWord", 2401, 2403, "N"),
            {.attribute = "Mnemonic", .header = 2337, .hint = 2397},
        }));
    return schema;
}

RuleDocumentSchema Modbus_RTU_Master_Schema() {
    RuleDocumentSchema schema;
    schema.file = ProjectFile::ModbusM_SetAccess;
    schema.root = "EtherNetIP_to_Modbus";
    schema.version = "1.002";
    schema.error_row_text = 1568;
    schema.window = Standard_Window_Texts({.first = 1500, .delete_question = 1588, .width = 1040});
    schema.tables.push_back(Modbus_Table(
        "Modbus_Read", 1514, 2, DataArray::Input,
        {
            Row_Number_Column(1516),
            Enable_Column(1517, 1543),
            {.attribute = "Slave_ID",
             .header = 1518,
             .hint = 1544,
             .check = In_Range(1, 247, 1569)},
            {.attribute = "Type",
             .header = 1519,
             .hint = 1545,
             .kind = ColumnKind::List,
             .items = Read_Types(),
             .check = Not_Empty(1570)},
            {.attribute = "Address",
             .header = 1520,
             .hint = 1546,
             .check = In_Range(0, 65535, 1571)},
            {.attribute = "NPoint", .header = 1521, .hint = 1547, .check = Checked_In_Code(1572)},
            {.attribute = "PollTime",
             .header = 1522,
             .hint = 1548,
             .check = In_Range(1, kMaxTime, 1573)},
            {.attribute = "MaxError",
             .header = 1523,
             .hint = 1549,
             .check = In_Range(0, kMaxTime, 1574)},
            {.attribute = "Position",
             .header = 1524,
             .hint = 1550,
             .kind = ColumnKind::List,
             .items = Position_Items(),
             .check = Checked_In_Code(1575)},
            {.attribute = "Bit",
             .header = 1525,
             .hint = 1551,
             .kind = ColumnKind::List,
             .items = Bit_Items(),
             .check = Checked_In_Code(1576)},
            Check_Column("Swap", 1526, 1552, "N"),
            Check_Column("SwapWord", 1590, 1592, "N"),
            {.attribute = "Index_Topic",
             .header = 1542,
             .hint = 1553,
             .kind = ColumnKind::List,
             .missing = "",
             .hidden = true,
             .check = Not_Empty(1578)},
            {.attribute = "Mnemonic", .header = 1527, .hint = 1554},
        }));
    schema.tables.push_back(Modbus_Table(
        "Modbus_Write", 1515, 2, DataArray::Output,
        {
            Row_Number_Column(1528),
            Enable_Column(1529, 1555),
            {.attribute = "Slave_ID",
             .header = 1530,
             .hint = 1556,
             .check = In_Range(1, 247, 1579)},
            {.attribute = "Type",
             .header = 1531,
             .hint = 1557,
             .kind = ColumnKind::List,
             .items = Write_Types(),
             .check = Not_Empty(1580)},
            {.attribute = "Address",
             .header = 1532,
             .hint = 1558,
             .check = In_Range(0, 65535, 1581)},
            {.attribute = "NPoint", .header = 1533, .hint = 1559, .check = Checked_In_Code(1582)},
            {.attribute = "PollTime",
             .header = 1534,
             .hint = 1560,
             .check = In_Range(0, kMaxTime, 1583)},
            Check_Column("OnChange", 1535, 1561),
            Check_Column("OnCMD", 1536, 1562, "N"),
            {.attribute = "MaxError",
             .header = 1537,
             .hint = 1563,
             .check = In_Range(0, kMaxTime, 1584)},
            {.attribute = "Position",
             .header = 1538,
             .hint = 1564,
             .kind = ColumnKind::List,
             .items = Position_Items(),
             .check = Checked_In_Code(1585)},
            {.attribute = "Bit",
             .header = 1539,
             .hint = 1565,
             .kind = ColumnKind::List,
             .items = Bit_Items(),
             .check = Checked_In_Code(1586)},
            Check_Column("Swap", 1540, 1566, "N"),
            Check_Column("SwapWord", 1591, 1593, "N"),
            {.attribute = "Mnemonic", .header = 1541, .hint = 1567},
        }));
    return schema;
}

ModbusMasterTables::ModbusMasterTables(RuleDocumentSchema schema, ModbusColumns read,
                                       ModbusColumns write, int read_data_end_text,
                                       int write_data_end_text)
    : RuleTables(std::move(schema)), m_read(read),
      m_write(write), m_data_end_texts{read_data_end_text, write_data_end_text} {}

void ModbusMasterTables::On_Reset() {
    NByte_IN = kDataBytes;
    NByte_OUT = kDataBytes;
    grid(kRead).Set_Items(Topic_Column(), Make_List_Items(List_Publish_Topic.items()));
}

std::optional<CheckFailure> ModbusMasterTables::Controllo_dati() const {
    if (auto failure = Check_Table(kRead))
        return failure;
    return Check_Table(kWrite);
}

std::optional<CheckFailure> ModbusMasterTables::Check_Table(int table) const {
    const bool read = table == kRead;
    const ModbusColumns &c = read ? m_read : m_write;
    const int nbyte = read ? NByte_IN : NByte_OUT;
    const RuleTableSchema &schema = table_schema(table);
    const int npoint_text = Check_Text(schema, c.npoint);
    const int position_text = Check_Text(schema, c.position);
    const int bit_text = Check_Text(schema, c.bit);

    return Check_Enabled_Rules(*this, table, [&](RowCheck &row) {
        row.Apply({c.ip, c.port, c.slave_id, c.type, c.address});
        const bool status = Is_Status_Type(table, row.Cell(c.type));
        const int max_points = read ? (status ? 2000 : 125) : (status ? 1968 : 123);
        row.Range_With_Limit(c.npoint, 1, max_points, npoint_text)
            .Apply({c.poll_time, c.max_error});
        if (row.Shown(c.position)) {
            row.Range_With_Limit(c.position, 0, nbyte - 1, position_text);
            if (status)
                row.Not_Empty(c.bit, bit_text);
            // The last byte the rule occupies in the data array.
            const long long start = row.Number(c.position);
            const long long points = row.Number(c.npoint);
            const long long end =
                status ? start + (points + row.Number(c.bit, 0) - 1) / 8 : start + 2 * points - 1;
            row.Fail_If(end >= nbyte, m_data_end_texts[table]);
        }
        row.Apply(c.topic);
    });
}

ModbusTCPMasterTables::ModbusTCPMasterTables()
    : ModbusMasterTables(Modbus_TCP_Master_Schema(), Read_Columns(true), Write_Columns(true), 2349,
                         2360) {}

void ModbusTCPMasterTables::Load_Cell(int table, int row, int column, std::string_view value,
                                      std::string &cell) {
    if (table == kRead && column == Topic_Column())
        cell = List_Publish_Topic.Get_Topic_From_Index(Lenient_Int(value, -1));
    else
        RuleTables::Load_Cell(table, row, column, value, cell);
}

std::string_view ModbusTCPMasterTables::Save_Cell(int table, int row, int column,
                                                  const std::string &cell,
                                                  std::string &scratch) const {
    if (table == kRead && column == Topic_Column()) {
        scratch = std::to_string(List_Publish_Topic.Get_Index_From_Topic(cell));
        return scratch;
    }
    return RuleTables::Save_Cell(table, row, column, cell, scratch);
}

ModbusRTUMasterTables::ModbusRTUMasterTables()
    : ModbusMasterTables(Modbus_RTU_Master_Schema(), Read_Columns(false), Write_Columns(false),
                         1577, 1587) {
    ComboItem_Topic.assign(static_cast<std::size_t>(Row_Count(kRead)), -1);
}

void ModbusRTUMasterTables::On_Reset() {
    ModbusMasterTables::On_Reset();
    ComboItem_Topic.assign(static_cast<std::size_t>(Row_Count(kRead)), -1);
}

void ModbusRTUMasterTables::ComboChange(int row, int index) {
    if (row >= 1 && row <= static_cast<int>(ComboItem_Topic.size()))
        ComboItem_Topic[static_cast<std::size_t>(row - 1)] = index;
}

bool ModbusRTUMasterTables::On_Cell_Edited(int table, int row, int column) {
    if (table == kRead && column == Topic_Column())
        ComboChange(row, List_Publish_Topic.Get_Index_From_Topic(Cell(table, row, column)));
    return false;
}

void ModbusRTUMasterTables::Load_Cell(int table, int row, int column, std::string_view value,
                                      std::string &cell) {
    if (table == kRead && column == Topic_Column()) {
        const int index = Lenient_Int(value, -1);
        ComboChange(row, index);
        cell = List_Publish_Topic.Get_Topic_From_Index(index);
    } else {
        RuleTables::Load_Cell(table, row, column, value, cell);
    }
}

std::string_view ModbusRTUMasterTables::Save_Cell(int table, int row, int column,
                                                  const std::string &cell,
                                                  std::string &scratch) const {
    if (table == kRead && column == Topic_Column()) {
        if (!Column_Shown(table, column))
            return {};
        const int remembered = row >= 1 && row <= static_cast<int>(ComboItem_Topic.size())
                                   ? ComboItem_Topic[static_cast<std::size_t>(row - 1)]
                                   : -1;
        scratch = std::to_string(List_Publish_Topic.Get_Index_From_Topic(cell, remembered));
        return scratch;
    }
    return RuleTables::Save_Cell(table, row, column, cell, scratch);
}

} // namespace gx
