/*
 * The `map` command: once Configuration_Folder_Problem accepts DIR, it builds the folder's data
 * map and prints one line per span, then the load errors and problems. With --svg it also writes
 * the laid-out picture to FILE. The exit is kExitFailure whenever the map has an error or a
 * problem, even when the picture was written.
 */
#include "cli/commands.h"

#include "app/data_map.h"
#include "app/data_map_picture.h"
#include "common/file_io.h"
#include "common/printable_text.h"

#include <ostream>

namespace gx::cli {

int Map(const std::vector<std::string> &args, Io io) {
    // --svg counts only as the second of exactly three arguments, so `map --svg FILE DIR` or `map
    // DIR --svg` is a usage error.
    const bool svg = args.size() == 3 && args[1] == "--svg";
    if (args.size() != 1 && !svg) {
        io.err << "usage: gx114 map DIR [--svg FILE]\n";
        return kExitUsage;
    }
    if (const auto problem = Configuration_Folder_Problem(args[0])) {
        io.err << "gx114 map: " << Printable_Lines(*problem) << '\n';
        return kExitFailure;
    }
    const DataMap map = Build_Data_Map(Path_From_Utf8(args[0]));
    for (const DataSpan &span : map.spans)
        io.out << Span_Line(span) << '\n';
    // The errors and problems quote names and values from the documents.
    for (const std::string &error : map.load_errors)
        io.out << Printable_Lines(error) << '\n';
    for (const std::string &problem : map.problems)
        io.out << Printable_Lines(problem) << '\n';
    if (svg) {
        const Status written =
            Write_File_Atomic(Path_From_Utf8(args[2]), Map_Svg(map, Lay_Out_Map(map)));
        if (!written) {
            io.err << "gx114 map: " << Printable_Lines(written.error()) << '\n';
            return kExitFailure;
        }
    }
    // Problems found in the documents fail the command only after every line and the picture have
    // been put out.
    return map.problems.empty() && map.load_errors.empty() ? 0 : kExitFailure;
}

} // namespace gx::cli
