// `gx114 restore`: writes a backup that an update kept back to a device, by the same road as
// an update of its configuration alone, with the same outcome words. The images are sent as
// the device held them, never compiled again; what the device holds before is kept first as a
// backup of its own, so a restore can be undone too.
#include "cli/cmd_update_arguments.h"
#include "cli/cmd_update_devices.h"
#include "cli/cmd_update_outcome.h"
#include "cli/commands.h"
#include "cli/tool_place.h"

#include "common/file_io.h"
#include "common/printable_text.h"
#include "device/device_backup.h"
#include "device/update_job.h"
#include "device/update_road.h"
#include "project/model_profile.h"

#include <ostream>
#include <string_view>

namespace gx::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage = "gx114 restore BACKUP --device HOST[:PORT] [OPTION...]";

constexpr std::string_view kCommand = "gx114 restore";

// The configuration folder a backup was kept in: CONF for CONF/backups/NAME, else the backup.
fs::path Configuration_Of(const fs::path &backup) {
    if (backup.parent_path().filename() == kBackupsFolderName)
        return backup.parent_path().parent_path();
    return backup;
}

} // namespace

int Restore(const std::vector<std::string> &args, Io io) {
    UpdateArguments arguments;
    if (const auto error = Parse_Update_Arguments(args, UpdateCommand::Restore, arguments))
        return Argument_Failure(kCommand, kUsage, *error, io);
    if (const auto problem = Update_Start_Problem(kCommand, arguments.folder, io))
        return *problem;
    const fs::path backup = Whole_Path(arguments.folder);
    UpdatePlace place;
    if (const auto error = Find_Update_Place(arguments.workspace, Configuration_Of(backup), place))
        return Argument_Failure(kCommand, kUsage, *error, io);
    arguments.option = static_cast<int>(UpdateOption::Configuration);
    UpdateJob job =
        Make_Update_Job(place.master_dir, backup, "", arguments.option, arguments.read_back);
    const std::size_t count = arguments.devices.size();
    // A folder that is no backup, or whose images are torn, is refused before any device is
    // asked anything.
    if (const Result<BankPair> images = Read_Backup_Images(backup); !images)
        return Report(arguments,
                      Same_For_All(count, kRefused, images.error(), Operation_Count(job)), io);

    // The backup of the restore lies beside the one restored, in the configuration's backups.
    const fs::path backups_dir = arguments.backup_dir.empty()
                                     ? Configuration_Of(backup) / kBackupsFolderName
                                     : Whole_Path(arguments.backup_dir);
    return Report(arguments,
                  Update_Devices(place, job, arguments, backups_dir, "gx114 restore", io), io);
}

} // namespace gx::cli
