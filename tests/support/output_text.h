#pragma once

#include <string>
#include <vector>

namespace gx::test {

// Whether a program's output (or a file's text) holds `part` anywhere.
inline bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The lines of a text, each without its line end (LF or CR LF); a last line without a line end
// is kept, and an empty text has no lines.
inline std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        if (end != std::string::npos && line.ends_with('\r'))
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return lines;
}

} // namespace gx::test
