#include "project/configuration_lock.h"

#include "common/file_io.h"
#include "text/text_table.h"

#include <cerrno>
#include <charconv>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gx {

namespace {

namespace fs = std::filesystem;

constexpr int kTextBusy = 1619; // "The configuration %s is being changed by %s (process %d)..."
constexpr int kTextBusyUnknown =
    1620; // "The configuration %s is being changed by another program..."

// How often a waiting writer tries again.
constexpr std::chrono::milliseconds kRetryInterval{20};

// The lock file opened for locking: for writing where it can be made, otherwise for reading
// (a lock file of a folder the user may only read still locks); -1 when there is none.
int Open_Lock_File(const fs::path &file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0)
        return fd;
    return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

// Names the holder in the lock file: its description on the first line, its process number on
// the second.
void Write_Holder(int fd, std::string_view holder) {
    const std::string text = std::string(holder) + '\n' + std::to_string(::getpid()) + '\n';
    if (::ftruncate(fd, 0) != 0)
        return;
    // The name only helps a message; a lock file that cannot take it still locks.
    (void)!::pwrite(fd, text.data(), text.size(), 0);
}

// The holder line and process number the lock file names (either may be missing: the holder
// may not have written them yet, or be an older program).
std::string Read_Holder(const fs::path &file) {
    auto bytes = Read_File_Bytes(file, 4096);
    return bytes ? *bytes : std::string();
}

bool Try_Lock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

std::string Configuration_Busy_Message(const fs::path &conf_dir, std::string_view holder_text) {
    const std::string folder = Path_Text(conf_dir);
    const std::size_t end = holder_text.find('\n');
    const std::string_view holder = holder_text.substr(0, end);
    long long pid = 0;
    if (end != std::string_view::npos) {
        const std::string_view digits = holder_text.substr(end + 1);
        std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    }
    if (holder.empty() || pid <= 0)
        return Fill_Words(Text(kTextBusyUnknown), {folder});
    return Fill_Words(Text_Format(kTextBusy, {pid}), {folder, holder});
}

Result<ConfigurationLock> ConfigurationLock::Take(const fs::path &conf_dir, std::string_view holder,
                                                  std::chrono::milliseconds patience) {
    // No folder (no configuration open) has nothing to lock: never a lock file in the current
    // folder.
    if (conf_dir.empty())
        return ConfigurationLock(-1);
    const fs::path file = conf_dir / kConfigurationLockFileName;
    const int fd = Open_Lock_File(file);
    if (fd < 0)
        return ConfigurationLock(-1);
    const auto give_up = std::chrono::steady_clock::now() + patience;
    while (!Try_Lock(fd)) {
        if (std::chrono::steady_clock::now() >= give_up) {
            ::close(fd);
            return Failure{Configuration_Busy_Message(conf_dir, Read_Holder(file))};
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
    Write_Holder(fd, holder);
    return ConfigurationLock(fd);
}

ConfigurationLock::ConfigurationLock(ConfigurationLock &&other) noexcept : m_fd(other.m_fd) {
    other.m_fd = -1;
}

ConfigurationLock &ConfigurationLock::operator=(ConfigurationLock &&other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

ConfigurationLock::~ConfigurationLock() {
    if (m_fd < 0)
        return;
    // The holder's name goes with the lock, so that a later refusal never names a writer that
    // has finished.
    (void)!::ftruncate(m_fd, 0);
    ::close(m_fd); // releases the lock
}

} // namespace gx
