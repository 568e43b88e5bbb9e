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
        return To_Upper_Ascii(text) == "Y";
    case TickRule::Trimmed_Upper_Case_Y:
        return To_Upper_Ascii(Trim_View(text)) == "Y";
    case TickRule::Not_N:
        return text != "N";
    }
    return false;
}

} // namespace gx
