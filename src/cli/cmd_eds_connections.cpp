#include "cli/commands.h"

#include "common/file_io.h"
#include "common/printable_text.h"
#include "ethernetip/eds_connections.h"
#include "text/text_table.h"

#include <ostream>

namespace gx::cli {

int Eds_Connections(const std::vector<std::string> &args, Io io) {
    if (args.size() != 1) {
        io.err << "usage: gx114 eds-connections FILE\n";
        return kExitUsage;
    }
    // Printed as they are decoded: a large file is never held as a list. Each cell as Printable
    // shows it, so that what the file holds keeps to its column and its line.
    const Result<int> count =
        Read_EDS_Connections(Path_From_Utf8(args[0]), [&io](const TConnData &connection) {
            const ConnectionCells cells = Connection_Cells(connection);
            for (std::size_t k = 0; k < cells.size(); ++k)
                io.out << (k == 0 ? "" : "\t") << Printable(cells[k]);
            io.out << '\n';
        });
    if (!count) {
        io.err << Printable_Lines(count.error()) << '\n';
        return 1;
    }
    if (*count == 0) {
        io.err << Text(4115) << '\n';
        return 1;
    }
    return 0;
}

} // namespace gx::cli
