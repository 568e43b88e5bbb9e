#include "cli/commands.h"

#include "app/data_map.h"
#include "common/file_io.h"

#include <ostream>

namespace gx::cli {

int Map(const std::vector<std::string> &args, Io io) {
    if (args.size() != 1) {
        io.err << "usage: gx114 map DIR\n";
        return kExitUsage;
    }
    if (const auto problem = Folder_Problem(args[0])) {
        io.err << "gx114 map: " << *problem << '\n';
        return kExitFailure;
    }
    const DataMap map = Build_Data_Map(Path_From_Utf8(args[0]));
    for (const DataSpan &span : map.spans)
        io.out << Span_Line(span) << '\n';
    for (const std::string &error : map.load_errors)
        io.out << error << '\n';
    for (const std::string &problem : map.problems)
        io.out << problem << '\n';
    return map.problems.empty() && map.load_errors.empty() ? 0 : kExitFailure;
}

} // namespace gx::cli
