#pragma once

#include <QFont>

namespace gx {

// The font every window is drawn in: DejaVu Sans (Debian fonts-dejavu-core) at the desktop's
// font size. The windows' fixed places and sizes are designed for 9 points, the size the width
// table that `gx114 lang check` estimates with (text/text_fit.h) assumes; a larger desktop
// font is followed up to 14 points, and the windows fit their captions to it as they fit long
// translations (taller step buttons, status lines and captions as high as a line of the font).
inline constexpr const char *kProgramFontFamily = "DejaVu Sans";
inline constexpr int kProgramFontPointSize = 9;
inline constexpr int kLargestProgramFontPointSize = 14;

// The program's size for a desktop font of `desktop_points` points (0 or less: unknown):
// rounded, and kept between the design size and the largest followed size.
int Followed_Point_Size(double desktop_points);

QFont Program_Font(int point_size = kProgramFontPointSize);

// Makes the program's font the application font; called before any window exists, so that
// every control and every bold or enlarged copy of its font starts from it.
void Apply_Program_Font(int point_size = kProgramFontPointSize);

// How many pixels a control designed `designed` pixels high for one line of the 9-point font
// needs in the application font: the designed height plus what a line of the font has grown.
int Line_Height(int designed);

} // namespace gx
