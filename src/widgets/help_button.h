#pragma once

#include <functional>

class QPushButton;
class QWidget;

namespace gx {

// Help where the user is: F1 anywhere in a window and a Help button beside the window's
// closing buttons (OK, Cancel, Close) both run the window's help, which opens its page of the
// user guide. Given to every window of the program in one place, when the windows are made.

// Gives `window` its F1 key and Help button ("Btn_Help"), both running `open`. The button
// joins the row that holds the window's closing buttons, after the last of them; in a window
// whose buttons stand at fixed places it stands left of the first of them. A window that makes
// its buttons at its first show gets its Help button then; one without such buttons gets the
// key alone. Returns the button (owned by the window) or null when it is not made yet.
QPushButton *Add_Help(QWidget *window, std::function<void()> open);
// The F1 key alone, for a window that shows its help button its own way (the main window's
// icon row).
void Add_Help_Key(QWidget *window, std::function<void()> open);

// The Help button's caption and hint from the text table (at creation and after every change
// of language); nothing for a window without one.
void Set_Help_Texts(QWidget *window);

} // namespace gx
