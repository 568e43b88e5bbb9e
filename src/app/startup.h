#pragma once

#include "common/result.h"
#include "project/app_state.h"
#include "text/shipped_languages.h"
#include "text/text_table.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// Takes the option `--model CODE` (or `--model=CODE`) out of the program's arguments: the model
// of the family the program runs as. Returns the code, empty when the option is absent (the
// build's model), and leaves the other arguments in `args`. A missing or unknown code is a
// usage error whose message lists the codes of the family.
Result<std::string> Take_Model_Option(std::vector<std::string> &args);

// Chooses the model for the whole run (the build's model for an empty code).
void Apply_Model_Option(const std::string &model_code);

// The usage line of the option: "--model CODE   run as another model of the family: GX101, ...".
std::string Model_Option_Usage();

// The workspace: `exe_dir` when files can be created there, otherwise `per_user_dir` (an
// installed copy whose folder is read-only keeps its data in the user's data folder). An
// installed copy (`installed`, see InstallLayout) always uses `per_user_dir`, also when its
// folder is writable (installed under the user's home, or run by root): the workspace's
// folders and settings do not belong among the installed programs.
std::filesystem::path Choose_Work_Dir(const std::filesystem::path &exe_dir,
                                      const std::filesystem::path &per_user_dir,
                                      bool installed = false);

// Sets the workspace paths from `work_dir` and creates MASTER, PROJECTS and LANGUAGE when
// missing. Returns one line per folder that is not there afterwards ("<folder>: <reason>"):
// the workspace itself when it is missing, else MASTER and PROJECTS (a LANGUAGE that cannot be
// made is reported by the shipped languages' copy); empty when the workspace is whole.
std::vector<std::string> Prepare_Workspace(AppState &state, const std::filesystem::path &work_dir);

// The message a user is shown when the workspace is not whole: what cannot be kept, then one
// folder a line. Told instead of the failures it causes (the shipped languages that could not
// be copied into a LANGUAGE folder that is not there).
std::string Workspace_Message(const std::vector<std::string> &problems);

// What the start-up could not do, for the user to see once the main window is up: the
// workspace's folders, or else the shipped languages' copy.
struct StartupProblems {
    std::vector<std::string> workspace;
    ShippedLanguagesCopy shipped;
    // The one message to show (empty when there is nothing to tell).
    std::string Message() const;
};

// Copies the language files and flags the program ships (state.installed's folder) into the
// workspace's LANGUAGE, each only where that folder holds nothing of its name: a user's own
// file is never replaced. Runs before the language is loaded, so that a stored language whose
// file comes with the program loads at once.
ShippedLanguagesCopy Copy_Shipped_Languages(const AppState &state);

// Reads the settings document of the workspace (all defaults when it is missing or
// malformed) and resets the open configuration and the device update choices.
void Read_Startup_Settings(AppState &state);

// Opens the stored configuration when its folder still exists and it was not made for another
// model than the running one; otherwise none is open while Conf_Name keeps the stored name, so
// that it is written back unchanged (and the right model reopens it). Then Set_Files.
// Returns the recorded model of a configuration withheld as another model's: as with Open
// Configuration, only the user opens it, when asked (Open_Configuration).
std::optional<std::string> Restore_Last_Configuration(AppState &state);

// The whole start-up of the state in its order: workspace, shipped languages, settings,
// language, last configuration and document paths. Returns what could not be done.
StartupProblems Start_Up(AppState &state, TextTable &texts, const std::filesystem::path &work_dir);

} // namespace gx
