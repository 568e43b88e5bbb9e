#include "cli/commands.h"

#include "common/file_io.h"
#include "ethernetip/eds_connections.h"
#include "text/text_table.h"

#include <ostream>

namespace gx::cli {

int Eds_Connections(const std::vector<std::string> &args, Io io) {
    if (args.size() != 1) {
        io.err << "usage: gx114 eds-connections FILE\n";
        return kExitUsage;
    }
    const Result<std::vector<TConnData>> connections =
        Read_EDS_Connections(Path_From_Utf8(args[0]));
    if (!connections) {
        io.err << connections.error() << '\n';
        return 1;
    }
    if (connections->empty()) {
        io.err << Text(4115) << '\n';
        return 1;
    }
    for (const TConnData &connection : *connections) {
        const ConnectionCells cells = Connection_Cells(connection);
        for (std::size_t k = 0; k < cells.size(); ++k)
            io.out << (k == 0 ? "" : "\t") << cells[k];
        io.out << '\n';
    }
    return 0;
}

} // namespace gx::cli
