#pragma once

#include "common/result.h"

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// A program run as a child process whose standard output and standard error come back through
// one pipe, read line by line (the command-line tool follows the uploader with it; the window
// uses QProcess). Safe to use from several threads at once, one object per thread: the pipe is
// never inherited by another child.
class ChildProcess {
public:
    ChildProcess() = default;
    // A child still running is killed and waited for.
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Starts `program` with `arguments`, its standard input from /dev/null. A failure carries
    // the system's reason (a missing or non-executable program).
    Status Start(const std::filesystem::path &program, const std::vector<std::string> &arguments);

    // The next line of output without its line end, waiting for it; nothing once the output
    // has ended. A last line without its line end counts; a line longer than kMaxLine comes in
    // pieces of that length.
    std::optional<std::string> Read_Line();
    static constexpr std::size_t kMaxLine = 64 * 1024;

    // How the child ended: `normal` when it exited (with `code`), otherwise it was ended by
    // the signal `code`.
    struct Exit {
        bool normal = false;
        int code = -1;
    };
    // Waits for the end of the child (once; later calls give the same answer).
    Exit Wait();

    // Ends the child at once (SIGKILL); Wait() then reports the signal.
    void Kill();

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_buffer;
    bool m_output_ended = false;
    std::optional<Exit> m_exit;
};

} // namespace gx
