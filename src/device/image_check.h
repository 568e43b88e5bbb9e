#pragma once

#include "common/result.h"

#include <filesystem>

namespace gx {

// The variable table of a configuration folder, loaded as its editor loads it, must pass the
// editor's check before it is compiled: a document written before the check knew a rule (or
// by hand) would otherwise reach the device as something else than the table shows. The
// failure carries the editor's message; a missing document passes.
Status Check_Variable_Document(const std::filesystem::path &conf_dir);

} // namespace gx
