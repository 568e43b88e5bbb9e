/*
 * Builds the column schemas of the Modbus TCP and Modbus RTU master editors and checks their read
 * and write rules. Slave_Table lays down the columns both tables begin with. Read_Table and
 * Write_Table append the rest, drawing each column's header and hint text ids in order from a
 * ColumnTextCursor, so each text list must follow the column order exactly. Check_Table runs the
 * range and data-array checks on every enabled rule, using the message ids in CheckTexts. On
 * screen the read table's Index_Topic cell holds a topic, but in the file it holds an index.
 * Load_Cell and Save_Cell convert between the two, and the RTU variant also remembers each row's
 * last picked index in ComboItem_Topic.
 */
#include "tables/modbus_master.h"

#include "common/lenient_int.h"
#include "common/text_util.h"

#include <string>
#include <utility>

namespace gx {

bool Check_IP_Address(std::string_view text) {
    if (text.empty())
        return true;
    std::string_view rest = text;
    for (int part = 1; part <= 4; ++part) {
        std::string_view piece = rest;
        if (part < 4) {
            const std::size_t dot = rest.find('.');
            if (dot == std::string_view::npos)
                return true; // a part is missing
            piece = rest.substr(0, dot);
            rest = rest.substr(dot + 1);
        }
        const int value = Lenient_Int(piece, -1);
        if (value < 0 || value > 255)
            return true;
    }
    return false;
}

namespace {

// Each item list is built once, on first use, and then shared by every table built afterwards. The
// read list has all four Modbus data types; the write list has only the two writable ones.
const SharedListItems &Read_Types() {
    static const SharedListItems items =
        Make_List_Items({"Coil Status", "Input Status", "Holding Register", "Input Register"});
    return items;
}
const SharedListItems &Write_Types() {
    static const SharedListItems items = Make_List_Items({"Coil Status", "Holding Register"});
    return items;
}
// One item per byte of a data array: 0 to kDataBytes - 1, that is 0..1499.
const SharedListItems &Position_Items() {
    static const SharedListItems items = Make_Number_Items(0, ModbusMasterTables::kDataBytes - 1);
    return items;
}
// The start bit within a byte.
const SharedListItems &Bit_Items() {
    static const SharedListItems items = Make_Number_Items(0, 7);
    return items;
}

// Header and hint texts of the columns that follow the key (and the port, for TCP).
struct ColumnTexts {
    int header;
    int hint;
};

// The status types are counted in bits rather than two-byte registers. "Coil Status" counts in
// both tables, while "Input Status" counts only in the read table; Write_Types does not offer it.
// Case and surrounding blanks are ignored, so " coil status " matches.
bool Is_Status_Type(int table, const std::string &type) {
    const std::string upper = To_Upper_Ascii(Trim_View(type));
    if (upper == "COIL STATUS")
        return true;
    return table == ModbusMasterTables::kRead && upper == "INPUT STATUS";
}

} // namespace

// The columns of both editors in their order; `tcp` adds the slave's IP address (the key)
// and port before the Slave ID, which is the key without them.
// The column texts of a table, handed out one column after the other.
class ColumnTextCursor {
public:
    // Keeps a reference to the caller's vector, so that vector must outlive the cursor; in
    // Read_Table and Write_Table it is the function's own parameter.
    explicit ColumnTextCursor(const std::vector<ColumnTexts> &texts) : m_texts(texts) {}
    // Each call hands out the next entry. at() throws std::out_of_range when a table asks for more
    // columns than its list has entries.
    ColumnTexts operator()() { return m_texts.at(m_next++); }

private:
    const std::vector<ColumnTexts> &m_texts;
    std::size_t m_next = 0;
};

// The start of a Modbus table: its section (the tab and grid take their names from it), the
// row number, Enable, the slave's IP address and port over TCP, and the Slave ID.
static RuleTableSchema Slave_Table(const std::string &section, int tab, bool tcp,
                                   ColumnTextCursor &next) {
    RuleTableSchema table;
    table.section = section;
    table.tab_object = "TS_" + section;
    table.grid_object = "ACG_" + section;
    table.tab_text = tab;
    table.enable_column = 1;
    table.enable_rule = EnableRule::Trimmed_Y;
    // The first entry's hint is never read, because the row-number column takes only a header.
    table.columns.push_back(Row_Number_Column(next().header));
    ColumnTexts x = next();
    table.columns.push_back(Enable_Column(x.header, x.hint));
    if (tcp) {
        x = next();
        table.columns.push_back(Text_Column("IP_Address", x.header, x.hint));
        x = next();
        table.columns.push_back(Number_Column("Port", x.header, x.hint));
    }
    x = next();
    table.columns.push_back(Number_Column("Slave_ID", x.header, x.hint));
    table.key_column = 2;
    return table;
}

// After the slave columns come Type, Address, NPoint, PollTime, MaxError, Position, Bit, Swap,
// SwapWord, the hidden Index_Topic and Mnemonic. `t` therefore needs 14 entries without TCP and 16
// with it.
static RuleTableSchema Read_Table(bool tcp, const std::vector<ColumnTexts> &t, int tab) {
    ColumnTextCursor next(t);
    RuleTableSchema table = Slave_Table("Modbus_Read", tab, tcp, next);
    ColumnTexts x = next();
    table.columns.push_back(List_Column("Type", x.header, x.hint, Read_Types()));
    x = next();
    table.columns.push_back(Number_Column("Address", x.header, x.hint));
    x = next();
    table.columns.push_back(Number_Column("NPoint", x.header, x.hint));
    x = next();
    table.columns.push_back(Number_Column("PollTime", x.header, x.hint));
    x = next();
    table.columns.push_back(Number_Column("MaxError", x.header, x.hint));
    x = next();
    table.columns.push_back(List_Column("Position", x.header, x.hint, Position_Items()));
    x = next();
    table.columns.push_back(List_Column("Bit", x.header, x.hint, Bit_Items()));
    x = next();
    table.columns.push_back(Optional(Check_Column("Swap", x.header, x.hint), "N"));
    x = next();
    table.columns.push_back(Optional(Check_Column("SwapWord", x.header, x.hint), "N"));
    x = next();
    // Index_Topic gets no items here (nullptr); On_Reset fills them from List_Publish_Topic.
    table.columns.push_back(
        Hidden(Optional(List_Column("Index_Topic", x.header, x.hint, nullptr))));
    x = next();
    table.columns.push_back(Text_Column("Mnemonic", x.header, x.hint));
    return table;
}

// Like the read layout, but with OnChange and OnCMD between PollTime and MaxError and without
// Index_Topic. That makes 15 text entries without TCP and 17 with it.
static RuleTableSchema Write_Table(bool tcp, const std::vector<ColumnTexts> &t, int tab) {
    ColumnTextCursor next(t);
    RuleTableSchema table = Slave_Table("Modbus_Write", tab, tcp, next);
    ColumnTexts x = next();
    table.columns.push_back(List_Column("Type", x.header, x.hint, Write_Types()));
    x = next();
    table.columns.push_back(Number_Column("Address", x.header, x.hint));
    x = next();
    table.columns.push_back(Number_Column("NPoint", x.header, x.hint));
    x = next();
    table.columns.push_back(Number_Column("PollTime", x.header, x.hint));
    x = next();
    table.columns.push_back(Check_Column("OnChange", x.header, x.hint));
    x = next();
    table.columns.push_back(Optional(Check_Column("OnCMD", x.header, x.hint), "N"));
    x = next();
    table.columns.push_back(Number_Column("MaxError", x.header, x.hint));
    x = next();
    table.columns.push_back(List_Column("Position", x.header, x.hint, Position_Items()));
    x = next();
    table.columns.push_back(List_Column("Bit", x.header, x.hint, Bit_Items()));
    x = next();
    table.columns.push_back(Optional(Check_Column("Swap", x.header, x.hint), "N"));
    x = next();
    table.columns.push_back(Optional(Check_Column("SwapWord", x.header, x.hint), "N"));
    x = next();
    table.columns.push_back(Text_Column("Mnemonic", x.header, x.hint));
    return table;
}

// Sets the window's texts and size, then builds both tables with tcp = true. Each table gets its
// header/hint id pairs in column order and, as the last argument, its tab text.
RuleDocumentSchema Modbus_TCP_Master_Schema() {
    RuleDocumentSchema schema;
    schema.root = "PROFINET_Master_to_Modbus_TCP_Master";
    schema.error_row_text = 2338;
    RuleWindowTexts &w = schema.window;
    w.caption = 2300;
    w.description = 2301;
    w.ok = 2302;
    w.cancel = 2303;
    w.del_row = 2304;
    w.ins_row = 2305;
    // The TCP editor has no caption texts of its own for these two buttons.
    w.copy_row = 1506;
    w.paste_row = 1507;
    w.ok_hint = 2363;
    w.cancel_hint = 2364;
    w.del_row_hint = 2365;
    w.ins_row_hint = 2366;
    w.copy_row_hint = 2367;
    w.paste_row_hint = 2368;
    w.delete_question = 2361;
    w.width = 1150;
    w.height = 337;
    schema.tables.push_back(Read_Table(true,
                                       {{2308, -1},
                                        {2309, 2369},
                                        {2310, 2370},
                                        {2311, 2371},
                                        {2312, 2372},
                                        {2313, 2373},
                                        {2314, 2374},
                                        {2315, 2375},
                                        {2316, 2376},
                                        {2317, 2377},
                                        {2318, 2378},
                                        {2319, 2379},
                                        {2320, 2380},
                                        {2400, 2402},
                                        {2362, 2381},
                                        {2321, 2382}},
                                       2306));
    schema.tables.push_back(Write_Table(true,
                                        {{2322, -1},
                                         {2323, 2383},
                                         {2324, 2384},
                                         {2325, 2385},
                                         {2326, 2386},
                                         {2327, 2387},
                                         {2328, 2388},
                                         {2329, 2389},
                                         {2330, 2390},
                                         {2331, 2391},
                                         {2332, 2392},
                                         {2333, 2393},
                                         {2334, 2394},
                                         {2335, 2395},
                                         {2336, 2396},
                                         {2401, 2403},
                                         {2337, 2397}},
                                        2307));
    return schema;
}

// Differs from the TCP schema in root element, version, text ids and width. It passes tcp = false,
// so each text list carries two pairs fewer.
RuleDocumentSchema Modbus_RTU_Master_Schema() {
    RuleDocumentSchema schema;
    schema.root = "EtherNetIP_to_Modbus";
    schema.version = "1.002";
    schema.error_row_text = 1568;
    RuleWindowTexts &w = schema.window;
    w.caption = 1500;
    w.description = 1501;
    w.ok = 1502;
    w.cancel = 1503;
    w.del_row = 1504;
    w.ins_row = 1505;
    w.copy_row = 1506;
    w.paste_row = 1507;
    w.ok_hint = 1508;
    w.cancel_hint = 1509;
    w.del_row_hint = 1510;
    w.ins_row_hint = 1511;
    w.copy_row_hint = 1512;
    w.paste_row_hint = 1513;
    w.delete_question = 1588;
    w.width = 1040;
    w.height = 337;
    schema.tables.push_back(Read_Table(false,
                                       {{1516, -1},
                                        {1517, 1543},
                                        {1518, 1544},
                                        {1519, 1545},
                                        {1520, 1546},
                                        {1521, 1547},
                                        {1522, 1548},
                                        {1523, 1549},
                                        {1524, 1550},
                                        {1525, 1551},
                                        {1526, 1552},
                                        {1590, 1592},
                                        {1542, 1553},
                                        {1527, 1554}},
                                       1514));
    schema.tables.push_back(Write_Table(false,
                                        {{1528, -1},
                                         {1529, 1555},
                                         {1530, 1556},
                                         {1531, 1557},
                                         {1532, 1558},
                                         {1533, 1559},
                                         {1534, 1560},
                                         {1535, 1561},
                                         {1536, 1562},
                                         {1537, 1563},
                                         {1538, 1564},
                                         {1539, 1565},
                                         {1540, 1566},
                                         {1591, 1593},
                                         {1541, 1567}},
                                        1515));
    return schema;
}

// The schema is moved into RuleTables; the two CheckTexts are kept for Check_Table.
ModbusMasterTables::ModbusMasterTables(RuleDocumentSchema schema, CheckTexts read, CheckTexts write)
    : RuleTables(std::move(schema)), m_read_texts(read), m_write_texts(write) {}

// Both data arrays go back to kDataBytes. The read grid's topic column is given the current
// publish topics as items, so that list follows List_Publish_Topic as of each reset.
void ModbusMasterTables::On_Reset() {
    NByte_IN = kDataBytes;
    NByte_OUT = kDataBytes;
    grid(kRead).Set_Items(Topic_Column(), Make_List_Items(List_Publish_Topic.items()));
}

// The read table is checked first, and the write table only when the read table passes, so at most
// one failure is returned.
std::optional<CheckFailure> ModbusMasterTables::Controllo_dati() const {
    if (auto failure = Check_Table(kRead, m_read_texts))
        return failure;
    return Check_Table(kWrite, m_write_texts);
}

// Columns are looked up by attribute name, so the same code serves both layouts. The `ip >= 0` and
// `topic >= 0` tests below treat a negative index as a column the layout does not have.
std::optional<CheckFailure> ModbusMasterTables::Check_Table(int table,
                                                            const CheckTexts &texts) const {
    const RuleTableSchema &schema = table_schema(table);
    const int ip = schema.Column_Of("IP_Address");
    const int port = schema.Column_Of("Port");
    const int slave_id = schema.Column_Of("Slave_ID");
    const int type = schema.Column_Of("Type");
    const int address = schema.Column_Of("Address");
    const int npoint = schema.Column_Of("NPoint");
    const int poll_time = schema.Column_Of("PollTime");
    const int max_error = schema.Column_Of("MaxError");
    const int position = schema.Column_Of("Position");
    const int bit = schema.Column_Of("Bit");
    const int topic = schema.Column_Of("Index_Topic");
    const bool read = table == kRead;
    // Read rules are bounded by the input array and write rules by the output array.
    const int nbyte = read ? NByte_IN : NByte_OUT;

    return Check_Enabled_Rules(*this, table, [&](RowCheck &row) {
        if (ip >= 0)
            row.Fail_If(Check_IP_Address(row.Cell(ip)), texts.ip).Range(port, 0, 65535, texts.port);
        row.Range(slave_id, 1, 247, texts.slave_id)
            .Not_Empty(type, texts.type)
            .Range(address, 0, 65535, texts.address);
        const bool status = Is_Status_Type(table, row.Cell(type));
        // The point limit depends on direction and type: 2000 bits or 125 registers for reads,
        // 1968 bits or 123 registers for writes.
        const int max_points = read ? (status ? 2000 : 125) : (status ? 1968 : 123);
        // Poll time must be at least 1 for read rules but may be 0 for write rules.
        row.Range_With_Limit(npoint, 1, max_points, texts.npoint)
            .Range(poll_time, read ? 1 : 0, 100000000, texts.poll_time)
            .Range(max_error, 0, 100000000, texts.max_error);
        // Position and its data-end check run only while the Position column is shown; status
        // types also need a start bit.
        if (row.Shown(position)) {
            row.Range_With_Limit(position, 0, nbyte - 1, texts.position);
            if (status)
                row.Not_Empty(bit, texts.bit);
            // The last byte the rule occupies in the data array.
            const long long start = row.Number(position);
            const long long points = row.Number(npoint);
            // Status types count bits from the start bit, with an empty bit read as 0; registers
            // take two bytes each. Example: position 10 with 20 points from bit 3 gives 10 + (20 +
            // 3 - 1) / 8 = 12, and 5 registers at position 10 give 10 + 2 * 5 - 1 = 19. An end at
            // or past nbyte (1500 after a reset) fails.
            const long long end =
                status ? start + (points + row.Number(bit, 0) - 1) / 8 : start + 2 * points - 1;
            row.Fail_If(end >= nbyte, texts.data_end);
        }
        // Runs only in a layout that has Index_Topic, and only while that column is shown.
        if (topic >= 0 && row.Shown(topic))
            row.Not_Empty(topic, texts.topic);
    });
}

// Check texts in CheckTexts field order; the write table has no topic step (-1).
ModbusTCPMasterTables::ModbusTCPMasterTables()
    : ModbusMasterTables(Modbus_TCP_Master_Schema(),
                         {2339, 2340, 2341, 2342, 2343, 2344, 2399, 2346, 2347, 2348, 2349, 2398},
                         {2350, 2351, 2352, 2353, 2354, 2355, 2356, 2357, 2358, 2359, 2360, -1}) {}

// The file stores the topic's index, which becomes the topic text shown in the cell. A value that
// Lenient_Int cannot read is passed on as -1.
std::string ModbusTCPMasterTables::Load_Cell(int table, int row, int column,
                                             const std::string &value) {
    if (table == kRead && column == Topic_Column())
        return List_Publish_Topic.Get_Topic_From_Index(Lenient_Int(value, -1));
    return RuleTables::Load_Cell(table, row, column, value);
}

// The reverse of Load_Cell: the cell's topic text is saved as its index.
std::string ModbusTCPMasterTables::Save_Cell(int table, int row, int column,
                                             const std::string &cell) const {
    if (table == kRead && column == Topic_Column())
        return std::to_string(List_Publish_Topic.Get_Index_From_Topic(cell));
    return RuleTables::Save_Cell(table, row, column, cell);
}

// The RTU editor has no IP, port or topic steps (-1). ComboItem_Topic starts with one -1 for each
// read row present at construction.
ModbusRTUMasterTables::ModbusRTUMasterTables()
    : ModbusMasterTables(Modbus_RTU_Master_Schema(),
                         {-1, -1, 1569, 1570, 1571, 1572, 1573, 1574, 1575, 1576, 1577, 1578},
                         {-1, -1, 1579, 1580, 1581, 1582, 1583, 1584, 1585, 1586, 1587, -1}) {
    ComboItem_Topic.assign(static_cast<std::size_t>(Row_Count(kRead)), -1);
}

// The shared reset runs first. Then ComboItem_Topic is resized to the read table's rows with every
// entry -1, which drops any remembered picks.
void ModbusRTUMasterTables::On_Reset() {
    ModbusMasterTables::On_Reset();
    ComboItem_Topic.assign(static_cast<std::size_t>(Row_Count(kRead)), -1);
}

// Rows are 1-based, and a row outside 1..ComboItem_Topic.size() is ignored.
void ModbusRTUMasterTables::ComboChange(int row, int index) {
    if (row >= 1 && row <= static_cast<int>(ComboItem_Topic.size()))
        ComboItem_Topic[static_cast<std::size_t>(row - 1)] = index;
}

// Only an edit of a read row's topic cell is remembered, as the index of its new text.
void ModbusRTUMasterTables::On_Cell_Edited(int table, int row, int column) {
    if (table == kRead && column == Topic_Column())
        ComboChange(row, List_Publish_Topic.Get_Index_From_Topic(Cell(table, row, column)));
}

std::string ModbusRTUMasterTables::Load_Cell(int table, int row, int column,
                                             const std::string &value) {
    // The stored index is remembered before it is turned into text, so Save_Cell has it to hand.
    if (table == kRead && column == Topic_Column()) {
        const int index = Lenient_Int(value, -1);
        ComboChange(row, index);
        return List_Publish_Topic.Get_Topic_From_Index(index);
    }
    return RuleTables::Load_Cell(table, row, column, value);
}

std::string ModbusRTUMasterTables::Save_Cell(int table, int row, int column,
                                             const std::string &cell) const {
    if (table == kRead && column == Topic_Column()) {
        // A hidden topic column is saved as empty.
        if (!Column_Shown(table, column))
            return {};
        // The row's remembered index, or -1 outside the remembered range, is passed to
        // Get_Index_From_Topic together with the cell text.
        const int remembered = row >= 1 && row <= static_cast<int>(ComboItem_Topic.size())
                                   ? ComboItem_Topic[static_cast<std::size_t>(row - 1)]
                                   : -1;
        return std::to_string(List_Publish_Topic.Get_Index_From_Topic(cell, remembered));
    }
    return RuleTables::Save_Cell(table, row, column, cell);
}

} // namespace gx
