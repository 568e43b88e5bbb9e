#include "app/editor_registry.h"

#include "project/model_profile.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace gx {
namespace {

TEST(EditorRegistry, NamesButtonsDocumentsAndLanguageRanksAreUnique) {
    std::set<std::string_view> names, buttons;
    std::set<int> ranks;
    std::set<ProjectFile> documents;
    for (const EditorDescriptor &editor : Editors()) {
        EXPECT_TRUE(names.insert(editor.window).second) << editor.window;
        if (editor.language_rank >= 0) {
            EXPECT_TRUE(ranks.insert(editor.language_rank).second) << editor.window;
        }
        if (editor.document != ProjectFile::Count) {
            EXPECT_TRUE(documents.insert(editor.document).second) << editor.window;
            // A rule table is checked through its core; other editors name their check.
            EXPECT_TRUE(Has_Document_Check(editor)) << editor.window;
        }
        if (editor.tables != nullptr) {
            EXPECT_EQ(editor.tables()->schema().file, editor.document) << editor.window;
        }
    }
    for (const MainWindowButton *button : Main_Window_Buttons())
        EXPECT_TRUE(buttons.insert(button->name).second) << button->name;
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
                EXPECT_EQ(schema.columns[static_cast<std::size_t>(schema.enable_column)].cell.kind,
                          ColumnKind::Check)
                    << editor.window;
            }
            for (int c = 1; c < schema.Column_Count(); ++c) {
                if (schema.columns[static_cast<std::size_t>(c)].cell.kind != ColumnKind::Check)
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
    EXPECT_EQ(Editor_For_Button("Btn_CANopen_EDS"), nullptr); // a command, not an editor
    EXPECT_EQ(Editor_Named("TFNothing"), nullptr);
}

// The step rows after the OPC UA variables step, each row's buttons from the left.
using StepRows = std::vector<std::vector<std::string_view>>;

StepRows Model_Step_Rows(std::string_view model) {
    std::map<std::pair<int, int>, std::string_view> places;
    for (const MainWindowButton *button : Main_Window_Buttons())
        if (button->row > 3 && button->Shown_For(model))
            places[{button->row, button->column}] = button->name;
    StepRows rows;
    for (const auto &[place, name] : places) {
        rows.resize(static_cast<std::size_t>(place.first - 3));
        rows.back().push_back(name);
    }
    return rows;
}

// What each model's main window shows below the first three steps, which every model shares.
TEST(EditorRegistry, EachModelShowsItsStepRows) {
    const std::map<std::string_view, StepRows> expected = {
        {"GX104", {{"Btn_Modbus_Set_Access"}}},
        {"GX106", {{"Btn_BACnet_SetAccess"}}},
        {"GX107", {{"Btn_BACnet_Slave_SetAccess", "Btn_BACnet_EDE_File"}}},
        {"GX108", {{"Btn_CAN_Rec_Frame", "Btn_CAN_Send_Frame"}}},
        {"GX109",
         {{"Btn_PDO_CANopen"},
          {"Btn_SDO_Client_CANopen", "Btn_SDO_Server_CANopen"},
          {"Btn_CANopen_EDS"}}},
        {"GX110", {{"Btn_DNet_Net", "Btn_DNet_Offset"}}},
        {"GX112", {{"Btn_DMX_Default"}}},
        {"GX113", {{"Btn_EtherNetIP_Access"}}},
        {"GX114", {{"Btn_CreateBin"}}},
        {"GX116", {{"Btn_KNX_Access"}}},
        {"GX117", {{"Btn_MQTT_Set_Topic"}}},
        {"GX121", {{"Btn_PROFINET_XML"}}},
        {"GX122", {{"Btn_SNMP_Manager_Access"}}},
        {"GX123", {{"Btn_SNMP_Trap"}, {"Btn_SNMP_MIB"}}},
    };
    for (std::string_view model : Family_Model_Codes()) {
        const auto it = expected.find(model);
        EXPECT_EQ(Model_Step_Rows(model), it != expected.end() ? it->second : StepRows{}) << model;
    }
}

// Whatever the model, its buttons fill step rows 1 to n without a gap (n at most the eight step
// labels), each place holds one button, and every button has texts to show.
TEST(EditorRegistry, MainWindowButtonsHavePlacesAndTexts) {
    Texts().Fill_Default_Texts();
    const std::set<std::string_view> family(Family_Model_Codes().begin(),
                                            Family_Model_Codes().end());
    for (const MainWindowButton *button : Main_Window_Buttons()) {
        EXPECT_FALSE(Text(button->hint).empty()) << button->name;
        // Step buttons carry a caption; icon buttons (row 0) only a hint.
        EXPECT_EQ(button->caption >= 0, button->row > 0) << button->name;
        if (button->caption >= 0) {
            EXPECT_FALSE(Text(button->caption).empty()) << button->name;
        }
        EXPECT_GE(button->column, 0) << button->name;
        EXPECT_LT(button->column, button->row == 0 ? 5 : 2) << button->name; // Help under Close
        for (std::string_view model : button->models)
            EXPECT_TRUE(family.contains(model)) << button->name << " " << model;
        EXPECT_TRUE(std::ranges::any_of(family, [&](auto m) { return button->Shown_For(m); }))
            << button->name;
    }
    for (std::string_view model : Family_Model_Codes()) {
        std::set<std::pair<int, int>> places;
        int last_row = 0;
        for (const MainWindowButton *button : Main_Window_Buttons()) {
            if (!button->Shown_For(model))
                continue;
            EXPECT_TRUE(places.insert({button->row, button->column}).second)
                << model << " " << button->name;
            last_row = std::max(last_row, button->row);
        }
        EXPECT_LE(last_row, 8) << model;
        for (int row = 1; row <= last_row; ++row)
            EXPECT_TRUE(places.contains({row, 0})) << model << " row " << row;
    }
}

// An editor with a document is opened from a main-window step of some model, unless it is one
// of the windows that no command of the main window shows: a new table without its button, or
// with a button no model shows, fails here instead of staying out of reach. (The BACnet server
// objects have a step: the GX107's EDE export reads them.)
TEST(EditorRegistry, EveryEditorWithADocumentHasAStepOfSomeModel) {
    const std::set<std::string_view> opened_by_no_command = {"TFSetAccess",     "TFReceiveJ1939",
                                                             "TFTransmitJ1939", "TFReceiveNMEA",
                                                             "TFTransmitNMEA"};
    for (const EditorDescriptor &editor : Editors()) {
        if (editor.document == ProjectFile::Count)
            continue;
        const bool stepped = std::ranges::any_of(Family_Model_Codes(), [&](auto model) {
            return editor.button.row > 0 && editor.button.Shown_For(model);
        });
        EXPECT_EQ(stepped, !opened_by_no_command.contains(editor.window)) << editor.window;
    }
}

} // namespace
} // namespace gx
