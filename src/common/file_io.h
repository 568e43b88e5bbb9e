#pragma once

#include "common/result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace gx {

// Files the program reads are small documents; anything above this is refused rather than
// loaded, so a huge file given by mistake cannot exhaust memory.
inline constexpr std::size_t kMaxReadFileSize = 64u * 1024u * 1024u;

Result<std::string> Read_File_Bytes(const std::filesystem::path &path,
                                    std::size_t max_size = kMaxReadFileSize);

// Writes `bytes` whole: a temporary file beside the target is written and flushed, then
// renamed over the target, so the target is either the old file or the new one, never torn.
Status Write_File_Atomic(const std::filesystem::path &path, std::string_view bytes);

// A path as UTF-8 text, for messages and for the documents that store paths.
std::string Path_Text(const std::filesystem::path &path);
std::filesystem::path Path_From_Utf8(std::string_view text);

} // namespace gx
