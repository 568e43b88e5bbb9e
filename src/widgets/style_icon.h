#pragma once

#include <QIcon>
#include <QStyle>

namespace gx {

// A standard icon of the application style, drawn from the picture the program ships for each
// size it is drawn at: only the one picture of the size asked is decoded, when it is first
// drawn, and no icon theme is looked up. The style's own icons look the theme up and decode
// every size of their picture at once; a window that places many icon buttons draws its first
// frame whole without paying for that. Only the pixmaps of the sizes drawn are kept.
QIcon Style_Icon(QStyle::StandardPixmap which);

// The same icon made readable on `background`: every colour of the style's picture that stands
// less than 3:1 against it is made lighter or darker as little as it takes, so a dark glyph on
// a dark window turns light and a coloured one that reads already keeps its colour.
QIcon Style_Icon(QStyle::StandardPixmap which, const QColor &background);

// The style's picture of `which` filling a square of `side` pixels at every scale of the
// screen (1 to 2): the largest picture the style has, smoothly resized, where the style itself
// would draw a small picture in the middle of a large slot.
QIcon Style_Icon_Filling(QStyle::StandardPixmap which, int side);

} // namespace gx
