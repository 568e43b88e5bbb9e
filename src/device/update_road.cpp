/*
 * Carries one device's update from a checked job to the uploader's outcome, and gives the window
 * and the command-line tool the pieces they share. Update_One_Device runs the steps in a fixed
 * order: the device lock, the ping, the optional before_write stop, a job file of its own, then
 * Run_Job_File, which writes the job into that file, starts the uploader, feeds its output lines
 * to an UpdateProgress and asks it for the outcome once the uploader exits. Every stop before the
 * uploader runs goes through Nothing_Sent, so it reports the device's old content. After the
 * uploader ends, the job file is kept only for a Failure outcome.
 */
#include "device/update_road.h"

#include "common/file_io.h"
#include "common/text_util.h"
#include "platform/child_process.h"
#include "project/app_state.h"
#include "project/project_files.h"
#include "text/text_table.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace gx {

namespace {

constexpr int kTextNotFound = 1236;
constexpr int kTextCheckAddress = 1237;
constexpr int kTextJobNotWritten = 1241;
constexpr int kTextUploaderNotStarted = 1447;
constexpr int kTextChecking = 1463;
constexpr int kTextNoEchoGoingOn = 1466;
constexpr int kTextBusyHere = 2470;
constexpr int kTextJobKept = 2471;
constexpr int kTextNoDeviceLock = 2472;

// An end before the uploader ran: nothing was sent, the device keeps what it held.
UpdateProgress::Outcome Nothing_Sent(const UpdateJob &job, std::string message) {
    // operations_done keeps its default 0, since nothing reached the device.
    UpdateProgress::Outcome outcome;
    outcome.kind = UpdateProgress::OutcomeKind::Failure;
    outcome.holds = DeviceHolds::Old_Content;
    outcome.message = std::move(message);
    // No progress line was read, so the count comes from the job, for example 3 for a job that
    // writes firmware and configuration.
    outcome.operations_total = Operation_Count(job);
    return outcome;
}

// The job written whole to `job_file`, then the uploader run on it to its end, its output
// followed.
UpdateProgress::Outcome Run_Job_File(const UpdatePlace &place, const UpdateJob &job,
                                     const std::filesystem::path &job_file,
                                     UpdateObserver &observer) {
    // An old job file would make the uploader write something else than was chosen.
    if (const Status written = Compile_XML_Parameter_New_Boot(job, job_file); !written)
        return Nothing_Sent(job, Text(kTextJobNotWritten) + "\n" + written.error());

    // Whether the job file's path is passed depends on where the file lies relative to the chosen
    // uploader.
    const UploaderCommand command = Uploader_Command(place, job_file);
    std::vector<std::string> arguments;
    if (command.job_file_argument)
        arguments.push_back(job_file.string());
    // A Start failure ends the update before any byte is sent, so it too reports the old content.
    ChildProcess uploader;
    if (const Status started = uploader.Start(command.program, arguments); !started)
        return Nothing_Sent(job, Text(kTextUploaderNotStarted) + started.error());

    UpdateProgress progress;
    // Each line is trimmed before parsing, and the observer hears only of lines that were progress
    // lines. The loop ends when Read_Line gives nothing, and only then is the exit status
    // collected, so the outcome is judged on the whole output.
    while (const std::optional<std::string> line = uploader.Read_Line()) {
        if (progress.Feed_Line(Trim(*line)))
            observer.Progress(progress);
    }
    const ChildProcess::Exit exit = uploader.Wait();
    // This road has no cancel, so cancelled is false. When exit.normal is false, exit.code holds
    // the signal that ended the uploader.
    UpdateProgress::Outcome outcome = progress.Finish(false, exit.normal, exit.code);
    // An uploader that ended before naming its job's operations leaves their count unknown.
    if (outcome.operations_total == 0)
        outcome.operations_total = Operation_Count(job);
    return outcome;
}

} // namespace

// The fields are filled in declaration order, and front keeps its default of Window.
UpdatePlace Update_Place_Of(const AppState &state) {
    return {state.Work_Dir, state.Master_Dir, state.installed};
}

Result<UpdateJob> Make_Checked_Update_Job(const UpdatePlace &place,
                                          const std::filesystem::path &conf_dir,
                                          const std::string &address, int option, bool read_back,
                                          const std::string &boot_port,
                                          const std::string &boot_port_sec) {
    // Make_Update_Job's firmware choice is then replaced by one that also looks in the installed
    // layout.
    UpdateJob job = Make_Update_Job(place.master_dir, conf_dir, address, option, read_back);
    // An installed copy's firmware may lie in its data folder rather than in the workspace.
    job.firmware_file = Firmware_File(place.master_dir, place.installed);
    // The firmware places come from the same MASTER folder and layout as the firmware file, so the
    // two agree.
    job.firmware_places = Firmware_Places(place.master_dir, place.installed);
    // The boot ports are copied as given; the header's defaults apply when the caller passes none.
    job.boot_port = boot_port;
    job.boot_port_sec = boot_port_sec;
    // What cannot work is refused before the device is asked anything.
    if (const auto refused =
            Check_Update_Can_Start(job, conf_dir / Project_File_Name(ProjectFile::ParGen),
                                   place.front))
        return Failure{refused->message};
    // This is reached only when Check_Update_Can_Start gave no refusal.
    return job;
}

std::size_t Operation_Count(const UpdateJob &job) {
    // A firmware write is one operation and a configuration write is two, so the count is 3 for
    // both, 1 for firmware only and 2 for configuration only.
    return (Writes_Firmware(job) ? 1 : 0) + (Writes_Configuration(job) ? 2 : 0);
}

// The order decides overlapping cases: a ping that is both failed and echo_unavailable counts as
// Echo_Unavailable, not Bad_Address.
Reachability Judge_Reachability(const PingOutcome &ping) {
    if (ping.reachable)
        return Reachability::Reachable;
    if (ping.echo_unavailable)
        return Reachability::Echo_Unavailable;
    if (ping.failed)
        return Reachability::Bad_Address;
    return Reachability::Not_Found;
}

std::string Reachability_Failure_Message(Reachability reachability) {
    // Only Not_Found gets its own text. Every other value, Bad_Address included, gets the
    // address-check text.
    return Text(reachability == Reachability::Not_Found ? kTextNotFound : kTextCheckAddress);
}

UploaderCommand Uploader_Command(const UpdatePlace &place, const std::filesystem::path &job_file) {
    UploaderCommand command;
    command.program = Uploader_Program(place.work_dir, place.installed);
    // The argument is left out only when the job file is exactly kUpdateJobFileName in the
    // uploader's own folder. A name from Make_Job_File carries its added host, port and random
    // parts, so that file is passed.
    command.job_file_argument = command.program.parent_path() != job_file.parent_path() ||
                                job_file.filename() != kUpdateJobFileName;
    return command;
}

std::string Device_Busy_Here_Message() {
    return Text(kTextBusyHere);
}

Result<std::filesystem::path> Make_Job_File(const std::filesystem::path &work_dir,
                                            std::string_view host, std::string_view boot_port) {
    // The device part of the name is built from the host and the boot port.
    const std::string device = Device_File_Name_Part(host, boot_port);
    const std::string stem = Path_Text(std::filesystem::path(kUpdateJobFileName).stem());
    // The six X's must stay just before the suffix: mkstemps replaces them in place in name, and
    // its 4 is the length of the ".xml" suffix kept after them.
    std::string name = (work_dir / (stem + "-" + device + "-XXXXXX.xml")).string();
    // mkstemps makes the file with a name no other file has, and only for its owner.
    const int fd = ::mkstemps(name.data(), 4);
    // On failure, errno is read at once and shown with the folder the file was to be made in.
    if (fd < 0)
        return Failure{Path_Text(work_dir) + ": " + std::strerror(errno)};
    ::close(fd);
    // The descriptor is already closed, but the empty file stays on disk and reserves the name.
    // The job is written into it later by path.
    return std::filesystem::path(name);
}

bool Keep_Or_Remove_Job_File(const std::filesystem::path &job_file,
                             const UpdateProgress::Outcome &outcome) {
    // Success and Cancelled outcomes both lead to removal. A removal that fails is not reported,
    // and the function still returns false.
    if (outcome.kind == UpdateProgress::OutcomeKind::Failure)
        return true;
    std::error_code ignored;
    std::filesystem::remove(job_file, ignored);
    return false;
}

UpdateProgress::Outcome Update_One_Device(const UpdatePlace &place, const UpdateJob &job,
                                          EchoClient &echo, PingClock &clock,
                                          UpdateObserver &observer,
                                          const BeforeWrite &before_write) {
    // Held to the uploader's end: a second update of the device from here is refused.
    AdvisoryFileLock lock = Lock_Device_For_Update(job.device_address, job.boot_port);
    // A Busy lock ends the update before the ping. The lock object lives until this function
    // returns, so it is held across the whole uploader run.
    if (lock.Lock_State() == AdvisoryFileLock::State::Busy)
        return Nothing_Sent(job, Device_Busy_Here_Message());
    // Without a lock the update still goes on, and the observer only gets a note with the lock's
    // error.
    if (lock.Lock_State() == AdvisoryFileLock::State::Unavailable)
        observer.Step(Text(kTextNoDeviceLock) + lock.Error());

    // The device is checked here, before before_write and before any job file exists.
    observer.Step(Text(kTextChecking));
    const PingOutcome ping = Send_Ping(echo, clock, job.device_address);
    switch (const Reachability reachability = Judge_Reachability(ping)) {
    case Reachability::Reachable:
        break;
    case Reachability::Echo_Unavailable:
        // With no echo available, nothing is known about the device, so the update goes on and the
        // observer is told why.
        observer.Step(Text(kTextNoEchoGoingOn) + ping.error);
        break;
    case Reachability::Not_Found:
    case Reachability::Bad_Address:
        // Both answers end with the old content and the message chosen by
        // Reachability_Failure_Message.
        return Nothing_Sent(job, Reachability_Failure_Message(reachability));
    }
    // An empty before_write is skipped. When it is given, it runs after the ping and before the
    // job file is made, so a stop from it leaves no file behind.
    if (before_write) {
        if (std::optional<std::string> stop = before_write())
            return Nothing_Sent(job, std::move(*stop));
    }

    // The job file is made only once every check has passed, so a refused update leaves no file in
    // the workspace.
    const Result<std::filesystem::path> job_file =
        Make_Job_File(place.work_dir, job.device_address, job.boot_port);
    if (!job_file)
        return Nothing_Sent(job, Text(kTextJobNotWritten) + "\n" + job_file.error());
    // Run_Job_File can itself end with Nothing_Sent, when the job cannot be written or the
    // uploader cannot start; those Failure outcomes keep the file.
    UpdateProgress::Outcome outcome = Run_Job_File(place, job, *job_file, observer);
    // A kept file is named to the observer by its full path, so the user can find what was asked.
    if (Keep_Or_Remove_Job_File(*job_file, outcome))
        observer.Step(Text(kTextJobKept) + Path_Text(*job_file));
    return outcome;
}

} // namespace gx
