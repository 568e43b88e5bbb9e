#pragma once

#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The numbered texts of every window, message and list item: 4200 entries, English by
// default, overlaid entry by entry by a language file.
class TextTable {
public:
    static constexpr int kSize = 4200;

    TextTable();
    TextTable(const TextTable &other);
    TextTable &operator=(const TextTable &other);
    ~TextTable();

    // Sets every entry to its built-in English text. Cheap: an entry's text is made at its
    // first read (a command reads a few dozen of the 4200), so every process that starts does
    // not pay for all of them.
    void Fill_Default_Texts();
    // Overlays the table with the entry lines of one language file; a missing or unreadable
    // file changes nothing. Returns the number of entries set.
    int Load_Lng_File(const std::filesystem::path &path);
    // Sets entries from an already decoded language text (what Load_Lng_File does after reading).
    int Apply_Lng_Text(const std::string &utf8_text);

    // Text N; an index outside 0..4199 gives the empty text rather than undefined behaviour.
    // Safe to call from several threads at once (the update runs devices side by side), as
    // long as nothing sets texts meanwhile.
    const std::string &text(int index) const;
    void set(int index, std::string text);
    int size() const { return static_cast<int>(m_texts.size()); }

private:
    // m_texts[i] holds text i once m_made[i] is set; until then text i is the built-in one,
    // made at its first read.
    mutable std::vector<std::string> m_texts;
    std::unique_ptr<std::atomic<bool>[]> m_made;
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
// Fills the "%s" placeholders of `text` with `words`, in order (after Format_Numbers: a word
// is never read as a placeholder). Surplus placeholders are left as they stand.
std::string Fill_Words(std::string text, std::initializer_list<std::string_view> words);

} // namespace gx
