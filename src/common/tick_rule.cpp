/*
 * Reads a check cell's text under a column's tick rule, and maps pasted text to a tick state that
 * does not depend on any rule.
 */
#include "common/tick_rule.h"

#include "common/text_util.h"

namespace gx {

bool Is_Ticked(TickRule rule, std::string_view text) {
    switch (rule) {
    case TickRule::Exactly_Y:
        return text == "Y";
    case TickRule::Trimmed_Y:
        return Trim_View(text) == "Y";
    case TickRule::Upper_Case_Y:
        return Equals_Ignore_Case_Ascii(text, "Y");
    case TickRule::Trimmed_Upper_Case_Y:
        return Equals_Ignore_Case_Ascii(Trim_View(text), "Y");
    case TickRule::Not_N:
        // An empty or blank text ticks under this rule.
        return text != "N";
    }
    return false;
}

std::optional<bool> Pasted_Tick(std::string_view text) {
    const std::string value = To_Upper_Ascii(Trim_View(text));
    if (value == "Y" || value == "1" || value == "X" || value == "TRUE")
        return true;
    // Text that is empty after trimming counts as not ticked, so a blank paste clears the box.
    if (value == "N" || value == "0" || value.empty() || value == "FALSE")
        return false;
    return std::nullopt;
}

} // namespace gx
