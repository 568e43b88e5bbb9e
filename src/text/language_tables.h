#pragma once

#include "text/text_table.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace gx {

// The built-in English texts, then the texts of every language file ("*.lng", the extension in
// any case) of `dirs`, each over the built-in English, folder by folder in name order. For
// reading what a user may have written in any language the program has (the captions of a CSV
// file exported in another language). A missing or unreadable folder gives nothing; an
// unreadable file gives the built-in English; read-only files count (an installed copy's
// shipped files are read-only). The folders are listed at construction, and a file is read only
// when its table is first asked for: a caller that finds what it looks for in the first tables
// never reads the others.
class LanguageTables {
public:
    explicit LanguageTables(const std::vector<std::filesystem::path> &dirs);
    LanguageTables(LanguageTables &&) noexcept;
    LanguageTables &operator=(LanguageTables &&) noexcept;
    ~LanguageTables();

    // The number of tables: the built-in English and one per language file.
    std::size_t Count() const { return m_files.size() + 1; }
    // Table `index` (0: the built-in English), read at its first request. Not for several
    // threads at once.
    const TextTable &Table(std::size_t index) const;

private:
    std::vector<std::filesystem::path> m_files;
    mutable std::vector<std::unique_ptr<TextTable>> m_tables; // null until read
};

} // namespace gx
