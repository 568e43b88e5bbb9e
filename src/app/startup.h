#pragma once

#include "project/app_state.h"
#include "text/text_table.h"

#include <filesystem>

namespace gx {

// The workspace: `exe_dir` when files can be created there, otherwise `per_user_dir` (an
// installed copy whose folder is read-only keeps its data in the user's data folder).
std::filesystem::path Choose_Work_Dir(const std::filesystem::path &exe_dir,
                                      const std::filesystem::path &per_user_dir);

// Sets the workspace paths from `work_dir` and creates MASTER, PROJECTS and LANGUAGE when
// missing (a failure to create is ignored: later file operations fail on their own).
void Prepare_Workspace(AppState &state, const std::filesystem::path &work_dir);

// Reads the settings document of the workspace (all defaults when it is missing or
// malformed) and resets the open configuration and the device update choices.
void Read_Startup_Settings(AppState &state);

// Opens the stored configuration when its folder still exists; otherwise none is open while
// Conf_Name keeps the stored name, so that it is written back unchanged. Then Set_Files.
void Restore_Last_Configuration(AppState &state);

// The whole start-up of the state in its order: workspace, settings, language, last
// configuration and document paths.
void Start_Up(AppState &state, TextTable &texts, const std::filesystem::path &work_dir);

} // namespace gx
