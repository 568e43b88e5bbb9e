#include "text/text_table.h"

#include "common/file_io.h"
#include "common/utf8.h"
#include "text/default_texts.h"
#include "text/language_file.h"

namespace gx {

TextTable::TextTable() = default;

void TextTable::Fill_Default_Texts() {
    m_texts.clear();
    m_texts.reserve(kSize);
    int next = 0;
    for (const DefaultText &entry : Default_Text_Entries()) {
        for (; next < entry.index; ++next)
            m_texts.emplace_back(" ");
        m_texts.emplace_back(entry.text);
        next = entry.index + 1;
    }
    for (; next < kSize; ++next)
        m_texts.emplace_back(" ");
}

int TextTable::Apply_Lng_Text(const std::string &utf8_text) {
    int set_count = 0;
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
    return m_texts[static_cast<std::size_t>(index)];
}

void TextTable::set(int index, std::string text) {
    if (m_texts.size() < static_cast<std::size_t>(kSize))
        m_texts.resize(kSize, " ");
    if (index >= 0 && index < kSize)
        m_texts[static_cast<std::size_t>(index)] = std::move(text);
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

} // namespace gx
