/*
 * Turns a ProgramUsage table into terminal text. Help_Or_Version looks at one argument and builds
 * the table only when it must print help or the version. Print_Help writes the synopsis, the
 * summary, the command and option sections and the examples. All of that text goes through Wrap,
 * which breaks it at the blanks Words finds outside brackets, so that it fits kHelpWidth columns.
 */
#include "usage/usage.h"

#include "project/model_profile.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace gx::usage {

namespace {

// Descriptions of options and commands start at this column at most.
constexpr std::size_t kMaxEntryColumn = 30;

// The words of `text` split at blanks outside brackets.
std::vector<std::string_view> Words(std::string_view text) {
    // Example: "x [--port N] y" gives three words: "x", "[--port N]" and "y".
    std::vector<std::string_view> words;
    int depth = 0;
    std::size_t start = std::string_view::npos;
    // The loop runs one position past the end and treats it as a blank, so the last word is pushed
    // without a separate step after the loop.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        // Because the test is depth <= 0, a stray ']' that drives depth below zero still counts as
        // outside brackets. Blanks there still split words.
        if (c == ' ' && depth <= 0) {
            if (start != std::string_view::npos)
                words.push_back(text.substr(start, i - start));
            start = std::string_view::npos;
            continue;
        }
        if (start == std::string_view::npos)
            start = i;
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
    }
    return words;
}

// One section of entries: the synopsis in the first column, the description wrapped beside it
// (below it when the synopsis is too wide).
void Print_Entries(const char *title, const std::vector<UsageEntry> &entries, std::ostream &out) {
    if (entries.empty())
        return;
    std::size_t widest = 0;
    for (const UsageEntry &entry : entries)
        widest = std::max(widest, entry.synopsis.size());
    // The column is capped at 30. Example: a widest synopsis of 12 gives min(17, 30) = 17.
    const std::size_t column = std::min(2 + widest + 3, kMaxEntryColumn);
    out << '\n' << title << ":\n";
    for (const UsageEntry &entry : entries) {
        out << "  " << entry.synopsis;
        const std::size_t used = 2 + entry.synopsis.size();
        // A description needs at least two blanks after its synopsis. Otherwise it starts on the
        // next line at the column.
        if (used + 2 > column)
            out << '\n' << std::string(column, ' ');
        else
            out << std::string(column - used, ' ');
        out << Wrap(entry.description, kHelpWidth, column, column) << '\n';
    }
}

} // namespace

std::string Sentence(std::string_view text) {
    std::string sentence(text);
    if (!sentence.empty())
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    // Empty text stays empty and gets neither a capital nor a full stop.
    if (!sentence.empty() && sentence.back() != '.')
        sentence += '.';
    return sentence;
}

std::string_view Version() {
    return kModelProfile.sw_version;
}

std::string Version_Line(std::string_view program) {
    return std::string(program) + ' ' + std::string(Version());
}

std::string Wrap(std::string_view text, std::size_t width, std::size_t first_column,
                 std::size_t indent) {
    std::string wrapped;
    std::size_t column = first_column;
    bool line_empty = true;
    for (const std::string_view word : Words(text)) {
        // A word that would pass the width starts a new line, but only when the current line
        // already holds a word. An overlong word therefore stands alone rather than leaving an
        // empty line.
        if (!line_empty && column + 1 + word.size() > width) {
            wrapped += '\n';
            wrapped.append(indent, ' ');
            column = indent;
            line_empty = true;
        }
        if (!line_empty) {
            wrapped += ' ';
            ++column;
        }
        wrapped += word;
        column += word.size();
        line_empty = false;
    }
    return wrapped;
}

void Print_Synopsis(const ProgramUsage &usage, std::ostream &out) {
    constexpr std::string_view kLead = "usage: ";
    bool first = true;
    for (const std::string &invocation : usage.synopsis) {
        out << (first ? kLead : std::string(kLead.size(), ' '))
            << Wrap(invocation, kHelpWidth, kLead.size(), kLead.size() + usage.name.size() + 1)
            << '\n';
        first = false;
    }
}

void Print_Help(const ProgramUsage &usage, std::ostream &out) {
    Print_Synopsis(usage, out);
    out << Wrap(Sentence(usage.summary), kHelpWidth, 0, 0) << '\n';
    Print_Entries("commands", usage.commands, out);
    Print_Entries("options", usage.options, out);
    if (usage.examples.empty())
        return;
    out << "\nexamples:\n";
    for (const Example &example : usage.examples)
        out << "  " << Wrap(example.text + ':', kHelpWidth, 2, 2) << "\n    " << example.command
            << '\n';
}

std::optional<int> Help_Or_Version(std::string_view argument, ProgramUsage (*usage)(),
                                   std::ostream &out, std::ostream &err) {
    const bool help = argument == "--help" || argument == "-h";
    if (!help && argument != "--version")
        return std::nullopt;
    const ProgramUsage program = usage();
    if (help)
        Print_Help(program, out);
    else
        out << Version_Line(program.name) << '\n';
    // The flush must come before the state check, so that a write failure held in the buffer shows
    // up as a failed stream.
    out.flush();
    if (out)
        return 0;
    err << program.name << ": the output cannot be written\n";
    return 1;
}

} // namespace gx::usage
