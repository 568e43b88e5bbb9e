/*
 * Keeps numbered texts whose built-in values are copied in lazily. Fill_Default_Texts only sizes
 * the table and clears a per-entry flag array; text copies an entry's built-in text at its first
 * read, under one process-wide mutex; set and language files store a text and raise its flag.
 * Texts holds the program-wide table, read by Text, Text_Format and Fill_Words.
 */
#include "text/text_table.h"

#include "common/file_io.h"
#include "common/utf8.h"
#include "text/default_texts.h"
#include "text/language_file.h"

#include <mutex>

namespace gx {

namespace {

// The built-in text of every index, " " where the list has none.
const std::vector<std::string_view> &Built_In_Texts() {
    static const std::vector<std::string_view> texts = [] {
        // Indexes with no default entry, or entries with an index outside the table, leave one
        // blank, which translation_check treats as an unused entry.
        std::vector<std::string_view> all(static_cast<std::size_t>(TextTable::kSize), " ");
        for (const DefaultText &entry : Default_Text_Entries())
            if (entry.index >= 0 && entry.index < TextTable::kSize)
                all[static_cast<std::size_t>(entry.index)] = entry.text;
        return all;
    }();
    return texts;
}

// Guards the first read of a built-in text: two threads may read the same entry first.
std::mutex &Making_Mutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

TextTable::TextTable() = default;
TextTable::~TextTable() = default;

TextTable::TextTable(const TextTable &other) {
    *this = other;
}

TextTable &TextTable::operator=(const TextTable &other) {
    if (this == &other)
        return *this;
    // Entries the source had not made yet are copied empty with their flag clear, so this copy
    // makes them from the built-in texts at its own first read.
    m_texts.assign(other.m_texts.size(), std::string());
    m_made.reset();
    if (!other.m_made)
        return *this;
    m_made = std::make_unique<std::atomic<bool>[]>(m_texts.size());
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        const bool made = other.m_made[i].load(std::memory_order_acquire);
        if (made)
            m_texts[i] = other.m_texts[i];
        m_made[i].store(made, std::memory_order_relaxed);
    }
    return *this;
}

void TextTable::Fill_Default_Texts() {
    m_texts.assign(static_cast<std::size_t>(kSize), std::string());
    // Value-initialised: no text made yet.
    m_made = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(kSize));
}

int TextTable::Apply_Lng_Text(const std::string &utf8_text) {
    int set_count = 0;
    // Only Entry lines count; a repeated index is set again and counted again, so the result
    // counts lines rather than distinct entries.
    for (LngLine &line : Parse_Lng_Text(utf8_text, kSize)) {
        if (line.kind != LngLine::Kind::Entry)
            continue;
        set(line.index, std::move(line.text));
        ++set_count;
    }
    return set_count;
}

int TextTable::Load_Lng_File(const std::filesystem::path &path) {
    const auto bytes = Read_File_Bytes(path);
    if (!bytes)
        return 0;
    return Apply_Lng_Text(Decode_Text_File(*bytes));
}

const std::string &TextTable::text(int index) const {
    static const std::string empty;
    if (index < 0 || index >= static_cast<int>(m_texts.size()))
        return empty;
    const auto at = static_cast<std::size_t>(index);
    // The acquire load skips the lock once an entry is made; the second check under the lock stops
    // two first readers from both writing the string while one may already hold a reference to it.
    if (!m_made[at].load(std::memory_order_acquire)) {
        const std::lock_guard lock(Making_Mutex());
        if (!m_made[at].load(std::memory_order_relaxed)) {
            m_texts[at] = Built_In_Texts()[at];
            // Release pairs with the acquire loads, so a thread that sees the flag also sees the
            // finished string.
            m_made[at].store(true, std::memory_order_release);
        }
    }
    return m_texts[at];
}

void TextTable::set(int index, std::string text) {
    // On a table Fill_Default_Texts never sized, entries not set read as one blank, not as
    // built-in text, because every flag is raised here.
    if (m_texts.size() < static_cast<std::size_t>(kSize)) {
        // A table never filled: the entries not set are one blank.
        m_texts.resize(kSize, " ");
        m_made = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(kSize));
        for (std::size_t i = 0; i < m_texts.size(); ++i)
            m_made[i].store(true, std::memory_order_relaxed);
    }
    if (index >= 0 && index < kSize) {
        const auto at = static_cast<std::size_t>(index);
        m_texts[at] = std::move(text);
        m_made[at].store(true, std::memory_order_release);
    }
}

TextTable &Texts() {
    static TextTable table = [] {
        TextTable t;
        t.Fill_Default_Texts();
        return t;
    }();
    return table;
}

const std::string &Text(int index) { return Texts().text(index); }

std::string Format_Numbers(const std::string &pattern, std::initializer_list<long long> numbers) {
    std::string out;
    out.reserve(pattern.size() + 16);
    auto next = numbers.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only an exact "%d" is replaced: "%d of %d" with {3} gives "3 of %d".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' &&
            next != numbers.end()) {
            out += std::to_string(*next++);
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

std::string Text_Format(int index, std::initializer_list<long long> numbers) {
    return Format_Numbers(Text(index), numbers);
}

std::string Fill_Words(std::string text, std::initializer_list<std::string_view> words) {
    std::size_t at = 0;
    for (const std::string_view word : words) {
        // The search resumes after the inserted word, so "%s" inside a word is not replaced; "%s
        // and %s" with {"a"} gives "a and %s".
        at = text.find("%s", at);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, word);
        at += word.size();
    }
    return text;
}

} // namespace gx
