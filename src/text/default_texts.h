#pragma once

#include <span>
#include <string_view>

namespace gx {

struct DefaultText {
    int index;
    std::string_view text;
};

// The English texts that are not a single blank, in index order.
std::span<const DefaultText> Default_Text_Entries();

} // namespace gx
