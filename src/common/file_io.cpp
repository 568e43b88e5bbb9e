#include "common/file_io.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gx {

namespace fs = std::filesystem;

namespace {

std::string Cannot_Read(const fs::path &path, const std::string &reason) {
    return Path_Text(path) + " cannot be read: " + reason;
}

// The reason given for a file above the read limit, with the limit.
std::string Too_Large(std::size_t max_size) {
    constexpr std::size_t kMiB = 1024u * 1024u;
    const std::string limit = max_size % kMiB == 0 ? std::to_string(max_size / kMiB) + " MiB"
                                                   : std::to_string(max_size) + " bytes";
    return "the file is too large (more than " + limit + ")";
}

std::string Cannot_Write(const fs::path &path, const std::string &reason) {
    return "Cannot write " + Path_Text(path) + ": " + reason;
}

// Closes a descriptor when it goes out of scope, whatever the path taken.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // The result of close(2): a late write error of the file system shows here.
    int Close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int m_fd;
};

fs::path Folder_Of(const fs::path &path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The file a target path names: a symbolic link is followed (a chain of them too) so that the
// link itself stays and its target is replaced.
Result<fs::path> Resolve_Target(const fs::path &path) {
    fs::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::error_code ec;
        const fs::path link = fs::read_symlink(current, ec);
        if (ec)
            return Failure{Cannot_Write(path, ec.message())};
        current = link.is_absolute() ? link : Folder_Of(current) / link;
    }
    return Failure{Cannot_Write(path, std::strerror(ELOOP))};
}

// Whether the file a target resolves to lies in `within` (both with every link resolved; the
// file itself need not exist yet).
Status Check_Within(const fs::path &shown, const fs::path &target, const fs::path &within) {
    if (within.empty())
        return Status::Ok();
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(within, ec);
    if (ec)
        return Failure{Cannot_Write(shown, ec.message())};
    const fs::path real = fs::weakly_canonical(target, ec);
    if (ec)
        return Failure{Cannot_Write(shown, ec.message())};
    const fs::path relative = real.lexically_relative(root);
    if (!relative.empty() && *relative.begin() != "..")
        return Status::Ok();
    return Failure{Cannot_Write(shown, "a link leads out of the folder " + Path_Text(within) +
                                           ", to " + Path_Text(real))};
}

// What stands at an existing target that is not a regular file, for the refusal; nothing for
// a regular file or a name not taken yet. Renaming over a pipe, a device node or a socket would
// put a file in its place (a reader of the pipe waits on, a program using the device loses it),
// so such a target is refused and left as it is.
std::optional<std::string> Not_A_Regular_File(const fs::path &shown, const fs::path &target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return std::nullopt;
    // A folder is never replaced by a rename either: the system's own reason says it.
    if (S_ISDIR(st.st_mode))
        return std::string(std::strerror(EISDIR));
    const char *kind = S_ISFIFO(st.st_mode)   ? "a named pipe"
                       : S_ISCHR(st.st_mode)  ? "a character device"
                       : S_ISBLK(st.st_mode)  ? "a block device"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "something other";
    const std::string what =
        target == shown ? std::string("it is ") : "it leads to " + Path_Text(target) + ", ";
    return what + kind + ", not a regular file, and is left as it is";
}

std::string Random_Suffix() {
    // Names need not be hard to guess, only unlikely to meet: a small generator will do.
    static std::minstd_rand random{std::random_device{}()};
    return std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000000);
}

// Temporary files of a target are ".<name>.<pid>-<n>.tmp" (backups ".<name>.<pid>-<n>.old.tmp")
// beside it; earlier versions wrote "<name>.tmp<n>".
fs::path Temporary_Path(const fs::path &target, std::string_view kind) {
    return Folder_Of(target) /
           ("." + target.filename().string() + "." + Random_Suffix() + std::string(kind) + ".tmp");
}

bool Process_Alive(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// Removes the temporary files that a run which ended while writing `target` left behind; those
// of a process still running are left alone.
void Remove_Stale_Temporaries(const fs::path &target) {
    const std::string name = target.filename().string();
    const std::string prefix = "." + name + ".";
    const std::string legacy = name + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(Folder_Of(target), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        bool stale = false;
        if (entry.size() > prefix.size() + 4 && entry.starts_with(prefix) &&
            entry.ends_with(".tmp")) {
            long pid = 0;
            const char *digits = entry.data() + prefix.size();
            const auto parsed = std::from_chars(digits, entry.data() + entry.size(), pid);
            stale = parsed.ec == std::errc() && *parsed.ptr == '-' && pid != ::getpid() &&
                    !Process_Alive(pid);
        } else if (entry.size() > legacy.size() && entry.starts_with(legacy)) {
            stale = entry.find_first_not_of("0123456789", legacy.size()) == std::string::npos;
        }
        if (stale) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// Writes `bytes` into a new temporary file beside `target`, flushed to disk unless it is not
// `durable`, with the permission bits of the file it will replace.
Status Write_Temporary(const fs::path &target, const fs::path &shown, const fs::path &temp,
                       std::string_view bytes, bool durable = true) {
    Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    // The new content goes into a temporary file beside the target first: when that cannot be
    // made, the reason is about the folder, not about the target.
    if (fd.get() < 0)
        return Failure{Cannot_Write(shown, "no temporary file can be made in " +
                                               Path_Text(Folder_Of(temp)) + ": " +
                                               std::strerror(errno))};
    auto fail = [&](int error) {
        fd.Close();
        ::unlink(temp.c_str());
        return Failure{Cannot_Write(shown, std::strerror(error))};
    };
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd.get(), old.st_mode & 07777) != 0)
        return fail(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        written += static_cast<std::size_t>(n);
    }
    if (durable && ::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.Close() != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Failure{Cannot_Write(shown, std::strerror(error))};
    }
    return Status::Ok();
}

// Makes a rename in `folder` durable.
void Sync_Folder(const fs::path &folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

// One file of a set being replaced.
struct Staged {
    fs::path shown;  // the path the caller gave, for messages
    fs::path target; // the file actually replaced (symbolic links followed)
    fs::path temp;
    fs::path backup; // a second name of the old file while the set is replaced; empty if none
    std::optional<std::string> old_bytes; // the old content when no second name could be made
    bool existed = false;
};

// Puts the old content back (or removes the new file) after a later file of the set failed.
void Restore(const Staged &file) {
    if (!file.backup.empty()) {
        ::rename(file.backup.c_str(), file.target.c_str());
    } else if (file.old_bytes) {
        const fs::path temp = Temporary_Path(file.target, "");
        if (Write_Temporary(file.target, file.shown, temp, *file.old_bytes))
            ::rename(temp.c_str(), file.target.c_str());
    } else if (!file.existed) {
        ::unlink(file.target.c_str());
    }
}

} // namespace

Result<std::optional<std::size_t>> Read_File_Into(const fs::path &path,
                                                  const std::function<char *(std::size_t)> &room,
                                                  std::size_t max_size) {
    // Non-blocking, so that a pipe of that name is refused rather than waited on.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return std::optional<std::size_t>();
        return Failure{Cannot_Read(path, std::strerror(errno))};
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Failure{Cannot_Read(path, std::strerror(errno))};
    if (S_ISDIR(st.st_mode))
        return Failure{Cannot_Read(path, std::strerror(EISDIR))};
    if (!S_ISREG(st.st_mode))
        return Failure{Cannot_Read(path, "not a regular file")};
    if (static_cast<std::uintmax_t>(st.st_size) > max_size)
        return Failure{Cannot_Read(path, Too_Large(max_size))};
    // One byte more than the file holds, so that the end is seen without asking for more room.
    std::size_t size = static_cast<std::size_t>(st.st_size) + 1;
    char *bytes = room(size);
    std::size_t got = 0;
    for (;;) {
        if (bytes == nullptr)
            return Failure{Cannot_Read(path, std::strerror(ENOMEM))};
        if (got == size) {
            if (size > max_size)
                return Failure{Cannot_Read(path, Too_Large(max_size))};
            size += 4096; // the file grew since fstat
            bytes = room(size);
            continue;
        }
        const ssize_t n = ::read(fd.get(), bytes + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure{Cannot_Read(path, std::strerror(errno))};
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > max_size)
        return Failure{Cannot_Read(path, Too_Large(max_size))};
    return std::optional<std::size_t>(got);
}

Result<std::optional<std::string>> Read_File_If_Present(const fs::path &path,
                                                        std::size_t max_size) {
    std::string bytes;
    auto read = Read_File_Into(
        path,
        [&bytes](std::size_t size) {
            bytes.resize(size);
            return bytes.data();
        },
        max_size);
    if (!read)
        return Failure{read.error()};
    if (!*read)
        return std::optional<std::string>();
    bytes.resize(**read);
    return std::optional<std::string>(std::move(bytes));
}

Result<std::string> Read_File_Bytes(const fs::path &path, std::size_t max_size) {
    auto read = Read_File_If_Present(path, max_size);
    if (!read)
        return Failure{read.error()};
    if (!*read)
        return Failure{Cannot_Read(path, std::strerror(ENOENT))};
    return std::move(**read);
}

Status Write_File_Atomic(const fs::path &path, std::string_view bytes, const fs::path &within) {
    return Write_Files_Atomic({{path, bytes, within}});
}

Status Write_Transient_File_Atomic(const fs::path &path, std::string_view bytes) {
    return Write_Files_Atomic({{path, bytes, {}, false}});
}

Status Write_Files_Atomic(const std::vector<FileContent> &files) {
    std::vector<Staged> staged;
    auto discard = [&staged] {
        for (const Staged &file : staged) {
            ::unlink(file.temp.c_str());
            if (!file.backup.empty())
                ::unlink(file.backup.c_str());
        }
    };
    // Every new content is on disk before the first old file is replaced.
    for (const FileContent &file : files) {
        auto target = Resolve_Target(file.path);
        if (!target) {
            discard();
            return Failure{target.error()};
        }
        if (Status inside = Check_Within(file.path, *target, file.within); !inside) {
            discard();
            return inside;
        }
        if (const auto refused = Not_A_Regular_File(file.path, *target)) {
            discard();
            return Failure{Cannot_Write(file.path, *refused)};
        }
        Remove_Stale_Temporaries(*target);
        Staged next{file.path, *target, Temporary_Path(*target, ""), {}, {}, false};
        if (Status written =
                Write_Temporary(next.target, next.shown, next.temp, file.bytes, file.durable);
            !written) {
            discard();
            return written;
        }
        staged.push_back(std::move(next));
    }
    // With more than one file, each old file keeps a second name until all are replaced, so
    // that a failure can put it back.
    if (staged.size() > 1) {
        for (Staged &file : staged) {
            struct stat st {};
            file.existed = ::lstat(file.target.c_str(), &st) == 0;
            if (!file.existed || !S_ISREG(st.st_mode))
                continue;
            const fs::path backup = Temporary_Path(file.target, ".old");
            if (::link(file.target.c_str(), backup.c_str()) == 0) {
                file.backup = backup;
                continue;
            }
            auto old = Read_File_Bytes(file.target);
            if (!old) {
                discard();
                return Failure{Cannot_Write(file.shown, old.error())};
            }
            file.old_bytes = std::move(*old);
        }
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (::rename(staged[i].temp.c_str(), staged[i].target.c_str()) == 0)
            continue;
        const std::string reason = std::strerror(errno);
        for (std::size_t k = 0; k < i; ++k)
            Restore(staged[k]);
        discard();
        return Failure{Cannot_Write(staged[i].shown, reason)};
    }
    std::set<fs::path> folders;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!staged[i].backup.empty())
            ::unlink(staged[i].backup.c_str());
        if (files[i].durable)
            folders.insert(Folder_Of(staged[i].target));
    }
    for (const fs::path &folder : folders)
        Sync_Folder(folder);
    return Status::Ok();
}

bool Is_Plain_File_Name(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string Path_Text(const fs::path &path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path Path_From_Utf8(std::string_view text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

} // namespace gx
