#pragma once

#include "usage/usage.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace gx {
struct EditorDescriptor;
}

namespace gx::cli {

// Every command gets its arguments (after the command words) and the two output streams, and
// returns the process exit code. Exit code 2 is a usage error everywhere; a file or folder
// that cannot be read, and output that cannot be written, are exit code 1.
struct Io {
    std::ostream &out;
    std::ostream &err;
};

inline constexpr int kExitUsage = 2;
inline constexpr int kExitFailure = 1;

// Why a folder argument cannot be used ("<dir> cannot be read: <reason>", the folder's name as
// Printable shows it), or nothing when it is a folder.
std::optional<std::string> Folder_Problem(const std::string &dir);
// The same for a configuration folder, which must also hold at least one of the
// configuration's documents: a mistyped path to some other folder is refused before anything
// is read from it or written into it.
std::optional<std::string> Configuration_Folder_Problem(const std::string &dir);

int Lang_Export(const std::vector<std::string> &args, Io io);
int Lang_Check(const std::vector<std::string> &args, Io io);
// Loads each project document of a configuration folder as its editor does and runs the
// editor's check: one line per document, exit 1 when any fails; then a warning line for each
// finding of the editor's Warnings (they do not change the exit code).
int Check(const std::vector<std::string> &args, Io io);
// The same over a list of editors (Check passes the registry's).
int Check_Documents(const std::vector<std::string> &args,
                    const std::vector<EditorDescriptor> &editors, Io io);
// Compiles a configuration folder's device image into its bin folder, as the update step does.
int Compile(const std::vector<std::string> &args, Io io);
// Prints the compiled device image of a configuration folder for a person to check.
int Decode(const std::vector<std::string> &args, Io io);
// Reads the two device images from a device (or from two image files) and rebuilds the
// configuration's documents from them into an empty or new folder, with the images in its bin
// folder; then notes what the images cannot hold, one line per kind.
int Pull(const std::vector<std::string> &args, Io io);
// Writes the BACnet EDE object list of a configuration folder's server objects to FILE
// (replacing it), as the main window's export does.
int Export_EDE(const std::vector<std::string> &args, Io io);
// Prints the objects the EDE import reads from FILE, one a line, fields separated by a TAB.
int EDE_Objects(const std::vector<std::string> &args, Io io);

// Names the tables `table export` and `table import` take, one a line, in the configuration's
// document order: a document of one table by its file name, each table of a document of
// several as DOCUMENT:TABLE. Every table the editors offer is listed, whether DIR holds its
// document or not (exporting a missing document gives the editor's empty table).
int Table_List(const std::vector<std::string> &args, Io io);
// One table of a configuration's document as CSV (the spreadsheet form), and back: the import
// writes the document only when every line passes the table's check.
int Table_Export(const std::vector<std::string> &args, Io io);
int Table_Import(const std::vector<std::string> &args, Io io);
// Writes one of the files the main window exports (`gx114 export KIND ...`, kinds in
// cmd_export.cpp), without dialogs; Export_Usage lists the kinds one usage line each.
int Export(const std::vector<std::string> &args, Io io);
std::string Export_Usage();
// The usage of each export kind (words "export", KIND), from the kinds' table.
std::vector<usage::UsageEntry> Export_Kinds();
// Writes the CANopen electronic data sheet of a configuration folder to a file, as the main
// window's EDS command does; exit 1 with the message when the documents cannot be described.
int Export_Eds(const std::vector<std::string> &args, Io io);
// Writes the MIB file of a configuration folder's SNMP agent table (SNMP_Trap.xml) to FILE.
int Export_Mib(const std::vector<std::string> &args, Io io);
// Prints the connections of an EtherNet/IP EDS file as the connection chooser lists them: one
// a line, the nine cells separated by a TAB.
int Eds_Connections(const std::vector<std::string> &args, Io io);

// Prints the data-array map of a configuration folder: one span a line ("start<TAB>end<TAB>
// caption<TAB>row<TAB>name"), then the problems one a line; exit 1 when there is any.
// With --svg FILE it also writes the map's picture to FILE (replacing it).
int Map(const std::vector<std::string> &args, Io io);

// Compiles a configuration folder and updates one gateway or several at once as the Update
// Device window does; prints one outcome line per device (or one JSON object), exit 0 only
// when every device holds the update verified (cmd_update.cpp lists the outcome codes).
int Update(const std::vector<std::string> &args, Io io);
// Writes a backup kept by an update back to one device or several, as an update of the
// configuration alone, with the same outcome lines and exit codes.
int Restore(const std::vector<std::string> &args, Io io);

// Compares two configuration folders (or two versions of one document) as their editors read
// them and prints the differences, as text or with --json as one JSON object. Exit 0 when they
// agree, 1 when they differ, kExitCannotCompare when a folder or document cannot be read; 2
// stays the usage error. With --git it takes the arguments git gives a diff driver and exits 0
// whether or not the versions differ, as git expects of one.
inline constexpr int kExitCannotCompare = 3;
int Diff(const std::vector<std::string> &args, Io io);

int Run(const std::vector<std::string> &args, Io io);

// The usage of every command in the order of the command table, a command of several kinds
// (export) as one entry per kind: what the help, the manual page and the completion show.
std::vector<usage::UsageEntry> Tool_Commands();
// The whole usage of the tool, for its manual page.
usage::ProgramUsage Tool_Usage();

} // namespace gx::cli
