#pragma once

#include <string>

namespace gx {

// Makes the window toolkit's own texts (the standard buttons of message boxes, the file
// dialogs, the standard context menus of edit fields) follow the program's language: installs
// the toolkit's translation of `language` (its code from Language_Code) on the application,
// in place of the one installed before. English, a language the table does not know and a
// language whose toolkit translation is not on this computer (Debian package
// qt6-translations-l10n) leave the toolkit in its built-in English. Returns whether a
// translation is installed. Run at start-up and whenever the program's language changes.
bool Apply_Toolkit_Language(const std::string &language);

} // namespace gx
