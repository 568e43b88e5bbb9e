/*
 * Derives every project document's path from a configuration folder, and tells a configuration
 * folder apart from other folders by whether any known file is present.
 */
#include "project/project_files.h"

#include <system_error>

namespace gx {

void ProjectFiles::Set_Files(const std::filesystem::path &conf_dir) {
    for (std::size_t i = 0; i < kProjectFileCount; ++i)
        m_paths[i] = conf_dir / kProjectFileNames[i];
}

bool Holds_Configuration_Document(const std::filesystem::path &conf_dir) {
    std::error_code ec;
    if (std::filesystem::exists(conf_dir / kConfigurationModelFileName, ec))
        return true;
    for (const std::string_view name : kProjectFileNames) {
        // symlink_status lets a dangling link count as present; a status error counts as absent.
        if (std::filesystem::exists(std::filesystem::symlink_status(conf_dir / name, ec)))
            return true;
    }
    return false;
}

} // namespace gx
