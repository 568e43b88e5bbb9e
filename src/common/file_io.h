#pragma once

#include "common/result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// Files the program reads are small documents; anything above this is refused rather than
// loaded, so a huge file given by mistake cannot exhaust memory.
inline constexpr std::size_t kMaxReadFileSize = 64u * 1024u * 1024u;

// The bytes of a regular file. Anything else (no such file, a folder, a device or pipe, a
// symbolic link loop, no permission, too large) is a failure "<path> cannot be read: <reason>"
// with the system's reason. A pipe is never waited on.
Result<std::string> Read_File_Bytes(const std::filesystem::path &path,
                                    std::size_t max_size = kMaxReadFileSize);

// The same, for documents whose absence means "all defaults": nothing when no file of that
// name exists (a dangling symbolic link included), a failure when one exists but cannot be
// read.
Result<std::optional<std::string>> Read_File_If_Present(const std::filesystem::path &path,
                                                        std::size_t max_size = kMaxReadFileSize);

// The same reading into memory of the caller's, for bytes handed on whole without a copy:
// `room(size)` returns a block of `size` bytes that begins with the bytes read so far (it is
// asked again, for more, when the file grows while it is read; null when there is no memory).
// The result is the number of bytes read, nothing when no file of that name exists.
Result<std::optional<std::size_t>> Read_File_Into(const std::filesystem::path &path,
                                                  const std::function<char *(std::size_t)> &room,
                                                  std::size_t max_size = kMaxReadFileSize);

// Writes `bytes` whole: a temporary file beside the target is written and flushed, then
// renamed over the target and the folder flushed, so the target is either the old file or the
// new one, never torn. A target that is a symbolic link is written through (the link stays);
// an existing target keeps its permission bits. An existing target (after links) that is not a
// regular file (a folder, a named pipe, a device node, a socket) is refused with a failure
// that names what it is, and left as it is. Temporary files that an earlier run left
// behind for the same target are removed.
// `within`, when not empty, is the folder the written file belongs to (a configuration
// folder): a target that a symbolic link, or a linked folder on the way, places outside it is
// refused and nothing is written. Folders come from colleagues and archives; a link in one
// must not make a save replace a file elsewhere.
Status Write_File_Atomic(const std::filesystem::path &path, std::string_view bytes,
                         const std::filesystem::path &within = {});

// The same for a file that is read right away and is worth nothing after a crash (an update's
// job file): written and renamed whole as above, so that no reader ever sees it torn, but not
// flushed to the disk, which on a busy disk costs more than the rest of the update's start.
Status Write_Transient_File_Atomic(const std::filesystem::path &path, std::string_view bytes);

// Files that belong together (the two banks of a device image): either every one is replaced
// or, on any failure, every one keeps its old content (or stays absent).
struct FileContent {
    std::filesystem::path path;
    std::string_view bytes;
    std::filesystem::path within{}; // as for Write_File_Atomic
    bool durable = true;            // false: not flushed to the disk (Write_Transient_File_Atomic)
};
Status Write_Files_Atomic(const std::vector<FileContent> &files);

// A name that stays inside the folder it is joined to: not empty, not "." or "..", and without
// "/", "\" or a zero character. Names stored in documents (configurations, languages) are
// used as file names only when they pass.
bool Is_Plain_File_Name(std::string_view name);

// A path as UTF-8 text, for messages and for the documents that store paths.
std::string Path_Text(const std::filesystem::path &path);
std::filesystem::path Path_From_Utf8(std::string_view text);

} // namespace gx
