/*
 * Picks the user guide page file for a language, preferring the translated HTML file beside the
 * English one.
 */
#include "project/user_guide.h"

#include <string>
#include <system_error>

namespace gx {

namespace fs = std::filesystem;

fs::path Guide_Page_File(const fs::path &guide_dir, std::string_view page,
                         std::string_view language_code) {
    if (guide_dir.empty() || page.empty())
        return {};
    std::error_code ec;
    if (!language_code.empty()) {
        fs::path translated =
            guide_dir / (std::string(page) + "." + std::string(language_code) + ".html");
        // is_regular_file rejects directories, and a status error caught in ec reads as absent, so
        // either case falls through to the English page; an empty code skips straight to it.
        if (fs::is_regular_file(translated, ec))
            return translated;
    }
    fs::path english = guide_dir / (std::string(page) + ".html");
    if (fs::is_regular_file(english, ec))
        return english;
    return {};
}

} // namespace gx
