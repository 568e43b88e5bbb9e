/*
 * Derives an installed copy's folders from the executable's folder, using relative paths the build
 * defines. It chooses between installed and build-tree places by whether the data folder exists.
 * Firmware_Dirs adds the program's MASTER under each system data folder, which
 * System_Data_Dirs_From_Environment reads from the XDG variables.
 */
#include "project/install_layout.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

// The install rules (cmake/GxInstall.cmake) give the paths from the executables' folder to the
// uploader's folder and to the data folder, so that they follow the install directories the
// package was configured with, and the path from a build's bin/ to the languages it ships.
#ifndef GX_UPLOADER_DIR_FROM_BIN
#error "GX_UPLOADER_DIR_FROM_BIN must be defined by the build (cmake/GxInstall.cmake)"
#endif
#ifndef GX_DATA_DIR_FROM_BIN
#error "GX_DATA_DIR_FROM_BIN must be defined by the build (cmake/GxInstall.cmake)"
#endif
#ifndef GX_BUILD_LANGUAGE_DIR_FROM_BIN
#error "GX_BUILD_LANGUAGE_DIR_FROM_BIN must be defined by the build (cmake/GxInstall.cmake)"
#endif

namespace gx {

namespace fs = std::filesystem;

fs::path InstallLayout::Master_Dir() const {
    // An empty data folder gives an empty path rather than a bare relative "MASTER".
    return data_dir.empty() ? fs::path() : data_dir / "MASTER";
}

std::vector<fs::path> InstallLayout::Firmware_Dirs() const {
    if (!Installed())
        return {};
    // Both sides are normalised so that a system folder which is the package's own place is
    // recognised. For example, data_dir /usr/share/x and system folder /usr/share both give
    // /usr/share/x/MASTER, which is then listed once, last.
    const fs::path own = Master_Dir().lexically_normal();
    std::vector<fs::path> dirs;
    for (const fs::path &data : system_data_dirs) {
        // Each system folder is searched under the data folder's own last name, so it follows the
        // name the package was installed under.
        const fs::path dir = (data / data_dir.filename() / "MASTER").lexically_normal();
        if (dir != own && std::ranges::find(dirs, dir) == dirs.end())
            dirs.push_back(dir);
    }
    dirs.push_back(own);
    return dirs;
}

std::vector<fs::path> System_Data_Dirs_From_Environment() {
    // /usr/local/share can appear again from the default XDG_DATA_DIRS; no duplicates are dropped
    // here, but Firmware_Dirs lists each folder once.
    std::vector<fs::path> dirs{"/usr/local/share"};
    const char *data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && fs::path(data_home).is_absolute())
        dirs.emplace_back(data_home);
    else if (const char *home = std::getenv("HOME"); home != nullptr && *home != '\0')
        dirs.push_back(fs::path(home) / ".local" / "share");
    const char *data_dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view list =
        data_dirs != nullptr && *data_dirs != '\0' ? data_dirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const fs::path dir(list.substr(0, colon));
        if (dir.is_absolute())
            dirs.push_back(dir);
        // npos marks the last entry. Empty or relative entries are skipped by the absolute check:
        // "a::/b" keeps only /b.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return dirs;
}

fs::path InstallLayout::Shipped_Language_Dir() const {
    if (Installed())
        return data_dir / "LANGUAGE";
    return build_language_dir;
}

fs::path InstallLayout::Guide_Dir() const {
    if (Installed())
        return data_dir / "guide";
    // A build tree's guide lies beside its language folder.
    return build_language_dir.empty() ? fs::path() : build_language_dir.parent_path() / "guide";
}

bool InstallLayout::Installed() const {
    std::error_code ec;
    // The error_code form makes an unreachable folder count as not installed instead of throwing.
    return !data_dir.empty() && fs::is_directory(data_dir, ec);
}

InstallLayout Install_Layout_Of(const fs::path &exe_dir) {
    // An unknown executable folder gives all-empty paths, not paths relative to the current
    // folder.
    if (exe_dir.empty())
        return {};
    return {(exe_dir / GX_UPLOADER_DIR_FROM_BIN).lexically_normal(),
            (exe_dir / GX_DATA_DIR_FROM_BIN).lexically_normal(),
            (exe_dir / GX_BUILD_LANGUAGE_DIR_FROM_BIN).lexically_normal()};
}

fs::path Workspace_Or_Installed(const fs::path &workspace_file, const fs::path &installed_dir) {
    std::error_code ec;
    // With an empty installed folder, the workspace file is returned without any further lookup.
    if (fs::is_regular_file(workspace_file, ec) || installed_dir.empty())
        return workspace_file;
    const fs::path installed = installed_dir / workspace_file.filename();
    if (fs::is_regular_file(installed, ec))
        return installed;
    return workspace_file;
}

} // namespace gx
