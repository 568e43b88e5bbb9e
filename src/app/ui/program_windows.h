#pragma once

#include "project/app_state.h"

namespace gx {

class TFZozerovFirmWare;
class WindowRegistry;
struct Platform;

// Creates every window of the program after the main window, once, in the program's fixed
// order, registers each under its class name and plugs the main window's commands that live
// in other subsystems. A window joins the program by one line here.
void Create_Program_Windows(TFZozerovFirmWare &main_window, AppState &state,
                            WindowRegistry &registry, Platform &platform);

} // namespace gx
