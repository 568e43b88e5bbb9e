#pragma once

#include <QString>

class QAbstractButton;
class QLabel;
class QTabWidget;
class QWidget;

namespace gx {

// Captions that fit their controls in every language.
//
// Set_Fitted_Text is how a window gives a label, button, check box or radio button its caption
// from the text table:
// - a control that a layout places is only given its text: the layout makes it as wide as the
//   text needs;
// - a control of fixed place and size keeps its size when the text fits. A left-aligned one (a
//   label, check box or radio button) that is too narrow grows to the right as far as the
//   text needs, up to 4 pixels before the next control on its line, or up to its parent's edge
//   less its own left margin;
// - a push button tall enough for two lines of its caption (the main window's steps) breaks a
//   caption that is too wide at a blank: the longest first line that fits, then the rest;
// - what still does not fit is elided at its end ("...") and the full text becomes the tooltip,
//   followed by the control's hint when it has one. A text that fits is shown whole with the
//   hint alone as tooltip. Nothing is ever cut at both ends, as a centred caption wider than
//   its control would be.
// The control keeps its full text and is fitted again whenever the window's code gives it
// another width or font, so the order of placing and captioning does not matter.
void Set_Fitted_Text(QAbstractButton *button, const QString &text, const QString &hint = {});
void Set_Fitted_Text(QLabel *label, const QString &text, const QString &hint = {});

// A page caption of a tab widget: the tab bar elides captions it cannot hold (no scroll
// arrows that would hide whole pages) and each tab's tooltip is its whole caption.
void Set_Fitted_Tab_Text(QTabWidget *tabs, int index, const QString &text);

// The width in pixels that `control`'s style gives it for `text`: the text's advance in the
// control's font plus the frame, padding, check indicator or icon drawn around it (a push
// button without the style's minimum button width).
int Caption_Width(const QWidget *control, const QString &text);

// How many lines of caption `control` shows: 2 for a push button whose height the style finds
// enough for two lines, else 1.
int Caption_Lines(const QWidget *control);

// The whole caption last given by Set_Fitted_Text (what the tooltip holds when the control
// shows it elided); the control's plain text for a control never fitted.
QString Fitted_Full_Text(const QWidget *control);

// Whether Set_Fitted_Text gave `control` its caption, and the caption as the control shows it
// (elided, broken into lines), without the mark of a mnemonic.
bool Is_Fitted(const QWidget *control);
QString Fitted_Shown_Text(const QWidget *control);

// Whether a layout places `control` (its width then follows its text).
bool Placed_By_Layout(const QWidget *control);

} // namespace gx
