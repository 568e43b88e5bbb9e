/*
 * Finds a topic's position in the list or the topic at a position, answering -1 or empty text when
 * nothing matches.
 */
#include "modbus/topic_list.h"

namespace gx {

int TopicList::Get_Index_From_Topic(const std::string &topic, int remembered) const {
    const int size = static_cast<int>(m_items.size());
    // The remembered index wins over the first match so a row keeps the duplicate it picked:
    // entries {a, b, a}, remembered 2 and text a give 2, not 0.
    if (remembered >= 0 && remembered < size &&
        m_items[static_cast<std::size_t>(remembered)] == topic)
        return remembered;
    for (int i = 0; i < size; ++i)
        if (m_items[static_cast<std::size_t>(i)] == topic)
            return i;
    return -1;
}

std::string TopicList::Get_Topic_From_Index(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return {};
    return m_items[static_cast<std::size_t>(index)];
}

} // namespace gx
