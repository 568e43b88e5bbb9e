#pragma once

#include <QFont>

namespace gx {

// The font every window is designed for: the fixed pixel places and sizes of the controls, the
// elision of captions that do not fit and the width table that `gx114 lang check` estimates
// with (text/text_fit.h) all assume it. DejaVu Sans (Debian fonts-dejavu-core) at 9 points.
inline constexpr const char *kProgramFontFamily = "DejaVu Sans";
inline constexpr int kProgramFontPointSize = 9;

QFont Program_Font();

// Makes the program's font the application font; called before any window exists, so that
// every control and every bold or enlarged copy of its font starts from it.
void Apply_Program_Font();

} // namespace gx
