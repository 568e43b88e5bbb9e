#include "widgets/program_font.h"

#include <QApplication>

namespace gx {

QFont Program_Font() {
    QFont font(kProgramFontFamily, kProgramFontPointSize);
    // A missing family falls back to a sans-serif face rather than to the platform's choice.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void Apply_Program_Font() {
    QApplication::setFont(Program_Font());
}

} // namespace gx
