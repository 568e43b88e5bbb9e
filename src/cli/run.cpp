#include "cli/commands.h"

#include "project/model_profile.h"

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
        {{"export", "ede"}, "gx114 export ede DIR FILE", Export_EDE},
        {{"ede-objects"}, "gx114 ede-objects FILE", EDE_Objects},
    };
    return commands;
}

void Print_Usage(std::ostream &out) {
    out << "usage:\n";
    for (const Command &command : Commands())
        out << "  " << command.usage << '\n';
}

} // namespace

int Run(const std::vector<std::string> &args, Io io) {
    for (const Command &command : Commands()) {
        if (args.size() < command.words.size())
            continue;
        if (!std::equal(command.words.begin(), command.words.end(), args.begin()))
            continue;
        const std::vector<std::string> rest(args.begin() + static_cast<long>(command.words.size()),
                                            args.end());
        return command.run(rest, io);
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        Print_Usage(io.out);
        return 0;
    }
    Print_Usage(io.err);
    return kExitUsage;
}

} // namespace gx::cli
