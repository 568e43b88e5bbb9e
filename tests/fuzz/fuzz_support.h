#pragma once

// What several fuzz targets set up once per process.
#include "text/text_table.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// Removes `folder` with what it holds when the process ends normally (a fuzz run that ends, or
// a replay of the corpus in the test suite); one that crashed keeps it for a look.
inline void Remove_At_Exit(const std::filesystem::path &folder) {
    static std::vector<std::filesystem::path> folders;
    if (folders.empty())
        std::atexit([] {
            for (const std::filesystem::path &made : folders) {
                std::error_code ignored;
                std::filesystem::remove_all(made, ignored);
            }
        });
    folders.push_back(folder);
}

// A folder of this fuzz run's own for the files a target writes, in memory where the machine
// has /dev/shm, so that millions of runs neither wear a disk nor meet another run's files.
inline std::filesystem::path Fuzz_Scratch_Folder(std::string_view target) {
    namespace fs = std::filesystem;
    const fs::path shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
    const fs::path made = base / (std::string(target) + "_" + std::to_string(::getpid()));
    fs::create_directories(made);
    Remove_At_Exit(made);
    return made;
}

// The English texts, filled once: the readers' messages read them.
inline void Fill_Default_Texts_Once() {
    static const bool filled = [] {
        gx::Texts().Fill_Default_Texts();
        return true;
    }();
    (void)filled;
}
