#pragma once

#include <QString>

class QAbstractButton;
class QLabel;

namespace gx {

// A caption on a control of fixed size: when the text does not fit (a long translation), its
// end is elided ("...") and the full text becomes the tooltip, followed by the control's hint
// when it has one. A text that fits is shown whole with the hint alone as tooltip. Nothing is
// ever cut at both ends, as a centred caption wider than its control would be.
void Set_Fitted_Text(QAbstractButton *button, const QString &text, const QString &hint = {});
void Set_Fitted_Text(QLabel *label, const QString &text, const QString &hint = {});

} // namespace gx
