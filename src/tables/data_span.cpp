/*
 * Gathers the attribute names a span refers to: the non-empty position, size, bit and type, then
 * every long_group entry.
 */
#include "tables/data_span.h"

namespace gx {

std::vector<std::string> TableSpan::Attributes() const {
    std::vector<std::string> attributes;
    for (const std::string *attribute : {&position, &size, &bit, &type})
        if (!attribute->empty())
            attributes.push_back(*attribute);
    attributes.insert(attributes.end(), long_group.begin(), long_group.end());
    return attributes;
}

} // namespace gx
