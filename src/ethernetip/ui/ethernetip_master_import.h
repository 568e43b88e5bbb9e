#pragma once

#include "ethernetip/ui/ethernetip_eds_window.h"
#include "tables/ui/rule_table_window.h"

namespace gx {

// Import EDS of the EtherNet/IP scanner table: asks for an EDS file, lets the user choose one
// of its connections in `chooser` and copies its path numbers into the first free row of the
// table (EtherNetIPMasterTables::Import_Connection).
void Btn_Import_EDSClick(RuleTableWindow &window, TFEtherNEtIP_EDS *chooser);

} // namespace gx
