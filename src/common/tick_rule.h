#pragma once

#include <optional>
#include <string_view>

namespace gx {

// How the stored text of a check cell counts as ticked. Each table fixes the reading of each of
// its check columns; everything that reads such a cell (the grid, the checks, the data map, the
// generators, the image compiler) asks the column instead of comparing texts itself.
enum class TickRule {
    Exactly_Y,            // the text is exactly "Y"
    Trimmed_Y,            // the text, trimmed, is "Y"
    Upper_Case_Y,         // the text, upper-cased, is "Y"
    Trimmed_Upper_Case_Y, // the text, trimmed and upper-cased, is "Y"
    Not_N,                // anything but exactly "N" ("y", blanks and a missing value tick)
};

bool Is_Ticked(TickRule rule, std::string_view text);

// What a pasted or imported text means for a check box, whatever the column's reading: ticked
// for "Y", "1", "X" or "TRUE", not ticked for "N", "0", "FALSE" or nothing (trimmed, any
// case); nothing for any other text, which a paste refuses. The box then stores "Y" or "N".
std::optional<bool> Pasted_Tick(std::string_view text);

} // namespace gx
