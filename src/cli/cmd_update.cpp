// `gx114 update`: the Update Device road of the window for one gateway or several at once,
// without a window: compile, refuse what cannot work, then for each device the reachability
// check, a backup of what it holds, its own job file and the uploader, followed through its
// progress lines.
#include "cli/cmd_update_arguments.h"
#include "cli/cmd_update_devices.h"
#include "cli/cmd_update_outcome.h"
#include "cli/commands.h"
#include "cli/tool_place.h"

#include "common/file_io.h"
#include "common/printable_text.h"
#include "device/bank_record.h"
#include "device/device_backup.h"
#include "device/image_check.h"
#include "device/update_road.h"
#include "project/configuration_lock.h"
#include "project/model_profile.h"
#include "project/project_files.h"

#include <ostream>
#include <string_view>

namespace gx::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "gx114 update DIR --device HOST[:PORT] [--devices FILE] [OPTION...]";

constexpr std::string_view kCommand = "gx114 update";

// The number of operations (files to write) of the chosen option, for the outcome of devices
// that were never asked anything.
std::size_t Operations_Of(int option) {
    UpdateJob plan;
    plan.option = option;
    return Operation_Count(plan);
}

} // namespace

int Update(const std::vector<std::string> &args, Io io) {
    UpdateArguments arguments;
    if (const auto error = Parse_Update_Arguments(args, UpdateCommand::Update, arguments))
        return Argument_Failure(kCommand, kUsage, *error, io);
    if (const auto problem = Update_Start_Problem(kCommand, arguments.folder, io))
        return *problem;
    // The workspace gives the firmware (MASTER) and the uploader, and takes the job files.
    UpdatePlace place;
    if (const auto error = Find_Update_Place(arguments.workspace, arguments.folder, place))
        return Argument_Failure(kCommand, kUsage, *error, io);
    // A folder without any of the configuration's documents is a mistyped path, not a
    // configuration of all defaults to send to the devices.
    if (const auto problem = Configuration_Folder_Problem(Path_Text(arguments.folder))) {
        io.err << "gx114 update: " << Printable_Lines(*problem) << '\n';
        return kExitFailure;
    }
    // The job file names every file by its whole path, whatever the uploader's current folder.
    const fs::path conf_dir = Whole_Path(arguments.folder);
    const std::size_t count = arguments.devices.size();
    const std::size_t operations = Operations_Of(arguments.option);

    // As the Update Device step: a variable table its editor's check refuses is not compiled,
    // and an update that cannot work is refused before any device is asked anything.
    {
        // The documents are read and the bank pair written in one turn of the configuration's
        // lock: a window or a script saving meanwhile waits, so the pair is of one state.
        const auto lock = ConfigurationLock::Take(conf_dir, "gx114 update", kCommandLockPatience);
        if (!lock)
            return Report(arguments, Same_For_All(count, kNotWritten, lock.error(), operations),
                          io);
        const CheckedImage image = Check_And_Compile_Device_Image(conf_dir);
        if (const auto *refusal = std::get_if<CheckFailure>(&image)) {
            // The banks of an earlier compile are not this configuration's any more.
            const Status marked = Mark_Bank_Pair_Stale(conf_dir / kBinFolder);
            const std::string why =
                marked ? refusal->message : refusal->message + "\n" + marked.error();
            return Report(arguments, Same_For_All(count, kRefused, why, operations), io);
        }
        if (const Status written = Write_Device_Image(std::get<DeviceImage>(image), conf_dir);
            !written)
            return Report(arguments, Same_For_All(count, kNotWritten, written.error(), operations),
                          io);
    }
    const Result<UpdateJob> job =
        Make_Checked_Update_Job(place, conf_dir, "", arguments.option, arguments.read_back);
    if (!job)
        return Report(arguments, Same_For_All(count, kRefused, job.error(), operations), io);

    const fs::path backups_dir = arguments.backup_dir.empty() ? conf_dir / kBackupsFolderName
                                                              : Whole_Path(arguments.backup_dir);
    return Report(arguments,
                  Update_Devices(place, *job, arguments, backups_dir, "gx114 update", io), io);
}

} // namespace gx::cli
