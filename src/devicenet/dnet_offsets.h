#pragma once

#include "common/check_failure.h"
#include "common/result.h"
#include "common/text_grid.h"
#include "project/project_context.h"
#include "tables/nested_tables.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// One slave of the DeviceNet network (TSlave_DN): its ID and byte counts from the network
// document.
struct SlaveDN {
    std::uint8_t ID = 0;
    std::uint16_t ByteIN = 0;
    std::uint16_t ByteOUT = 0;
};

// The offset document (DNETM_DefOff.xml) as nested tables: a Nodo_DNET per slave, matched to
// its slave by ID, each with a ByteIN and a ByteOUT table of one row per byte (Offset,
// Mnemonic).
NestedDocumentSchema DeviceNet_Offset_Schema();

// The core of the offset window (TFDefOffset): the slaves of the saved network document, the
// offsets of their bytes as nested tables (one node per slave, its byte tables); the engine
// keeps the slave list and the byte grids the window shows.
class DeviceNetOffsets : public NestedTables {
public:
    static constexpr int MAX_BYTE_IN = 1440;
    static constexpr int MAX_BYTE_OUT = 1440;
    static constexpr int kByteIn = 0; // byte tables
    static constexpr int kByteOut = 1;
    enum StoredColumn { kOffsetCell = 0, kMnemonicCell }; // columns of the nested tables
    enum SlaveColumn { kSlaveId = 1, kSlaveByteIn, kSlaveByteOut, kSlaveMnemonic };
    enum ByteColumn { kByte = 1, kOffset = kFirstStoredColumn, kMnemonic };

    DeviceNetOffsets();

    const std::vector<SlaveDN> &List_Slaves_DN() const { return m_slaves; }
    // Byte `byte` of a slave's table: its offset text and its mnemonic as stored in the core
    // (the shown grids are stored back by Store_Selected_Node).
    const std::string &Offset(int slave, int table, int byte) const {
        return Cell(slave, table, byte, kOffsetCell);
    }
    const std::string &Mnemonic(int slave, int table, int byte) const {
        return Cell(slave, table, byte, kMnemonicCell);
    }
    // Check_Data: every offset "None" or an array position; no array position used by two
    // output bytes. The first failure (about the whole document), or nothing.
    std::optional<CheckFailure> Controllo_dati() const override;

protected:
    // The slaves of this show, from the nodes the network gave.
    void On_Loaded() override;

private:
    std::vector<SlaveDN> m_slaves;
};

// The array position an offset text names, or nothing for "None" and other text that is not a
// number.
std::optional<int> Offset_Position(const std::string &offset);

// The check of `gx114 check`: the offset document loaded as its window loads it, with the
// network document beside it (a load failure is a failure about the whole document), then
// Check_Data.
std::optional<CheckFailure> Check_Offset_Document(const std::filesystem::path &path);

} // namespace gx
