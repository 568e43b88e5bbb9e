#pragma once

#include <filesystem>
#include <string_view>

namespace gx {

// The user guide as the build makes it: one HTML file a page ("TFParGen.html"), a translated
// page beside it with the language's code before the extension ("getting-started.it.html").

// The file of `page` in `guide_dir` in the language of `language_code` ("it", "de", "fr")
// when that translation is there, otherwise the English page; empty when neither exists (a
// build without the guide) or `guide_dir` is empty.
std::filesystem::path Guide_Page_File(const std::filesystem::path &guide_dir,
                                      std::string_view page, std::string_view language_code);

} // namespace gx
