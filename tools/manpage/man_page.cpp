#include "man_page.h"

#include <cctype>

namespace gx::manpage {

namespace {

bool Is_Upper(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

bool Is_Lower(char c) {
    return std::islower(static_cast<unsigned char>(c)) != 0;
}

// A placeholder the user replaces: it starts with a capital and has no small letter before a
// file extension ("DIR", "JOB_FILE", "FILE.csv").
bool Is_Placeholder(std::string_view word) {
    if (word.empty() || !Is_Upper(word[0]))
        return false;
    for (const char c : word.substr(0, word.find('.'))) {
        if (Is_Lower(c))
            return false;
    }
    return true;
}

// One word of a synopsis in its font; a leading ':' and a trailing "..." stay roman.
std::string Font_Word(std::string_view word, std::string_view program) {
    std::string lead;
    std::string tail;
    if (word.starts_with(':')) {
        lead = ":";
        word.remove_prefix(1);
    }
    if (word.ends_with("...")) {
        tail = "...";
        word.remove_suffix(3);
    }
    if (word.empty())
        return lead + tail;
    const char *font = word != program && Is_Placeholder(word) ? "\\fI" : "\\fB";
    return lead + font + Roff_Text(word) + "\\fR" + tail;
}

void Section(std::string &page, std::string_view title) {
    page += ".SH ";
    page += title;
    page += '\n';
}

// Lines of literal text (an example command), set in the example font without filling.
void Example_Block(std::string &page, std::string_view command) {
    page += ".EX\n" + Roff_Text(command) + "\n.EE\n";
}

void Entries(std::string &page, std::string_view title,
             const std::vector<usage::UsageEntry> &entries, std::string_view program) {
    if (entries.empty())
        return;
    Section(page, title);
    for (const usage::UsageEntry &entry : entries) {
        page += ".TP\n" + Roff_Synopsis(entry.synopsis, program) + '\n';
        page += Roff_Text(usage::Sentence(entry.description)) + '\n';
        if (entry.example.empty())
            continue;
        // Under the description: the inset of the entry's text, the command a step further.
        page += ".RS\n.PP\nExample:\n.RS 4\n";
        Example_Block(page, entry.example);
        page += ".RE\n.RE\n";
    }
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

std::string Roff_Text(std::string_view text) {
    std::string escaped;
    bool line_start = true;
    for (const char c : text) {
        if (line_start && (c == '.' || c == '\''))
            escaped += "\\&";
        if (c == '\\')
            escaped += "\\e";
        else if (c == '-')
            escaped += "\\-";
        else
            escaped += c;
        line_start = c == '\n';
    }
    return escaped;
}

std::string Roff_Synopsis(std::string_view synopsis, std::string_view program) {
    std::string line;
    int depth = 0;
    std::size_t i = 0;
    while (i < synopsis.size()) {
        const char c = synopsis[i];
        if (c == ' ' || c == '[' || c == ']' || c == '|') {
            depth += c == '[' ? 1 : c == ']' ? -1 : 0;
            // A bracketed group is never broken across lines.
            line += c == ' ' && depth > 0 ? std::string("\\ ") : std::string(1, c);
            ++i;
            continue;
        }
        const std::size_t end = synopsis.find_first_of(" []|", i);
        const std::size_t length = (end == std::string_view::npos ? synopsis.size() : end) - i;
        line += Font_Word(synopsis.substr(i, length), program);
        i += length;
    }
    // A line must not begin with a control character ('.' cannot begin a synopsis; this
    // guards the apostrophe).
    return line.starts_with('\'') ? "\\&" + line : line;
}

std::string Man_Page(const usage::ProgramUsage &usage, std::string_view source) {
    std::string page;
    page += ".\\\" Written by tools/manpage from the program's usage table; do not edit.\n";
    page += ".TH " + Upper(Roff_Text(usage.name)) + " 1 \"\" \"" + Roff_Text(source) +
            "\" \"User Commands\"\n";
    Section(page, "NAME");
    page += Roff_Text(usage.name) + " \\- " + Roff_Text(usage.summary) + '\n';

    // Each invocation a paragraph of its own, continued lines indented under its first
    // argument.
    Section(page, "SYNOPSIS");
    for (const std::string &invocation : usage.synopsis) {
        const std::string arguments = invocation.starts_with(usage.name + ' ')
                                          ? invocation.substr(usage.name.size() + 1)
                                          : std::string();
        page += ".SY " + Roff_Text(usage.name) + '\n';
        if (!arguments.empty())
            page += Roff_Synopsis(arguments, usage.name) + '\n';
        page += ".YS\n";
    }

    Section(page, "DESCRIPTION");
    bool first = true;
    for (const std::string &paragraph : usage.description) {
        if (!first)
            page += ".PP\n";
        page += Roff_Text(paragraph) + '\n';
        first = false;
    }

    Entries(page, "COMMANDS", usage.commands, usage.name);
    Entries(page, "OPTIONS", usage.options, usage.name);

    if (!usage.exit_status.empty()) {
        Section(page, "EXIT STATUS");
        for (const usage::ExitStatus &status : usage.exit_status)
            page +=
                ".TP\n.B " + std::to_string(status.code) + '\n' + Roff_Text(status.meaning) + '\n';
    }
    if (!usage.files.empty()) {
        Section(page, "FILES");
        for (const usage::FileEntry &file : usage.files)
            page += ".TP\n\\fI" + Roff_Text(file.path) + "\\fR\n" + Roff_Text(file.meaning) + '\n';
    }
    if (!usage.examples.empty()) {
        Section(page, "EXAMPLES");
        for (const usage::Example &example : usage.examples) {
            page += ".PP\n" + Roff_Text(example.text) + ":\n.RS\n";
            Example_Block(page, example.command);
            page += ".RE\n";
        }
    }
    if (!usage.see_also.empty()) {
        Section(page, "SEE ALSO");
        for (std::size_t k = 0; k < usage.see_also.size(); ++k) {
            const std::string &reference = usage.see_also[k];
            const std::size_t paren = reference.find('(');
            page += "\\fB" + Roff_Text(reference.substr(0, paren)) + "\\fR" +
                    (paren == std::string::npos ? "" : reference.substr(paren)) +
                    (k + 1 < usage.see_also.size() ? ",\n" : "\n");
        }
    }
    return page;
}

} // namespace gx::manpage
