/*
 * Takes a per-device lock that does not wait, so that two updates of one device from this computer
 * cannot overlap. Lock_Device_For_Update builds the lock file's path from host and boot port
 * through Device_Lock_File, which makes the name safe with Device_File_Name_Part. It then creates
 * the shared lock folder if it is missing and calls Try_Lock. AdvisoryFileLock owns the open
 * descriptor that carries the flock, and a move hands that descriptor over, so only one object
 * ever closes it. The state returned tells held, busy or unavailable, and an unavailable lock
 * carries the system's reason.
 */
#include "device/device_update_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace gx {

// Destruction goes through Release, so a held lock is let go when the object ends.
AdvisoryFileLock::~AdvisoryFileLock() {
    Release();
}

// The moved-from object keeps no descriptor and becomes Unavailable, so its destructor closes
// nothing and its Held() turns false.
AdvisoryFileLock::AdvisoryFileLock(AdvisoryFileLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_state(std::exchange(other.m_state, State::Unavailable)), m_error(std::move(other.m_error)) {
}

// The self check matters because Release would otherwise close the very descriptor that is then
// copied back. Release runs first, so a lock this object held is let go before it takes the
// other's.
AdvisoryFileLock &AdvisoryFileLock::operator=(AdvisoryFileLock &&other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::Unavailable);
        m_error = std::move(other.m_error);
    }
    return *this;
}

// This can be called more than once, since m_fd is -1 after the first call. Held becomes
// Unavailable, but a Busy state and any error text stay as they were.
void AdvisoryFileLock::Release() {
    if (m_fd >= 0)
        ::close(m_fd); // closing the only descriptor lets the lock go
    m_fd = -1;
    if (m_state == State::Held)
        m_state = State::Unavailable;
}

// Each failure returns an object without a descriptor. An open failure or an unexpected flock
// error gives Unavailable with "path: reason", and a lock already taken gives Busy with an empty
// error. O_NOFOLLOW refuses a symbolic link as the last part of the path.
AdvisoryFileLock AdvisoryFileLock::Try_Lock(const std::filesystem::path &path) {
    AdvisoryFileLock lock;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        lock.m_error = path.string() + ": " + std::strerror(errno);
        return lock;
    }
    // Another user's update of the same device must be able to open the file too.
    ::fchmod(fd, 0666);
    // LOCK_NB makes a lock that is already taken fail at once with EWOULDBLOCK instead of waiting
    // for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which could overwrite it.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            lock.m_state = State::Busy;
            return lock;
        }
        lock.m_error = path.string() + ": " + std::strerror(error);
        return lock;
    }
    lock.m_fd = fd;
    lock.m_state = State::Held;
    return lock;
}

std::string Device_File_Name_Part(std::string_view host, std::string_view boot_port) {
    std::string part;
    for (const char c : std::string(host) + "-" + std::string(boot_port)) {
        const bool kept = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
        part += kept ? c : '_';
    }
    return part;
}

std::filesystem::path Device_Lock_File(std::string_view host, std::string_view boot_port) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        dir = "/tmp";
    return dir / "gx114-device-locks" / (Device_File_Name_Part(host, boot_port) + ".lock");
}

AdvisoryFileLock Lock_Device_For_Update(std::string_view host, std::string_view boot_port) {
    const std::filesystem::path file = Device_Lock_File(host, boot_port);
    const std::filesystem::path dir = file.parent_path();
    // Made once for every user of the computer: writable by all, each file its owner's
    // (as the temporary folder itself).
    if (::mkdir(dir.c_str(), 01777) == 0)
        ::chmod(dir.c_str(), 01777);
    return AdvisoryFileLock::Try_Lock(file);
}

} // namespace gx
