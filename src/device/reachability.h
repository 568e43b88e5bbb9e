#pragma once

#include "platform/echo_client.h"

#include <cstdint>
#include <string>

namespace gx {

// Time as the reachability check sees it: a monotonic clock and a short wait. The window's
// version keeps the interface responsive during the wait; tests give a simulated clock.
class PingClock {
public:
    virtual ~PingClock() = default;
    virtual std::int64_t Now_Ms() = 0;
    virtual void Pause(int ms) = 0;
};

// A monotonic clock that sleeps during the pause (the tool and the tests on loopback).
class SteadyPingClock : public PingClock {
public:
    std::int64_t Now_Ms() override;
    void Pause(int ms) override;
};

inline constexpr int kPingReplyTimeoutMs = 400;
inline constexpr int kPingPollMs = 10;
inline constexpr int kPingLimitMs = 5000;
inline constexpr int kPingPayloadSize = 1024;
inline constexpr int kPingAnswersNeeded = 2;

// The state the last echo left.
enum class PingReplyState { None, Answered, Not_Answered };

struct PingOutcome {
    bool reachable = false;
    PingReplyState state = PingReplyState::None;
    // True when the check stopped on a failure (address unusable, socket, send) rather than
    // on the device's silence; `error` then says what failed.
    bool failed = false;
    std::string error;
    // Set with `failed` when the address is a usable IPv4 address but no echo can be sent from
    // this system: the check cannot be made, which says nothing about the device.
    bool echo_unavailable = false;
    int requests = 0;
};

// The reachability check: echo requests to `address` one after another, each waited for at
// most 400 ms in 10 ms steps, until two have been answered (reachable) or more than 5000 ms
// have passed since the start (reachable only when the last one was answered).
PingOutcome Send_Ping(EchoClient &echo, PingClock &clock, const std::string &address);

} // namespace gx
