#pragma once

#include <QIcon>
#include <QStyle>

namespace gx {

// A standard icon of the application style that is read only when it is first drawn or
// measured, once per program for each kind and size. The style's own icons read every size of
// their picture at once; a window that places many icon buttons, most of them hidden, pays for
// none of that at creation, and only the pixmaps of the sizes drawn are kept.
QIcon Style_Icon(QStyle::StandardPixmap which);

} // namespace gx
