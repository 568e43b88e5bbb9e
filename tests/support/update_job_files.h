#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace gx::test {

// The job files of device updates left in the workspace `work` (a failed update's is kept),
// named "Ethernet_Update-<address>-<port>-XXXXXX.xml"; with `device` ("127.0.0.1-2008-") those
// of that device only. In name order.
inline std::vector<std::filesystem::path> Update_Job_Files(const std::filesystem::path &work,
                                                           const std::string &device = {}) {
    std::vector<std::filesystem::path> files;
    const std::string prefix = "Ethernet_Update-" + device;
    for (const auto &entry : std::filesystem::directory_iterator(work)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".xml"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace gx::test
