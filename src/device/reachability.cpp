#include "device/reachability.h"

#include <chrono>
#include <thread>

namespace gx {

std::int64_t SteadyPingClock::Now_Ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyPingClock::Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

PingOutcome Send_Ping(EchoClient &echo, PingClock &clock, const std::string &address) {
    PingOutcome outcome;
    const std::int64_t start = clock.Now_Ms();
    if (const Status opened = echo.Open(address); !opened) {
        outcome.failed = true;
        outcome.error = opened.error();
        return outcome;
    }
    int answered = 0;
    for (;;) {
        if (const Status sent = echo.Send_Request(kPingPayloadSize); !sent) {
            outcome.failed = true;
            outcome.error = sent.error();
            break;
        }
        ++outcome.requests;
        const std::int64_t sent_at = clock.Now_Ms();
        std::optional<std::size_t> reply = echo.Take_Reply();
        while (!reply && clock.Now_Ms() - sent_at < kPingReplyTimeoutMs) {
            clock.Pause(kPingPollMs);
            reply = echo.Take_Reply();
        }
        // A reply without data counts as no answer, like a time-out.
        outcome.state =
            reply && *reply > 0 ? PingReplyState::Answered : PingReplyState::Not_Answered;
        if (outcome.state == PingReplyState::Answered && ++answered >= kPingAnswersNeeded) {
            outcome.reachable = true;
            break;
        }
        if (clock.Now_Ms() - start > kPingLimitMs) {
            outcome.reachable = outcome.state == PingReplyState::Answered;
            break;
        }
    }
    echo.Close();
    return outcome;
}

} // namespace gx
