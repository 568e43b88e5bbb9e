#include "cli/commands.h"

#include "common/file_io.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "text/default_texts.h"
#include "text/language_file.h"
#include "text/text_table.h"

#include <cstdio>
#include <map>
#include <ostream>

namespace gx::cli {

namespace {

std::string Index4(int index) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d", index);
    return buffer;
}

const char *Reason(LngLine::Kind kind) {
    switch (kind) {
    case LngLine::Kind::NotEntry:
        return "does not begin with \"STR\"";
    case LngLine::Kind::NoEquals:
        return "has no \"=\"";
    case LngLine::Kind::BadIndex:
        return "the index is not a decimal number";
    case LngLine::Kind::IndexOutOfRange:
        return "the index is outside 0 to 4199";
    case LngLine::Kind::EmptyText:
        return "the text is empty (the entry keeps its text)";
    case LngLine::Kind::Entry:
        break;
    }
    return "";
}

// "3, 5-9, 12" for a sorted list of indexes.
std::string Ranges(const std::vector<int> &indexes) {
    std::string out;
    for (std::size_t i = 0; i < indexes.size();) {
        std::size_t j = i;
        while (j + 1 < indexes.size() && indexes[j + 1] == indexes[j] + 1)
            ++j;
        if (!out.empty())
            out += ", ";
        out += std::to_string(indexes[i]);
        if (j > i)
            out += "-" + std::to_string(indexes[j]);
        i = j + 1;
    }
    return out;
}

} // namespace

int Lang_Export(const std::vector<std::string> &args, Io io) {
    if (args.size() > 1) {
        io.err << "usage: gx114 lang export [FILE]\n";
        return kExitUsage;
    }
    TextTable table;
    table.Fill_Default_Texts();
    if (args.size() == 1) {
        const auto bytes = Read_File_Bytes(Path_From_Utf8(args[0]));
        if (!bytes) {
            io.err << bytes.error() << '\n';
            return kExitFailure;
        }
        table.Apply_Lng_Text(Decode_Text_File(*bytes));
    }
    std::string out;
    out.reserve(256 * 1024);
    for (int i = 0; i < TextTable::kSize; ++i)
        out += "STR" + Index4(i) + " = \xC2\xB6" + table.text(i) + "\xC2\xB6\n";
    io.out << out;
    return 0;
}

int Lang_Check(const std::vector<std::string> &args, Io io) {
    if (args.size() != 1) {
        io.err << "usage: gx114 lang check FILE\n";
        return kExitUsage;
    }
    const auto bytes = Read_File_Bytes(Path_From_Utf8(args[0]));
    if (!bytes) {
        io.err << bytes.error() << '\n';
        return kExitFailure;
    }
    const std::string text = Decode_Text_File(*bytes);
    const std::vector<std::string> raw = Split_Lines(text);
    const std::vector<LngLine> lines = Parse_Lng_Text(text, TextTable::kSize);

    int entries = 0;
    int ignored = 0;
    std::map<int, std::vector<int>> lines_of_index;
    for (const LngLine &line : lines) {
        if (line.kind == LngLine::Kind::Entry) {
            ++entries;
            lines_of_index[line.index].push_back(line.line_number);
            continue;
        }
        // Blank lines are layout, not mistakes.
        const std::size_t at = static_cast<std::size_t>(line.line_number - 1);
        if (line.kind == LngLine::Kind::NotEntry && at < raw.size() && Trim_View(raw[at]).empty())
            continue;
        ++ignored;
        io.out << "line " << line.line_number << ": ignored: " << Reason(line.kind) << '\n';
    }
    for (const auto &[index, at] : lines_of_index) {
        if (at.size() < 2)
            continue;
        io.out << "index " << index << " appears " << at.size() << " times (lines";
        for (int n : at)
            io.out << ' ' << n;
        io.out << "); the last one wins\n";
    }
    std::vector<int> missing;
    for (const DefaultText &entry : Default_Text_Entries()) {
        if (!lines_of_index.contains(entry.index))
            missing.push_back(entry.index);
    }
    if (!missing.empty())
        io.out << "missing " << missing.size()
               << " entries that English defines (they show in English): " << Ranges(missing)
               << '\n';
    io.out << entries << " entries set, " << lines_of_index.size() << " distinct, " << ignored
           << " lines ignored\n";
    return ignored == 0 ? 0 : 1;
}

} // namespace gx::cli
