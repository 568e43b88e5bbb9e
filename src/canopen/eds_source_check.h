#pragma once

#include "common/check_failure.h"
#include "project/project_context.h"
#include "tables/rule_tables.h"

#include <filesystem>
#include <optional>

namespace gx {

// The documents the electronic data sheet describes (PDO_CANopen.xml, SDO_Server_CANopen.xml)
// are judged the same way by `gx114 check` and by `gx114 export eds`, so that the export never
// refuses what the check lets pass.

// The editor's load and check of the document, and nothing in it that its tables do not show:
// no rows beyond the tables, no rows with data after the first row without a key (the table's
// rules end there, while the data sheet would describe every row).
std::optional<CheckFailure> Check_EDS_Source(RuleTables &tables, const ProjectContext &context);

// The same for a document at `path`, with the configuration folder that holds it (the
// registry's document check of the PDO and SDO server editors).
std::optional<CheckFailure> Check_PDO_Document(const std::filesystem::path &path);
std::optional<CheckFailure> Check_SDO_Server_Document(const std::filesystem::path &path);

} // namespace gx
