#pragma once

#include "common/result.h"
#include "device/bank_record.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gx {

// What a device held before a write to it, kept so that the write can be undone: a
// configuration folder read from the device with the pull reader, holding the two images as
// read in its bin folder (with their record) and, where the images rebuild to documents, the
// documents too. A restore writes the images back as they are, never a compile of the
// documents, so that the device holds again exactly the bytes it held.

// The folder of a configuration's backups, beside its documents.
inline constexpr std::string_view kBackupsFolderName = "backups";

// The name of one backup of the device at `host`:`port` taken at `when`:
// "HOST-PORT-YYYYMMDDTHHMMSSZ" (UTC, no characters a file name cannot hold anywhere).
std::string Backup_Folder_Name(std::string_view host, std::string_view port,
                               std::chrono::system_clock::time_point when);

// Where the device is read from.
struct BackupSource {
    std::string host;
    std::uint16_t port = 0;
    std::optional<std::uint16_t> secondary_port; // tried when `port` does not answer
};

struct KeptBackup {
    std::filesystem::path folder;
    std::string identity;   // the device's answer to hello
    bool documents = false; // false: the images did not rebuild to documents, bin/ only
};

// Reads what the device holds and keeps it as a new folder in `backups_dir` (made when
// missing), named by Backup_Folder_Name with a "-2", "-3", ... added when a backup of the same
// second exists. Nothing is written to the device. Fails, with nothing kept, when the device
// cannot be read (it does not answer, refuses the reads as an older boot loader does, holds no
// configuration) or the folder cannot be written; the message says why.
Result<KeptBackup> Keep_Device_Backup(const std::filesystem::path &backups_dir,
                                      const BackupSource &source, std::string_view holder);

// The two images of a backup folder, as a restore writes them: both present and vouched for
// by their record, else the failure saying what is wrong with the folder.
Result<BankPair> Read_Backup_Images(const std::filesystem::path &backup);

} // namespace gx
