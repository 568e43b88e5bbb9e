#pragma once

// The arguments of `gx114 update` and `gx114 restore`: the devices, the folder, how to write.

#include "cli/commands.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx::cli {

inline constexpr std::string_view kDefaultBootPort = "2008";
inline constexpr std::string_view kDefaultBootPortSec = "2007";

// One gateway: its address and, for a device simulator, the one boot port it listens on.
struct UpdateDevice {
    std::string host;
    std::string port; // empty: the device's boot port and its secondary one
    // The port the device is asked on first, and the one tried when it does not answer.
    std::string Boot_Port() const { return port.empty() ? std::string(kDefaultBootPort) : port; }
    std::string Boot_Port_Sec() const {
        return port.empty() ? std::string(kDefaultBootPortSec) : port;
    }
    std::string Name() const { return host + ':' + Boot_Port(); }
};

// Updates run at once by default, and at most: each is a thread here and an uploader process
// that mostly waits for the device's replies (benchmarks/update_parallel.sh).
inline constexpr int kDefaultJobs = 8;
inline constexpr int kMaxJobs = 32;

struct UpdateArguments {
    std::filesystem::path folder;    // the configuration (update) or the backup (restore)
    std::filesystem::path workspace; // empty: from the folder
    std::vector<UpdateDevice> devices;
    int option = 0; // the window's first list entry
    bool read_back = true;
    int jobs = kDefaultJobs;
    bool json = false;
    bool backup = true;
    std::filesystem::path backup_dir; // empty: the configuration's backups folder
};

// A failure of the arguments: the message and its exit code (usage, or a file unreadable).
struct ArgumentError {
    std::string message;
    int exit_code;
};

// Which command the arguments are of: restore takes no --option (it writes the configuration
// images only) and names its folder BACKUP.
enum class UpdateCommand { Update, Restore };

std::optional<ArgumentError> Parse_Update_Arguments(const std::vector<std::string> &args,
                                                    UpdateCommand command, UpdateArguments &out);

// Says `error` on standard error as `command` ("gx114 update") says it, with the usage line for
// a usage error; its exit code.
int Argument_Failure(std::string_view command, std::string_view usage, const ArgumentError &error,
                     Io io);

// Why `command` cannot write to a device from `folder`: this model has no device update, or the
// folder cannot be read. Said on standard error; the exit code, or nothing.
std::optional<int> Update_Start_Problem(std::string_view command,
                                        const std::filesystem::path &folder, Io io);

} // namespace gx::cli
