/*
 * Reads the two images a device holds and keeps them in a new folder of the backups directory, or
 * reads such a folder's images back for a restore. Keep_Device_Backup reads both banks from the
 * device, makes the backups directory, picks a free folder name from the host, port and current
 * UTC second, and tries to rebuild the images into documents. When they rebuild, the documents are
 * written with the holder. When they do not, only the bin folder with the pair and its record is
 * written. Read_Backup_Images refuses any pair that Read_Bank_Pair cannot vouch for by a record.
 */
#include "device/device_backup.h"

#include "common/file_io.h"
#include "device/device_reader.h"
#include "device/image_inverse.h"
#include "project/project_files.h"

#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace gx {

namespace fs = std::filesystem;

namespace {

// A folder name of `backups_dir` that does not exist yet: `name`, else `name`-2, -3, ...
fs::path Unused_Folder(const fs::path &backups_dir, const std::string &name) {
    // The loop checks `name`, then `name`-2 up to `name`-999, returning the first that is absent.
    // For example, when "H-P-S" and "H-P-S-2" exist, "H-P-S-3" is returned.
    fs::path folder = backups_dir / name;
    for (int n = 2; n < 1000; ++n) {
        std::error_code ec;
        // symlink_status is used so that a symbolic link of that name, even one pointing nowhere,
        // counts as taken instead of being followed.
        if (!fs::exists(fs::symlink_status(folder, ec)))
            return folder;
        folder = backups_dir / (name + "-" + std::to_string(n));
    }
    return folder; // taken too: the writer below refuses it with the reason
}

// Images that do not rebuild to documents are still what the device held: they are kept alone
// in the bin folder with their record, which is all a restore needs.
Status Write_Images_Only(const fs::path &folder, const std::string &bank1,
                         const std::string &bank2) {
    const fs::path bin = folder / kBinFolder;
    std::error_code ec;
    fs::create_directories(bin, ec);
    if (ec)
        return Failure{Path_Text(bin) + " cannot be created: " + ec.message()};
    const std::string record = Bank_Record_Text(bank1, bank2);
    if (Status written = Write_Files_Atomic(Bank_Pair_Files(bin, bank1, bank2, record)); !written) {
        // A failed write removes the whole new folder, so that no folder holding a partial pair is
        // left to be taken for a backup. The removal's own error is dropped, and the write's
        // failure is what is returned.
        fs::remove_all(folder, ec);
        return written;
    }
    return Status::Ok();
}

} // namespace

std::string Backup_Folder_Name(std::string_view host, std::string_view port,
                               std::chrono::system_clock::time_point when) {
    // gmtime_r gives the UTC fields. The stamp is 16 characters plus its zero, well within the
    // 32-byte buffer.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(host) + "-" + std::string(port) + "-" + stamp;
}

Result<KeptBackup> Keep_Device_Backup(const fs::path &backups_dir, const BackupSource &source,
                                      std::string_view holder) {
    DeviceReadOptions options;
    options.secondary_port = source.secondary_port;
    Result<DeviceImages> images = Read_Device_Images(source.host, source.port, options);
    if (!images)
        return Failure{images.error()};
    KeptBackup kept;
    kept.identity = images->identity;
    // The backups directory is made only after the device was read. A device that cannot be read
    // therefore leaves nothing on disk.
    std::error_code ec;
    fs::create_directories(backups_dir, ec);
    if (ec)
        return Failure{Path_Text(backups_dir) + " cannot be created: " + ec.message()};
    kept.folder =
        Unused_Folder(backups_dir, Backup_Folder_Name(source.host, std::to_string(source.port),
                                                      std::chrono::system_clock::now()));
    // When the rebuild fails, its error is not reported: the images alone are kept, and
    // `documents` stays false.
    Result<RebuiltConfiguration> rebuilt = Rebuild_Configuration(images->bank1, images->bank2);
    if (rebuilt) {
        if (Status written = Write_Rebuilt_Configuration(kept.folder, *rebuilt, holder); !written)
            return Failure{written.error()};
        kept.documents = true;
        return kept;
    }
    if (Status written = Write_Images_Only(kept.folder, images->bank1, images->bank2); !written)
        return Failure{written.error()};
    return kept;
}

Result<BankPair> Read_Backup_Images(const fs::path &backup) {
    Result<BankPair> pair = Read_Bank_Pair(backup / kBinFolder);
    if (!pair)
        return pair;
    // This check is stricter than Read_Bank_Pair, which accepts an unrecorded pair. A restore
    // needs proof that both images come from the same read.
    if (!pair->recorded)
        return Failure{Path_Text(backup / kBinFolder) +
                       " holds two images without their record "
                       "(" +
                       std::string(kBankRecordFileName) +
                       "): it cannot be told that they are one backup"};
    return pair;
}

} // namespace gx
