#include "devicenet/dnet_offsets.h"

#include "common/lenient_int.h"
#include "common/text_util.h"
#include "common/xml_doc.h"
#include "tables/rule_tables.h"
#include "text/text_table.h"

#include <climits>
#include <map>
#include <utility>

namespace gx {

namespace {

constexpr int kTextBadNetworkRow = 4129;
constexpr int kTextBadNetworkValue = 1629;
constexpr int kTextOffsetOutOfArray[2] = {4132, 4133};
constexpr const char *kNodeElement = "Nodo_DNET";
constexpr const char *kIdAttribute = "ID";
constexpr const char *kSections[2] = {"ByteIN", "ByteOUT"};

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

std::vector<std::string> &Offsets(SlaveDN &slave, int table) {
    return table == DeviceNetOffsets::kByteIn ? slave.SL_ByteIN : slave.SL_ByteOUT;
}
const std::vector<std::string> &Offsets(const SlaveDN &slave, int table) {
    return table == DeviceNetOffsets::kByteIn ? slave.SL_ByteIN : slave.SL_ByteOUT;
}
std::vector<std::string> &Mnemonics(SlaveDN &slave, int table) {
    return table == DeviceNetOffsets::kByteIn ? slave.SL_ByteIN_M : slave.SL_ByteOUT_M;
}
const std::vector<std::string> &Mnemonics(const SlaveDN &slave, int table) {
    return table == DeviceNetOffsets::kByteIn ? slave.SL_ByteIN_M : slave.SL_ByteOUT_M;
}

// Fills a slave's bytes from the ByteIN and ByteOUT rows of its element; surplus rows are
// ignored and bytes without a row keep "None".
void Fill_Slave(SlaveDN &slave, const pugi::xml_node &node) {
    for (int t = 0; t < 2; ++t) {
        std::vector<std::string> &offsets = Offsets(slave, t);
        std::vector<std::string> &mnemonics = Mnemonics(slave, t);
        std::size_t i = 0;
        // The i-th `row` is byte i; another element is no byte.
        for (pugi::xml_node row = Child_Element(node, kSections[t]).child("row");
             row && i < offsets.size(); row = row.next_sibling("row")) {
            offsets[i] = Attribute_Text(row, "Offset").value_or("None");
            mnemonics[i] = Attribute_Text(row, "Mnemonic").value_or("");
            ++i;
        }
    }
}

} // namespace

std::optional<int> Offset_Position(const std::string &offset) {
    const int value = Lenient_Int(offset, INT_MIN);
    if (value == INT_MIN)
        return std::nullopt;
    return value;
}

DeviceNetOffsets::DeviceNetOffsets()
    : m_slave_grid(Empty_Slave_Grid(0)), m_byte_grids{Empty_Byte_Grid(0), Empty_Byte_Grid(0)},
      m_lost(std::make_unique<pugi::xml_document>()) {
    Apply_Texts();
}

DeviceNetOffsets::~DeviceNetOffsets() = default;

void DeviceNetOffsets::Apply_Texts() {
    for (int c = 1; c <= 4; ++c)
        m_slave_grid.Set_Title(c, Text(3110 + c));
    for (int t = 0; t < 2; ++t)
        for (int c = 1; c <= 3; ++c)
            m_byte_grids[t].Set_Title(c, Text((t == kByteIn ? 3114 : 3117) + c));
}

Status DeviceNetOffsets::Load(const ProjectContext &context) {
    m_slaves.clear();
    m_slave_mnemonics.clear();
    m_selected = -1;
    Drop_Lost_Slaves();
    Status status = Load_Slave_DN(context.Path(ProjectFile::DNETM_Net));
    const Status offsets = Load_Offset_Slave_DN(context.Path(ProjectFile::DNETM_DefOff));
    m_offsets_unread = !offsets.ok();
    if (status.ok())
        status = offsets;
    // Select_First
    if (m_slaves.empty()) {
        for (ColumnGrid &grid : m_byte_grids)
            grid = Empty_Byte_Grid(0);
        Apply_Texts();
    } else {
        Select_Slave(0);
    }
    return status;
}

Status DeviceNetOffsets::Load_Slave_DN(const std::filesystem::path &path) {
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
                SlaveDN slave;
                slave.ID = static_cast<std::uint8_t>(*id);
                slave.ByteIN = static_cast<std::uint16_t>(*in);
                slave.ByteOUT = static_cast<std::uint16_t>(*out);
                slave.SL_ByteIN.assign(slave.ByteIN, "None");
                slave.SL_ByteIN_M.assign(slave.ByteIN, "");
                slave.SL_ByteOUT.assign(slave.ByteOUT, "None");
                slave.SL_ByteOUT_M.assign(slave.ByteOUT, "");
                m_slaves.push_back(std::move(slave));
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
    return status;
}

Status DeviceNetOffsets::Load_Offset_Slave_DN(const std::filesystem::path &path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return Status::Ok();
    auto doc = Load_Xml_File(path);
    if (!doc)
        return Failure{doc.error()};
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node node = Document_Root(**doc).first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element && std::string_view(node.name()) == kNodeElement)
            nodes.push_back(node);

    std::vector<bool> claimed(m_slaves.size(), false);
    std::vector<bool> matched(nodes.size(), false);
    // By identity: the n-th element with an ID goes to the n-th slave with that ID.
    std::map<int, int> seen; // ID -> elements met so far
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const pugi::xml_attribute id = nodes[k].attribute(kIdAttribute);
        if (!id)
            continue;
        const int value = Lenient_Int(id.value(), INT_MIN);
        const int occurrence = seen[value]++;
        int met = 0;
        for (std::size_t s = 0; s < m_slaves.size(); ++s) {
            if (m_slaves[s].ID != value || met++ != occurrence)
                continue;
            if (!claimed[s]) {
                Fill_Slave(m_slaves[s], nodes[k]);
                claimed[s] = matched[k] = true;
            }
            break;
        }
    }
    // Older documents: the k-th element belongs to the k-th slave.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (nodes[k].attribute(kIdAttribute) || k >= m_slaves.size() || claimed[k])
            continue;
        Fill_Slave(m_slaves[k], nodes[k]);
        claimed[k] = matched[k] = true;
    }
    pugi::xml_node lost = m_lost->child("lost");
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (matched[k])
            continue;
        lost.append_copy(nodes[k]);
        ++m_lost_count;
    }
    return Status::Ok();
}

void DeviceNetOffsets::Drop_Lost_Slaves() {
    m_lost->reset();
    m_lost->append_child("lost");
    m_lost_count = 0;
}

void DeviceNetOffsets::Save_Data_ByteIN_ByteOUT() {
    if (m_selected < 0 || m_selected >= static_cast<int>(m_slaves.size()))
        return;
    SlaveDN &slave = m_slaves[static_cast<std::size_t>(m_selected)];
    for (int t = 0; t < 2; ++t) {
        std::vector<std::string> &offsets = Offsets(slave, t);
        std::vector<std::string> &mnemonics = Mnemonics(slave, t);
        const ColumnGrid &grid = m_byte_grids[t];
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            offsets[i] = grid.Cell(static_cast<int>(i) + 1, kOffset);
            mnemonics[i] = grid.Cell(static_cast<int>(i) + 1, kMnemonic);
        }
    }
}

void DeviceNetOffsets::Select_Slave(int index) {
    if (index < 0 || index >= static_cast<int>(m_slaves.size()))
        return;
    Save_Data_ByteIN_ByteOUT();
    m_selected = index;
    Update_Slave_DN();
}

void DeviceNetOffsets::Update_Slave_DN() {
    const SlaveDN &slave = m_slaves[static_cast<std::size_t>(m_selected)];
    for (int t = 0; t < 2; ++t) {
        const std::vector<std::string> &offsets = Offsets(slave, t);
        const std::vector<std::string> &mnemonics = Mnemonics(slave, t);
        ColumnGrid grid = Empty_Byte_Grid(static_cast<int>(offsets.size()));
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            grid.Set_Cell(row, kByte, std::to_string(i));
            grid.Set_Cell(row, kOffset, offsets[i]);
            grid.Set_Cell(row, kMnemonic, mnemonics[i]);
        }
        m_byte_grids[t] = std::move(grid);
    }
    Apply_Texts();
}

std::optional<CheckFailure> DeviceNetOffsets::Check_Data() const {
    // Every offset the document or the table holds is "None" or an array position.
    for (const SlaveDN &slave : m_slaves) {
        for (int t = 0; t < 2; ++t) {
            const std::vector<std::string> &offsets = Offsets(slave, t);
            const int size = t == kByteIn ? MAX_BYTE_IN : MAX_BYTE_OUT;
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                const std::optional<int> position = Offset_Position(offsets[i]);
                if (position && (*position < 0 || *position >= size))
                    return Document_Failure(
                        Compose_Message({{.text = kTextOffsetOutOfArray[t]},
                                         MessagePiece::Number(slave.ID),
                                         {.text = 3123},
                                         MessagePiece::Number(static_cast<long long>(i))}));
            }
        }
    }
    // Check_Byte_Offset: the slave and byte that took each output position (Reset_Array_Check).
    struct Taken {
        bool used = false;
        int id = 0;
        std::size_t byte = 0;
    };
    std::vector<Taken> check_byte_offset(MAX_BYTE_OUT);
    for (const SlaveDN &slave : m_slaves) {
        for (std::size_t i = 0; i < slave.SL_ByteOUT.size(); ++i) {
            const std::optional<int> position = Offset_Position(slave.SL_ByteOUT[i]);
            if (!position)
                continue;
            Taken &entry = check_byte_offset[static_cast<std::size_t>(*position)];
            if (entry.used)
                return Document_Failure(
                    Compose_Message({{.text = 3121},
                                     MessagePiece::Literal("\n\r( "),
                                     {.text = 3122},
                                     MessagePiece::Number(entry.id),
                                     {.text = 3123},
                                     MessagePiece::Number(static_cast<long long>(entry.byte)),
                                     {.text = 3124},
                                     MessagePiece::Number(slave.ID),
                                     {.text = 3125},
                                     MessagePiece::Number(static_cast<long long>(i)),
                                     MessagePiece::Literal(")")}));
            entry = {true, slave.ID, i};
        }
    }
    return std::nullopt;
}

void DeviceNetOffsets::Build_Document(pugi::xml_document &doc) const {
    doc.reset();
    pugi::xml_node root = doc.append_child("Define_Offset");
    for (const SlaveDN &slave : m_slaves) {
        pugi::xml_node node = root.append_child(kNodeElement);
        node.append_attribute(kIdAttribute).set_value(std::to_string(slave.ID).c_str());
        for (int t = 0; t < 2; ++t) {
            pugi::xml_node section = node.append_child(kSections[t]);
            const std::vector<std::string> &offsets = Offsets(slave, t);
            const std::vector<std::string> &mnemonics = Mnemonics(slave, t);
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                pugi::xml_node row = section.append_child("row");
                row.append_attribute("Offset").set_value(offsets[i].c_str());
                row.append_attribute("Mnemonic").set_value(mnemonics[i].c_str());
            }
        }
    }
    for (pugi::xml_node kept = m_lost->child("lost").first_child(); kept;
         kept = kept.next_sibling())
        root.append_copy(kept);
    Append_Version_Comment(doc, "1.000");
}

Status DeviceNetOffsets::Save(const std::filesystem::path &path) const {
    pugi::xml_document doc;
    Build_Document(doc);
    return Save_Xml_File(doc, path, path.parent_path());
}

std::optional<CheckFailure> Check_Offset_Document(const std::filesystem::path &path) {
    DeviceNetOffsets offsets;
    if (Status loaded = offsets.Load(ProjectContext(path.parent_path())); !loaded)
        return Document_Failure(loaded.error());
    return offsets.Check_Data();
}

} // namespace gx
