#pragma once

#include "common/function_ref.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace gx {

// Two places of one key in a list: the first place whose key comes again later, and the next
// place of that key (first < second).
struct RepeatedKey {
    std::size_t first = 0;
    std::size_t second = 0;
};

// The pair that comparing every place with every later one finds first (the smallest `first`,
// then the smallest `second`), found in one pass over a hash table instead: the checks that
// look for a key used twice run over whole tables. Places for which `compared` is false are
// left out (an empty key).
template <typename Key, typename Hash = std::hash<Key>>
std::optional<RepeatedKey> First_Repeated_Key(const std::vector<Key> &keys,
                                              FunctionRef<bool(std::size_t)> compared) {
    const std::size_t none = keys.size();
    // Each key's first place and the next one (`none` until the key comes again).
    std::unordered_map<Key, RepeatedKey, Hash> places;
    places.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!compared(i))
            continue;
        const auto [found, added] = places.try_emplace(keys[i], RepeatedKey{i, none});
        if (!added && found->second.second == none)
            found->second.second = i;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!compared(i))
            continue;
        const RepeatedKey &place = places.at(keys[i]);
        if (place.first == i && place.second != none)
            return place;
    }
    return std::nullopt;
}

} // namespace gx
