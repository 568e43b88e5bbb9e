#pragma once

#include "common/check_failure.h"
#include "project/app_state.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// A configuration name must name exactly one folder directly inside PROJECTS: not empty, not
// "." or "..", and without "/", "\" or NUL (on any platform, so a name can never reach
// outside the projects folder).
bool Is_Safe_Configuration_Name(const std::string &name);

// Names of the folders directly inside `projects_dir`, in a stable order (case-insensitive).
std::vector<std::string> List_Configurations(const std::filesystem::path &projects_dir);

// Position of `name` in `names` compared without regard to case, or -1.
int Search_Open_Conf(const std::vector<std::string> &names, const std::string &name);

// Creates the configuration `name` with its empty "bin" folder and makes it the open one, or
// refuses the name and changes nothing: the failure carries the message's text number (107
// empty, 106 exists, 105 not valid). Nothing when it was created.
std::optional<CheckFailure> Create_Configuration(AppState &state, const std::string &name);

// Makes `name` the open configuration (none when empty) and recomputes the document paths.
void Open_Configuration(AppState &state, const std::string &name);

// The name of the open configuration as the folder below PROJECTS (empty when none).
std::string Current_Configuration_Folder(const AppState &state);

} // namespace gx
