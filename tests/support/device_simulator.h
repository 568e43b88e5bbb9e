#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace gx::test {

// The device simulator gx114-sim as a child process on a free loopback port, keeping its memory
// in a folder of the test's (where a test may also put damaged memory before it starts). It is
// stopped, and waited for, when the object goes.
class DeviceSimulator {
public:
    // `program` is the simulator (GX_SIMULATOR); `work` a folder of the test for its port file
    // and log; `options` further options (--drop N, --identity TEXT, ...).
    DeviceSimulator(const std::string &program, const std::filesystem::path &work,
                    const std::filesystem::path &memory, std::vector<std::string> options = {})
        : m_log(work / "simulator.log") {
        const std::filesystem::path port_file = work / "simulator.port";
        // The file of an earlier simulator of the test would give its port.
        std::error_code ignored;
        std::filesystem::remove(port_file, ignored);
        std::vector<std::string> args = {
            program,       "--port",           "0",           "--dir", memory.string(),
            "--port-file", port_file.string(), "--idle-exit", "60"};
        args.insert(args.end(), options.begin(), options.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, m_log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The port file is written whole (renamed into place): once it exists it is complete.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_pid > 0 && !std::filesystem::exists(port_file) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(port_file) >> m_port;
    }
    ~DeviceSimulator() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    DeviceSimulator(const DeviceSimulator &) = delete;
    DeviceSimulator &operator=(const DeviceSimulator &) = delete;

    bool Running() const { return m_pid > 0 && m_port != 0; }
    std::uint16_t Port() const { return m_port; }
    // What the simulator logged, for a failure's message.
    std::string Log() const {
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_log;
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
};

} // namespace gx::test
