#include "cli/commands.h"

#include "app/startup.h"
#include "common/file_io.h"
#include "project/model_profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>

namespace gx::cli {

namespace {

struct Command {
    std::vector<std::string> words; // e.g. {"lang", "export"}
    std::string usage;
    std::function<int(const std::vector<std::string> &, Io)> run;
};

int Version(const std::vector<std::string> &, Io io) {
    io.out << kModelProfile.sw_code << ' ' << kModelProfile.sw_version << '\n';
    return 0;
}

// The command table: add a command by adding a row.
const std::vector<Command> &Commands() {
    static const std::vector<Command> commands = {
        {{"--version"}, "gx114 --version", Version},
        {{"lang", "export"}, "gx114 lang export [FILE]", Lang_Export},
        {{"lang", "check"}, "gx114 lang check FILE", Lang_Check},
        {{"check"}, "gx114 check DIR", Check},
        {{"compile"}, "gx114 compile DIR", Compile},
        {{"decode"}, "gx114 decode DIR", Decode},
        {{"table", "export"}, "gx114 table export DIR DOCUMENT[:TABLE] FILE.csv", Table_Export},
        {{"table", "import"}, "gx114 table import DIR DOCUMENT[:TABLE] FILE.csv", Table_Import},
        {{"export"}, Export_Usage(), Export},
        {{"eds-connections"}, "gx114 eds-connections FILE", Eds_Connections},
        {{"ede-objects"}, "gx114 ede-objects FILE", EDE_Objects},
        {{"map"}, "gx114 map DIR [--svg FILE]", Map},
    };
    return commands;
}

void Print_Usage(std::ostream &out) {
    out << "usage: gx114 [--model CODE] COMMAND\n";
    for (const Command &command : Commands())
        out << "  " << command.usage << '\n';
    out << "option:\n  " << Model_Option_Usage() << '\n';
}

// The exit code of a command whose result is `code`: output that could not be written whole
// turns success into a failure.
int Finish_Output(int code, Io io) {
    errno = 0;
    io.out.flush();
    if (io.out)
        return code;
    const int error = errno;
    io.err << "gx114: the output cannot be written"
           << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
    return code == 0 ? kExitFailure : code;
}

} // namespace

std::optional<std::string> Folder_Problem(const std::string &dir) {
    struct stat st {};
    const std::filesystem::path path = Path_From_Utf8(dir);
    if (::stat(path.c_str(), &st) != 0)
        return dir + " cannot be read: " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return dir + " cannot be read: " + std::strerror(ENOTDIR);
    return std::nullopt;
}

int Run(const std::vector<std::string> &arguments, Io io) {
    // `--model CODE` runs every command as another model of the family.
    std::vector<std::string> args = arguments;
    const auto model = Take_Model_Option(args);
    if (!model) {
        io.err << "gx114: " << model.error() << '\n';
        Print_Usage(io.err);
        return kExitUsage;
    }
    Apply_Model_Option(*model);
    for (const Command &command : Commands()) {
        if (args.size() < command.words.size())
            continue;
        if (!std::equal(command.words.begin(), command.words.end(), args.begin()))
            continue;
        const std::vector<std::string> rest(args.begin() + static_cast<long>(command.words.size()),
                                            args.end());
        return Finish_Output(command.run(rest, io), io);
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        Print_Usage(io.out);
        return Finish_Output(0, io);
    }
    Print_Usage(io.err);
    return kExitUsage;
}

} // namespace gx::cli
