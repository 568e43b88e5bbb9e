#include "cli/commands.h"

#include "app/editor_registry.h"
#include "common/file_io.h"
#include "common/printable_text.h"
#include "project/project_files.h"

#include <filesystem>
#include <ostream>

namespace gx::cli {

namespace {

namespace fs = std::filesystem;

// The editor whose check covers a document, or null.
const EditorDescriptor *Checker_Of(const std::vector<EditorDescriptor> &editors, ProjectFile file) {
    for (const EditorDescriptor &editor : editors)
        if (editor.document == file && Has_Document_Check(editor))
            return &editor;
    return nullptr;
}

} // namespace

int Check(const std::vector<std::string> &args, Io io) {
    return Check_Documents(args, Editors(), io);
}

int Check_Documents(const std::vector<std::string> &args,
                    const std::vector<EditorDescriptor> &editors, Io io) {
    if (args.size() != 1) {
        io.err << "usage: gx114 check DIR\n";
        return kExitUsage;
    }
    if (const auto problem = Configuration_Folder_Problem(args[0])) {
        io.err << "gx114 check: " << Printable_Lines(*problem) << '\n';
        return kExitFailure;
    }
    const fs::path dir = Path_From_Utf8(args[0]);
    int exit_code = 0;
    // Documents in the configuration's document order.
    for (std::size_t i = 0; i < kProjectFileCount; ++i) {
        const EditorDescriptor *editor = Checker_Of(editors, static_cast<ProjectFile>(i));
        if (editor == nullptr)
            continue;
        const std::string name(kProjectFileNames[i]);
        const fs::path path = dir / name;
        // A missing document means its editor's defaults; one that exists but cannot be read
        // is a failure, never skipped.
        const auto present = Read_File_If_Present(path);
        if (present && !*present)
            continue;
        const DocumentFindings checked =
            present ? Check_Document_And_Warnings(*editor, path)
                    : DocumentFindings{Document_Failure(present.error()), {}};
        if (checked.failure) {
            io.out << name << ": " << Printable_Lines(checked.failure->message) << '\n';
            exit_code = 1;
        } else {
            io.out << name << ": OK\n";
        }
        // What reaches the device otherwise than the editor shows it: told, never a failure.
        for (const CheckFailure &warning : checked.warnings)
            io.out << name << ": warning: " << Printable_Lines(warning.message) << '\n';
    }
    return exit_code;
}

} // namespace gx::cli
