// The worked example of docs/rule-tables.md, compiled and run by the suite (tests/docs/).
#pragma once

#include "app/editor_registry.h"

namespace gx {

// The editor registry's row of the example table.
EditorDescriptor Modbus_Slave_Registers_Editor();

} // namespace gx
