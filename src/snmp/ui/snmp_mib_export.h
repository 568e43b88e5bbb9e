#pragma once

#include "project/app_state.h"

class QString;
class QWidget;

namespace gx {

// The main window's "SNMP MIB" command: asks where to save the MIB (starting in the
// configuration folder; an existing file only after Yes to text 1305), then writes the MIB of
// the configuration's saved agent table there. A failure is shown, nothing else is touched.
void Export_SNMP_MIB(AppState &state, QWidget *parent);
// The part after the save dialog: the overwrite question, then the file.
void Export_SNMP_MIB_To(AppState &state, QWidget *parent, const QString &target);

} // namespace gx
