#pragma once

#include "common/result.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace gx {

// The lock file of a configuration folder. It stays in the folder between uses (removing a
// lock file while another process waits on it would let two holders in at once).
inline constexpr std::string_view kConfigurationLockFileName = ".gx114-configuration.lock";

// How long a writer waits for another holder of the lock before it refuses. A command line
// waits longer than a window, whose user is looking at a frozen window meanwhile.
inline constexpr std::chrono::milliseconds kCommandLockPatience{10000};
inline constexpr std::chrono::milliseconds kWindowLockPatience{2000};

// An advisory lock on one configuration folder, held by every read-modify-write of its
// documents (a window's OK, `gx114 table import`, the compile of the bank pair, a pull), so
// that two writers take turns instead of one silently undoing the other. The lock is the
// system's file lock (flock) on the folder's lock file, so it is released when the holder
// ends, however it ends; while held, the file names the holder for the message of a writer
// that gave up waiting.
class ConfigurationLock {
public:
    // Takes the lock of `conf_dir`, waiting up to `patience` for another holder. `holder` says
    // who takes it ("gx114 table import"); it is shown to a writer that waits in vain. A
    // folder where no lock file can be made (read-only, or missing), and an empty path, give a
    // lock that holds nothing: nothing can be written there anyway, and the write says why.
    static Result<ConfigurationLock> Take(const std::filesystem::path &conf_dir,
                                          std::string_view holder,
                                          std::chrono::milliseconds patience);

    ConfigurationLock(ConfigurationLock &&other) noexcept;
    ConfigurationLock &operator=(ConfigurationLock &&other) noexcept;
    ConfigurationLock(const ConfigurationLock &) = delete;
    ConfigurationLock &operator=(const ConfigurationLock &) = delete;
    ~ConfigurationLock();

    // True when the lock is really held (false for a folder without a lock file).
    bool Held() const { return m_fd >= 0; }

private:
    explicit ConfigurationLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// The message of a writer that waited in vain: the folder, who holds it, nothing written.
std::string Configuration_Busy_Message(const std::filesystem::path &conf_dir,
                                       std::string_view holder_line);

} // namespace gx
