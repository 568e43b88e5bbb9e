#pragma once

#include <QIcon>

namespace gx {

// The program's icon (the one the desktop entry shows), in every size the package installs,
// built into the program so that a build tree shows it too.
QIcon Program_Icon();

// Makes it the icon of every window of the program: each window without one of its own takes
// the application's.
void Use_Program_Icon();

} // namespace gx
