#pragma once

#include <filesystem>
#include <vector>

namespace gx::cli {

// Where the tool and the configurations it is given lie.

// A folder's absolute path without "." or ".." parts or a final separator.
std::filesystem::path Whole_Path(const std::filesystem::path &dir);

// The workspace of a configuration folder <WS>/PROJECTS/<name>: WS; empty for a folder
// elsewhere.
std::filesystem::path Workspace_Of(const std::filesystem::path &conf_dir);

// The folder of the running tool, where an installed copy's uploader and data are found.
std::filesystem::path Tool_Dir();

// The workspace the configurator beside this tool uses: for an installed copy the per-user
// data folder ($XDG_DATA_HOME, else ~/.local/share, then "GX114 Configurator"), for a build
// the tool's own folder when files can be made there. Made when missing; empty when no folder
// is known.
std::filesystem::path Program_Workspace();

// The folders whose language files a command reads texts of every language from: the
// languages shipped with the tool, and the LANGUAGE folder of the workspace of `conf_dir`
// when it lies in one.
std::vector<std::filesystem::path> Language_Dirs_For(const std::filesystem::path &conf_dir);

} // namespace gx::cli
