/*
 * Shows a value that breaks its field's rule. The field's Base and Button colours take a red tint,
 * and its tooltip holds the problem, then the hint after a blank line. An empty problem restores
 * the application palette's colours and leaves the hint alone.
 */
#include "widgets/invalid_mark.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace gx {

namespace {

constexpr int kRedHue = 0;
constexpr int kMarkSaturation = 90; // of 255: a tint, the text stays readable

QColor Mark_Colour(const QPalette &palette) {
    const QColor base = palette.color(QPalette::Base);
    // Hue 0 at the base's own value, so a dark base gives a dark red and a light base a pale one.
    return QColor::fromHsv(kRedHue, kMarkSaturation, base.value());
}

} // namespace

QBrush Invalid_Cell_Brush() {
    return QBrush(Mark_Colour(QGuiApplication::palette()));
}

void Mark_Invalid(QWidget *field, const QString &problem, const QString &hint) {
    if (field == nullptr)
        return;
    QPalette palette = field->palette();
    const QPalette standard = QGuiApplication::palette();
    // Base for edit fields, Button for drop-down lists.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
        palette.setColor(role, problem.isEmpty() ? standard.color(role) : Mark_Colour(standard));
    field->setPalette(palette);
    QString tip = problem;
    if (!hint.isEmpty())
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n\n")) + hint;
    field->setToolTip(tip);
}

} // namespace gx
