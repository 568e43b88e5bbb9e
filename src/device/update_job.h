#pragma once

#include "common/check_failure.h"
#include "common/result.h"
#include "project/install_layout.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// What the update writes: 0 firmware and configuration, 1 firmware, 2 configuration.
enum class UpdateOption { Firmware_And_Configuration = 0, Firmware = 1, Configuration = 2 };

inline constexpr std::string_view kUpdateJobFileName = "Ethernet_Update.xml";
inline constexpr std::string_view kFirmwareFileName = "SimGX114.sim";
#ifdef _WIN32
inline constexpr std::string_view kUploaderFileName = "Ethernet_Update.exe";
#else
inline constexpr std::string_view kUploaderFileName = "Ethernet_Update";
#endif

// Device addresses the job gives the uploader.
inline constexpr std::string_view kFirmwareStartAddress = "0x8000";
inline constexpr std::string_view kBank1StartAddress = "0x07000";
inline constexpr std::string_view kBank2StartAddress = "0x80000";

struct UpdateJob {
    std::string device_address; // the four address fields joined with ".", as typed
    int option = 0;             // UpdateOption as its list index
    bool read_back = true;
    std::filesystem::path firmware_file;
    // Every place the firmware file was looked for, in order (a message about a missing file
    // names them all); empty: `firmware_file` alone.
    std::vector<std::filesystem::path> firmware_places;
    std::filesystem::path bank1_file;
    std::filesystem::path bank2_file;
    // The device's boot ports; another port only for a device simulator on loopback.
    std::string boot_port = "2008";
    std::string boot_port_sec = "2007";
};

// The job of an update from the firmware folder (MASTER of the workspace) and a configuration
// folder (bank files in bin).
UpdateJob Make_Update_Job(const std::filesystem::path &master_dir,
                          const std::filesystem::path &conf_dir, const std::string &address,
                          int option, bool read_back);

// The uploader program to run: the workspace's copy when it holds one (a build, whose
// workspace is bin/ where the uploader is built), otherwise the installed copy's.
std::filesystem::path Uploader_Program(const std::filesystem::path &work_dir,
                                       const InstallLayout &installed);

// The firmware image an update writes: the first of Firmware_Places that holds it; the
// workspace's path when none does.
std::filesystem::path Firmware_File(const std::filesystem::path &master_dir,
                                    const InstallLayout &installed);

// Every place Firmware_File looks in, in order: the workspace's MASTER, then the installed
// copy's firmware folders (InstallLayout::Firmware_Dirs).
std::vector<std::filesystem::path> Firmware_Places(const std::filesystem::path &master_dir,
                                                   const InstallLayout &installed);

// Whose words a message about the update speaks: the window's ("choose Configuration") or
// the command's ("--option 2").
enum class UpdateFront { Window, Command };

// Whether the job writes the firmware file, and the configuration (the two bank files). An
// index outside the list writes what the first entry writes.
bool Writes_Firmware(const UpdateJob &job);
bool Writes_Configuration(const UpdateJob &job);

// What makes an update impossible before anything is sent, with the message for the user:
// Nothing when the update can start. For an option that writes the firmware, the firmware file
// missing, not a regular file (a folder, a pipe, a link to a device), empty or larger than the
// device's firmware area (the message names the file); for an option that writes the
// configuration, a parameter document `par_gen_file` that was never saved, or bank files that
// differ from the record compiled with them (Check_Bank_Pair). A missing firmware file is
// told with every place it was looked for. What to do instead is said in `front`'s words.
std::optional<CheckFailure> Check_Update_Can_Start(const UpdateJob &job,
                                                   const std::filesystem::path &par_gen_file,
                                                   UpdateFront front = UpdateFront::Window);

// The job file's text: root Ethernet_Update, the fixed header values and one Operation per
// file to write in the order of the option.
std::string Job_File_Text(const UpdateJob &job);

// Builds the job document from scratch and writes it over `path` (Ethernet_Update.xml in the
// workspace folder).
Status Compile_XML_Parameter_New_Boot(const UpdateJob &job, const std::filesystem::path &path);

} // namespace gx
