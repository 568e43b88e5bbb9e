#pragma once

// What several fuzz targets set up once per process.
#include "text/text_table.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

// A folder of this fuzz run's own for the files a target writes, in memory where the machine
// has /dev/shm, so that millions of runs neither wear a disk nor meet another run's files.
inline std::filesystem::path Fuzz_Scratch_Folder(std::string_view target) {
    namespace fs = std::filesystem;
    const fs::path shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
    const fs::path made = base / (std::string(target) + "_" + std::to_string(::getpid()));
    fs::create_directories(made);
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
