#pragma once

#include <string>
#include <string_view>

namespace gx {

// Text that the program did not write itself (a name read from a device or a file, a path, a
// message that quotes one) as it may be printed within one line of a terminal: nothing in it
// can end the line, move the cursor or reorder what follows. Ordinary characters, accented
// ones included, stay as they are; the others are shown as escapes:
//   TAB, LF, CR                         \t \n \r
//   other C0 controls and DEL           \xNN   (ESC is \x1b)
//   C1 controls, line and paragraph
//   separators, bidirectional controls  \uNNNN
//   a byte that is not UTF-8            \xNN
// A backslash stays a backslash: the result is for reading, not for reading back.
std::string Printable(std::string_view text);

// A message of the program's own that quotes such text (a failure naming a path, a name from a
// document), as Printable shows each of its lines: its own line breaks stay (with a carriage
// return right beside one), nothing else that acts on the terminal does.
std::string Printable_Lines(std::string_view message);

// The same in double quotes, with a quote and a backslash escaped as well, so that an empty
// value and blanks around one show and every value reads unambiguously.
std::string Printable_Quoted(std::string_view text);

// Whether a character acts on the display instead of showing as itself: C0 and C1 controls,
// DEL, line and paragraph separators, and the controls of bidirectional text. Printable shows
// these as escapes, and so does the JSON output.
bool Acts_On_Display(char32_t c);

} // namespace gx
