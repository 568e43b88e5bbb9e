#pragma once

#include "common/file_io.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace gx::test {

// The bytes of a file as they stand: what a program wrote, for a test to compare. A file that
// cannot be read gives "<the reader's reason>", so that a comparison fails and says why.
inline std::string File_Text(const std::filesystem::path &path) {
    const auto bytes = Read_File_Bytes(path);
    return bytes ? *bytes : "<" + bytes.error() + ">";
}

// Writes `text` byte for byte as the whole of a file (its folder made when missing), for a
// program under test to read.
inline void Write_Text(const std::filesystem::path &path, const std::string &text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace gx::test
