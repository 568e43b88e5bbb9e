#pragma once

#include <QIcon>
#include <QStyle>

namespace gx {

// A standard icon of the application style that is read only when it is first drawn or
// measured, once per program for each kind and size. The style's own icons read every size of
// their picture at once; a window that places many icon buttons, most of them hidden, pays for
// none of that at creation, and only the pixmaps of the sizes drawn are kept.
QIcon Style_Icon(QStyle::StandardPixmap which);

// The same icon made readable on `background`: every colour of the style's picture that stands
// less than 3:1 against it is made lighter or darker as little as it takes, so a dark glyph on
// a dark window turns light and a coloured one that reads already keeps its colour.
QIcon Style_Icon(QStyle::StandardPixmap which, const QColor &background);

// The style's picture of `which` filling a square of `side` pixels at every scale of the
// screen (1 to 2): the largest picture the style has, smoothly resized, where the style itself
// would draw a small picture in the middle of a large slot.
QIcon Style_Icon_Filling(QStyle::StandardPixmap which, int side);

// The style's pictures are decoded (and on X11 looked up in the icon theme first) only after
// `window` has painted for the first time: until then the icons draw nothing, then every
// widget of the window is painted again with them. The window shows its texts and frames
// without waiting for some tens of millions of instructions of picture decoding; the icons
// follow at the next turn of the event loop. Sizes are answered as the style's icons answer
// them, so nothing moves when the pictures come.
void Show_Style_Icons_After_First_Paint(QWidget *window);

} // namespace gx
