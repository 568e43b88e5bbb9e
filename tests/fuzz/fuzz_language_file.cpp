// Any bytes as a language file: decoding and every line rule must neither crash nor leave the
// table anything but its kSize entries, each entry the last text its file sets or else its English
// default.
//
// Speed: refilling the defaults each run (about 250 runs/s) or comparing all entries
// each run (about 3000 runs/s) would dominate the run. So each run checks that one entry was
// set per entry line and that every index the file names holds its last text, puts back only
// those entries, and compares the whole table every 256th run (the first run included).
#include "common/utf8.h"
#include "text/language_file.h"
#include "text/text_table.h"

#include <cstdlib>
#include <map>
#include <string>

namespace {

void Check_Whole_Table(const gx::TextTable &table, const gx::TextTable &defaults,
                       const std::map<int, std::string> &expected) {
    if (table.size() != gx::TextTable::kSize)
        std::abort();
    // One pass in index order beside the sorted expectations.
    auto next = expected.begin();
    for (int i = 0; i < gx::TextTable::kSize; ++i) {
        const std::string *want = &defaults.text(i);
        if (next != expected.end() && next->first == i)
            want = &(next++)->second;
        if (table.text(i) != *want)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    static const gx::TextTable defaults = [] {
        gx::TextTable table;
        table.Fill_Default_Texts();
        return table;
    }();
    static gx::TextTable table = defaults;
    static unsigned long runs = 0;

    const std::string text =
        gx::Decode_Text_File(std::string(reinterpret_cast<const char *>(data), size));
    // What the file must set: the last entry line of each index.
    std::map<int, std::string> expected;
    int entry_lines = 0;
    for (gx::LngLine &line : gx::Parse_Lng_Text(text, gx::TextTable::kSize)) {
        if (line.kind != gx::LngLine::Kind::Entry)
            continue;
        ++entry_lines;
        expected[line.index] = std::move(line.text);
    }
    if (table.Apply_Lng_Text(text) != entry_lines)
        std::abort();
    for (const auto &[index, want] : expected) {
        if (table.text(index) != want)
            std::abort();
    }
    if (runs++ % 256 == 0)
        Check_Whole_Table(table, defaults, expected);
    for (const auto &[index, ignored] : expected)
        table.set(index, defaults.text(index));
    return 0;
}
