#pragma once

#include "device/reachability.h"
#include "platform/echo_client.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gx::test {

// Answers every echo at once, never, or cannot open a socket; records the addresses it was
// opened for and counts the requests.
class FakeEcho : public EchoClient {
public:
    enum class Mode { Answer, Silent, No_Socket } mode = Mode::Answer;
    Status Open(const std::string &address) override {
        opened.push_back(address);
        if (mode == Mode::No_Socket)
            return Failure{"no socket"};
        return Status::Ok();
    }
    Status Send_Request(std::size_t) override {
        ++requests;
        return Status::Ok();
    }
    std::optional<std::size_t> Take_Reply() override {
        if (mode == Mode::Answer)
            return 1024;
        return std::nullopt;
    }
    void Close() override {}

    std::vector<std::string> opened;
    int requests = 0;
};

// A clock for the reachability check whose pauses advance it: nothing waits for real.
class FakePingClock : public PingClock {
public:
    std::int64_t Now_Ms() override { return m_now; }
    void Pause(int ms) override { m_now += ms; }
    std::int64_t m_now = 0;
};

} // namespace gx::test
