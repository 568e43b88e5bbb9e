#include "cli/commands.h"
#include "cli/tool_place.h"

#include "app/editor_registry.h"
#include "common/file_io.h"
#include "common/printable_text.h"
#include "project/configuration_lock.h"
#include "tables/table_csv.h"
#include "tables/table_element.h"
#include "text/language_tables.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

namespace gx::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAttributeNamesOption = "--attribute-names";

// DOCUMENT[:TABLE]: a document of the configuration folder and, for a document of several
// tables, the table by its section name (the first table when none is named).
struct TableChoice {
    const EditorDescriptor *editor = nullptr;
    std::string table_name;
};

// The rule-table editor of a document, or null.
const EditorDescriptor *Table_Editor(std::string_view document) {
    const EditorDescriptor *found = nullptr;
    for (const EditorDescriptor &editor : Editors()) {
        if (editor.tables == nullptr || editor.document == ProjectFile::Count)
            continue;
        if (Project_File_Name(editor.document) == document)
            found = &editor;
    }
    return found;
}

TableChoice Find_Table(const std::string &argument) {
    const std::size_t colon = argument.find(':');
    TableChoice choice;
    if (colon != std::string::npos)
        choice.table_name = argument.substr(colon + 1);
    choice.editor = Table_Editor(argument.substr(0, colon));
    return choice;
}

int Table_Index(const RuleTables &tables, const std::string &name) {
    if (name.empty())
        return 0;
    // By the name its document gives it (as `diff` names it), or by its grid.
    for (int t = 0; t < tables.Table_Count(); ++t) {
        if (Table_Element(tables.schema(), t) == name || tables.table_schema(t).grid_object == name)
            return t;
    }
    return -1;
}

// Loads the document of DIR as its editor does; the usage or load error is reported.
struct LoadedTable {
    std::unique_ptr<RuleTables> tables;
    int table = 0;
    fs::path document;
    // Held from before the load to after the save by a command that writes the document, so
    // that another writer's change is never read before and lost after.
    std::optional<ConfigurationLock> lock;
};

enum class Access { Read, ReadModifyWrite };

int Load_Table(const std::vector<std::string> &args, const char *verb, Io io, LoadedTable &out,
               Access access = Access::Read) {
    if (args.size() != 3) {
        io.err << "usage: gx114 table " << verb << " DIR DOCUMENT[:TABLE] FILE.csv"
               << (std::string_view(verb) == "export" ? " [--attribute-names]" : "") << '\n';
        return kExitUsage;
    }
    const fs::path dir = Path_From_Utf8(args[0]);
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        io.err << "gx114 table: not a folder: " << Printable(args[0]) << '\n';
        return kExitUsage;
    }
    const TableChoice choice = Find_Table(args[1]);
    if (choice.editor == nullptr) {
        io.err << "gx114 table: no table editor edits " << Printable(args[1]) << '\n';
        return kExitUsage;
    }
    out.tables = choice.editor->tables();
    out.table = Table_Index(*out.tables, choice.table_name);
    if (out.table < 0) {
        io.err << "gx114 table: the document has no table " << Printable(choice.table_name)
               << '\n';
        return kExitUsage;
    }
    if (access == Access::ReadModifyWrite) {
        auto lock =
            ConfigurationLock::Take(dir, std::string("gx114 table ") + verb, kCommandLockPatience);
        if (!lock) {
            io.err << Printable_Lines(lock.error()) << '\n';
            return 1;
        }
        out.lock.emplace(std::move(*lock));
    }
    const ProjectContext context(dir);
    out.document = context.Path(choice.editor->document);
    if (const Status loaded = out.tables->Load(context); !loaded) {
        io.err << Printable_Lines(loaded.error()) << '\n';
        return 1;
    }
    return 0;
}

// One line of `table list`: the document and the argument the table commands take.
struct ListedTable {
    std::string_view document;
    std::string argument;
};

std::vector<ListedTable> Listed_Tables() {
    std::vector<ListedTable> listed;
    for (const std::string_view document : kProjectFileNames) {
        const EditorDescriptor *editor = Table_Editor(document);
        if (editor == nullptr)
            continue;
        const std::unique_ptr<RuleTables> tables = editor->tables();
        if (tables->Table_Count() == 1) {
            listed.push_back({document, std::string(document)});
            continue;
        }
        for (int t = 0; t < tables->Table_Count(); ++t)
            listed.push_back(
                {document, std::string(document) + ':' + Table_Element(tables->schema(), t)});
    }
    return listed;
}

} // namespace

int Table_List(const std::vector<std::string> &args, Io io) {
    if (args.empty() || args.size() > 2) {
        io.err << "usage: gx114 table list DIR [DOCUMENT]\n";
        return kExitUsage;
    }
    if (const auto problem = Folder_Problem(args[0])) {
        io.err << "gx114 table list: " << Printable_Lines(*problem) << '\n';
        return kExitFailure;
    }
    const std::vector<ListedTable> listed = Listed_Tables();
    const bool all = args.size() == 1;
    std::string lines;
    for (const ListedTable &table : listed) {
        if (all || table.document == args[1])
            lines += table.argument + '\n';
    }
    if (lines.empty()) {
        io.err << "gx114 table list: no table editor edits " << args[1]
               << "; the documents with tables are:\n";
        std::string_view previous;
        for (const ListedTable &table : listed) {
            if (table.document != previous)
                io.err << "  " << table.document << '\n';
            previous = table.document;
        }
        return kExitUsage;
    }
    io.out << lines;
    return 0;
}

int Table_Export(const std::vector<std::string> &arguments, Io io) {
    // --attribute-names at the end adds the line of attribute names after the captions.
    std::vector<std::string> args = arguments;
    const bool names = args.size() == 4 && args[3] == kAttributeNamesOption;
    if (names)
        args.pop_back();
    LoadedTable loaded;
    if (const int code = Load_Table(args, "export", io, loaded); code != 0)
        return code;
    const CsvHeader header = names ? CsvHeader::Captions_And_Attributes : CsvHeader::Captions;
    const Status written = Write_File_Atomic(Path_From_Utf8(args[2]),
                                             Export_Table_Csv(*loaded.tables, loaded.table, header));
    if (!written) {
        io.err << Printable_Lines(written.error()) << '\n';
        return 1;
    }
    return 0;
}

int Table_Import(const std::vector<std::string> &args, Io io) {
    LoadedTable loaded;
    if (const int code = Load_Table(args, "import", io, loaded, Access::ReadModifyWrite); code != 0)
        return code;
    const Result<std::string> text = Read_File_Bytes(Path_From_Utf8(args[2]));
    if (!text) {
        io.err << Printable_Lines(text.error()) << '\n';
        return 1;
    }
    // A file exported with the captions of any language the program has is read.
    const LanguageTables languages(Language_Dirs_For(Path_From_Utf8(args[0])));
    Result<CsvImport> import =
        Read_Table_Csv(*text, *loaded.tables, loaded.table, nullptr, &languages);
    if (!import) {
        io.err << Printable_Lines(import.error()) << '\n';
        return 1;
    }
    // The lines go into the table, and the editor's check judges the table as its OK does
    // (each line and what it checks across rows: two rules of one key, a total size).
    std::optional<CheckFailure> failure;
    const std::size_t imported = import->good.size();
    if (import->bad.empty()) {
        Apply_Table_Csv(*loaded.tables, loaded.table, std::move(import->good));
        failure = loaded.tables->Controllo_dati();
    }
    if (!import->bad.empty() || failure) {
        // Read again with every line checked alone, to name every line that fails.
        std::unique_ptr<RuleTables> scratch = Find_Table(args[1]).editor->tables();
        (void)scratch->Load(ProjectContext(Path_From_Utf8(args[0])));
        import = Read_Table_Csv(*text, *loaded.tables, loaded.table, scratch.get(), &languages);
        if (!import)
            io.err << Printable_Lines(import.error()) << '\n';
        else if (!import->bad.empty())
            io.err << Bad_Lines_Text(*import);
        else if (failure)
            io.err << Printable_Lines(failure->message) << '\n';
        return 1;
    }
    if (const Status saved = loaded.tables->Save(loaded.document); !saved) {
        io.err << Printable_Lines(saved.error()) << '\n';
        return 1;
    }
    io.out << imported << " rows imported into " << Printable(args[1]) << '\n';
    return 0;
}

} // namespace gx::cli
