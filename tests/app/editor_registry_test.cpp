#include "app/editor_registry.h"

#include <gtest/gtest.h>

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
