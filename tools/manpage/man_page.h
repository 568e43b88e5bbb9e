#pragma once

#include "usage/usage.h"

#include <string>
#include <string_view>

namespace gx::manpage {

// The manual page (section 1, man macros) of a program, written from its usage table: NAME,
// SYNOPSIS, DESCRIPTION, COMMANDS, OPTIONS, EXIT STATUS, FILES, EXAMPLES and SEE ALSO, the
// sections the table fills. `source` names the package in the page's footer.
std::string Man_Page(const usage::ProgramUsage &usage, std::string_view source);

// Text escaped for a roff text line: backslashes and minus signs escaped, a line that would
// begin with a control character guarded.
std::string Roff_Text(std::string_view text);

// A synopsis in the fonts of a manual page: command words and options bold, placeholders
// (upper-case words such as DIR or FILE.csv) italic, brackets and separators roman.
std::string Roff_Synopsis(std::string_view synopsis, std::string_view program);

} // namespace gx::manpage
