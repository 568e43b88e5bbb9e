/*
 * The `export mib` command: checks that DIR is a folder, then has Write_MIB_File turn DIR's SNMP
 * trap document into the MIB at FILE. Writer errors print through Printable_Lines and exit 1.
 */
#include "cli/commands.h"

#include "common/file_io.h"
#include "common/printable_text.h"
#include "project/project_files.h"
#include "snmp/mib_writer.h"
#include "text/text_table.h"

#include <filesystem>
#include <ostream>

namespace gx::cli {

int Export_Mib(const std::vector<std::string> &args, Io io) {
    if (args.size() != 2) {
        io.err << "usage: gx114 export mib DIR FILE\n";
        return kExitUsage;
    }
    const std::filesystem::path dir = Path_From_Utf8(args[0]);
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        io.err << "gx114 export mib: not a folder: " << Printable(args[0]) << '\n';
        return kExitUsage;
    }
    // Only the document's name is joined to DIR. Whether that file exists is not checked here and
    // is left to Write_MIB_File.
    const std::string document(Project_File_Name(ProjectFile::SNMP_Trap));
    const auto status = Write_MIB_File(dir / document, Path_From_Utf8(args[1]));
    if (!status.ok()) {
        io.err << Printable_Lines(status.error()) << '\n';
        return 1;
    }
    return 0;
}

} // namespace gx::cli
