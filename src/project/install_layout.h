#pragma once

#include <filesystem>
#include <vector>

namespace gx {

// The folders of an installed copy, found relative to the executable's folder as the build's
// install layout places them: the folder of the uploader program, and the program's data
// folder with MASTER (a firmware image an administrator may put there) and LANGUAGE. The
// workspace of an installed copy is the per-user data folder, which holds neither the
// uploader nor, at first, a firmware image. All paths are empty when the executable's folder
// is unknown: then nothing but the workspace is looked at.
struct InstallLayout {
    std::filesystem::path uploader_dir;
    std::filesystem::path data_dir;
    // Where a build tree keeps the language files and flags it ships (the build copies the
    // source's data/LANGUAGE there; cmake/GxInstall.cmake). Not inside the data folder's place,
    // so that a build never counts as installed.
    std::filesystem::path build_language_dir;
    // The system's data folders that an installed copy also searches for a firmware image, in
    // the order searched (System_Data_Dirs_From_Environment); none unless set.
    std::vector<std::filesystem::path> system_data_dirs;

    std::filesystem::path Master_Dir() const;
    // Where an installed copy looks for a firmware image after the workspace's MASTER, in
    // order: the program's MASTER in each system data folder, then the package's own MASTER
    // (last, so that what an administrator puts outside the package's tree wins). Each folder
    // once; nothing for a copy that is not installed.
    std::vector<std::filesystem::path> Firmware_Dirs() const;
    // The language files and flags that come with the program, which start-up copies into the
    // workspace when missing: the data folder's LANGUAGE for an installed copy, the build's
    // folder otherwise. Empty when the executable's folder is unknown.
    std::filesystem::path Shipped_Language_Dir() const;
    // The user guide in HTML: the data folder's guide for an installed copy, the one the build
    // makes beside its languages otherwise (cmake/GxGuide.cmake). Empty when the executable's
    // folder is unknown.
    std::filesystem::path Guide_Dir() const;
    // Whether the program runs as an installed copy: its data folder exists. A build's
    // executable folder (bin/ of the build tree) has none beside it.
    bool Installed() const;
};

// The data folders where administrators and users put data for every program, in the order a
// firmware image is searched: /usr/local/share first, then $XDG_DATA_HOME (~/.local/share when
// unset or not absolute), then each absolute folder of $XDG_DATA_DIRS (/usr/local/share and
// /usr/share when unset or empty).
std::vector<std::filesystem::path> System_Data_Dirs_From_Environment();

// The install layout around an executable in `exe_dir` (paths without "." or ".." parts).
InstallLayout Install_Layout_Of(const std::filesystem::path &exe_dir);

// `workspace_file` when it exists; otherwise the file of the same name in `installed_dir`
// when that exists; otherwise `workspace_file`, so that a message about the missing file
// names the place where the user is expected to put it. An empty `installed_dir` is not
// looked at.
std::filesystem::path Workspace_Or_Installed(const std::filesystem::path &workspace_file,
                                             const std::filesystem::path &installed_dir);

} // namespace gx
