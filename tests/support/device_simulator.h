#pragma once

#include "support/spawn.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace gx::test {

// The device simulator gx114-sim as a child process on a free loopback port, keeping its memory
// in a folder of the test's (where a test may also put damaged memory before it starts); its
// port file and its log lie beside that folder (`<memory>.port`, `<memory>.log`). It is
// stopped, and waited for, when the object goes.
class DeviceSimulator {
public:
    // `program` is the simulator (GX_SIMULATOR); `options` further options (--drop N,
    // --identity TEXT, ...).
    DeviceSimulator(const std::string &program, const std::filesystem::path &memory,
                    std::vector<std::string> options = {})
        : m_log(Beside(memory, ".log")) {
        const std::filesystem::path port_file = Beside(memory, ".port");
        // The file of an earlier simulator of the test would give its port.
        std::error_code ignored;
        std::filesystem::remove(port_file, ignored);
        std::vector<std::string> args = {
            program,       "--port",           "0",           "--dir", memory.string(),
            "--port-file", port_file.string(), "--idle-exit", "60"};
        args.insert(args.end(), options.begin(), options.end());
        m_pid = Spawn(args, m_log);
        // The port file is written whole (renamed into place): once it exists it is complete.
        if (m_pid > 0)
            Poll_Until([&] { return std::filesystem::exists(port_file); },
                       std::chrono::seconds(10));
        std::ifstream(port_file) >> m_port;
    }
    ~DeviceSimulator() { Stop(); }
    DeviceSimulator(const DeviceSimulator &) = delete;
    DeviceSimulator &operator=(const DeviceSimulator &) = delete;

    // Stops the simulator with `signal` (SIGKILL: at once, as a device that loses its power)
    // and waits for it.
    void Stop(int signal = SIGTERM) {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, signal);
        Wait_Exit(m_pid);
        m_pid = -1;
    }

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
    static std::filesystem::path Beside(const std::filesystem::path &memory, const char *suffix) {
        std::filesystem::path file = memory;
        file += suffix;
        return file;
    }

    std::filesystem::path m_log;
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
};

// A simulator started as DeviceSimulator starts one; a failure of the test, with the
// simulator's log, when it does not run.
inline std::unique_ptr<DeviceSimulator>
Start_Device_Simulator(const std::string &program, const std::filesystem::path &memory,
                       std::vector<std::string> options = {}) {
    auto sim = std::make_unique<DeviceSimulator>(program, memory, std::move(options));
    EXPECT_TRUE(sim->Running()) << sim->Log();
    return sim;
}

} // namespace gx::test
