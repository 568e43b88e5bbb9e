// The worked example of docs/rule-tables.md, compiled and run by the suite (tests/docs/).
#pragma once

#include "project/project_files.h"

namespace gx {

// A table with a new document adds the document to ProjectFile and kProjectFileNames
// (src/project/project_files.h) and names that entry here: ProjectFile::ModbusS_Registers. The
// example stays out of the program, so it stands for no document of the configuration folder
// and is loaded and saved by path.
inline constexpr ProjectFile kModbusSlaveRegistersDocument = ProjectFile::Count;

} // namespace gx
