#pragma once

#include "canopen/eds_writer.h"
#include "common/result.h"
#include "project/export_report.h"

#include <filesystem>
#include <optional>
#include <string>

namespace gx {

// Writes the electronic data sheet of the configuration in `conf_dir` to `target`, replacing
// it whole, and what it holds. Nothing is written when the documents cannot be described (the
// failure says why).
Result<ExportReport> Write_EDS_File(const std::filesystem::path &conf_dir,
                                    const std::filesystem::path &target, const EdsTime &time);

// The refusal of an export of the configuration in `conf_dir` that has nothing to describe
// (neither PDO_CANopen.xml nor SDO_Server_CANopen.xml was ever saved), told before a file is
// chosen; nothing otherwise.
std::optional<std::string> EDS_Nothing_To_Export(const std::filesystem::path &conf_dir);

// The local date and time now.
EdsTime Local_EDS_Time();

} // namespace gx
