#include "common/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace gx {

namespace fs = std::filesystem;

Result<std::string> Read_File_Bytes(const fs::path &path, std::size_t max_size) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return Failure{"Cannot read " + Path_Text(path) + ": not a file"};
    const auto size = fs::file_size(path, ec);
    if (ec)
        return Failure{"Cannot read " + Path_Text(path) + ": " + ec.message()};
    if (size > max_size)
        return Failure{"Cannot read " + Path_Text(path) + ": the file is too large"};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Failure{"Cannot open " + Path_Text(path)};
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

Status Write_File_Atomic(const fs::path &path, std::string_view bytes) {
    std::random_device random;
    const fs::path temp = path.parent_path() /
                          (path.filename().string() + ".tmp" + std::to_string(random() % 1000000));
    const std::string target_text = Path_Text(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return Failure{"Cannot write " + target_text + ": " + std::strerror(errno)};
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return Failure{"Cannot write " + target_text + ": " + std::strerror(saved)};
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        return Failure{"Cannot write " + target_text + ": " + std::strerror(saved)};
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Failure{"Cannot write " + target_text + ": " + ec.message()};
    }
    return Status::Ok();
}

std::string Path_Text(const fs::path &path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path Path_From_Utf8(std::string_view text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

} // namespace gx
