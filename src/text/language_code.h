#pragma once

#include <string_view>

namespace gx {

// The ISO 639-1 code of a language, named as its language file is named ("Deutsch" for
// "Deutsch.lng" gives "de"), so that the window toolkit's own texts (standard buttons, file
// dialogs, context menus) can follow the program's language. Empty for English, whose texts
// the toolkit has built in, and for a name the table does not know. ASCII letters match in any
// case ("deutsch" is "Deutsch").
std::string_view Language_Code(std::string_view language_name);

} // namespace gx
