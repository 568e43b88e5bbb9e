#pragma once

#include <string_view>
#include <vector>

namespace gx {

struct DefaultText {
    int index;
    std::string_view text;
};

// The English texts that are not a single blank, in index order.
const std::vector<DefaultText> &Default_Text_Entries();

} // namespace gx
