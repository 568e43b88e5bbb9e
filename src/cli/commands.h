#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace gx::cli {

// Every command gets its arguments (after the command words) and the two output streams, and
// returns the process exit code. Exit code 2 is a usage error everywhere.
struct Io {
    std::ostream &out;
    std::ostream &err;
};

inline constexpr int kExitUsage = 2;

int Lang_Export(const std::vector<std::string> &args, Io io);
int Lang_Check(const std::vector<std::string> &args, Io io);
// Loads each project document of a configuration folder as its editor does and runs the
// editor's check: one line per document, exit 1 when any fails.
int Check(const std::vector<std::string> &args, Io io);
// Compiles a configuration folder's device image into its bin folder, as the update step does.
int Compile(const std::vector<std::string> &args, Io io);
// Prints the compiled device image of a configuration folder for a person to check.
int Decode(const std::vector<std::string> &args, Io io);
// Writes the BACnet EDE object list of a configuration folder's server objects to FILE
// (replacing it), as the main window's export does.
int Export_EDE(const std::vector<std::string> &args, Io io);
// Prints the objects the EDE import reads from FILE, one a line, fields separated by a TAB.
int EDE_Objects(const std::vector<std::string> &args, Io io);

int Run(const std::vector<std::string> &args, Io io);

} // namespace gx::cli
