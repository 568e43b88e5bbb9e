#pragma once

#include "common/check_failure.h"
#include "common/result.h"
#include "project/project_files.h"
#include "tables/nested_tables.h"
#include "tables/rule_tables.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// Every window of the program in one table: its class name, where Change_Language reaches it,
// the document it edits, the main-window button that opens it (caption, hint, place and the
// models that show it) and the check that `gx114 check` runs on its document. The window
// creation, Change_Language, the main window's buttons and dispatch and the command-line tool
// all read this table, so an editor joins the program by one row here (and, for a window that
// is not a plain rule table, one factory in app/ui/program_windows.cpp).

// The core of a rule-table editor; the generic window shows it.
using TablesFactory = std::unique_ptr<RuleTables> (*)();
template <typename Tables> std::unique_ptr<RuleTables> Make_Tables() {
    return std::make_unique<Tables>();
}
// The core of an editor of nested tables (a table per node of another table).
using NestedTablesFactory = std::unique_ptr<NestedTables> (*)();
template <typename Tables> std::unique_ptr<NestedTables> Make_Nested_Tables() {
    return std::make_unique<Tables>();
}
// Loads a document as its editor does and runs the editor's check: the first failure (a
// document that cannot be read included), or nothing when it passes.
using DocumentCheck = std::optional<CheckFailure> (*)(const std::filesystem::path &document);
// What such a check lets pass but the user should know (a text the device holds otherwise).
using DocumentWarnings = std::vector<CheckFailure> (*)(const std::filesystem::path &document);

// A button of the main window. Step buttons stand in the step rows, numbered as the step labels
// ("Step 1" is row 1), at most two a row (column 0 on the left, 1 on the right), and show a
// caption with the hint as tooltip. Row 0 is the icon row of the title area (columns 0 to 3
// from the left): an icon with the hint as tooltip, no caption.
struct MainWindowButton {
    std::string_view name{}; // object name ("Btn_KNX_Access"); empty: no button
    int caption = -1;        // text number of the caption; -1: an icon button
    int hint = -1;           // text number of the hint
    int row = 0;
    int column = 0;
    // The models whose main window shows the button; empty: every model.
    std::vector<std::string_view> models{};

    bool Shown_For(std::string_view model_code) const;
};

struct EditorDescriptor {
    std::string_view window;                   // class and object name ("TFReceiveCAN")
    int language_rank = -1;                    // place in Change_Language's order; -1: fixed texts
    ProjectFile document = ProjectFile::Count; // Count: edits no document of its own
    MainWindowButton button{};                 // main-window button that opens it
    TablesFactory tables = nullptr;            // rule-table editors: their core
    NestedTablesFactory nested = nullptr;      // editors of nested tables: their core
    // Other editors: their document check. A rule table whose document a generator reads
    // may name the check that generator runs, so that `gx114 check` judges it the same way.
    DocumentCheck check = nullptr;
    // Other editors: what `gx114 check` tells beside their check (nothing when null).
    DocumentWarnings warnings = nullptr;
    // The user guide's page that F1 and Help open; empty: the window's own page (Guide_Page).
    std::string_view guide_page{};
};

// The windows in their creation order (the main window first).
const std::vector<EditorDescriptor> &Editors();

// The main window's commands that open no editor of their own: the device update and the file
// exports. The windows' side plugs in what each runs (TFZozerovFirmWare::Set_Command).
const std::vector<MainWindowButton> &Main_Window_Commands();

// Every main-window button of the registry (the editors' and the commands'), in the order the
// main window creates them: by row, then column; the buttons of one place in registry order.
std::vector<const MainWindowButton *> Main_Window_Buttons();

const EditorDescriptor *Editor_Named(std::string_view window);
// The user guide's page of a window (docs/guide, without the extension): the one the registry
// names, else the window's own page, named as its class.
std::string Guide_Page(const EditorDescriptor &editor);
const EditorDescriptor *Editor_For_Button(std::string_view button);
// Window names in Change_Language's order (windows with fixed texts left out).
std::vector<std::string_view> Language_Order();

// The check of a document: the editor's own check when it names one, else for a rule table
// the load and Controllo_dati of its core. Nothing when it passes or no editor checks it.
std::optional<CheckFailure> Check_Document(const EditorDescriptor &editor,
                                           const std::filesystem::path &document);
bool Has_Document_Check(const EditorDescriptor &editor);
// What the check lets pass but the user should know, for a rule table: the notes its window
// shows at show (other documents' values it could not use, rows beyond the tables), then
// RuleTables::Warnings (boxes the device reads otherwise, template keywords); for another
// editor its own warnings. Empty for a document that cannot be loaded.
std::vector<CheckFailure> Document_Warnings(const EditorDescriptor &editor,
                                            const std::filesystem::path &document);
// Both of one document, as `gx114 check` tells them; a rule-table document is loaded once.
struct DocumentFindings {
    std::optional<CheckFailure> failure;
    std::vector<CheckFailure> warnings;
};
DocumentFindings Check_Document_And_Warnings(const EditorDescriptor &editor,
                                             const std::filesystem::path &document);

} // namespace gx
