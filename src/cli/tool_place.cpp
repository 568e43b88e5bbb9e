#include "cli/tool_place.h"

#include "project/install_layout.h"

#include <system_error>

namespace gx::cli {

namespace fs = std::filesystem;

fs::path Whole_Path(const fs::path &dir) {
    std::error_code ec;
    fs::path whole = fs::absolute(dir, ec).lexically_normal();
    if (ec)
        return dir;
    if (whole.filename().empty() && whole.has_relative_path())
        whole = whole.parent_path(); // "PROJECTS/A/" ends in a separator
    return whole;
}

fs::path Workspace_Of(const fs::path &conf_dir) {
    const fs::path dir = Whole_Path(conf_dir);
    if (dir.parent_path().filename() != "PROJECTS")
        return {};
    return dir.parent_path().parent_path();
}

fs::path Tool_Dir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

std::vector<fs::path> Language_Dirs_For(const fs::path &conf_dir) {
    std::vector<fs::path> dirs{Install_Layout_Of(Tool_Dir()).Shipped_Language_Dir()};
    if (const fs::path workspace = Workspace_Of(conf_dir); !workspace.empty())
        dirs.push_back(workspace / "LANGUAGE");
    return dirs;
}

} // namespace gx::cli
