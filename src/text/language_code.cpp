#include "text/language_code.h"

#include "common/text_util.h"

namespace gx {

namespace {

struct LanguageName {
    std::string_view name; // the language file's name without ".lng"
    std::string_view code; // empty: the toolkit's built-in English
};

// The languages the program ships, under the names their files carry, and English. A name
// with an accent also under its plain spelling, which file names sometimes take.
// clang-format off
constexpr LanguageName kLanguageNames[] = {
    {"English", ""},
    {"Italiano", "it"},
    {"Deutsch", "de"},
    {"Fran\u00e7ais", "fr"}, // "Français"
    {"Francais", "fr"},
};
// clang-format on

} // namespace

std::string_view Language_Code(std::string_view language_name) {
    for (const LanguageName &entry : kLanguageNames) {
        if (Equals_Ignore_Case_Ascii(entry.name, language_name))
            return entry.code;
    }
    return {};
}

} // namespace gx
