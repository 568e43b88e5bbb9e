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

// Writes the MIB file of a configuration folder's SNMP agent table (SNMP_Trap.xml) to FILE.
int Export_Mib(const std::vector<std::string> &args, Io io);
// Prints the connections of an EtherNet/IP EDS file as the connection chooser lists them: one
// a line, the nine cells separated by a TAB.
int Eds_Connections(const std::vector<std::string> &args, Io io);

int Run(const std::vector<std::string> &args, Io io);

} // namespace gx::cli
