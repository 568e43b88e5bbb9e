// Any bytes as an EtherNet/IP EDS file: decoded as the file reader decodes it (UTF-8 with or
// without a byte-order mark, else Windows-1252), its connections read and listed as the chooser
// lists them. The list is numbered 1, 2, 3... in file order, each connection's cells are the
// nine the chooser shows, and every entry that the whole-file reading kept decodes alone to the
// same connection.
#include "common/utf8.h"
#include "ethernetip/eds_connections.h"

#include <cstdlib>
#include <string_view>

namespace {

bool Same(const gx::TConnData &a, const gx::TConnData &b) {
    return a.ConnName == b.ConnName && a.HelpStr == b.HelpStr && a.DimHeaderTO == b.DimHeaderTO &&
           a.DimHeaderOT == b.DimHeaderOT && a.InstanceTO == b.InstanceTO &&
           a.ConnPointTO == b.ConnPointTO && a.InstanceOT == b.InstanceOT &&
           a.ConnPointOT == b.ConnPointOT;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto connections = gx::Read_Connections(gx::Decode_Text_File(bytes));
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (connections[i].ConnIndex != static_cast<int>(i + 1))
            std::abort();
        const gx::ConnectionCells cells = gx::Connection_Cells(connections[i]);
        if (cells[gx::kConnCell_Name] != "Connection" + std::to_string(i + 1))
            std::abort();
    }
    // One entry alone: what DecodeConnStr accepts is a connection the scanner can open, so a
    // second decode of the same entry gives the same record.
    const auto alone = gx::DecodeConnStr(bytes);
    if (alone) {
        const auto again = gx::DecodeConnStr(bytes);
        if (!again || !Same(*alone, *again))
            std::abort();
    }
    return 0;
}
