#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace gx {

// The numbered texts of every window, message and list item, English by default, overlaid
// entry by entry by a language file. The program's own texts are 0 to 4199; the numbers above
// hold the texts of later additions (messages of checks and exports the program did not have).
class TextTable {
public:
    static constexpr int kSize = 5600;

    TextTable();

    // Empties the table and appends the built-in English texts in index order.
    void Fill_Default_Texts();
    // Overlays the table with the entry lines of one language file; a missing or unreadable
    // file changes nothing. Returns the number of entries set.
    int Load_Lng_File(const std::filesystem::path &path);
    // Sets entries from an already decoded language text (what Load_Lng_File does after reading).
    int Apply_Lng_Text(const std::string &utf8_text);

    // Text N; an index outside 0..kSize - 1 gives the empty text rather than undefined behaviour.
    const std::string &text(int index) const;
    void set(int index, std::string text);
    int size() const { return static_cast<int>(m_texts.size()); }

private:
    std::vector<std::string> m_texts;
};

// The program-wide text table (one instance for the whole run).
TextTable &Texts();
// Text N of the program-wide table.
const std::string &Text(int index);

// Fills the "%d" placeholders of `pattern` with `numbers`, in order. A placeholder without a
// number is left as it stands; surplus numbers are ignored.
std::string Format_Numbers(const std::string &pattern, std::initializer_list<long long> numbers);
// Text N with its "%d" placeholders filled.
std::string Text_Format(int index, std::initializer_list<long long> numbers);

} // namespace gx
