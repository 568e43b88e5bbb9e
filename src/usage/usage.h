#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx::usage {

// The usage of a program as data: each program prints its help from it, and the manual page
// generator (tools/manpage) writes the program's manual page from the same table, so that the
// two never drift. Plain C++ without Qt, so that the configurator answers --help before it
// opens a window.

// One command or option.
struct UsageEntry {
    std::vector<std::string> words; // a command's words ({"table", "import"}); empty: an option
    std::string synopsis;    // "gx114 table import DIR DOCUMENT[:TABLE] FILE.csv", "--port N"
    std::string description; // one sentence
    std::string example;     // a whole command line; empty: none
};

struct ExitStatus {
    int code = 0;
    std::string meaning;
};

struct FileEntry {
    std::string path;
    std::string meaning;
};

struct Example {
    std::string text; // what the command does, one sentence
    std::string command;
};

struct ProgramUsage {
    std::string name{};
    std::string summary{};                  // the manual page's NAME line after the dash
    std::vector<std::string> synopsis{};    // whole invocations, one each (--help and --version
                                            // are options, not invocations of their own)
    std::vector<std::string> description{}; // paragraphs
    std::vector<UsageEntry> commands{};
    std::vector<UsageEntry> options{};
    std::vector<ExitStatus> exit_status{};
    std::vector<FileEntry> files{};
    std::vector<Example> examples{};
    std::vector<std::string> see_also{}; // "gx114(1)"
};

// The version every program of the configurator prints: the same number everywhere.
std::string_view Version();
// "<program> <version>", the --version line of the programs other than gx114.
std::string Version_Line(std::string_view program);

// Terminal help is laid out for 80 columns, as usage texts traditionally are.
inline constexpr std::size_t kHelpWidth = 80;

// `text` broken into lines of at most `width` columns, the first line starting at column
// `first_column` (the caller has written what stands before it), every further line indented
// by `indent` blanks; no final line end. A word longer than a line stands alone, and a
// bracketed group ("[--port N]") counts as one word.
std::string Wrap(std::string_view text, std::size_t width, std::size_t first_column,
                 std::size_t indent);

// A description written as a phrase for the terminal ("run the checks") as a sentence: a
// capital first letter and a final full stop. The manual pages set every description so.
std::string Sentence(std::string_view text);

// "usage: " and the invocations, one a line, a long one continued under its first argument.
void Print_Synopsis(const ProgramUsage &usage, std::ostream &out);
// The whole help of a program: synopsis, summary, commands, options and examples.
void Print_Help(const ProgramUsage &usage, std::ostream &out);

// When `argument` is --help (or -h) or --version: prints the help of the program whose table
// `usage` makes, or its version line, on `out` and returns the exit code (0, or 1 with a
// message on `err` when the output cannot be written whole); otherwise nothing. The table is
// made only when it is printed.
std::optional<int> Help_Or_Version(std::string_view argument, ProgramUsage (*usage)(),
                                   std::ostream &out, std::ostream &err);

// The tables of the programs other than gx114 (whose table is the command table of
// cli/run.cpp, gx::cli::Tool_Usage()).
ProgramUsage Configurator_Usage();
ProgramUsage Simulator_Usage();
ProgramUsage Uploader_Usage();

} // namespace gx::usage
