#pragma once

#include "common/check_failure.h"
#include "common/result.h"
#include "common/text_grid.h"
#include "project/project_context.h"

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// One slave of the DeviceNet network with the array position of each of its bytes (TSlave_DN).
struct SlaveDN {
    std::uint8_t ID = 0;
    std::uint16_t ByteIN = 0;
    std::uint16_t ByteOUT = 0;
    std::vector<std::string> SL_ByteIN, SL_ByteIN_M;   // offset text and mnemonic per input byte
    std::vector<std::string> SL_ByteOUT, SL_ByteOUT_M; // the same per output byte
};

// The core of the offset window (TFDefOffset, DNETM_DefOff.xml): the slaves of the saved
// network document, the offsets of their bytes, the list and byte tables the window shows.
//
// Each Nodo_DNET of the document carries the ID of its slave and is matched to the slave with
// that ID (the n-th of several slaves with one ID to the n-th element with it), so deleting or
// reordering slaves in the network keeps every slave's offsets with it. Elements without the
// ID (older documents) are matched by position. Elements that match no slave are "lost": they
// are kept and written back after the slaves unless the user drops them.
class DeviceNetOffsets {
public:
    static constexpr int MAX_BYTE_IN = 1440;
    static constexpr int MAX_BYTE_OUT = 1440;
    static constexpr int kByteIn = 0; // byte tables
    static constexpr int kByteOut = 1;
    enum SlaveColumn { kSlaveId = 1, kSlaveByteIn, kSlaveByteOut, kSlaveMnemonic };
    enum ByteColumn { kByte = 1, kOffset, kMnemonic };

    DeviceNetOffsets();
    ~DeviceNetOffsets();
    DeviceNetOffsets(const DeviceNetOffsets &) = delete;
    DeviceNetOffsets &operator=(const DeviceNetOffsets &) = delete;

    // FormShow: slaves from the network document (Load_Slave_DN), their offsets from the offset
    // document (Load_Offset_Slave_DN), then the first slave selected (Select_First). A network
    // row that is not a slave or an unreadable offset document is reported; what could be read
    // stays.
    Status Load(const ProjectContext &context);

    const std::vector<SlaveDN> &List_Slaves_DN() const { return m_slaves; }
    // The selected slave's index, -1 when none (Slave_Before_Select).
    int Selected() const { return m_selected; }
    // ACG_DN_SlavesClick: stores the byte tables into the selected slave, then shows `index`.
    void Select_Slave(int index);
    // Stores the byte tables into the selected slave (Save_Data_ByteIN_ByteOUT).
    void Save_Data_ByteIN_ByteOUT();

    // The list of slaves (read-only) and the byte tables of the selected slave.
    ColumnGrid &Slave_Grid() { return m_slave_grid; }
    ColumnGrid &Byte_Grid(int table) { return m_byte_grids[table]; }
    void Apply_Texts();

    // The offset document exists but could not be read at the last show (malformed, too
    // large): saving would replace offsets the user never saw.
    bool Offsets_Unread() const { return m_offsets_unread; }

    // Elements of the document that belong to no slave of the network any more.
    int Lost_Slaves() const { return m_lost_count; }
    void Drop_Lost_Slaves();

    // Check_Data: every offset "None" or an array position; no array position used by two
    // output bytes. The first failure (about the whole document), or nothing.
    std::optional<CheckFailure> Check_Data() const;

    // Save_Offset_Slave_DN: every slave with its ID and byte rows, then the kept lost elements.
    void Build_Document(pugi::xml_document &doc) const;
    Status Save(const std::filesystem::path &path) const;

private:
    Status Load_Slave_DN(const std::filesystem::path &path);
    Status Load_Offset_Slave_DN(const std::filesystem::path &path);
    void Update_Slave_DN();

    std::vector<SlaveDN> m_slaves;
    std::vector<std::string> m_slave_mnemonics;
    int m_selected = -1;
    ColumnGrid m_slave_grid;
    ColumnGrid m_byte_grids[2];
    std::unique_ptr<pugi::xml_document> m_lost; // copies of the lost elements
    int m_lost_count = 0;
    bool m_offsets_unread = false;
};

// The array position an offset text names, or nothing for "None" and other text that is not a
// number.
std::optional<int> Offset_Position(const std::string &offset);

// The check of `gx114 check`: the offset document loaded as its window loads it, with the
// network document beside it (a load failure is a failure about the whole document), then
// Check_Data.
std::optional<CheckFailure> Check_Offset_Document(const std::filesystem::path &path);

} // namespace gx
