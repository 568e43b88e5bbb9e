#pragma once

#include "support/file_text.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <filesystem>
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
    result.err = File_Text(err_path);
    return result;
}

// Runs the built gx114 tool with `args` (already shell-quoted), as a script would, and
// captures its exit code and both output streams.
inline ToolOutput Run_Tool(const std::string &args) {
    return Run_Command(std::string(GX114_TOOL) + " " + args);
}

} // namespace gx::test
