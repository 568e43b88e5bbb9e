/*
 * Runs one prepared update job on many devices at once and finds the workspace that supplies the
 * firmware and the uploader. Update_Devices gives each device its own copy of the job with that
 * device's address and ports, and uses Run_In_Parallel to run those jobs on a capped number of
 * threads. Each worker writes only its own slot of a pre-sized results vector and reports to a
 * shared ProgressReport through its own DeviceObserver. Unless --no-backup was given, Back_Up is
 * passed as the before-write step, so a failed backup stops the write to that device.
 */
#include "cli/cmd_update_devices.h"

#include "cli/cmd_update_progress.h"
#include "cli/tool_place.h"
#include "common/file_io.h"
#include "common/printable_text.h"
#include "device/device_backup.h"
#include "platform/echo_client.h"
#include "project/install_layout.h"

#include <unistd.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace gx::cli {

namespace {

// Runs `work(i)` for i = 0 .. count-1 on at most `jobs` threads at once.
template <typename Work> void Run_In_Parallel(std::size_t count, int jobs, Work work) {
    // Each index is handed to exactly one worker by the atomic counter; a worker stops once the
    // counter passes count.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> threads;
    // No more threads than devices are started; for example, 3 devices with --jobs 8 start 3
    // threads.
    const std::size_t wanted = std::min(count, static_cast<std::size_t>(jobs));
    for (std::size_t k = 0; k < wanted; ++k) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error &) {
            break; // the threads there are do the rest
        }
    }
    // If no thread could be started, including when count is 0, the caller's own thread does all
    // the work.
    if (threads.empty())
        worker();
    for (std::thread &thread : threads)
        thread.join();
}

std::uint16_t Port_Number(const std::string &port) {
    // std::stoi cannot throw here only because Is_Port already accepted the text.
    return static_cast<std::uint16_t>(std::stoi(port)); // checked when the arguments were read
}

// The backup of one device before its write: the message that stops the write, or nothing.
std::optional<std::string> Back_Up(const UpdateDevice &device, const std::filesystem::path &dir,
                                   std::string_view holder, DeviceResult &result,
                                   UpdateObserver &observer) {
    BackupSource source{device.host, Port_Number(device.Boot_Port()), std::nullopt};
    // The secondary port is tried only for the default ports; an explicit port is the only one
    // asked.
    if (device.port.empty())
        source.secondary_port = Port_Number(device.Boot_Port_Sec());
    observer.Step("Reading what the device holds for a backup...");
    const Result<KeptBackup> kept = Keep_Device_Backup(dir, source, holder);
    if (!kept)
        return "What the device holds cannot be kept as a backup: " + kept.error() +
               "\nNothing was written to the device. Give --no-backup to write it without a "
               "backup.";
    // result.backup is set only when the backup succeeds, so it stays empty for devices that were
    // not backed up.
    result.backup = kept->folder;
    observer.Step("Kept what the device held in " + Path_Text(kept->folder) +
                  (kept->documents ? "" : " (the images only: they do not rebuild to documents)"));
    return std::nullopt;
}

} // namespace

std::optional<ArgumentError> Find_Update_Place(const std::filesystem::path &workspace,
                                               const std::filesystem::path &conf_dir,
                                               UpdatePlace &place) {
    // The workspace is chosen in this order: the one given, then the one the folder lies in, then
    // the program's own.
    std::filesystem::path work_dir = workspace.empty() ? Workspace_Of(conf_dir) : workspace;
    // A configuration kept elsewhere is sent with the firmware and uploader of the workspace
    // the configurator uses, as the configurator itself would send it.
    if (work_dir.empty())
        work_dir = Program_Workspace();
    if (work_dir.empty())
        return ArgumentError{Path_Text(conf_dir) +
                                 " is not in a workspace's PROJECTS folder: name the workspace "
                                 "with --workspace WS",
                             kExitUsage};
    if (const auto problem = Folder_Problem(Path_Text(work_dir)))
        return ArgumentError{Printable_Lines(*problem), kExitFailure};
    // The path is made absolute after the check, so MASTER and the job files are named by whole
    // paths.
    work_dir = Whole_Path(work_dir);
    place = UpdatePlace{work_dir, work_dir / "MASTER", Install_Layout_Of(Tool_Dir()),
                        UpdateFront::Command};
    place.installed.system_data_dirs = System_Data_Dirs_From_Environment();
    return std::nullopt;
}

std::vector<DeviceResult> Update_Devices(const UpdatePlace &place, const UpdateJob &job,
                                         const UpdateArguments &arguments,
                                         const std::filesystem::path &backups_dir,
                                         std::string_view holder, Io io) {
    const std::size_t count = arguments.devices.size();
    std::vector<std::string> names;
    for (const UpdateDevice &device : arguments.devices)
        names.push_back(Printable(device.Name())); // as typed in a devices file
    // Terminal output is used only when the stream is std::cerr itself and standard error is a
    // terminal, so captured or redirected streams get plain lines.
    const bool terminal = &io.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    ProgressReport report(io.err, terminal, names, arguments.read_back);
    // The vector is sized before the threads start, so no worker's writes move another worker's
    // element, and the results need no lock.
    std::vector<DeviceResult> results(count);
    Run_In_Parallel(count, arguments.jobs, [&](std::size_t i) {
        const UpdateDevice &device = arguments.devices[i];
        UpdateJob device_job = job;
        device_job.device_address = device.host;
        device_job.boot_port = device.Boot_Port();
        device_job.boot_port_sec = device.Boot_Port_Sec();
        const std::unique_ptr<EchoClient> echo = Make_System_Echo_Client();
        SteadyPingClock clock;
        DeviceObserver observer(report, i);
        DeviceResult &result = results[i];
        BeforeWrite before_write;
        // When --no-backup is given, before_write stays empty. The lambda captures result and
        // observer by reference, and both live until Update_One_Device returns.
        if (arguments.backup)
            before_write = [&] { return Back_Up(device, backups_dir, holder, result, observer); };
        // The device's lock on this computer, a job file of its own in the workspace.
        result.outcome = Update_One_Device(place, device_job, *echo, clock, observer, before_write);
        result.word = Word_Of(result.outcome.holds);
        report.Finished(i, result.word.word);
    });
    // Run_In_Parallel has joined every thread by this point, so End sees every device finished.
    report.End();
    return results;
}

} // namespace gx::cli
