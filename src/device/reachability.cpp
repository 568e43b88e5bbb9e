#include "device/reachability.h"

#include <chrono>
#include <string_view>
#include <thread>

namespace gx {

namespace {

// "a.b.c.d" with four decimal parts of 0..255 and nothing else: what every echo client takes.
bool Is_Plain_IPv4(std::string_view text) {
    int parts = 0;
    while (true) {
        int value = 0;
        int digits = 0;
        while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < 4) {
            value = value * 10 + (text.front() - '0');
            ++digits;
            text.remove_prefix(1);
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        if (++parts == 4)
            return text.empty();
        if (text.empty() || text.front() != '.')
            return false;
        text.remove_prefix(1);
    }
}

} // namespace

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
        // A well-formed address that cannot be opened means the system lets us send no echo
        // at all (no unprivileged ICMP socket, no right to a raw one), not a wrong address.
        outcome.echo_unavailable = Is_Plain_IPv4(address);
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
