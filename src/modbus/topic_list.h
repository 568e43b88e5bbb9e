#pragma once

#include <string>
#include <vector>

namespace gx {

// The published topics offered in the Topic column of the Modbus master tables
// (List_Publish_Topic). Nothing fills it in this build: it stays empty and the column hidden.
class TopicList {
public:
    const std::vector<std::string> &items() const { return m_items; }
    void Set_Items(std::vector<std::string> items) { m_items = std::move(items); }

    // The index of `topic` in the list (exact, case-sensitive), or -1. A `remembered` index
    // (the item last picked in that row) wins when its entry equals the text.
    int Get_Index_From_Topic(const std::string &topic, int remembered = -1) const;
    // The entry at `index`, or the empty text when the index is outside the list.
    std::string Get_Topic_From_Index(int index) const;

private:
    std::vector<std::string> m_items;
};

} // namespace gx
