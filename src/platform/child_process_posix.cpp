/*
 * Runs a program under posix_spawn with its standard input from /dev/null and both standard output
 * and standard error duplicated onto the write end of one close-on-exec pipe, while the parent
 * keeps only the read end. Read_Line pulls chunks from that pipe into m_buffer and splits them
 * into lines. Wait reaps the child once and caches how it ended in m_exit, and Kill and the
 * destructor consult that cache. Start has to run before Read_Line or Wait do anything useful.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Handed to posix_spawn so that the child inherits this process's environment.
extern char **environ;

namespace gx {

ChildProcess::~ChildProcess() {
    // Kill is followed by Wait so that the killed child is reaped rather than left behind
    // unwaited.
    if (m_pid > 0 && !m_exit) {
        Kill();
        Wait();
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

Status ChildProcess::Start(const std::filesystem::path &program,
                           const std::vector<std::string> &arguments) {
    // m_pid is never reset after a start, so a started object refuses every later Start, even
    // after its child has ended.
    if (m_pid > 0)
        return Failure{"a program is already running"};
    // Both ends close on exec: a child started by another thread at the same moment never
    // holds the write end, which would keep this pipe open after our child has ended.
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return Failure{std::string("cannot make a pipe: ") + std::strerror(errno)};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on the copies the child keeps.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);

    const std::string path = program.string();
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (error != 0) {
        ::close(pipe_fds[0]);
        return Failure{std::strerror(error)};
    }
    m_pid = pid;
    m_fd = pipe_fds[0];
    m_buffer.clear();
    m_output_ended = false;
    m_exit.reset();
    return Status::Ok();
}

std::optional<std::string> ChildProcess::Read_Line() {
    for (;;) {
        const std::size_t end = m_buffer.find('\n');
        // A line with no newline is cut at kMaxLine: 70000 buffered bytes without a newline give a
        // 65536-byte piece and leave 4464 bytes for later calls.
        if (end != std::string::npos || m_buffer.size() >= kMaxLine) {
            const std::size_t size = end != std::string::npos ? end : kMaxLine;
            std::string line = m_buffer.substr(0, size);
            m_buffer.erase(0, end != std::string::npos ? end + 1 : size);
            return line;
        }
        // After end of output, a last unterminated line is handed out once, and every later call
        // gives nothing.
        if (m_output_ended || m_fd < 0) {
            if (m_buffer.empty())
                return std::nullopt;
            std::string line = std::move(m_buffer);
            m_buffer.clear();
            return line;
        }
        char chunk[4096];
        const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // A read error other than EINTR is treated the same as end of output.
        if (got <= 0) {
            m_output_ended = true;
            continue;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

ChildProcess::Exit ChildProcess::Wait() {
    if (m_exit)
        return *m_exit;
    if (m_pid <= 0)
        return {};
    int status = 0;
    pid_t waited = -1;
    do {
        waited = ::waitpid(m_pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    Exit exit;
    // If waitpid fails, the default Exit {false, -1} is what gets cached and returned.
    if (waited == m_pid && WIFEXITED(status))
        exit = {true, WEXITSTATUS(status)};
    else if (waited == m_pid && WIFSIGNALED(status))
        exit = {false, WTERMSIG(status)};
    m_exit = exit;
    return exit;
}

void ChildProcess::Kill() {
    // Once the child has been reaped its pid may belong to another process, so it is no longer
    // signalled.
    if (m_pid > 0 && !m_exit)
        ::kill(m_pid, SIGKILL);
}

} // namespace gx
