#pragma once

#include "project/app_state.h"

class QWidget;

namespace gx {

class TFProfinetFileName;

// The main window's PROFINET XML command: the file name window, then a save dialog that
// starts in the configuration folder (its folder is taken, the composed name is kept), the
// overwrite question for an existing file, then the GSDML file from the saved `ParGen.xml`.
void PROFINET_XML(QWidget *parent, const AppState &state, TFProfinetFileName &window);

} // namespace gx
