/*
 * The `export eds` command: checks that DIR is a folder, then has Write_EDS_File write FILE from
 * DIR, stamped with Local_EDS_Time(). A writer failure prints through Printable_Lines and exits 1.
 */
#include "cli/commands.h"

#include "canopen/eds_export.h"
#include "common/file_io.h"
#include "common/printable_text.h"
#include "text/text_table.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace gx::cli {

int Export_Eds(const std::vector<std::string> &args, Io io) {
    if (args.size() != 2) {
        io.err << "usage: gx114 export eds DIR FILE\n";
        return kExitUsage;
    }
    const std::filesystem::path dir = Path_From_Utf8(args[0]);
    std::error_code error;
    // The error_code overload keeps is_directory from throwing, so a path that cannot be read
    // counts as not a folder and ends as a usage error, not a failure.
    if (!std::filesystem::is_directory(dir, error)) {
        io.err << "not a configuration folder: " << Printable(args[0]) << '\n';
        return kExitUsage;
    }
    if (const auto written = Write_EDS_File(dir, Path_From_Utf8(args[1]), Local_EDS_Time());
        !written) {
        io.err << Printable_Lines(written.error()) << '\n';
        return 1;
    }
    return 0;
}

} // namespace gx::cli
