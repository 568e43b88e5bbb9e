#pragma once

#include "common/result.h"
#include "device/device_update_lock.h"
#include "device/reachability.h"
#include "device/update_job.h"
#include "device/update_progress.h"
#include "project/install_layout.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gx {

struct AppState;

// The road of a device update that the Update Device window and `gx114 update` share: the
// job from the user's choices and the checks that refuse it, what the reachability check
// means, which uploader runs the job, and (for the tool, which waits) one device's whole
// update from the reachability check to the uploader's end. The window keeps its dialogs and
// runs the uploader as a Qt process of its own.

// Where an update finds the firmware and the uploader and writes its job file: the workspace,
// its MASTER folder, and the folders of an installed copy.
struct UpdatePlace {
    std::filesystem::path work_dir;
    std::filesystem::path master_dir;
    InstallLayout installed;
    UpdateFront front = UpdateFront::Window; // whose words the refusals speak
};

UpdatePlace Update_Place_Of(const AppState &state);

// The job the window makes from its choices: the firmware from MASTER (the workspace's, else
// the installed copy's), the bank files of `conf_dir`, the device's boot ports (another port
// only for a device simulator on loopback). Refused, with the message for the user, when it
// cannot work (Check_Update_Can_Start): nothing has been sent then.
Result<UpdateJob> Make_Checked_Update_Job(const UpdatePlace &place,
                                          const std::filesystem::path &conf_dir,
                                          const std::string &address, int option, bool read_back,
                                          const std::string &boot_port = "2008",
                                          const std::string &boot_port_sec = "2007");

// The number of operations (files to write) of a job: 3, 1 or 2 by its option.
std::size_t Operation_Count(const UpdateJob &job);

// What a reachability check means for the update.
enum class Reachability {
    Reachable,
    Not_Found,        // the device did not answer: "Device Not Found!"
    Bad_Address,      // the check failed before any answer: "Error!!! Check the Ip Address"
    Echo_Unavailable, // this system lets no echo be sent: nothing is known about the device
};
Reachability Judge_Reachability(const PingOutcome &ping);
// The message of Not_Found and Bad_Address.
std::string Reachability_Failure_Message(Reachability reachability);

// The uploader that performs a job file: the workspace's own copy, which finds
// Ethernet_Update.xml beside itself and gets no argument, or the installed copy's. The job
// file is given as the only argument whenever it is not that file beside the uploader.
struct UploaderCommand {
    std::filesystem::path program;
    bool job_file_argument = false;
};
UploaderCommand Uploader_Command(const UpdatePlace &place, const std::filesystem::path &job_file);

// The job file of one update: a name of its own in the workspace,
// "Ethernet_Update-HOST-PORT-XXXXXX.xml", made (empty) so that no other update takes it; the
// job is then written over it. Two updates never share a job file, so neither can run the
// other's job.
Result<std::filesystem::path> Make_Job_File(const std::filesystem::path &work_dir,
                                            std::string_view host, std::string_view boot_port);
// After the uploader's end: the job file of a failed update is kept, for a look at what was
// asked; any other is removed. Whether it was kept.
bool Keep_Or_Remove_Job_File(const std::filesystem::path &job_file,
                             const UpdateProgress::Outcome &outcome);

// Follows one device's update; called on the thread that runs it.
class UpdateObserver {
public:
    virtual ~UpdateObserver() = default;
    // A step of the road begins, or a note about it, as a sentence for a person.
    virtual void Step(const std::string &text) = 0;
    // The uploader's output changed what `progress` tells.
    virtual void Progress(const UpdateProgress &progress) = 0;
};

// One device's update once the image is compiled and the job checked: the device's lock on
// this computer (an update of it already running here refuses this one), the reachability
// check of `job.device_address`, the job written whole to a job file of its own in the
// workspace (Make_Job_File), the uploader run to its end with its output followed, and the job
// file removed unless the update failed. Asks nothing: where this system cannot send an echo,
// the update goes on without the check (the uploader itself stops before writing anything when
// the device does not answer). A device busy with another update from here, not found, a job
// file that cannot be written or an uploader that cannot be started end with the device's old
// content and the message saying why. `before_write`, when given, runs once the device
// answered and before the uploader starts (the backup of what the device holds): a message
// from it ends the update there, nothing written.
using BeforeWrite = std::function<std::optional<std::string>()>;
UpdateProgress::Outcome Update_One_Device(const UpdatePlace &place, const UpdateJob &job,
                                          EchoClient &echo, PingClock &clock,
                                          UpdateObserver &observer,
                                          const BeforeWrite &before_write = {});

// The message of an update refused because another update of the same device runs on this
// computer.
std::string Device_Busy_Here_Message();

} // namespace gx
