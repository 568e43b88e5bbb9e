/*
 * Dispatches gx114's command line through one table of commands, and derives from that same table
 * the usage that help, the manual page and the shell completion show. Run applies --model first,
 * then hands the remaining arguments to the first row whose words begin them. A --help anywhere,
 * an empty argument, or no matching row is answered before any command runs. Each command's exit
 * code passes through Finish_Output, so output that could not be written whole turns a success
 * into exit 1.
 */
#include "cli/commands.h"

#include "app/startup.h"
#include "common/file_io.h"
#include "common/printable_text.h"
#include "project/model_profile.h"
#include "project/project_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>

namespace gx::cli {

namespace {

// One row of the command table: the command's words, its usage, what it does in one sentence,
// an example, and the function that runs it. A command of several kinds whose own table gives
// each kind its usage (export) names that table in `kinds` and leaves its usage texts empty:
// the help, the manual page and the completion list the kinds instead.
struct Command {
    std::vector<std::string> words; // e.g. {"lang", "export"}
    // The usage line, starting with "gx114 " and the command's words; the --commands list cuts it
    // right after them.
    std::string synopsis;
    // One sentence on what the command does, which Help wraps to the help width.
    std::string description;
    // Printed by Help after "example: ".
    std::string example;
    // Gets only the arguments after the command's words.
    std::function<int(const std::vector<std::string> &, Io)> run;
    // When set, Tool_Commands lists these entries in place of this row, and Command_Help picks one
    // of them by the argument after the words.
    std::vector<usage::UsageEntry> (*kinds)() = nullptr;
};

// Prints the profile of the model that --model chose, since Run applies the option before any
// command runs.
int Version(const std::vector<std::string> &, Io io) {
    io.out << kModelProfile.sw_code << ' ' << kModelProfile.sw_version << '\n';
    return 0;
}

// Declared ahead because the table below names it.
int Help(const std::vector<std::string> &args, Io io);

// The command table: add a command by adding a row.
const std::vector<Command> &Commands() {
    // Built on the first call and kept for the life of the process. Run takes the first row whose
    // words begin the arguments, so a row whose words were a prefix of another row's would have to
    // come after that row, or it would hide it.
    static const std::vector<Command> commands = {
        {{"--version"},
         "gx114 --version",
         "Prints the software code and version of the model the tool runs as.",
         "gx114 --model GX121 --version",
         Version},
        {{"help"},
         "gx114 help [COMMAND [SUBCOMMAND]]",
         "Prints the usage of every command, or of one command with its description and an "
         "example (as COMMAND --help does).",
         "gx114 help table import",
         Help},
        {{"lang", "export"},
         "gx114 lang export [FILE]",
         "Prints the whole text table as a language file: the built-in English texts, overlaid "
         "by those of FILE.",
         "gx114 lang export LANGUAGE/Italiano.lng > Italiano-complete.lng",
         Lang_Export},
        {{"lang", "check"},
         "gx114 lang check FILE",
         "Tells what the program will make of a language file, then what is left to translate: "
         "entries still in English, and placeholders or leading or trailing blanks that differ "
         "from English, texts too long for the control that shows them, texts that break the "
         "language's glossary (the file beside FILE named with .glossary: one term per "
         "concept), and in French punctuation without its no-break space; exit 1 when lines "
         "are ignored or such entries are found.",
         "gx114 lang check LANGUAGE/Italiano.lng",
         Lang_Check},
        {{"check"},
         "gx114 check DIR",
         "Runs each editor's check on the documents of a configuration folder, one line per "
         "document, then a warning line for each check box the device reads otherwise than "
         "its editor shows it; exit 1 when one fails (warnings alone do not).",
         "gx114 check PROJECTS/Plant1",
         Check},
        {{"compile"},
         "gx114 compile DIR",
         "Compiles a configuration folder into DIR/bin/bank1.bin and bank2.bin, as the Update "
         "Device step does. A configuration a check refuses writes nothing: banks of an "
         "earlier compile are marked stale (bin/banks.txt), and decode and update refuse them.",
         "gx114 compile PROJECTS/Plant1",
         Compile},
        {{"update"},
         "gx114 update DIR --device HOST[:PORT] [--devices FILE] [OPTION...]",
         "Compiles DIR and updates each gateway as the Update Device window does (echo check, "
         "job file, uploader), several at once, with progress on standard error and one "
         "outcome line per device: verified (exit 0), not-written (1), refused (3: a check "
         "failed, nothing was sent), unverified (4) or partial (5), the worst deciding the exit "
         "code. --devices FILE (- for standard input) names one address a line; a device "
         "already being updated from this computer is refused; --option 0, 1 or 2 writes "
         "firmware "
         "and configuration, the firmware or the configuration; --no-read-back; --json gives "
         "one JSON object per device; --jobs N (1 to 32, default 8) updates at once; "
         "--workspace WS takes the firmware and uploader of the workspace WS (default: the "
         "workspace of DIR when DIR is WS/PROJECTS/NAME, else the configurator's own). Before "
         "anything is written, what each device holds is read and kept as a configuration folder "
         "DIR/backups/HOST-PORT-TIME (--backup-dir DIR2 elsewhere), named on its outcome line; "
         "a device that cannot be read is not written unless --no-backup is given.",
         "gx114 update PROJECTS/Plant1 --device 127.0.0.1:2008 --device 127.0.0.1:2009",
         Update},
        {{"restore"},
         "gx114 restore BACKUP --device HOST[:PORT] [--devices FILE] [OPTION...]",
         "Writes a backup an update kept back to the device, byte for byte as it was read, by "
         "the road and with the outcome words of update (the configuration only); what the "
         "device holds first is kept beside BACKUP, as update keeps it. Options as update's "
         "but --option.",
         "gx114 restore PROJECTS/Plant1/backups/127.0.0.1-2008-20260101T120000Z --device "
         "127.0.0.1:2008",
         Restore},
        {{"decode"},
         "gx114 decode DIR",
         "Prints the two device images of DIR/bin field by field; a pair that differs from "
         "the record compiled with it (bin/banks.txt) is refused.",
         "gx114 decode PROJECTS/Plant1",
         Decode},
        {{"pull"},
         "gx114 pull [--device HOST[:PORT]] [--bank1 FILE --bank2 FILE] DIR",
         "Reads the two device images from the device at HOST (boot port 2008, else 2007, or "
         "PORT), or from two image files, and rebuilds ParGen.xml and OPC_UA_Server.xml from "
         "them into DIR, an empty or new folder, with the images in DIR/bin; a note names what "
         "the images cannot hold.",
         "gx114 pull --device 127.0.0.1 PROJECTS/Plant1-device",
         Pull},
        {{"table", "list"},
         "gx114 table list DIR [DOCUMENT]",
         "Names the tables of every document (or of DOCUMENT) one a line, as table export and "
         "table import take them.",
         "gx114 table list PROJECTS/Plant1 ModbusTCPM_SetAccess.xml",
         Table_List},
        {{"table", "export"},
         "gx114 table export DIR DOCUMENT[:TABLE] FILE.csv [--attribute-names]",
         "Writes one table of a configuration's document to FILE.csv, for spreadsheets: UTF-8 "
         "with a byte-order mark, a line of column captions (and, with --attribute-names, a "
         "line of the attribute names that an import in any language maps its columns by), then "
         "one line per rule.",
         "gx114 table export PROJECTS/Plant1 ModbusTCPM_SetAccess.xml:Modbus_Read read.csv",
         Table_Export},
        {{"table", "import"},
         "gx114 table import DIR DOCUMENT[:TABLE] FILE.csv",
         "Reads FILE.csv (captions, attribute names or both as its first lines) back into one "
         "table of a document, and writes the document only when every line passes the table's "
         "check; a refused line is named by its line and the table row it would become (the "
         "first 100 refused lines are named, a last line counts the others).",
         "gx114 table import PROJECTS/Plant1 ModbusTCPM_SetAccess.xml:Modbus_Read read.csv",
         Table_Import},
        {{"export"}, "", "", "", Export, Export_Kinds},
        {{"eds-connections"},
         "gx114 eds-connections FILE",
         "Lists the connections of an EtherNet/IP EDS file as the connection chooser does, one "
         "a line, the cells separated by a TAB.",
         "gx114 eds-connections adapter.eds",
         Eds_Connections},
        {{"ede-objects"},
         "gx114 ede-objects FILE",
         "Lists the objects the EDE import reads from FILE, one a line, the fields separated by "
         "a TAB.",
         "gx114 ede-objects controller.csv",
         EDE_Objects},
        {{"map"},
         "gx114 map DIR [--svg FILE]",
         "Prints which bytes of the data array each variable and rule uses, then the problems "
         "(exit 1 when there is any); --svg also draws the map into FILE.",
         "gx114 map PROJECTS/Plant1 --svg map.svg",
         Map},
        {{"diff"},
         "gx114 diff [--json] OLD {NEW | --device HOST[:PORT]}",
         "Compares two configuration folders or two versions of one document as the editors "
         "read them, or with --device a configuration with the images a device holds (the "
         "parameters and OPC UA variables, as compiled); exit 0 when they agree, 1 when they "
         "differ, 3 when a side cannot be read; --git PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE "
         "NEW-HEX NEW-MODE takes what git gives a diff driver and exits 0 either way.",
         "gx114 diff PROJECTS/Plant1 PROJECTS/Plant2",
         Diff},
    };
    return commands;
}

// Lists every entry of Tool_Commands, so each export kind gets its own line.
void Print_Usage(std::ostream &out) {
    out << "usage: gx114 [--model CODE] COMMAND\n";
    for (const usage::UsageEntry &command : Tool_Commands())
        out << "  " << command.synopsis << '\n';
    // The --model option is the one option shown apart from the commands.
    out << "option:\n  " << Model_Option_Usage() << '\n';
}

// True when `words` is a prefix of `args`: {"table", "list", "DIR"} starts with {"table", "list"},
// while {"table"} is too short to start with it.
bool Starts_With(const std::vector<std::string> &args, const std::vector<std::string> &words) {
    return args.size() >= words.size() && std::equal(words.begin(), words.end(), args.begin());
}

// Joins with single spaces: {"table", "list"} gives "table list", and no words give an empty text.
std::string Joined(const std::vector<std::string> &words) {
    std::string text;
    for (const std::string &word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// `gx114 help [WORDS]`: the whole usage, or the commands whose words begin with WORDS (a
// command's kinds for the command alone), each with its description and example.
int Help(const std::vector<std::string> &args, Io io) {
    if (args.empty()) {
        // `gx114 help` alone prints the whole usage and succeeds.
        Print_Usage(io.out);
        return 0;
    }
    bool found = false;
    for (const usage::UsageEntry &command : Tool_Commands()) {
        // The match runs the other way from Run's: the command's words must begin with the asked
        // words, so a partial command such as `help table` finds all of its subcommands.
        if (!Starts_With(command.words, args))
            continue;
        // Each match prints its usage, its wrapped description and its example, with an empty line
        // before every match after the first.
        io.out << (found ? "\n" : "") << "usage: " << command.synopsis << '\n'
               << usage::Wrap(command.description, usage::kHelpWidth, 0, 0) << '\n'
               << "example: " << command.example << '\n';
        found = true;
    }
    if (found)
        return 0;
    // When nothing matched, this is a usage error, with the whole usage on the error stream.
    io.err << "gx114 help: no command \"" << Joined(args) << "\"\n";
    Print_Usage(io.err);
    return kExitUsage;
}

// The help of `COMMAND ARGS... --help`: the command, or the kind that ARGS name first.
int Command_Help(const Command &command, const std::vector<std::string> &rest, Io io) {
    // By default the help covers the command's own words.
    std::vector<std::string> topic = command.words;
    // Only a command with kinds looks at the first remaining argument: `export KIND --help`
    // narrows the help to the kind whose words end in KIND. Any other first argument leaves the
    // command's own words, and Help then prints every one of its kinds.
    if (command.kinds != nullptr && !rest.empty()) {
        for (const usage::UsageEntry &kind : command.kinds()) {
            if (kind.words.back() == rest[0])
                topic = kind.words;
        }
    }
    // Help prints every entry whose words begin with the topic.
    return Help(topic, io);
}

// The exit code of a command whose result is `code`: output that could not be written whole
// turns success into a failure.
int Finish_Output(int code, Io io) {
    // errno is cleared so that a code left over from earlier calls is not reported as the reason
    // the flush failed. With errno still zero, the message gives no reason.
    errno = 0;
    io.out.flush();
    // The stream's state also keeps failures of earlier writes, not only of this flush.
    if (io.out)
        return code;
    // Taken at once, before writing the message can change it.
    const int error = errno;
    io.err << "gx114: the output cannot be written"
           << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
    // A failed command keeps its own code; only a success becomes 1.
    return code == 0 ? kExitFailure : code;
}

} // namespace

std::optional<std::string> Configuration_Folder_Problem(const std::string &dir) {
    // The plain folder checks come first, so a missing path is named with the system's reason
    // before any document is looked for.
    if (auto problem = Folder_Problem(dir))
        return problem;
    // Beyond being a folder, it must hold one of the configuration's documents; the message names
    // two of them as examples.
    if (!Holds_Configuration_Document(Path_From_Utf8(dir)))
        return dir + " holds no configuration: none of its documents (" +
               std::string(Project_File_Name(ProjectFile::ParGen)) + ", " +
               std::string(Project_File_Name(ProjectFile::OPC_UA_Server)) + ", ...) is there";
    return std::nullopt;
}

std::optional<std::string> Folder_Problem(const std::string &dir) {
    struct stat st {};
    // The UTF-8 argument becomes the platform's path for the system call.
    const std::filesystem::path path = Path_From_Utf8(dir);
    // stat follows symbolic links, so a link to a folder is taken as the folder.
    if (::stat(path.c_str(), &st) != 0)
        return Printable(dir) + " cannot be read: " + std::strerror(errno);
    // Something that exists but is not a folder gets the system's not-a-directory text, in the
    // same form as a stat failure.
    if (!S_ISDIR(st.st_mode))
        return Printable(dir) + " cannot be read: " + std::strerror(ENOTDIR);
    return std::nullopt;
}

int Run(const std::vector<std::string> &arguments, Io io) {
    // `--model CODE` runs every command as another model of the family.
    std::vector<std::string> args = arguments;
    // The model option is read from a copy of the arguments. An error in it is a usage error,
    // shown with the whole usage before any command runs.
    const auto model = Take_Model_Option(args);
    if (!model) {
        io.err << "gx114: " << model.error() << '\n';
        Print_Usage(io.err);
        return kExitUsage;
    }
    // Applied before the lookup, so every command, and the help too, runs as the model chosen.
    Apply_Model_Option(*model);
    // --help is searched for in all the arguments, not only after a command's words.
    const auto help = std::find(args.begin(), args.end(), "--help");
    // Rows are tried in table order, and the first whose words begin the arguments runs. Its words
    // are cut off, so `gx114 check DIR` calls Check with {"DIR"}.
    for (const Command &command : Commands()) {
        if (!Starts_With(args, command.words))
            continue;
        // The cast gives the iterator the signed offset it is moved by.
        const std::vector<std::string> rest(args.begin() + static_cast<long>(command.words.size()),
                                            args.end());
        // `COMMAND ... --help` asks for the usage of the command, whatever else it holds.
        if (help != args.end())
            return Finish_Output(Command_Help(command, rest, io), io);
        // An empty argument is what an unset variable in a script gives: as a folder it would
        // be the current one, so it is never taken for a path or a value.
        if (const auto empty = std::find(rest.begin(), rest.end(), std::string());
            empty != rest.end()) {
            // The position counts from 1 among the arguments after the command's words, so `gx114
            // check ""` names argument 1. The usage lines of every entry under the command follow,
            // which for export means each of its kinds.
            io.err << "gx114 " << Joined(command.words) << ": argument "
                   << (empty - rest.begin()) + 1
                   << " is empty; an empty path or value is not taken (not even as the current "
                      "folder)\n";
            for (const usage::UsageEntry &entry : Tool_Commands())
                if (Starts_With(entry.words, command.words))
                    io.err << "usage: " << entry.synopsis << '\n';
            // The empty argument is refused before the command runs, so no command ever sees one.
            return kExitUsage;
        }
        return Finish_Output(command.run(rest, io), io);
    }
    // When no row matched, -h or --help as the first argument asks for the whole usage, on
    // standard output, with exit 0.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        Print_Usage(io.out);
        // Flushed through Finish_Output, like a command's own output.
        return Finish_Output(0, io);
    }
    // The hidden list of the commands for the shell completion: one a line, the command's
    // words, a TAB, then its arguments as its usage writes them.
    if (args.size() == 1 && args[0] == "--commands") {
        // The entries come from Tool_Commands, so each export kind has its own line for the
        // completion.
        for (const usage::UsageEntry &command : Tool_Commands()) {
            const std::string words = Joined(command.words);
            // For example, "gx114 check DIR" gives lead 6 + 5 = 11, and the arguments start after
            // the blank at 12, giving "DIR". "gx114 --version" is no longer than its lead, so its
            // arguments are empty.
            const std::size_t lead = std::string("gx114 ").size() + words.size();
            const std::string arguments =
                command.synopsis.size() > lead ? command.synopsis.substr(lead + 1) : std::string();
            io.out << words << '\t' << arguments << '\n';
        }
        // The list goes to standard output and succeeds, though output that cannot be written
        // still turns it into 1.
        return Finish_Output(0, io);
    }
    // `WORDS --help` where WORDS begin several commands (`gx114 table --help`).
    if (help != args.end() && help != args.begin())
        return Finish_Output(Help({args.begin(), help}, io), io);
    // Anything else is a usage error, with the whole usage on standard error; this includes no
    // arguments at all.
    Print_Usage(io.err);
    return kExitUsage;
}

// Keeps the table's order. A row with kinds is replaced by the kinds' own entries in their order,
// so the help and the manual page never show that row's empty usage texts.
std::vector<usage::UsageEntry> Tool_Commands() {
    std::vector<usage::UsageEntry> entries;
    for (const Command &command : Commands()) {
        if (command.kinds != nullptr) {
            // The kinds' entries are moved out of the vector the function returned, which lives
            // only for this loop.
            for (usage::UsageEntry &kind : command.kinds())
                entries.push_back(std::move(kind));
            continue;
        }
        entries.push_back({command.words, command.synopsis, command.description, command.example});
    }
    return entries;
}

usage::ProgramUsage Tool_Usage() {
    // Worked examples for the manual page, each a purpose and a command line run in the workspace.
    std::vector<usage::Example> examples = {
        {"Check a configuration and compile it when every document passes",
         "gx114 check PROJECTS/Plant1 && gx114 compile PROJECTS/Plant1"},
        {"Name the tables of the Modbus TCP master document, as the table commands take them",
         "gx114 table list PROJECTS/Plant1 ModbusTCPM_SetAccess.xml"},
        {"Run the checks of another model of the family",
         "gx114 --model GX112 check PROJECTS/Plant1"},
        {"Print the usage, description and example of one command", "gx114 help table import"},
        {"Rebuild the configuration a gateway holds into a new folder",
         "gx114 pull --device 127.0.0.1 PROJECTS/Plant1-device"},
        {"Tell whether the gateway at 127.0.0.1 holds what the configuration compiles to",
         "gx114 diff PROJECTS/Plant1 --device 127.0.0.1"},
        {"Let git show the changes of configuration documents as the editors see them (with "
         "the line PROJECTS/*/*.xml diff=gx114 in .gitattributes)",
         "git config diff.gx114.command \"gx114 diff --git\""},
        {"Update the gateway at 127.0.0.1 with the configuration only of a folder outside "
         "the workspace (the firmware and uploader are the workspace's)",
         "gx114 update ~/Plant1 --device 127.0.0.1 --option 2"},
        {"Update the configuration only of the gateways listed in a file, several at once, "
         "and keep the outcomes as JSON",
         "gx114 update PROJECTS/Plant1 --devices line3.txt --option 2 --json > outcomes.json"},
    };
    // Designated initializers fill the manual page's parts. Its commands come from Tool_Commands,
    // so the page lists the same commands and kinds as the help. The exit statuses repeat a code
    // once per meaning, as with 1 and 3.
    return {
        .name = "gx114",
        .summary = "command-line twin of the GX114 Configurator",
        .synopsis = {"gx114 [--model CODE] COMMAND [ARGUMENT...]",
                     "gx114 help [COMMAND [SUBCOMMAND]]"},
        .description =
            {"gx114 does what the configurator's windows do, without them: it runs the editors' "
             "checks on a configuration, compiles it into the device images, exports the files "
             "the main window exports, moves a table of a document to and from CSV and decodes "
             "a device image. Its messages are the windows' messages, and its output and exit "
             "codes are a contract for scripts.",
             "The configurator's workspace is ~/.local/share/GX114 Configurator (under "
             "$XDG_DATA_HOME when that is set) for an installed copy: its PROJECTS folder holds "
             "the configurations made in the windows, MASTER the firmware image. The examples "
             "below are run in the workspace (cd ~/.local/share/'GX114 Configurator').",
             "DIR is a configuration folder: PROJECTS/<name> in the workspace, or any other "
             "folder (~/Plant1). "
             "DOCUMENT is the file name of one of its documents and TABLE one table of a "
             "document of several tables (the first when none is named); gx114 table list "
             "names them all.",
             "COMMAND --help prints the usage of that command with its description and an "
             "example, as gx114 help COMMAND does."},
        .commands = Tool_Commands(),
        .options = {{{}, "--model CODE",
                     "run the command as another model of the family (check then runs that "
                     "model's checks): " + std::string(Model_Code_List()),
                     "gx114 --model GX121 export gsdml PROJECTS/Plant1 GX121.xml"},
                    {{}, "--help", "print the usage of every command (after a command: of that "
                                   "command) and exit", "gx114 table export --help"}},
        .exit_status = {{0, "success"},
                        {1, "failure: a file or folder that cannot be read (with the system's "
                            "reason), a check that fails, a configuration document that exists "
                            "but cannot be read, or output that cannot be written whole"},
                        {1, "update: nothing was written to a device, it keeps what it held (it "
                            "did not answer, or the uploader could not run or write anything)"},
                        {1, "diff: the two sides differ"},
                        {2, "usage error: an unknown command, document, table or model code, or "
                            "wrong arguments"},
                        {3, "update: the configuration was refused before anything was sent (a "
                            "check failed, the firmware file is missing, the parameters were "
                            "never saved)"},
                        {3, "diff: the two sides cannot be compared (a folder or document that "
                            "cannot be read, images that do not read back, a device that does "
                            "not answer, or output that cannot be written whole)"},
                        {4, "update: written and confirmed by length and CRC, but not read back "
                            "(--no-read-back)"},
                        {5, "update: a device may hold a partial update (a failure after "
                            "something was stored, or an uploader that ended without a result)"}},
        .files = {{"~/.local/share/GX114 Configurator/",
                   "the configurator's workspace (under $XDG_DATA_HOME when that is set); the "
                   "paths below are in the workspace"},
                  {"MASTER/SimGX114.sim",
                   "the firmware image update sends; an installed copy also looks in "
                   "/usr/local/share/gx114-configurator/MASTER/, the data folders of "
                   "$XDG_DATA_HOME and $XDG_DATA_DIRS, and its own data folder"},
                  {"PROJECTS/<name>/", "a configuration folder (DIR) with its XML documents"},
                  {"PROJECTS/<name>/bin/bank1.bin, bank2.bin",
                   "the two device images compile writes and decode reads"},
                  {"PROJECTS/<name>/bin/banks.txt",
                   "the length and CRC-32 of both images, written with them: decode and update "
                   "refuse a pair that differs from it"},
                  {"PROJECTS/<name>/.gx114-configuration.lock",
                   "the lock every writer of the configuration holds in turn (table import, "
                   "compile, pull, update, a window's OK); a writer that waits for it in vain "
                   "names its holder"},
                  {"LANGUAGE/<Language>.lng", "a language file of the configurator"},
                  {"Ethernet_Update-<host>-<port>-<XXXXXX>.xml",
                   "the job update gave the uploader for one update of that device, in the "
                   "workspace; removed after the update unless it failed"},
                  {"$TMPDIR/gx114-device-locks/<host>-<port>.lock",
                   "the lock an update of that device holds on this computer (update and the "
                   "Update Device window): one update of a device at a time"}},
        .examples = std::move(examples),
        .see_also = {"gx114-configurator(1)", "gx114-sim(1)", "Ethernet_Update(1)"},
    };
}

} // namespace gx::cli
