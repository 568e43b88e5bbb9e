#pragma once

#include "project/app_state.h"

class QWidget;

namespace gx {

// The main window's EDS command (Build_EDS_File): a save dialog ("SaveEDS", starting in the
// configuration folder) asks for the file, then the electronic data sheet of the open
// configuration is written there, replacing a file of that name. Cancelling writes nothing; a
// configuration that cannot be described is reported and nothing is written.
void Build_EDS_File(const AppState &state, QWidget *parent);

} // namespace gx
