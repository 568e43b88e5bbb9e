#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

#include <vector>

class QIconEngine;
class QPainter;

namespace gx {

// An icon of PNG pictures, one for each side in `sides` (square, smallest first), named by
// `file` with "%1" standing for the side. Only the picture that serves a request is decoded,
// when it is first asked for: Qt's own icon decodes every file as it is added.
QIcon Shipped_Icon(const QString &file, std::vector<int> sides);

// The side of `sides` (smallest first, not empty) that serves a request of `pixels`: the same
// side, or the smallest larger one (resized down), or the largest there is (drawn smaller
// than asked, as an icon is never enlarged).
int Side_For(const std::vector<int> &sides, int pixels);

// Paints `engine`'s picture for the painter's screen scale in the middle of `rect`, at the
// picture's own size: what an icon engine's paint does for pictures it never enlarges.
void Paint_Centred(QIconEngine &engine, QPainter *painter, const QRect &rect, QIcon::Mode mode,
                   QIcon::State state);

} // namespace gx
