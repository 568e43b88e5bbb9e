#include "mqtt/mqtt_topic_names.h"

#include "common/utf8.h"

namespace gx {

namespace {

// The characters the MQTT standard asks topics not to hold: the control characters (C0, DEL
// and C1) and the Unicode non-characters (U+FDD0 to U+FDEF and the last two code points of
// every plane).
bool Is_Refused_Character(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) ||
           (c & 0xFFFE) == 0xFFFE;
}

// The checks that a topic name and a topic filter share.
TopicProblem Check_Topic_Text(std::string_view topic) {
    if (topic.size() > kMaxTopicBytes)
        return TopicProblem::Too_Long;
    if (!Is_Valid_Utf8(topic))
        return TopicProblem::Invalid_Utf8;
    for (const char32_t c : Utf8_Decode(topic))
        if (Is_Refused_Character(c))
            return TopicProblem::Control_Character;
    return TopicProblem::None;
}

} // namespace

TopicProblem Check_Topic_Name(std::string_view topic) {
    if (const TopicProblem problem = Check_Topic_Text(topic); problem != TopicProblem::None)
        return problem;
    if (topic.find_first_of("+#") != std::string_view::npos)
        return TopicProblem::Wildcard_In_Name;
    return TopicProblem::None;
}

TopicProblem Check_Topic_Filter(std::string_view filter) {
    if (const TopicProblem problem = Check_Topic_Text(filter); problem != TopicProblem::None)
        return problem;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = filter.find('/', start);
        const bool last = end == std::string_view::npos;
        const std::string_view level =
            filter.substr(start, last ? filter.size() - start : end - start);
        const bool has_wildcard = level.find_first_of("+#") != std::string_view::npos;
        if (has_wildcard && level != "+" && !(level == "#" && last))
            return TopicProblem::Misplaced_Wildcard;
        if (last)
            return TopicProblem::None;
        start = end + 1;
    }
}

} // namespace gx
