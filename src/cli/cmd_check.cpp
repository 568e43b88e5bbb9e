#include "cli/commands.h"

#include "app/editor_registry.h"
#include "common/file_io.h"
#include "project/project_files.h"

#include <filesystem>
#include <ostream>

namespace gx::cli {

namespace {

namespace fs = std::filesystem;

// The editor whose check covers a document, or null.
const EditorDescriptor *Checker_Of(ProjectFile file) {
    for (const EditorDescriptor &editor : Editors())
        if (editor.document == file && Has_Document_Check(editor))
            return &editor;
    return nullptr;
}

} // namespace

int Check(const std::vector<std::string> &args, Io io) {
    if (args.size() != 1) {
        io.err << "usage: gx114 check DIR\n";
        return kExitUsage;
    }
    const fs::path dir = Path_From_Utf8(args[0]);
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        io.err << "gx114 check: not a folder: " << args[0] << '\n';
        return kExitUsage;
    }
    int exit_code = 0;
    // Documents in the configuration's document order.
    for (std::size_t i = 0; i < kProjectFileCount; ++i) {
        const EditorDescriptor *editor = Checker_Of(static_cast<ProjectFile>(i));
        if (editor == nullptr)
            continue;
        const std::string name(kProjectFileNames[i]);
        const fs::path path = dir / name;
        if (!fs::is_regular_file(path, error))
            continue;
        const Status status = Check_Document(*editor, path);
        if (status.ok()) {
            io.out << name << ": OK\n";
            continue;
        }
        io.out << name << ": " << status.error() << '\n';
        exit_code = 1;
    }
    return exit_code;
}

} // namespace gx::cli
