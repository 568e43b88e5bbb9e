#pragma once

class QAbstractButton;

namespace gx {

// Enter (Return, or Enter on the keypad) presses `button` while it has the keyboard focus, as
// Space does and as on every button of the desktop. The buttons of the table windows and the
// update window are no default buttons (Enter in a table, a cell editor or a field must not
// fire OK or start an update), and a button that is neither a default nor an auto-default
// button passes Enter on to its window, where nothing takes it.
void Enter_Presses_Button(QAbstractButton *button);

} // namespace gx
