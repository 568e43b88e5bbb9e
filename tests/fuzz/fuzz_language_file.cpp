// Any bytes as a language file: decoding and every line rule must neither crash nor leave the
// table anything but 4200 entries, each entry the last text its file sets or else its English
// default. Only the entries a run changed are put back afterwards (refilling all 4200 texts
// each run would make the target twenty times slower).
#include "common/utf8.h"
#include "text/language_file.h"
#include "text/text_table.h"

#include <cstdlib>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    static const gx::TextTable defaults = [] {
        gx::TextTable table;
        table.Fill_Default_Texts();
        return table;
    }();
    static gx::TextTable table = defaults;

    const std::string text =
        gx::Decode_Text_File(std::string(reinterpret_cast<const char *>(data), size));
    // What the file must set: the last entry line of each index.
    std::map<int, std::string> expected;
    for (gx::LngLine &line : gx::Parse_Lng_Text(text, gx::TextTable::kSize)) {
        if (line.kind == gx::LngLine::Kind::Entry)
            expected[line.index] = std::move(line.text);
    }
    table.Apply_Lng_Text(text);
    if (table.size() != gx::TextTable::kSize)
        std::abort();
    for (int i = 0; i < gx::TextTable::kSize; ++i) {
        const auto found = expected.find(i);
        if (table.text(i) != (found != expected.end() ? found->second : defaults.text(i)))
            std::abort();
    }
    for (const auto &[index, ignored] : expected)
        table.set(index, defaults.text(index));
    return 0;
}
