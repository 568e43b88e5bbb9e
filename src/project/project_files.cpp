#include "project/project_files.h"

namespace gx {

void ProjectFiles::Set_Files(const std::filesystem::path &conf_dir) {
    for (std::size_t i = 0; i < kProjectFileCount; ++i)
        m_paths[i] = conf_dir / kProjectFileNames[i];
}

} // namespace gx
