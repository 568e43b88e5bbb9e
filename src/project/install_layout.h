#pragma once

#include <filesystem>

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

    std::filesystem::path Master_Dir() const;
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

// The install layout around an executable in `exe_dir` (paths without "." or ".." parts).
InstallLayout Install_Layout_Of(const std::filesystem::path &exe_dir);

// `workspace_file` when it exists; otherwise the file of the same name in `installed_dir`
// when that exists; otherwise `workspace_file`, so that a message about the missing file
// names the place where the user is expected to put it. An empty `installed_dir` is not
// looked at.
std::filesystem::path Workspace_Or_Installed(const std::filesystem::path &workspace_file,
                                             const std::filesystem::path &installed_dir);

} // namespace gx
