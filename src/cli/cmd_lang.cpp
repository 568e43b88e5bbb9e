#include "cli/commands.h"

#include "common/file_io.h"
#include "common/printable_text.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "text/default_texts.h"
#include "text/french_typography.h"
#include "text/glossary.h"
#include "text/language_code.h"
#include "text/language_file.h"
#include "text/text_fit.h"
#include "text/text_table.h"
#include "text/translation_check.h"

#include <cstdio>
#include <filesystem>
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

// The entries too wide for the narrowest control of the windows that shows them, one a line,
// measured with the program's font (text/text_fit.h). A control that elides shows such a text
// cut short with the whole text as its tooltip: a warning. Returns how many entries are shown
// by controls that cannot elide them (the window would cut them off).
int Report_Too_Long(const std::vector<LngLine> &lines, std::ostream &out) {
    std::map<int, const LngLine *> last; // the entry line of each index that stands
    for (const LngLine &line : lines)
        if (line.kind == LngLine::Kind::Entry)
            last[line.index] = &line;
    int elided = 0;
    int cut = 0;
    for (const auto &[index, line] : last) {
        const std::optional<TextRoom> room = Text_Room(index);
        if (!room)
            continue;
        if (Text_Fits(line->text, *room))
            continue;
        out << "text " << index << " (line " << line->line_number << ") is about "
            << Estimated_Text_Width(line->text, room->bold) << " px wide, its control shows "
            << (room->lines > 1 ? std::to_string(room->lines) + " lines of " : std::string())
            << room->width << " px: ";
        if (room->elides) {
            out << "elided with a tooltip\n";
            ++elided;
        } else {
            out << "cut off (the control cannot elide it)\n";
            ++cut;
        }
    }
    if (elided > 0)
        out << "too long for their controls, shown elided with the whole text as tooltip: "
            << elided << (elided == 1 ? " text\n" : " texts\n");
    if (cut > 0)
        out << "too long for controls that cannot elide them: " << cut
            << (cut == 1 ? " text\n" : " texts\n");
    // Either is a fault of the file for its translator: the window still shows an elided text
    // whole in its tooltip, but the user reads it only on hovering.
    return elided + cut;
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

// The entries that still read as in English, one a line; returns how many. `language` (the
// file's name) chooses the words that may stay in that language.
int Report_Still_English(const std::vector<TranslatedEntry> &entries, std::string_view language,
                         std::ostream &out) {
    const std::vector<TranslatedEntry> still = Still_English(entries, language);
    for (const TranslatedEntry &entry : still)
        out << "entry " << entry.index << " (line " << entry.line_number
            << ") is the same as English: " << Printable_Quoted(entry.text) << '\n';
    if (!still.empty())
        out << still.size() << " entries are the same as English\n";
    return static_cast<int>(still.size());
}

// The entries whose placeholders or leading or trailing blanks differ from English, one
// difference a line; returns how many.
int Report_Form_Differences(const std::vector<TranslatedEntry> &entries, std::ostream &out) {
    const std::vector<FormDifference> differences = Form_Differences(entries);
    for (const FormDifference &d : differences) {
        out << "entry " << d.index << " (line " << d.line_number << "): ";
        switch (d.kind) {
        case FormDifference::Kind::Blank:
            out << "the text is blank, English " << Printable_Quoted(d.english) << '\n';
            break;
        case FormDifference::Kind::Placeholders:
            out << "the placeholders differ: English " << Printable_Quoted(d.english)
                << ", this file " << Printable_Quoted(d.translated) << '\n';
            break;
        case FormDifference::Kind::Leading_Blanks:
            out << "the leading blanks differ: English " << d.english.size() << ", this file "
                << d.translated.size() << '\n';
            break;
        case FormDifference::Kind::Trailing_Blanks:
            out << "the trailing blanks differ: English " << d.english.size() << ", this file "
                << d.translated.size() << '\n';
            break;
        }
    }
    if (!differences.empty())
        out << differences.size()
            << " differences of form from English (the program fills placeholders in their "
               "order and joins texts with numbers and names at their blanks)\n";
    return static_cast<int>(differences.size());
}

// The entries that break the glossary beside the language file (one term per concept), one a
// line; returns how many breaches, the glossary's own faulty lines included. A language file
// without a glossary is held to none.
int Report_Glossary(const std::vector<TranslatedEntry> &entries,
                    const std::filesystem::path &language_file, std::ostream &out) {
    const std::filesystem::path path = Glossary_Path_Of(language_file);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return 0;
    const auto bytes = Read_File_Bytes(path);
    if (!bytes) {
        out << Printable_Lines(bytes.error()) << '\n';
        return 1;
    }
    const Glossary glossary = Parse_Glossary(Decode_Text_File(*bytes));
    const std::string name = Path_Text(path.filename());
    for (const std::string &problem : glossary.problems)
        out << name << ' ' << problem << '\n';
    const std::vector<GlossaryBreach> breaches = Glossary_Breaches(entries, glossary);
    for (const GlossaryBreach &b : breaches) {
        out << "entry " << b.index << " (line " << b.line_number << "): ";
        const std::string &term = b.concept_->terms.front();
        if (b.kind == GlossaryBreach::Kind::Term_Missing)
            out << "English says " << Printable_Quoted(b.word) << ", the text does not use "
                << Printable_Quoted(term);
        else
            out << "uses " << Printable_Quoted(b.word) << " where the glossary says "
                << Printable_Quoted(term);
        out << " (" << name << " line " << b.concept_->line << ")\n";
    }
    const std::size_t count = breaches.size() + glossary.problems.size();
    if (count > 0)
        out << count << (count == 1 ? " breach" : " breaches") << " of the glossary " << name
            << '\n';
    return static_cast<int>(count);
}

// The punctuation marks of a French file without the non-breaking space French puts before
// them, one a line; returns how many.
int Report_Typography(const std::vector<TranslatedEntry> &entries, std::string_view language,
                      std::ostream &out) {
    if (Language_Code(language) != "fr")
        return 0;
    const std::vector<TypographyBreach> breaches = French_Typography_Breaches(entries);
    for (const TypographyBreach &b : breaches)
        out << "entry " << b.index << " (line " << b.line_number
            << "): " << Printable_Quoted(b.mark) << " wants " << b.expected
            << (b.mark == "\xC2\xAB" ? " after it: " : " before it: ")
            << Printable_Quoted(b.context) << '\n';
    if (!breaches.empty())
        out << breaches.size()
            << " punctuation marks without the no-break space of French typography\n";
    return static_cast<int>(breaches.size());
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
            io.err << Printable_Lines(bytes.error()) << '\n';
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
        io.err << Printable_Lines(bytes.error()) << '\n';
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
    const std::vector<TranslatedEntry> final_entries = Final_Entries(lines);
    const std::string language = Path_Text(Path_From_Utf8(args[0]).stem());
    const int still_english = Report_Still_English(final_entries, language, io.out);
    const int form_differences = Report_Form_Differences(final_entries, io.out);
    const int too_long = Report_Too_Long(lines, io.out);
    const int glossary = Report_Glossary(final_entries, Path_From_Utf8(args[0]), io.out);
    const int typography = Report_Typography(final_entries, language, io.out);
    return ignored == 0 && still_english == 0 && form_differences == 0 && too_long == 0 &&
                   glossary == 0 && typography == 0
               ? 0
               : 1;
}

} // namespace gx::cli
