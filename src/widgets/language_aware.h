#pragma once

namespace gx {

// A window whose texts come from the text table. Set_Lang assigns all of them again from
// the table's current content (at creation and after every change of language).
class LanguageAware {
public:
    virtual ~LanguageAware() = default;
    virtual void Set_Lang() = 0;
};

} // namespace gx
