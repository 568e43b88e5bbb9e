/*
 * Picks the program's font size from the desktop's, applies the font, and grows designed heights
 * with it.
 */
#include "widgets/program_font.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace gx {

int Followed_Point_Size(double desktop_points) {
    // Written as !(x > 0) so that NaN also falls back to the design size.
    if (!(desktop_points > 0))
        return kProgramFontPointSize;
    // For example, 10.6 points rounds to 11, 7 rises to 9 and 20 falls to 14.
    return std::clamp(static_cast<int>(std::lround(desktop_points)), kProgramFontPointSize,
                      kLargestProgramFontPointSize);
}

QFont Program_Font(int point_size) {
    QFont font(kProgramFontFamily, point_size);
    // A missing family falls back to a sans-serif face rather than to the platform's choice.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void Apply_Program_Font(int point_size) {
    QApplication::setFont(Program_Font(point_size));
}

int Line_Height(int designed) {
    // Only growth counts: a line shorter than the 9-point line leaves the designed height
    // unchanged.
    const int grown = QFontMetrics(QApplication::font()).height() -
                      QFontMetrics(Program_Font(kProgramFontPointSize)).height();
    return designed + std::max(0, grown);
}

} // namespace gx
