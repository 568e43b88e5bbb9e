/*
 * Lists the keywords that a message template may use and checks the "$" signs of a template: its
 * parity, and the pairs whose keyword is not listed.
 */
#include "mqtt/topic_template.h"

#include "common/text_util.h"

#include <algorithm>

namespace gx {

namespace {

constexpr int kTextValueKeyword = 4128;

} // namespace

// The table argument is ignored, so both tables get the same list.
std::vector<TemplateKeyword> Template_Keywords(int mode, int) {
    if (mode != kMqttWorkingMode)
        return {};
    return {{.keyword = "VALUE", .description = kTextValueKeyword}};
}

bool Error_In_Topic_Template(std::string_view text) {
    const std::string_view trimmed = Trim_View(text);
    // "$VALUE$ $" holds three signs and is refused; surrounding blanks are trimmed first.
    return std::count(trimmed.begin(), trimmed.end(), '$') % 2 != 0;
}

std::optional<std::string> Unknown_Template_Keyword(std::string_view text,
                                                    const std::vector<TemplateKeyword> &keywords) {
    std::size_t open = text.find('$');
    while (open != std::string_view::npos) {
        // Signs pair up in order; a last unpaired sign ends the scan with nothing found.
        const std::size_t close = text.find('$', open + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view keyword = text.substr(open + 1, close - open - 1);
        const bool known =
            std::any_of(keywords.begin(), keywords.end(),
                        [&](const TemplateKeyword &k) { return k.keyword == keyword; });
        if (!known)
            return std::string(text.substr(open, close - open + 1));
        open = text.find('$', close + 1);
    }
    return std::nullopt;
}

} // namespace gx
