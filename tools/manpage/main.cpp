// gx114-manpage OUTPUT_DIR: writes the manual pages of the four programs (gx114.1,
// gx114-configurator.1, gx114-sim.1, Ethernet_Update.1) into OUTPUT_DIR from their usage
// tables, the same tables from which the programs print their help. Run by the build.
#include "man_page.h"

#include "cli/commands.h"
#include "common/file_io.h"
#include "usage/usage.h"

#include <filesystem>
#include <iostream>
#include <system_error>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: gx114-manpage OUTPUT_DIR\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = gx::Path_From_Utf8(argv[1]);
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
        std::cerr << "gx114-manpage: " << argv[1] << " cannot be created: " << error.message()
                  << '\n';
        return 1;
    }
    const std::string source = "GX114 Configurator " + std::string(gx::usage::Version());
    for (const gx::usage::ProgramUsage &usage :
         {gx::cli::Tool_Usage(), gx::usage::Configurator_Usage(), gx::usage::Simulator_Usage(),
          gx::usage::Uploader_Usage()}) {
        const fs::path file = dir / (usage.name + ".1");
        if (const gx::Status written =
                gx::Write_File_Atomic(file, gx::manpage::Man_Page(usage, source));
            !written) {
            std::cerr << "gx114-manpage: " << written.error() << '\n';
            return 1;
        }
    }
    return 0;
}
