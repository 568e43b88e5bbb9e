#pragma once

// The outcome of each device of `gx114 update` and `gx114 restore`, as scripts read it: a table
// of one line per device, or one JSON object per device, and the exit code.

#include "cli/cmd_update_arguments.h"
#include "cli/commands.h"
#include "device/update_progress.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gx::cli {

// What a device holds at the end: the outcome word and its exit code.
struct OutcomeWord {
    std::string_view word;
    int exit_code;
};
inline constexpr OutcomeWord kVerified{"verified", 0};
inline constexpr OutcomeWord kNotWritten{"not-written", kExitFailure};
inline constexpr OutcomeWord kRefused{"refused", 3};
inline constexpr OutcomeWord kUnverified{"unverified", 4};
inline constexpr OutcomeWord kPartial{"partial", 5};

OutcomeWord Word_Of(DeviceHolds holds);

// The outcome of one device, and the backup of what it held before (empty: none was kept).
struct DeviceResult {
    OutcomeWord word = kNotWritten;
    UpdateProgress::Outcome outcome;
    std::filesystem::path backup;
};

// The same end for every device: nothing was sent to any.
std::vector<DeviceResult> Same_For_All(std::size_t count, OutcomeWord word,
                                       const std::string &message, std::size_t operations);

// Prints the outcomes (the table, or with --json one object per device) and returns the exit
// code: 0 only when every device is verified, else the worst outcome's.
int Report(const UpdateArguments &arguments, const std::vector<DeviceResult> &results, Io io);

} // namespace gx::cli
