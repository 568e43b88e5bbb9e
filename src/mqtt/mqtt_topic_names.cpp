#include "mqtt/mqtt_topic_names.h"

#include "common/utf8.h"

namespace gx {

namespace {

// The checks that a topic name and a topic filter share.
TopicProblem Check_Topic_Text(std::string_view topic) {
    if (topic.size() > kMaxTopicBytes)
        return TopicProblem::Too_Long;
    for (const char c : topic) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return TopicProblem::Control_Character;
    }
    if (!Is_Valid_Utf8(topic))
        return TopicProblem::Invalid_Utf8;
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
