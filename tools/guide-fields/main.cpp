// Writes the field reference of every rule-table window of the program into a folder, one
// Markdown file a window ("TFKNXAccess.md"), for the build of the user guide.
#include "app/editor_registry.h"
#include "app/guide_fields.h"
#include "common/file_io.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gx114-guide-fields FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const gx::EditorDescriptor &editor : gx::Editors()) {
        if (editor.tables == nullptr)
            continue;
        std::unique_ptr<gx::RuleTables> tables = editor.tables();
        tables->Apply_Texts();
        const std::filesystem::path file = folder / (gx::Guide_Page(editor) + ".md");
        if (auto written = gx::Write_File_Atomic(file, gx::Field_Reference(*tables)); !written) {
            std::fprintf(stderr, "gx114-guide-fields: %s\n", written.error().c_str());
            return 1;
        }
    }
    return 0;
}
