#pragma once

#include <string_view>

namespace gx {

// What is wrong with an MQTT topic as the broker would judge it. Empty levels ("a//b", "/a")
// are legal topic levels and pass; so does any other UTF-8 text.
enum class TopicProblem {
    None,
    Wildcard_In_Name,   // a publish topic holds "+" or "#"
    Misplaced_Wildcard, // a subscribe filter's "+" or "#" does not fill a whole level, or "#"
                        // is not in the last level
    Too_Long,           // more than 65535 bytes of UTF-8
    Control_Character,  // a control character (U+0000 to U+001F, U+007F to U+009F) or a
                        // non-character (U+FDD0 to U+FDEF, U+FFFE, U+FFFF, U+1FFFE, ...)
    Invalid_Utf8,       // bytes that are not UTF-8 text
};

inline constexpr std::size_t kMaxTopicBytes = 65535;

// A topic to publish to (no wildcards) or a topic filter to subscribe to.
TopicProblem Check_Topic_Name(std::string_view topic);
TopicProblem Check_Topic_Filter(std::string_view filter);

} // namespace gx
