#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gx {

// What copying the shipped languages into a workspace did.
struct ShippedLanguagesCopy {
    std::vector<std::string> copied;   // file names copied, in name order
    std::vector<std::string> failures; // one line per file or folder that failed, with the reason

    bool ok() const { return failures.empty(); }
};

// Copies each language file ("*.lng"), its glossary ("*.glossary", text/glossary.h) and flag
// picture ("*.bmp", the extensions in any case)
// of `shipped_dir` into `language_dir` when `language_dir` holds nothing of that name.
// Whatever is there already stays as it is, also when it differs from the shipped file,
// cannot be read, or is a folder or a link: it is the user's. Each file is written whole (a
// temporary file renamed into place), so an interrupted start leaves no torn file that later
// starts would keep. An empty or missing `shipped_dir`, or one without such files, does
// nothing. A target folder that is missing or cannot be written, and a shipped file that
// cannot be read, are failures; the other files are still copied.
ShippedLanguagesCopy Copy_Missing_Shipped_Languages(const std::filesystem::path &shipped_dir,
                                                    const std::filesystem::path &language_dir);

// The message a user is shown for failures: text 1467, then one failure a line. Empty when
// the copy went well.
std::string Shipped_Languages_Message(const ShippedLanguagesCopy &copy);

} // namespace gx
