/*
 * Builds the offset window as the general nested-tables window over a new DeviceNetOffsets engine.
 */
#include "devicenet/ui/define_offset_window.h"

#include <memory>

namespace gx {

TFDefOffset::TFDefOffset(AppState &state, QWidget *parent)
    : NestedTablesWindow(state, std::make_unique<DeviceNetOffsets>(), parent) {}

} // namespace gx
