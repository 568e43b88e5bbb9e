/*
 * Defines the Modbus master documents for the RTU and TCP editors. Each document has a read table
 * that fills the input data array and a write table that reads the output array. Both tables share
 * one column set, apart from the TCP editor's IP address and port, the write table's trigger boxes
 * and the read table's topic. ModbusMasterTables checks both tables against byte sizes set in
 * On_Reset. The TCP and RTU subclasses convert the read table's topic between the stored index and
 * the shown name. The RTU one also keeps each row's last known topic index for use when saving.
 */
#include "modbus/modbus_master.h"

#include "common/lenient_int.h"
#include "common/text_util.h"

#include <string>
#include <utility>

namespace gx {

namespace {

// Read rules may use all four types; write rules only Coil Status and Holding Register.
const SharedListItems &Read_Types() {
    static const SharedListItems items =
        Make_List_Items({"Coil Status", "Input Status", "Holding Register", "Input Register"});
    return items;
}
const SharedListItems &Write_Types() {
    static const SharedListItems items = Make_List_Items({"Coil Status", "Holding Register"});
    return items;
}
// Position choices run from 0 to kDataBytes-1, one per byte of the data array.
const SharedListItems &Position_Items() {
    static const SharedListItems items = Make_Number_Items(0, ModbusMasterTables::kDataBytes - 1);
    return items;
}
const SharedListItems &Bit_Items() {
    static const SharedListItems items = Make_Number_Items(0, 7);
    return items;
}

// Decides bit addressing: Coil Status counts in either table, Input Status only in the read table.
// Names are trimmed and compared ignoring case, so " coil status" counts.
bool Is_Status_Type(int table, const std::string &type) {
    const std::string_view name = Trim_View(type);
    if (Equals_Ignore_Case_Ascii(name, "COIL STATUS"))
        return true;
    return table == ModbusMasterTables::kRead && Equals_Ignore_Case_Ascii(name, "INPUT STATUS");
}

// Both editors' tables hold the same columns after the key; over TCP the slave's IP address
// and port come first, so every later column sits two places further right.
ModbusColumns Read_Columns(bool tcp) {
    // Example: over TCP the slave ID is at column 4 and the type at 5; over RTU they are at 2 and
    // 3. -1 marks the IP and port as absent.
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

// Write tables insert OnChange and OnCMD at 7 and 8 (plus the offset), which pushes MaxError,
// Position and Bit two places further right. No topic column is set here.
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

// The read table fills the input array, the write table reads the output array. The key is
// the first column after Enable (the slave ID, over TCP its IP address).
RuleTableSchema Modbus_Table(std::string section, int tab, DataArray array,
                             std::vector<RuleColumn> columns) {
    // The tab and grid object names come from the section: "Modbus_Read" gives "TS_Modbus_Read"
    // and "ACG_Modbus_Read".
    return {.section = section,
            .tab_text = tab,
            .tab_object = "TS_" + section,
            .grid_object = "ACG_" + section,
            .key_column = 2,
            .enable_column = 1,
            .columns = std::move(columns),
            .spans = {Modbus_Span(array)}};
}

// Upper bound of PollTime and MaxError.
constexpr long long kMaxTime = 100000000;

// The texts of one column: header, header hint and the message of its check.
struct ColumnTexts {
    // These stay at -1 where a table gives no text, as for the check of the Swap boxes.
    int header = -1;
    int hint = -1;
    int check = -1;
};

// The texts of one Modbus table: the RTU and the TCP editor, read and write, have the same
// columns, each with texts of its own. The IP address and port are the TCP editor's, the
// write-trigger boxes the write table's, the topic the read table's.
struct ModbusTableTexts {
    int row_number = -1;
    ColumnTexts enable{}, ip{}, port{}, slave_id{}, type{}, address{}, npoint{}, poll_time{},
        on_change{}, on_cmd{}, max_error{}, position{}, bit{}, swap{}, swap_word{}, topic{},
        mnemonic{};
};

// The columns of a Modbus table, in their order (ModbusColumns numbers them).
std::vector<RuleColumn> Modbus_Columns(int table, bool tcp, const ModbusTableTexts &t) {
    const bool read = table == ModbusMasterTables::kRead;
    // Builds a list column whose cell offers `items`, with the header, hint and check taken from
    // `texts`.
    const auto list = [](std::string attribute, const ColumnTexts &texts,
                         const SharedListItems &items, ColumnCheck check) {
        return RuleColumn{.attribute = std::move(attribute),
                          .header = texts.header,
                          .hint = texts.hint,
                          .cell = {.kind = ColumnKind::List, .items = items},
                          .check = std::move(check)};
    };
    // The push order below must match Read_Columns and Write_Columns, because Check_Table reads
    // cells by those numbers. For example, an RTU read table runs row number 0, Enable 1, Slave_ID
    // 2 and so on to Topic 12 and Mnemonic 13.
    std::vector<RuleColumn> columns{Row_Number_Column(t.row_number),
                                    Enable_Column(t.enable.header, t.enable.hint)};
    if (tcp) {
        columns.push_back({.attribute = "IP_Address",
                           .header = t.ip.header,
                           .hint = t.ip.hint,
                           .check = Valid_IP_Address(t.ip.check)});
        columns.push_back({.attribute = "Port",
                           .header = t.port.header,
                           .hint = t.port.hint,
                           .check = In_Range(0, 65535, t.port.check)});
    }
    // Slave IDs lie between 1 and 247.
    columns.push_back({.attribute = "Slave_ID",
                       .header = t.slave_id.header,
                       .hint = t.slave_id.hint,
                       .check = In_Range(1, 247, t.slave_id.check)});
    columns.push_back(
        list("Type", t.type, read ? Read_Types() : Write_Types(), Not_Empty(t.type.check)));
    columns.push_back({.attribute = "Address",
                       .header = t.address.header,
                       .hint = t.address.hint,
                       .check = In_Range(0, 65535, t.address.check)});
    // NPoint's limit depends on the chosen type, so Check_Table tests it.
    columns.push_back({.attribute = "NPoint",
                       .header = t.npoint.header,
                       .hint = t.npoint.hint,
                       .check = Checked_In_Code(t.npoint.check)});
    // The poll time of a read rule starts at 1, that of a write rule at 0.
    columns.push_back({.attribute = "PollTime",
                       .header = t.poll_time.header,
                       .hint = t.poll_time.hint,
                       .check = In_Range(read ? 1 : 0, kMaxTime, t.poll_time.check)});
    // Only write rules get the OnChange and OnCMD trigger boxes, which is why Write_Columns shifts
    // the later columns by two.
    if (!read) {
        columns.push_back(Check_Column("OnChange", t.on_change.header, t.on_change.hint));
        columns.push_back(Check_Column("OnCMD", t.on_cmd.header, t.on_cmd.hint, "N"));
    }
    columns.push_back({.attribute = "MaxError",
                       .header = t.max_error.header,
                       .hint = t.max_error.hint,
                       .check = In_Range(0, kMaxTime, t.max_error.check)});
    columns.push_back(
        list("Position", t.position, Position_Items(), Checked_In_Code(t.position.check)));
    columns.push_back(list("Bit", t.bit, Bit_Items(), Checked_In_Code(t.bit.check)));
    columns.push_back(Check_Column("Swap", t.swap.header, t.swap.hint, "N"));
    columns.push_back(Check_Column("SwapWord", t.swap_word.header, t.swap_word.hint, "N"));
    if (read) {
        // The topic a read rule publishes to, chosen from the list of the other document.
        columns.push_back({.attribute = "Index_Topic",
                           .header = t.topic.header,
                           .hint = t.topic.hint,
                           .cell = {.kind = ColumnKind::List, .hidden = true},
                           .missing = "",
                           .check = Not_Empty(t.topic.check)});
    }
    columns.push_back(
        {.attribute = "Mnemonic", .header = t.mnemonic.header, .hint = t.mnemonic.hint});
    return columns;
}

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
    // The read table uses the input array. Since tcp is true, its texts include the IP and port
    // triples and its columns include both.
    schema.tables.push_back(Modbus_Table("Modbus_Read", 2306, DataArray::Input,
                                         Modbus_Columns(ModbusMasterTables::kRead, true,
                                                        {.row_number = 2308,
                                                         .enable = {2309, 2369},
                                                         .ip = {2310, 2370, 2339},
                                                         .port = {2311, 2371, 2340},
                                                         .slave_id = {2312, 2372, 2341},
                                                         .type = {2313, 2373, 2342},
                                                         .address = {2314, 2374, 2343},
                                                         .npoint = {2315, 2375, 2344},
                                                         .poll_time = {2316, 2376, 2399},
                                                         .max_error = {2317, 2377, 2346},
                                                         .position = {2318, 2378, 2347},
                                                         .bit = {2319, 2379, 2348},
                                                         .swap = {2320, 2380},
                                                         .swap_word = {2400, 2402},
                                                         .topic = {2362, 2381, 2398},
                                                         .mnemonic = {2321, 2382}})));
    schema.tables.push_back(Modbus_Table("Modbus_Write", 2307, DataArray::Output,
                                         Modbus_Columns(ModbusMasterTables::kWrite, true,
                                                        {.row_number = 2322,
                                                         .enable = {2323, 2383},
                                                         .ip = {2324, 2384, 2350},
                                                         .port = {2325, 2385, 2351},
                                                         .slave_id = {2326, 2386, 2352},
                                                         .type = {2327, 2387, 2353},
                                                         .address = {2328, 2388, 2354},
                                                         .npoint = {2329, 2389, 2355},
                                                         .poll_time = {2330, 2390, 2356},
                                                         .on_change = {2331, 2391},
                                                         .on_cmd = {2332, 2392},
                                                         .max_error = {2333, 2393, 2357},
                                                         .position = {2334, 2394, 2358},
                                                         .bit = {2335, 2395, 2359},
                                                         .swap = {2336, 2396},
                                                         .swap_word = {2401, 2403},
                                                         .mnemonic = {2337, 2397}})));
    return schema;
}

RuleDocumentSchema Modbus_RTU_Master_Schema() {
    RuleDocumentSchema schema;
    schema.file = ProjectFile::ModbusM_SetAccess;
    schema.root = "EtherNetIP_to_Modbus";
    // Of the two documents, only the RTU one sets a version here.
    schema.version = "1.002";
    schema.error_row_text = 1568;
    schema.window = Standard_Window_Texts({.first = 1500, .delete_question = 1588, .width = 1040});
    schema.tables.push_back(Modbus_Table("Modbus_Read", 1514, DataArray::Input,
                                         Modbus_Columns(ModbusMasterTables::kRead, false,
                                                        {.row_number = 1516,
                                                         .enable = {1517, 1543},
                                                         .slave_id = {1518, 1544, 1569},
                                                         .type = {1519, 1545, 1570},
                                                         .address = {1520, 1546, 1571},
                                                         .npoint = {1521, 1547, 1572},
                                                         .poll_time = {1522, 1548, 1573},
                                                         .max_error = {1523, 1549, 1574},
                                                         .position = {1524, 1550, 1575},
                                                         .bit = {1525, 1551, 1576},
                                                         .swap = {1526, 1552},
                                                         .swap_word = {1590, 1592},
                                                         .topic = {1542, 1553, 1578},
                                                         .mnemonic = {1527, 1554}})));
    schema.tables.push_back(Modbus_Table("Modbus_Write", 1515, DataArray::Output,
                                         Modbus_Columns(ModbusMasterTables::kWrite, false,
                                                        {.row_number = 1528,
                                                         .enable = {1529, 1555},
                                                         .slave_id = {1530, 1556, 1579},
                                                         .type = {1531, 1557, 1580},
                                                         .address = {1532, 1558, 1581},
                                                         .npoint = {1533, 1559, 1582},
                                                         .poll_time = {1534, 1560, 1583},
                                                         .on_change = {1535, 1561},
                                                         .on_cmd = {1536, 1562},
                                                         .max_error = {1537, 1563, 1584},
                                                         .position = {1538, 1564, 1585},
                                                         .bit = {1539, 1565, 1586},
                                                         .swap = {1540, 1566},
                                                         .swap_word = {1591, 1593},
                                                         .mnemonic = {1541, 1567}})));
    return schema;
}

ModbusMasterTables::ModbusMasterTables(RuleDocumentSchema schema, ModbusColumns read,
                                       ModbusColumns write, int read_data_end_text,
                                       int write_data_end_text)
    : RuleTables(std::move(schema)), m_read(read),
      m_write(write), m_data_end_texts{read_data_end_text, write_data_end_text} {}

void ModbusMasterTables::On_Reset() {
    // Both data arrays return to kDataBytes on each reset.
    NByte_IN = kDataBytes;
    NByte_OUT = kDataBytes;
    // The read table's topic list is rebuilt from the current List_Publish_Topic, so the choices
    // follow that list at each reset.
    grid(kRead).Set_Items(Topic_Column(), Make_List_Items(List_Publish_Topic.items()));
}

std::optional<CheckFailure> ModbusMasterTables::Controllo_dati() const {
    // The read table is checked first, and a failure there is returned without checking the write
    // table.
    if (auto failure = Check_Table(kRead))
        return failure;
    return Check_Table(kWrite);
}

std::optional<CheckFailure> ModbusMasterTables::Check_Table(int table) const {
    const bool read = table == kRead;
    // Read and write tables differ in column layout and in the data array size they are checked
    // against.
    const ModbusColumns &c = read ? m_read : m_write;
    const int nbyte = read ? NByte_IN : NByte_OUT;
    const RuleTableSchema &schema = table_schema(table);
    const int npoint_text = Check_Text(schema, c.npoint);
    const int position_text = Check_Text(schema, c.position);
    const int bit_text = Check_Text(schema, c.bit);

    return Check_Enabled_Rules(*this, table, [&](RowCheck &row) {
        // The IP, port, slave ID, type and address columns run their schema checks.
        row.Apply({c.ip, c.port, c.slave_id, c.type, c.address});
        const bool status = Is_Status_Type(table, row.Cell(c.type));
        // Per-rule point limits: a read rule allows 2000 bits or 125 registers, a write rule 1968
        // bits or 123 registers.
        const int max_points = read ? (status ? 2000 : 125) : (status ? 1968 : 123);
        row.Range_With_Limit(c.npoint, 1, max_points, npoint_text)
            .Apply({c.poll_time, c.max_error});
        // The position, bit and data-end checks run only when the Position column is shown.
        if (row.Shown(c.position)) {
            row.Range_With_Limit(c.position, 0, nbyte - 1, position_text);
            if (status)
                row.Not_Empty(c.bit, bit_text);
            // The last byte the rule occupies in the data array.
            const long long start = row.Number(c.position);
            const long long points = row.Number(c.npoint);
            // Example: a Holding Register from Position 10 with NPoint 4 ends at 10+2*4-1 = 17. A
            // Coil Status from Position 10, bit 5, with 20 points ends at 10+(20+5-1)/8 = 13; an
            // empty Bit counts as 0.
            const long long end =
                status ? start + (points + row.Number(c.bit, 0) - 1) / 8 : start + 2 * points - 1;
            // The message is the data-end text given to the constructor for this table. The rule
            // fails once its last byte reaches nbyte.
            row.Fail_If(end >= nbyte, m_data_end_texts[table]);
        }
        // The topic runs its schema check, Not_Empty in the read table.
        row.Apply(c.topic);
    });
}

ModbusTCPMasterTables::ModbusTCPMasterTables()
    : ModbusMasterTables(Modbus_TCP_Master_Schema(), Read_Columns(true), Write_Columns(true), 2349,
                         2360) {}

void ModbusTCPMasterTables::Load_Cell(int table, int row, int column, std::string_view value,
                                      std::string &cell) {
    // Stored topics are indices. A value that Lenient_Int cannot read is passed as -1 to
    // Get_Topic_From_Index.
    if (table == kRead && column == Topic_Column())
        cell = List_Publish_Topic.Get_Topic_From_Index(Lenient_Int(value, -1));
    else
        RuleTables::Load_Cell(table, row, column, value, cell);
}

std::string_view ModbusTCPMasterTables::Save_Cell(int table, int row, int column,
                                                  const std::string &cell,
                                                  std::string &scratch) const {
    if (table == kRead && column == Topic_Column()) {
        // The reverse of Load_Cell: the shown topic name is saved as its index. `scratch` holds
        // the text so the returned view still refers to live storage after return.
        scratch = std::to_string(List_Publish_Topic.Get_Index_From_Topic(cell));
        return scratch;
    }
    return RuleTables::Save_Cell(table, row, column, cell, scratch);
}

ModbusRTUMasterTables::ModbusRTUMasterTables()
    : ModbusMasterTables(Modbus_RTU_Master_Schema(), Read_Columns(false), Write_Columns(false),
                         1577, 1587) {
    // One remembered topic index per read row, with -1 meaning none. Row numbers start at 1, so
    // row r uses slot r-1.
    ComboItem_Topic.assign(static_cast<std::size_t>(Row_Count(kRead)), -1);
}

void ModbusRTUMasterTables::On_Reset() {
    ModbusMasterTables::On_Reset();
    // The remembered indices are cleared after the base reset has rebuilt the topic list.
    ComboItem_Topic.assign(static_cast<std::size_t>(Row_Count(kRead)), -1);
}

void ModbusRTUMasterTables::ComboChange(int row, int index) {
    // Rows outside 1 to the size of ComboItem_Topic are ignored.
    if (row >= 1 && row <= static_cast<int>(ComboItem_Topic.size()))
        ComboItem_Topic[static_cast<std::size_t>(row - 1)] = index;
}

bool ModbusRTUMasterTables::On_Cell_Edited(int table, int row, int column) {
    // An edit of the topic cell records the index of the newly chosen name. The method returns
    // false for every edit.
    if (table == kRead && column == Topic_Column())
        ComboChange(row, List_Publish_Topic.Get_Index_From_Topic(Cell(table, row, column)));
    return false;
}

void ModbusRTUMasterTables::Load_Cell(int table, int row, int column, std::string_view value,
                                      std::string &cell) {
    if (table == kRead && column == Topic_Column()) {
        // The stored index is remembered before it is shown as a name, so that Save_Cell can pass
        // it back.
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
        // When the topic column is not shown, an empty value is written for it.
        if (!Column_Shown(table, column))
            return {};
        // Rows outside the remembered range pass -1.
        const int remembered = row >= 1 && row <= static_cast<int>(ComboItem_Topic.size())
                                   ? ComboItem_Topic[static_cast<std::size_t>(row - 1)]
                                   : -1;
        // The remembered index is passed to Get_Index_From_Topic together with the shown name.
        scratch = std::to_string(List_Publish_Topic.Get_Index_From_Topic(cell, remembered));
        return scratch;
    }
    return RuleTables::Save_Cell(table, row, column, cell, scratch);
}

} // namespace gx
