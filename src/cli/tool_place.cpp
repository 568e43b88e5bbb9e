/*
 * Finds the running tool's folder and the workspace folders a command works in, all from paths and
 * the environment. Whole_Path normalizes a configuration folder so that Workspace_Of can test
 * whether its parent is named "PROJECTS". Tool_Dir feeds both Program_Workspace and
 * Language_Dirs_For, which pass it to the install layout.
 */
#include "cli/tool_place.h"

#include "app/startup.h"
#include "project/install_layout.h"

#include <cstdlib>

#include <system_error>

namespace gx::cli {

namespace fs = std::filesystem;

fs::path Whole_Path(const fs::path &dir) {
    std::error_code ec;
    fs::path whole = fs::absolute(dir, ec).lexically_normal();
    // When the absolute path cannot be formed, the input comes back as given, not normalized.
    if (ec)
        return dir;
    // The root keeps its separator: "/" has an empty filename but no relative path.
    if (whole.filename().empty() && whole.has_relative_path())
        whole = whole.parent_path(); // "PROJECTS/A/" ends in a separator
    return whole;
}

fs::path Workspace_Of(const fs::path &conf_dir) {
    const fs::path dir = Whole_Path(conf_dir);
    // For example "/w/PROJECTS/A" gives "/w", while "/w/A/B" gives an empty path.
    if (dir.parent_path().filename() != "PROJECTS")
        return {};
    return dir.parent_path().parent_path();
}

fs::path Tool_Dir() {
    std::error_code ec;
    // The Linux /proc link to the executable; when it cannot be read, an empty path tells callers
    // that no tool folder is known.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

namespace {

// The configurator's per-user data folder, as its toolkit names it for the application.
fs::path Per_User_Workspace() {
    constexpr const char *kApplicationName = "GX114 Configurator";
    // A relative or unset XDG_DATA_HOME falls through to HOME.
    const char *data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && fs::path(data_home).is_absolute())
        return fs::path(data_home) / kApplicationName;
    const char *home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return {};
    return fs::path(home) / ".local" / "share" / kApplicationName;
}

} // namespace

fs::path Program_Workspace() {
    const fs::path tool = Tool_Dir();
    if (tool.empty())
        return {};
    return Choose_Work_Dir(tool, Per_User_Workspace(), Install_Layout_Of(tool).Installed());
}

std::vector<fs::path> Language_Dirs_For(const fs::path &conf_dir) {
    // The shipped language folder always comes first, and the workspace folder, if any, is added
    // after it.
    std::vector<fs::path> dirs{Install_Layout_Of(Tool_Dir()).Shipped_Language_Dir()};
    if (const fs::path workspace = Workspace_Of(conf_dir); !workspace.empty())
        dirs.push_back(workspace / "LANGUAGE");
    return dirs;
}

} // namespace gx::cli
