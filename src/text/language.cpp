/*
 * Loads the chosen language into a text table, falling back to English, and lists the language
 * files a user can pick. Both listing functions sort by name without regard to case and attach a
 * flag picture through Sort_And_Flag. Filesystem errors are read as the absence of the file or
 * folder, never reported.
 */
#include "text/language.h"

#include "common/file_io.h"
#include "common/text_util.h"

#include <algorithm>
#include <system_error>

namespace gx {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBuiltInLanguage = "English";

// Sorts the entries by name without regard to case and gives each its flag picture.
void Sort_And_Flag(std::vector<LanguageEntry> &entries, const fs::path &language_dir) {
    std::sort(entries.begin(), entries.end(), [](const LanguageEntry &a, const LanguageEntry &b) {
        return Less_Ignore_Case_Ascii(a.name, b.name);
    });
    std::error_code ec;
    for (LanguageEntry &language : entries) {
        const fs::path own = language_dir / Path_From_Utf8(language.name + ".bmp");
        const fs::path fallback = language_dir / "DefaultFlag.bmp";
        // The flag path is cleared first so that a second pass, as Language_Choices makes after
        // appending English, assigns it afresh.
        language.flag_path.clear();
        if (fs::is_regular_file(own, ec))
            language.flag_path = own;
        else if (fs::is_regular_file(fallback, ec))
            language.flag_path = fallback;
    }
}

} // namespace

void Load_Language(TextTable &table, const fs::path &language_dir, std::string &language) {
    // Defaults are filled first so that entries the language file does not set keep their English
    // text.
    table.Fill_Default_Texts();
    std::error_code ec;
    // The stored name becomes a file name: one that would reach outside the language folder
    // counts as a language without a file.
    if (Is_Plain_File_Name(language)) {
        const fs::path chosen = language_dir / Path_From_Utf8(language + ".lng");
        if (fs::is_regular_file(chosen, ec)) {
            table.Load_Lng_File(chosen);
            return;
        }
    }
    // The caller's language name is overwritten so the stored choice matches what was loaded.
    language = std::string(kBuiltInLanguage);
    const fs::path english = language_dir / "English.lng";
    if (fs::is_regular_file(english, ec))
        table.Load_Lng_File(english);
}

std::vector<LanguageEntry> List_Languages(const fs::path &language_dir) {
    std::vector<LanguageEntry> out;
    std::error_code ec;
    fs::directory_iterator it(language_dir, ec);
    // An unreadable or missing folder gives an empty list. Language_Choices then offers English
    // alone.
    if (ec)
        return out;
    for (const fs::directory_entry &entry : it) {
        std::error_code entry_ec;
        if (!entry.is_regular_file(entry_ec))
            continue;
        // Read-only files are left out of the catalogue, as the language list always did.
        const auto perms = entry.status(entry_ec).permissions();
        if ((perms & fs::perms::owner_write) == fs::perms::none)
            continue;
        const std::string file_name = Path_Text(entry.path().filename());
        // A file named only ".lng" is skipped because its name would be empty. The extension
        // matches in any case, so "X.LNG" is listed as "X".
        if (file_name.size() <= 4 ||
            !Equals_Ignore_Case_Ascii(file_name.substr(file_name.size() - 4), ".lng"))
            continue;
        out.push_back({file_name.substr(0, file_name.size() - 4), {}});
    }
    Sort_And_Flag(out, language_dir);
    return out;
}

std::vector<LanguageEntry> Language_Choices(const fs::path &language_dir) {
    std::vector<LanguageEntry> out = List_Languages(language_dir);
    const bool has_english = std::any_of(out.begin(), out.end(), [](const LanguageEntry &entry) {
        return Equals_Ignore_Case_Ascii(entry.name, kBuiltInLanguage);
    });
    if (has_english)
        return out;
    out.push_back({std::string(kBuiltInLanguage), {}});
    // The list is sorted again so that the appended English lands in its alphabetical place.
    Sort_And_Flag(out, language_dir);
    return out;
}

} // namespace gx
