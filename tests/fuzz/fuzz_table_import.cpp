// Any bytes as a spreadsheet file imported into a rule table. The first byte picks the project
// document (in the order of ProjectFile) and so its rule-table editor, the second its table; the rest is the file. The
// import maps the columns, checks each row with the editor's check and takes only rows that fit
// the table; what it took is a table the export writes and a second import reads back to the
// same file.
#include "app/editor_registry.h"
#include "tables/table_csv.h"
#include "text/text_table.h"
#include "fuzz_support.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Editor {
    std::unique_ptr<gx::RuleTables> tables;
    std::unique_ptr<gx::RuleTables> scratch;
};

// The rule-table editor of each project document; empty where the document is not a rule table.
std::vector<Editor> &Rule_Table_Editors() {
    static std::vector<Editor> editors = [] {
        std::vector<Editor> made(gx::kProjectFileCount);
        for (const gx::EditorDescriptor &editor : gx::Editors()) {
            if (!editor.tables || editor.document == gx::ProjectFile::Count)
                continue;
            Editor &slot = made[static_cast<std::size_t>(editor.document)];
            if (!slot.tables)
                slot = {editor.tables(), editor.tables()};
        }
        return made;
    }();
    return editors;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    Fill_Default_Texts_Once();
    if (size < 2)
        return 0;
    std::vector<Editor> &editors = Rule_Table_Editors();
    Editor &editor = editors[data[0] % editors.size()];
    if (!editor.tables)
        return 0;
    gx::RuleTables &tables = *editor.tables;
    const int table = data[1] % tables.Table_Count();
    const std::string_view text(reinterpret_cast<const char *>(data) + 2, size - 2);

    tables.Reset();
    editor.scratch->Reset();
    const auto import = gx::Read_Table_Csv(text, tables, table, editor.scratch.get());
    if (!import)
        return 0;
    if (import->good.size() > static_cast<std::size_t>(tables.Row_Count(table)))
        std::abort();
    (void)gx::Bad_Lines_Text(*import);
    gx::Apply_Table_Csv(tables, table, import->good);
    (void)tables.Controllo_dati();

    const std::string exported = gx::Export_Table_Csv(tables, table);
    tables.Reset();
    const auto again = gx::Read_Table_Csv(exported, tables, table, nullptr);
    if (!again || !again->bad.empty())
        std::abort();
    gx::Apply_Table_Csv(tables, table, again->good);
    if (gx::Export_Table_Csv(tables, table) != exported)
        std::abort();
    return 0;
}
