#pragma once

#include "text/text_table.h"

#include <filesystem>
#include <vector>

namespace gx {

// The built-in English texts, then the texts of every language file ("*.lng", the extension in
// any case) of `dirs`, each over the built-in English, folder by folder in name order. For
// reading what a user may have written in any language the program has (the captions of a CSV
// file exported in another language). A missing or unreadable folder or file gives nothing;
// read-only files count (an installed copy's shipped files are read-only).
std::vector<TextTable> All_Language_Tables(const std::vector<std::filesystem::path> &dirs);

} // namespace gx
