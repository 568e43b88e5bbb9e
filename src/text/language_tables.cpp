/*
 * Collects the language files of several folders once and hands out one text table per file, plus
 * index 0 for the built-in texts. Each table is created, filled with the built-in texts and
 * overlaid with its file only on its first request through Table, then kept for later calls.
 */
#include "text/language_tables.h"

#include "common/file_io.h"
#include "common/text_util.h"

#include <algorithm>
#include <system_error>

namespace gx {

namespace fs = std::filesystem;

namespace {

// The language files of a folder, in name order.
std::vector<fs::path> Language_Files(const fs::path &dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    // A folder that cannot be listed adds nothing instead of failing the whole construction.
    if (ec)
        return files;
    for (const fs::directory_entry &entry : it) {
        std::error_code entry_ec;
        const std::string name = Path_Text(entry.path().filename());
        // entry_ec absorbs a failed type check, which then counts as not a regular file; size > 4
        // keeps a file named just ".lng" out.
        if (entry.is_regular_file(entry_ec) && name.size() > 4 &&
            Equals_Ignore_Case_Ascii(std::string_view(name).substr(name.size() - 4), ".lng"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

LanguageTables::LanguageTables(const std::vector<fs::path> &dirs) {
    for (const fs::path &dir : dirs)
        if (!dir.empty())
            for (fs::path &file : Language_Files(dir))
                m_files.push_back(std::move(file));
    // One null slot per table; Count is m_files.size() + 1, so this must follow the loop that
    // completes m_files.
    m_tables.resize(Count());
}

LanguageTables::LanguageTables(LanguageTables &&) noexcept = default;
LanguageTables &LanguageTables::operator=(LanguageTables &&) noexcept = default;
LanguageTables::~LanguageTables() = default;

const TextTable &LanguageTables::Table(std::size_t index) const {
    // .at throws std::out_of_range for an index at or above Count.
    std::unique_ptr<TextTable> &table = m_tables.at(index);
    if (!table) {
        table = std::make_unique<TextTable>();
        table->Fill_Default_Texts();
        // Slot i above 0 reads m_files[i - 1]; a failed load is ignored and leaves the built-in
        // texts.
        if (index > 0)
            (void)table->Load_Lng_File(m_files[index - 1]);
    }
    return *table;
}

} // namespace gx
