#pragma once

#include "common/result.h"
#include "project/project_files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gx {

// The model a configuration was made for, recorded in a small file of the program's own in the
// configuration folder (kConfigurationModelFileName). The gateway never receives it and older
// versions of the program never read it: a configuration made before it existed simply has
// none.

// Writes the model code (one line) into the configuration folder `conf_dir`.
Status Record_Configuration_Model(const std::filesystem::path &conf_dir,
                                  std::string_view model_code);

// The model code recorded in `conf_dir`: nothing when there is no record, or when the record
// cannot be read or names no model of the family (the configuration then opens as before).
std::optional<std::string> Configuration_Model(const std::filesystem::path &conf_dir);

// The model of `conf_dir` when it is recorded and differs from `running_model`: opening it asks
// first. Nothing for a configuration of the running model or without record.
std::optional<std::string> Other_Model_Of(const std::filesystem::path &conf_dir,
                                          std::string_view running_model);

} // namespace gx
