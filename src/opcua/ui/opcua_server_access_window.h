#pragma once

#include "project/app_state.h"
#include "tables/ui/rule_table_window.h"

#include <QWidget>

namespace gx {

// TFOPC_UA_Server_Access, the OPC UA Server variables editor: the generic rule-table window
// over OpcUaVariableTables with its Export NodeSet button. Its texts are set.
RuleTableWindow *Make_OPC_UA_Server_Access(AppState &state, QWidget *parent);

// Export NodeSet of the OPC UA variables window (Btn_ExportNodeSet): the tables as shown,
// unsaved edits included, after the same check as OK, into a NodeSet2 file the user names, so
// that an OPC UA client shows what the device will serve once the table is saved and the device
// updated. Does nothing unless `window` shows OpcUaVariableTables.
void Btn_ExportNodeSetClick(RuleTableWindow &window, const AppState &state);

} // namespace gx
