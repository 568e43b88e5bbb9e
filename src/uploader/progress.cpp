/*
 * Turns uploader events into progress lines and reads such lines back into ProgressEvent values.
 * Each writer starts with kProgressPrefix, separates decimal numbers with single blanks, ends with
 * a newline and flushes, so a program reading the pipe sees each event at once. A text always goes
 * last and through One_Line, so it stays on one line. Parse_Progress_Line mirrors the writers with
 * a table of word shapes, so a new event needs both a writer here and a row in that table.
 */
#include "uploader/progress.h"

#include "common/printable_text.h"

#include <charconv>
#include <ostream>

namespace gx::boot {

namespace {

// Shared by the events made of a word and exactly two numbers (sent, verified, completed), the
// form that the parser's two-number shapes expect.
void Line(std::ostream &out, std::string_view word, std::size_t a, std::size_t b) {
    out << kProgressPrefix << word << ' ' << a << ' ' << b << '\n' << std::flush;
}

// Reads a decimal number at the front of `rest` and the blank after it.
bool Take_Number(std::string_view &rest, std::size_t &value) {
    // from_chars on an unsigned type takes no sign and no leading blank, so "-1" or " 5" fail; a
    // number too large for size_t fails with result_out_of_range.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data())
        return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    // A number at the very end of the line needs no blank after it; any other character right
    // after the digits, as in "12x", rejects the line.
    if (!rest.empty()) {
        if (rest.front() != ' ')
            return false;
        rest.remove_prefix(1);
    }
    return true;
}

} // namespace

std::string One_Line(std::string_view text) {
    // A line break of a reason the uploader words itself reads best as a blank; whatever else
    // would act on the terminal goes through the output filter.
    std::string line(text);
    for (char &c : line) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    }
    return Printable(line);
}

void Report_Operation(std::ostream &out, std::size_t index, std::size_t count,
                      const std::string &file) {
    // The file name goes last because it may contain blanks; the parser takes everything after the
    // second number as the text.
    out << kProgressPrefix << "operation " << index << ' ' << count << ' ' << One_Line(file) << '\n'
        << std::flush;
}

void Report_Sent(std::ostream &out, std::size_t done, std::size_t total) {
    Line(out, "sent", done, total);
}

void Report_Verified(std::ostream &out, std::size_t done, std::size_t total) {
    Line(out, "verified", done, total);
}

void Report_Storing(std::ostream &out, std::size_t index) {
    out << kProgressPrefix << "storing " << index << '\n' << std::flush;
}

void Report_Done(std::ostream &out, std::size_t index) {
    out << kProgressPrefix << "done " << index << '\n' << std::flush;
}

void Report_Completed(std::ostream &out, std::size_t count, bool verified) {
    // The flag travels as the second number, 1 or 0, the same slot the parser fills as b.
    Line(out, "completed", count, verified ? 1 : 0);
}

void Report_Reason(std::ostream &out, const Reason &reason) {
    out << kProgressPrefix << "reason " << Encode_Reason(reason) << '\n' << std::flush;
}

void Report_Failed(std::ostream &out, std::size_t index, std::size_t count, const Reason &reason) {
    out << kProgressPrefix << "failed " << index << ' ' << count << ' '
        << One_Line(English_Reason(reason)) << '\n'
        << std::flush;
}

std::optional<ProgressEvent> Parse_Progress_Line(std::string_view line) {
    // A line read from output with CRLF line ends keeps its '\r'; dropping it lets "@GX done 3\r"
    // parse.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.substr(0, kProgressPrefix.size()) != kProgressPrefix)
        return std::nullopt;
    std::string_view rest = line.substr(kProgressPrefix.size());
    // Without a blank, find gives npos and the whole rest is the word with nothing left, so "@GX
    // done" fails for want of a number while "@GX reason" gives an empty text.
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);

    struct Shape {
        std::string_view word;
        ProgressEvent::Kind kind;
        int numbers;
        bool text;
    };
    static constexpr Shape kShapes[] = {
        {"operation", ProgressEvent::Kind::Operation, 2, true},
        {"sent", ProgressEvent::Kind::Sent, 2, false},
        {"verified", ProgressEvent::Kind::Verified, 2, false},
        {"storing", ProgressEvent::Kind::Storing, 1, false},
        {"done", ProgressEvent::Kind::Done, 1, false},
        {"completed", ProgressEvent::Kind::Completed, 2, false},
        {"reason", ProgressEvent::Kind::Reason, 0, true},
        {"failed", ProgressEvent::Kind::Failed, 2, true},
    };
    for (const Shape &shape : kShapes) {
        if (shape.word != word)
            continue;
        ProgressEvent event;
        event.kind = shape.kind;
        // Trace: "@GX sent 100 2048" gives a = 100, b = 2048 and an empty rest, accepted; "@GX
        // sent 100 2048 x" leaves "x", and since sent takes no text the line is rejected.
        if (shape.numbers > 0 && !Take_Number(rest, event.a))
            return std::nullopt;
        if (shape.numbers == 2 && !Take_Number(rest, event.b))
            return std::nullopt;
        // The text keeps its inner blanks; the one blank after the last number was already removed
        // by Take_Number.
        if (shape.text)
            event.text = std::string(rest);
        else if (!rest.empty())
            return std::nullopt;
        return event;
    }
    // An unknown word, like a line without the prefix, is no event.
    return std::nullopt;
}

} // namespace gx::boot
