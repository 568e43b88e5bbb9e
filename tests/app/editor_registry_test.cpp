#include "app/editor_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace gx {
namespace {

TEST(EditorRegistry, NamesButtonsDocumentsAndLanguageRanksAreUnique) {
    std::set<std::string_view> names, buttons;
    std::set<int> ranks;
    std::set<ProjectFile> documents;
    for (const EditorDescriptor &editor : Editors()) {
        EXPECT_TRUE(names.insert(editor.window).second) << editor.window;
        if (!editor.button.empty()) {
            EXPECT_TRUE(buttons.insert(editor.button).second) << editor.button;
        }
        if (editor.language_rank >= 0) {
            EXPECT_TRUE(ranks.insert(editor.language_rank).second) << editor.window;
        }
        if (editor.document != ProjectFile::Count) {
            EXPECT_TRUE(documents.insert(editor.document).second) << editor.window;
        }
        // A rule table is checked through its core; other editors name their check.
        if (editor.tables != nullptr) {
            EXPECT_EQ(editor.tables()->schema().file, editor.document) << editor.window;
        }
    }
    EXPECT_EQ(Editors().front().window, "TFZozerovFirmWare");
    EXPECT_EQ(Language_Order().front(), "TFZozerovFirmWare");
}

// Every box of every rule table reads alike in the grid and in the check, by its column's one
// reading; an Enable column is a box.
TEST(EditorRegistry, GridAndCheckReadEveryBoxAlike) {
    for (const EditorDescriptor &editor : Editors()) {
        if (editor.tables == nullptr)
            continue;
        std::unique_ptr<RuleTables> tables = editor.tables();
        for (int t = 0; t < tables->Table_Count(); ++t) {
            const RuleTableSchema &schema = tables->table_schema(t);
            if (schema.enable_column >= 0) {
                EXPECT_EQ(schema.columns[static_cast<std::size_t>(schema.enable_column)].kind,
                          ColumnKind::Check)
                    << editor.window;
            }
            for (int c = 1; c < schema.Column_Count(); ++c) {
                if (schema.columns[static_cast<std::size_t>(c)].kind != ColumnKind::Check)
                    continue;
                for (const char *text : {"Y", "y", " Y ", "N", "", "x"}) {
                    tables->Set_Cell(t, 1, c, text);
                    EXPECT_EQ(tables->grid(t).Is_Checked(1, c), tables->Is_Ticked(t, 1, c))
                        << editor.window << " table " << t << " column " << c << " \"" << text
                        << '"';
                }
            }
        }
    }
}

TEST(EditorRegistry, ButtonsAndNamesFindTheirEditor) {
    const EditorDescriptor *modbus = Editor_For_Button("Btn_Modbus_Set_Access");
    ASSERT_NE(modbus, nullptr);
    EXPECT_EQ(modbus->window, "TFModbus_TCP_Master_Set_Access");
    EXPECT_EQ(Editor_Named("TFSetAccess")->document, ProjectFile::ModbusM_SetAccess);
    EXPECT_EQ(Editor_For_Button(""), nullptr);
    EXPECT_EQ(Editor_For_Button("Btn_Nothing"), nullptr);
    EXPECT_EQ(Editor_Named("TFNothing"), nullptr);
}

} // namespace
} // namespace gx
