#pragma once

#include <QString>

class QWidget;

namespace gx {

// Titles that name the model the program runs as and the window, so that two programs of the
// family side by side (or a message box of either) can be told apart.

// "SWGX114 Configurator" (text 2222 in the current language): the program's name for the
// running model (the application's display name too, which the desktop adds to a window's
// title unless the title already ends with it).
QString Program_Name();

// A window's title: its caption and the program's name ("Open Configuration - SWGX114
// Configurator").
QString Model_Window_Title(const QString &caption);
void Set_Model_Window_Title(QWidget *window, const QString &caption);

// The caption of a message box shown over `parent`: the title of the window it belongs to
// (which names the model and the window), or the program's name without a window.
QString Message_Box_Title(const QWidget *parent);

} // namespace gx
