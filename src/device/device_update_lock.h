#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gx {

// An advisory lock on a file (flock): held by one process of this computer at a time, let go
// when the object goes or the process ends, however it ends. It is not handed to child
// processes.
class AdvisoryFileLock {
public:
    enum class State {
        Held,        // this object holds the lock
        Busy,        // another holder has it
        Unavailable, // the lock file cannot be made or opened: nothing is known
    };

    AdvisoryFileLock() = default;
    ~AdvisoryFileLock();
    AdvisoryFileLock(AdvisoryFileLock &&other) noexcept;
    AdvisoryFileLock &operator=(AdvisoryFileLock &&other) noexcept;
    AdvisoryFileLock(const AdvisoryFileLock &) = delete;
    AdvisoryFileLock &operator=(const AdvisoryFileLock &) = delete;

    // Takes the lock of `path` (creating the file) without waiting.
    static AdvisoryFileLock Try_Lock(const std::filesystem::path &path);

    State Lock_State() const { return m_state; }
    bool Held() const { return m_state == State::Held; }
    // Why the lock is Unavailable, with the system's reason.
    const std::string &Error() const { return m_error; }

    void Release();

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
    std::string m_error;
};

// The lock one update of a device holds on this computer, from the reachability check to the
// uploader's end: two updates of one device from this computer would write their images in
// turns (the device serves one session at a time, and a job opens one per file). The device is
// named by its address and the boot port its job names (simulators share an address). The
// locks of every user and workspace lie in one folder of the system's temporary folder, so that
// they meet whoever starts the update; updates from other computers meet the device's own
// "busy" answer instead.
AdvisoryFileLock Lock_Device_For_Update(std::string_view host, std::string_view boot_port);

// "HOST-PORT" as a part of a file name: letters, digits, "." and "-" kept, any other character
// (nothing a typed address should hold) as "_", so that the name stays in its folder.
std::string Device_File_Name_Part(std::string_view host, std::string_view boot_port);

// The lock file of a device (in the folder of every device lock).
std::filesystem::path Device_Lock_File(std::string_view host, std::string_view boot_port);

} // namespace gx
