#pragma once

#include <QString>

#include <array>

class QLabel;
class QWidget;

namespace gx {

// Names given to the controls for screen readers. Call again after Set_Lang so that they follow
// the language.

// Ties `field` to its caption `label` (the label's mnemonic moves the focus there, and a screen
// reader announces the label with the field) and names the field by the whole `caption`, also
// when the label shows it elided.
void Name_By_Label(QLabel *label, QWidget *field, const QString &caption);

// Names the fields of one dotted address after their caption, each with its place in it:
// "IP Address (2 of 4)".
void Name_Address_Fields(const std::array<QWidget *, 4> &fields, const QString &caption);

// Presents `window`, a plain widget shown as a top-level window, to screen readers as a window
// (a plain widget presents itself as a filler). Call before anything asks for its interface.
void Present_As_Window(QWidget *window);

} // namespace gx
