#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace gx::test {

// How the accessibility test judges a window, through the interfaces Qt gives a screen reader
// (QAccessible), as the window stands. Each function returns what is wrong, one line each,
// naming the control by its object name (or its nearest named ancestor and its class).

// Interactive controls (buttons, check boxes, fields, lists, tables, tabs, scroll bars...) that
// are shown and whose accessible name is empty. The items inside tables, lists and drop-down
// lists are not walked: the view's own name is what a screen reader announces on entering it.
QStringList Unnamed_Controls(QWidget *window);

// Controls that Tab stops on (shown, enabled, taking focus by Tab) whose name the user cannot
// see: the accessible name must hold the text of a caption shown in the window (its own
// caption, its label, its tab, a group title, its placeholder), as speech-input users say what
// they see, or the control is tied to a shown label (a drop-down list, which Qt names by its
// value); an icon button may instead be named by the hint it shows under the pointer.
QStringList Focus_Stops_Without_Visible_Name(QWidget *window);

// A top-level window that does not present itself as a window or a dialog.
QStringList Window_Role_Problems(QWidget *window);

// Shown texts and pictures whose colours stand less than the guidelines ask against the
// colour behind them (the parent's background): the caption of a label, check box or radio
// button below 4.5:1 (3:1 when large: 18 points, or 14 points bold), a link below 4.5:1, an
// icon button that takes the focus, without caption, whose picture has less than nine tenths of
// its solid pixels at 3:1. Disabled controls and pictures that take no focus (a logo) are left
// out, as the guidelines leave them.
QStringList Colours_Below_Contrast(QWidget *window);

// Captions without their keyboard mnemonic, and mnemonics that clash: among the shown push
// buttons, tool buttons, check boxes and radio buttons with a caption and the labels tied to a
// field (their buddy), two that mark the same key (Alt and the underlined character), or one
// that marks none while a letter or digit of its caption is free (not marked by another).
QStringList Mnemonic_Problems(QWidget *window);

// Shown, enabled push buttons that take the focus and that Enter does not press. Each button is
// tried with the key itself while no button of the window acts on a press (their signals
// blocked), and it is made checkable for the moment, so that its press shows as its check.
QStringList Buttons_Enter_Does_Not_Press(QWidget *window);

// Shown grids (item views that take the focus by Tab and move between their cells by Tab) that
// Ctrl+Tab or Shift+Ctrl+Tab does not leave for another control of the window: these keys are
// the only way out of them. The window's focus is put back afterwards.
QStringList Grids_Ctrl_Tab_Does_Not_Leave(QWidget *window);

// One check of the audit over a window as it stands.
struct WindowCheck {
    const char *name;
    std::function<QStringList(QWidget *window)> problems;
};

// The checks that every window of every model passes in every state the window tests visit
// (Visit_Window_States). A further rule of the windows (Enter presses the focused button,
// Ctrl+Tab leaves a grid, the contrast of the colours) is one more entry here, and the
// registry-wide test runs it on every window with no other change.
const std::vector<WindowCheck> &Window_Checks();

} // namespace gx::test
