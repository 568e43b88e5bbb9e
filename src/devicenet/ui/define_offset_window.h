#pragma once

#include "devicenet/dnet_offsets.h"
#include "tables/ui/nested_tables_window.h"

namespace gx {

// The offset window of the DeviceNet master (TFDefOffset): the general window of nested tables
// over the DeviceNet offsets (the slaves of the saved network, and for the selected slave the
// array position of each input and output byte).
class TFDefOffset : public NestedTablesWindow {
    Q_OBJECT
public:
    TFDefOffset(AppState &state, QWidget *parent);

    DeviceNetOffsets &Offsets() { return static_cast<DeviceNetOffsets &>(Tables()); }
};

} // namespace gx
