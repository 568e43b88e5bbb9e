/*
 * Dispatches `gx114 export KIND DIR FILE` through one table of export kinds. Export looks up
 * args[0] by name and hands the remaining arguments to that row's run function. The same table
 * feeds Export_Usage, which joins the usage lines for error messages, and Export_Kinds, which
 * gives the entries of the usage listing. The gsdml and nodeset writers are defined here: both
 * share Folder_And_File and take their source document from ProjectFiles set on DIR.
 */
#include "cli/commands.h"

#include "common/file_io.h"
#include "common/printable_text.h"
#include "opcua/nodeset_export.h"
#include "profinet/gsdml.h"
#include "project/project_files.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>
#include <system_error>

namespace gx::cli {

namespace {

namespace fs = std::filesystem;

// One kind of file the main window exports: its name after `gx114 export`, its usage, what it
// writes in one sentence, an example, and the function that writes it.
struct ExportKind {
    std::string_view name;
    std::string_view usage;
    std::string_view description;
    std::string_view example;
    // Called with the arguments that follow the kind's name, so its args[0] is DIR; what it
    // returns is the exit code.
    std::function<int(const std::vector<std::string> &, Io)> run;
};

// DIR (a configuration folder) and FILE, the arguments every export takes.
bool Folder_And_File(const std::vector<std::string> &args, std::string_view usage, Io io,
                     fs::path &dir, fs::path &file) {
    // Exactly DIR and FILE are required; anything else prints this kind's usage, and the caller
    // returns kExitUsage.
    if (args.size() != 2) {
        io.err << "usage: " << usage << '\n';
        return false;
    }
    dir = Path_From_Utf8(args[0]);
    file = Path_From_Utf8(args[1]);
    std::error_code ec;
    // Only DIR is checked here. FILE is left to the writer, whose failure comes back as an error
    // and exits 1.
    if (!fs::is_directory(dir, ec)) {
        io.err << "not a configuration folder: " << Printable(args[0]) << '\n';
        return false;
    }
    return true;
}

int Export_Gsdml(const std::vector<std::string> &args, Io io) {
    fs::path dir;
    fs::path file;
    if (!Folder_And_File(args, "gx114 export gsdml DIR FILE", io, dir, file))
        return kExitUsage;
    ProjectFiles files;
    // Set_Files resolves the project documents under DIR; the GSDML is built from the ParGen
    // document alone.
    files.Set_Files(dir);
    if (const auto written = Write_Gsdml_File(files.path(ProjectFile::ParGen), file); !written) {
        io.err << Printable_Lines(written.error()) << '\n';
        return 1;
    }
    return 0;
}

int Export_Nodeset(const std::vector<std::string> &args, Io io) {
    fs::path dir;
    fs::path file;
    if (!Folder_And_File(args, "gx114 export nodeset DIR FILE", io, dir, file))
        return kExitUsage;
    ProjectFiles files;
    // Takes the same path as Export_Gsdml, but reads the OPC UA server document.
    files.Set_Files(dir);
    if (const auto written = Export_NodeSet(files.path(ProjectFile::OPC_UA_Server), file);
        !written) {
        io.err << Printable_Lines(written.error()) << '\n';
        return 1;
    }
    return 0;
}

// The export kinds: add a kind by adding a row.
const std::vector<ExportKind> &Export_Kind_Table() {
    // A function-local static is built once, on the first call, whichever of Export, Export_Usage
    // or Export_Kinds comes first. The order of the rows is the order in which the usage lists
    // them.
    static const std::vector<ExportKind> kinds = {
        {"gsdml", "gx114 export gsdml DIR FILE",
         "Writes the PROFINET device description (GSDML) of DIR's ParGen.xml to FILE, as the "
         "GX121's main window does.",
         "gx114 --model GX121 export gsdml PROJECTS/Plant1 GSDML-GX121.xml", Export_Gsdml},
        {"eds", "gx114 export eds DIR FILE",
         "Writes the CANopen electronic data sheet of DIR to FILE; exit 1 with the message when "
         "the documents cannot be described.",
         "gx114 export eds PROJECTS/Plant1 gateway.eds", Export_Eds},
        {"mib", "gx114 export mib DIR FILE",
         "Writes the SNMP MIB of DIR/SNMP_Trap.xml to FILE, as the SNMP MIB step does.",
         "gx114 export mib PROJECTS/Plant1 GATEWAY-MIB.txt", Export_Mib},
        {"ede", "gx114 export ede DIR FILE",
         "Writes the BACnet EDE object list of DIR's server objects to FILE.",
         "gx114 export ede PROJECTS/Plant1 objects.csv", Export_EDE},
        {"nodeset", "gx114 export nodeset DIR FILE",
         "Writes DIR's OPC UA variables to FILE as an OPC UA NodeSet2 information model.",
         "gx114 export nodeset PROJECTS/Plant1 gateway.NodeSet2.xml", Export_Nodeset},
    };
    return kinds;
}

} // namespace

std::string Export_Usage() {
    std::string usage;
    for (const ExportKind &kind : Export_Kind_Table())
        usage += (usage.empty() ? "" : "\n  ") + std::string(kind.usage);
    return usage;
}

std::vector<usage::UsageEntry> Export_Kinds() {
    std::vector<usage::UsageEntry> entries;
    for (const ExportKind &kind : Export_Kind_Table())
        entries.push_back({{"export", std::string(kind.name)}, std::string(kind.usage),
                           std::string(kind.description), std::string(kind.example)});
    return entries;
}

int Export(const std::vector<std::string> &args, Io io) {
    // With no kind given, or a name that no row has, the joined usage goes to err and the exit is
    // kExitUsage.
    if (!args.empty()) {
        for (const ExportKind &kind : Export_Kind_Table()) {
            // Names compare exactly, case included. The first matching row runs on args[1..], so
            // `export eds A B` calls Export_Eds({A, B}).
            if (kind.name == args[0])
                return kind.run({args.begin() + 1, args.end()}, io);
        }
    }
    io.err << "usage: " << Export_Usage() << '\n';
    return kExitUsage;
}

} // namespace gx::cli
