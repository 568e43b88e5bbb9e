#pragma once

#include "text/text_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gx {

// Refills `table`: English defaults, then the language file of `language` from
// `language_dir`. When that file is missing, `language` becomes "English" and "English.lng"
// is loaded if it exists; otherwise the built-in English stays. A language name that is not a
// plain file name (path separators, "..") is treated like a missing file.
void Load_Language(TextTable &table, const std::filesystem::path &language_dir,
                   std::string &language);

struct LanguageEntry {
    std::string name;                // file name without ".lng"
    std::filesystem::path flag_path; // empty when there is no picture
};

// The languages available in `language_dir`: regular, writable "*.lng" files, sorted by name
// without regard to case, each with its flag picture ("<name>.bmp", else "DefaultFlag.bmp").
std::vector<LanguageEntry> List_Languages(const std::filesystem::path &language_dir);

// The languages a user can choose: those of List_Languages, and "English" (the built-in texts,
// with "English.bmp" or "DefaultFlag.bmp" as its picture) when no file of that name is there,
// so that the user can always return to it. Same order as List_Languages.
std::vector<LanguageEntry> Language_Choices(const std::filesystem::path &language_dir);

} // namespace gx
