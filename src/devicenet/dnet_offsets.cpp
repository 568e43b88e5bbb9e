#include "devicenet/dnet_offsets.h"

#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/xml_doc.h"
#include "tables/rule_tables.h"
#include "text/text_table.h"

#include <climits>
#include <utility>

namespace gx {

namespace {

constexpr int kTextBadNetworkRow = 4129;
constexpr int kTextBadNetworkValue = 1629;
constexpr int kTextOffsetOutOfArray[2] = {4132, 4133};

const SharedListItems &Offset_Items() {
    static const SharedListItems items = [] {
        ListItems offsets{"None"};
        for (int p = 0; p < DeviceNetOffsets::MAX_BYTE_OUT; ++p)
            offsets.push_back(std::to_string(p));
        return Make_List_Items(std::move(offsets));
    }();
    return items;
}

ColumnSpec Read_Only_Column() {
    ColumnSpec spec;
    spec.read_only = true;
    return spec;
}

ColumnGrid Empty_Slave_Grid(int rows) {
    return ColumnGrid(rows, std::vector<ColumnSpec>(4, Read_Only_Column()));
}

// Byte (read-only), Offset (a list "None", "0" ...), Mnemonic.
ColumnGrid Empty_Byte_Grid(int rows) {
    ColumnSpec offset;
    offset.kind = ColumnKind::List;
    offset.items = Offset_Items();
    return ColumnGrid(rows, {Read_Only_Column(), offset, ColumnSpec{}});
}

// A number of the network document within [0, high], or nothing.
std::optional<int> Whole_Number(const pugi::xml_node &row, const char *attribute, int high) {
    const std::optional<std::string> text = Attribute_Text(row, attribute);
    if (!text)
        return std::nullopt;
    const int value = Lenient_Int(*text, INT_MIN);
    if (value < 0 || value > high)
        return std::nullopt;
    return value;
}

// The fields of a network row the offsets are built on: attribute, largest value, caption of
// its column in the network window.
struct NetworkField {
    const char *attribute;
    int high;
    int caption;
};
constexpr NetworkField kNetworkFields[] = {
    {"ID", 63, 3015}, {"NB_IN", 65535, 3016}, {"NB_OUT", 65535, 3017}};

// Why row `number` of the network document is no slave: its first field that is missing (text
// 4129), or that holds no number of its range, named with the text it holds.
std::string Network_Row_Problem(const pugi::xml_node &row, int number) {
    for (const NetworkField &field : kNetworkFields) {
        if (Whole_Number(row, field.attribute, field.high))
            continue;
        const std::optional<std::string> text = Attribute_Text(row, field.attribute);
        if (!text)
            return Text_Format(kTextBadNetworkRow, {number});
        return Fill_Words(Text_Format(kTextBadNetworkValue, {number, field.high}),
                          {Trim(Text(field.caption)), *text});
    }
    return {};
}

} // namespace

std::optional<int> Offset_Position(const std::string &offset) {
    const int value = Lenient_Int(offset, INT_MIN);
    if (value == INT_MIN)
        return std::nullopt;
    return value;
}

NestedDocumentSchema DeviceNet_Offset_Schema() {
    auto table = [](const char *section, int tab, int first_title, DataArray array) {
        return NestedTableSchema{
            .section = section,
            .columns = {{.attribute = "Offset",
                         .header = first_title + 1,
                         .new_row = "None",
                         .missing = "None"},
                        {.attribute = "Mnemonic", .header = first_title + 2, .missing = ""}},
            .tab_text = tab,
            .span = TableSpan{.array = array, .position = "Offset", .rule = SpanSize::Row_Place}};
    };
    return {.file = ProjectFile::DNETM_DefOff,
            .root = "Define_Offset",
            .node_element = "Nodo_DNET",
            .key_attribute = "ID",
            .version = "1.000",
            .caption = 3100,
            .node_caption = 3111,
            .tables = {table("ByteIN", 3106, 3115, DataArray::Input),
                       table("ByteOUT", 3107, 3118, DataArray::Output)}};
}

DeviceNetOffsets::DeviceNetOffsets()
    : NestedTables(DeviceNet_Offset_Schema()),
      m_slave_grid(Empty_Slave_Grid(0)), m_byte_grids{Empty_Byte_Grid(0), Empty_Byte_Grid(0)} {
    Apply_Texts();
}

void DeviceNetOffsets::Apply_Texts() {
    for (int c = 1; c <= 4; ++c)
        m_slave_grid.Set_Title(c, Text(3110 + c));
    for (int t = 0; t < 2; ++t)
        for (int c = 1; c <= 3; ++c)
            m_byte_grids[t].Set_Title(c, Text((t == kByteIn ? 3114 : 3117) + c));
}

Status DeviceNetOffsets::On_Show(const ProjectContext &context) {
    m_slaves.clear();
    m_selected = -1;
    const std::filesystem::path path = context.Path(ProjectFile::DNETM_Net);
    std::vector<std::vector<std::string>> rows;
    Status status = Status::Ok();
    std::error_code error;
    if (!path.empty() && std::filesystem::exists(path, error)) {
        auto doc = Load_Xml_File(path);
        if (!doc) {
            status = Failure{doc.error()};
        } else {
            int number = 0;
            for (pugi::xml_node row = Document_Root(**doc).first_child(); row;
                 row = row.next_sibling()) {
                if (row.type() != pugi::node_element)
                    continue;
                ++number;
                const auto id = Whole_Number(row, "ID", 63);
                const auto in = Whole_Number(row, "NB_IN", 65535);
                const auto out = Whole_Number(row, "NB_OUT", 65535);
                if (!id || !in || !out) {
                    status = Failure{Network_Row_Problem(row, number)};
                    break;
                }
                m_slaves.push_back({.ID = static_cast<std::uint8_t>(*id),
                                    .ByteIN = static_cast<std::uint16_t>(*in),
                                    .ByteOUT = static_cast<std::uint16_t>(*out)});
                rows.push_back({Attribute_Text(row, "ID").value_or(""),
                                Attribute_Text(row, "NB_IN").value_or(""),
                                Attribute_Text(row, "NB_OUT").value_or(""),
                                Attribute_Text(row, "Mnemonic").value_or("")});
            }
        }
    }
    m_slave_grid = Empty_Slave_Grid(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            m_slave_grid.Set_Cell(static_cast<int>(r) + 1, c + 1,
                                  rows[r][static_cast<std::size_t>(c)]);
    std::vector<NestedNode> nodes;
    for (std::size_t s = 0; s < m_slaves.size(); ++s)
        nodes.push_back({.key = std::to_string(m_slaves[s].ID),
                         .rows = {m_slaves[s].ByteIN, m_slaves[s].ByteOUT},
                         .name = rows[s][3]});
    Set_Nodes(std::move(nodes));
    return status;
}

void DeviceNetOffsets::On_Loaded() {
    m_selected = -1;
    if (m_slaves.empty() || Node_Count() != static_cast<int>(m_slaves.size())) {
        for (ColumnGrid &grid : m_byte_grids)
            grid = Empty_Byte_Grid(0);
        Apply_Texts();
        return;
    }
    Select_Slave(0);
}

void DeviceNetOffsets::Save_Data_ByteIN_ByteOUT() {
    if (m_selected < 0 || m_selected >= Node_Count())
        return;
    for (int t = 0; t < 2; ++t) {
        const ColumnGrid &grid = m_byte_grids[t];
        for (int i = 0; i < Row_Count(m_selected, t); ++i) {
            Set_Cell(m_selected, t, i, kOffsetCell, grid.Cell(i + 1, kOffset));
            Set_Cell(m_selected, t, i, kMnemonicCell, grid.Cell(i + 1, kMnemonic));
        }
    }
}

void DeviceNetOffsets::Select_Slave(int index) {
    if (index < 0 || index >= Node_Count())
        return;
    Save_Data_ByteIN_ByteOUT();
    m_selected = index;
    Update_Slave_DN();
}

void DeviceNetOffsets::Update_Slave_DN() {
    for (int t = 0; t < 2; ++t) {
        const int bytes = Row_Count(m_selected, t);
        ColumnGrid grid = Empty_Byte_Grid(bytes);
        for (int i = 0; i < bytes; ++i) {
            grid.Set_Cell(i + 1, kByte, std::to_string(i));
            grid.Set_Cell(i + 1, kOffset, Offset(m_selected, t, i));
            grid.Set_Cell(i + 1, kMnemonic, Mnemonic(m_selected, t, i));
        }
        m_byte_grids[t] = std::move(grid);
    }
    Apply_Texts();
}

std::optional<CheckFailure> DeviceNetOffsets::Check_Data() const {
    // Every offset the document or the table holds is "None" or an array position.
    for (int s = 0; s < Node_Count(); ++s) {
        const int id = m_slaves[static_cast<std::size_t>(s)].ID;
        for (int t = 0; t < 2; ++t) {
            const int size = t == kByteIn ? MAX_BYTE_IN : MAX_BYTE_OUT;
            for (int i = 0; i < Row_Count(s, t); ++i) {
                const std::optional<int> position = Offset_Position(Offset(s, t, i));
                if (position && (*position < 0 || *position >= size))
                    return Document_Failure(Compose_Message({{.text = kTextOffsetOutOfArray[t]},
                                                             MessagePiece::Number(id),
                                                             {.text = 3123},
                                                             MessagePiece::Number(i)}));
            }
        }
    }
    // Check_Byte_Offset: the slave and byte that took each output position (Reset_Array_Check).
    struct Taken {
        bool used = false;
        int id = 0;
        int byte = 0;
    };
    std::vector<Taken> check_byte_offset(MAX_BYTE_OUT);
    for (int s = 0; s < Node_Count(); ++s) {
        const int id = m_slaves[static_cast<std::size_t>(s)].ID;
        for (int i = 0; i < Row_Count(s, kByteOut); ++i) {
            const std::optional<int> position = Offset_Position(Offset(s, kByteOut, i));
            if (!position)
                continue;
            Taken &entry = check_byte_offset[static_cast<std::size_t>(*position)];
            if (entry.used)
                return Document_Failure(Compose_Message({{.text = 3121},
                                                         MessagePiece::Literal("\n\r( "),
                                                         {.text = 3122},
                                                         MessagePiece::Number(entry.id),
                                                         {.text = 3123},
                                                         MessagePiece::Number(entry.byte),
                                                         {.text = 3124},
                                                         MessagePiece::Number(id),
                                                         {.text = 3125},
                                                         MessagePiece::Number(i),
                                                         MessagePiece::Literal(")")}));
            entry = {true, id, i};
        }
    }
    return std::nullopt;
}

std::optional<CheckFailure> Check_Offset_Document(const std::filesystem::path &path) {
    DeviceNetOffsets offsets;
    if (Status loaded = offsets.Load(ProjectContext(path.parent_path())); !loaded)
        return Document_Failure(loaded.error());
    return offsets.Check_Data();
}

} // namespace gx
