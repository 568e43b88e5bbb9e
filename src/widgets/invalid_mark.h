#pragma once

#include <QBrush>
#include <QString>

class QWidget;

namespace gx {

// How a value that fails its field's rule is shown while the user types: its background in
// the mark colour, the reason as its tooltip. The colour is made from the palette (its base
// colour turned towards red, as light or as dark as the base), so that it reads in light and
// dark themes alike.
QBrush Invalid_Cell_Brush();

// Marks an edit field or list with `problem` (empty: clears the mark) and keeps `hint` after it
// in the tooltip.
void Mark_Invalid(QWidget *field, const QString &problem, const QString &hint);

} // namespace gx
