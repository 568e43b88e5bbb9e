#pragma once

#include "canopen/pdo_tables.h"
#include "common/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace gx {

// What the electronic data sheet of the CANopen model describes, read from the PDO and SDO
// server documents of a configuration.

// PDOs per direction: the rows of each PDO table.
inline constexpr std::size_t kMaxPdos = PDOTables::kRows;

struct EdsPdo {
    std::uint32_t cob_id = 0;
    int dimension = 0; // data bytes, 1 to 8
};

// One entry of an object the gateway offers as SDO server.
struct EdsSdoSub {
    int sub = 0;      // sub-index, 0 to 255
    int quantity = 0; // bytes: 1, 2 or 4
    bool read_only = false;
};

struct EdsSdoObject {
    int index = 0;                 // 0x2000 to 0x5FFF
    std::vector<EdsSdoSub> subs{}; // ascending sub-index
};

struct EdsContent {
    std::vector<EdsPdo> receive{};  // in table order
    std::vector<EdsPdo> transmit{}; // in table order
    // Objects in the order of their first row (read rows first, then write rows).
    std::vector<EdsSdoObject> objects{};
};

// Reads `PDO_CANopen.xml` and `SDO_Server_CANopen.xml` of the configuration folder; a missing
// document describes nothing. Each document must pass Check_EDS_Source (what `gx114 check`
// runs on it); otherwise the failure names the document and that check's message, so that no
// data sheet describes anything else than the tables.
Result<EdsContent> Read_EDS_Content(const std::filesystem::path &conf_dir);

} // namespace gx
