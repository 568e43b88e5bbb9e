#pragma once

// The devices of `gx114 update` and `gx114 restore` written in parallel, each after a backup of
// what it holds.

#include "cli/cmd_update_arguments.h"
#include "cli/cmd_update_outcome.h"
#include "cli/commands.h"
#include "device/update_job.h"
#include "device/update_road.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace gx::cli {

// Where the updates find the firmware and the uploader and write their job files: the
// workspace named, else the one whose PROJECTS folder holds `conf_dir` (a configuration
// folder, or the folder a backup of one is in). Its failure says what to name, with its exit
// code.
std::optional<ArgumentError> Find_Update_Place(const std::filesystem::path &workspace,
                                               const std::filesystem::path &conf_dir,
                                               UpdatePlace &place);

// Runs `job` at each device of `arguments` (at most --jobs at once), its progress on io.err.
// With a backup asked for, what each device holds is read and kept in `backups_dir` once the
// device answered and before anything is written to it; a device that cannot be read is not
// written, and its message says how to go on without a backup. `holder` names the command to a
// writer waiting for a backup folder's lock.
std::vector<DeviceResult> Update_Devices(const UpdatePlace &place, const UpdateJob &job,
                                         const UpdateArguments &arguments,
                                         const std::filesystem::path &backups_dir,
                                         std::string_view holder, Io io);

} // namespace gx::cli
