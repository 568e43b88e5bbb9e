#pragma once

#include "canopen/eds_writer.h"
#include "common/result.h"
#include "project/export_report.h"

#include <filesystem>

namespace gx {

// Writes the electronic data sheet of the configuration in `conf_dir` to `target`, replacing
// it whole, and what it holds. Nothing is written when the documents cannot be described (the
// failure says why).
Result<ExportReport> Write_EDS_File(const std::filesystem::path &conf_dir,
                                    const std::filesystem::path &target, const EdsTime &time);

// The local date and time now.
EdsTime Local_EDS_Time();

} // namespace gx
