/*
 * Holds two command-line commands. export ede writes an EDE file from a configuration folder.
 * ede-objects reads an EDE file and prints one tab-separated line per variable on standard output,
 * with the reader's notes on standard error. Both return kExitUsage for wrong arguments, 1 when
 * writing or reading fails, and 0 otherwise.
 */
#include "cli/commands.h"

#include "bacnet/ede_export.h"
#include "bacnet/ede_reader.h"
#include "common/file_io.h"
#include "common/printable_text.h"

#include <filesystem>
#include <ostream>

namespace gx::cli {

int Export_EDE(const std::vector<std::string> &args, Io io) {
    if (args.size() != 2) {
        io.err << "usage: gx114 export ede DIR FILE\n";
        return kExitUsage;
    }
    const std::filesystem::path dir = Path_From_Utf8(args[0]);
    std::error_code error;
    // The error_code overload keeps is_directory from throwing, so a path that cannot be examined
    // is reported as not a folder.
    if (!std::filesystem::is_directory(dir, error)) {
        io.err << "gx114 export ede: not a folder: " << Printable(args[0]) << '\n';
        return kExitUsage;
    }
    // The configuration's name is its folder's name, as the configuration list shows it.
    const std::string conf_name =
        Path_Text(dir.filename().empty() ? dir.parent_path().filename() : dir.filename());
    // Each run starts from a fresh export state.
    EdeExportState state;
    const auto written =
        Export_EDE_File(dir, conf_name, Path_From_Utf8(args[1]), state, Local_Time_Now());
    if (!written) {
        io.err << "gx114 export ede: " << Printable_Lines(written.error()) << '\n';
        return 1;
    }
    return 0;
}

int EDE_Objects(const std::vector<std::string> &args, Io io) {
    if (args.size() != 1) {
        io.err << "usage: gx114 ede-objects FILE\n";
        return kExitUsage;
    }
    const Result<EdeContents> contents = Read_EDE_File(Path_From_Utf8(args[0]));
    if (!contents) {
        io.err << "gx114 ede-objects: " << Printable_Lines(contents.error()) << '\n';
        return 1;
    }
    // Notes go to standard error, so standard output holds only variable lines.
    for (const std::string &note : contents->notes)
        io.err << Printable(note) << '\n';
    for (const TBACnet_Var &var : contents->vars) {
        bool first = true;
        // Each field as Printable shows it: a TAB or a line break inside one would shift the
        // columns or forge a line.
        for (const std::string &field : EDE_Var_Fields(var)) {
            if (!first)
                io.out << '\t';
            io.out << Printable(field);
            first = false;
        }
        io.out << '\n';
    }
    return 0;
}

} // namespace gx::cli
