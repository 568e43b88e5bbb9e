#pragma once

#include "support/temp_dir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace gx::test {

struct ToolOutput {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// `text` as one word of a shell command line.
inline std::string Quoted(const std::string &text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command line and captures its exit code and both output streams.
inline ToolOutput Run_Command(const std::string &command) {
    ToolOutput result;
    const TempDir err_dir("gx_cli_stderr");
    const std::string err_path = (err_dir / "stderr").string();
    FILE *pipe = ::popen(("{ " + command + "\n} 2>" + Quoted(err_path)).c_str(), "r");
    if (pipe != nullptr) {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.out.append(buffer, n);
        const int status = ::pclose(pipe);
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream err(err_path, std::ios::binary);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}

// The bytes of a file the tool wrote (empty when it cannot be read), and a file for it to read.
inline std::string File_Text(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
inline void Write_Text(const std::filesystem::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the built gx114 tool with `args` (already shell-quoted), as a script would, and
// captures its exit code and both output streams.
inline ToolOutput Run_Tool(const std::string &args) {
    return Run_Command(std::string(GX114_TOOL) + " " + args);
}

} // namespace gx::test
