/*
 * Tests Send_Ping's reachability check, first against a simulated clock and a scripted echo
 * client, then against the system echo client on loopback. As the fakes show, each request gets up
 * to 400 ms, polled in 10 ms pauses. The check ends after two answered echoes, which need not be
 * consecutive, or once more than 5000 ms have passed. The state of the last request decides
 * reachability. A failure to open or send ends the check with failed set and the reply state left
 * as it was.
 */
#include "device/reachability.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace {

// A simulated clock: pauses advance it, nothing waits for real.
class FakeClock : public gx::PingClock {
public:
    // The clock starts at 1000, so tests read elapsed time as m_now - 1000.
    std::int64_t Now_Ms() override { return m_now; }
    // Each call counts as one pause, which lets a test check how many 10 ms steps were taken.
    void Pause(int ms) override {
        m_now += ms;
        ++pauses;
    }
    std::int64_t m_now = 1000;
    int pauses = 0;
};

// Replies follow a script, one entry per request: the reply's data size and the delay before
// it arrives, or nothing for an echo that is never answered. Past the script, silence.
struct Reply {
    std::size_t bytes;
    int delay_ms;
};

class FakeEcho : public gx::EchoClient {
public:
    FakeEcho(FakeClock &clock, std::deque<std::optional<Reply>> script)
        : m_clock(clock), m_script(std::move(script)) {}

    gx::Status Open(const std::string &address) override {
        opened = address;
        if (fail_open)
            return gx::Failure{"no socket"};
        return gx::Status::Ok();
    }
    // Records the payload size so a test can check what Send_Ping asks for, 1024 bytes in these
    // scripts.
    gx::Status Send_Request(std::size_t payload) override {
        payload_size = payload;
        // The count rises before the comparison, so fail_send_at = 2 fails the second request, and
        // the default 0 never matches.
        if (fail_send_at == ++requests)
            return gx::Failure{"send failed"};
        // Clears any reply still pending from the previous request, so a late answer can't be
        // taken for the new one.
        m_pending.reset();
        if (!m_script.empty()) {
            m_pending = m_script.front();
            m_script.pop_front();
        }
        m_sent_at = m_clock.Now_Ms();
        return gx::Status::Ok();
    }
    std::optional<std::size_t> Take_Reply() override {
        // A reply becomes visible only once its delay has passed since the send, measured on the
        // fake clock.
        if (!m_pending || m_clock.Now_Ms() - m_sent_at < m_pending->delay_ms)
            return std::nullopt;
        const std::size_t bytes = m_pending->bytes;
        // Cleared so that each scripted reply is taken at most once.
        m_pending.reset();
        return bytes;
    }
    void Close() override { closed = true; }

    std::string opened;
    bool fail_open = false;
    int fail_send_at = 0;
    int requests = 0;
    std::size_t payload_size = 0;
    bool closed = false;

private:
    FakeClock &m_clock;
    std::deque<std::optional<Reply>> m_script;
    std::optional<Reply> m_pending;
    std::int64_t m_sent_at = 0;
};

// A script entry for an echo that is sent but never answered.
constexpr std::optional<Reply> kSilent = std::nullopt;

TEST(SendPingTest, TwoAnsweredEchoesAreEnough) {
    FakeClock clock;
    // The third reply is never used, because two answers end the check.
    FakeEcho echo(clock, {Reply{1024, 0}, Reply{1024, 30}, Reply{1024, 0}});
    const gx::PingOutcome outcome = gx::Send_Ping(echo, clock, "127.0.0.5");
    EXPECT_TRUE(outcome.reachable);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.state, gx::PingReplyState::Answered);
    EXPECT_EQ(echo.requests, 2);
    EXPECT_EQ(echo.opened, "127.0.0.5");
    EXPECT_EQ(echo.payload_size, 1024u);
    EXPECT_TRUE(echo.closed);
    EXPECT_EQ(clock.m_now - 1000, 30); // waited in 10 ms steps for the delayed reply
}

TEST(SendPingTest, ASilentDeviceIsGivenUpAfterFiveSeconds) {
    FakeClock clock;
    FakeEcho echo(clock, {});
    const gx::PingOutcome outcome = gx::Send_Ping(echo, clock, "127.1.1.1");
    EXPECT_FALSE(outcome.reachable);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.state, gx::PingReplyState::Not_Answered);
    // 400 ms per request; the check stops once more than 5000 ms have passed.
    EXPECT_EQ(echo.requests, 13);
    // After 12 requests, 4800 ms have passed, which is not more than 5000, so a 13th is sent, and
    // the check stops at 5200.
    EXPECT_EQ(clock.m_now - 1000, 13 * 400);
    EXPECT_EQ(clock.pauses, 13 * 40);
}

TEST(SendPingTest, AnAnswerAfterSilenceStillCounts) {
    FakeClock clock;
    // The fourth request is the second answer, at 5 + 400 + 400 + 100 = 905 ms, well inside the 5
    // s.
    FakeEcho echo(clock, {Reply{1024, 5}, kSilent, kSilent, Reply{1024, 100}});
    const gx::PingOutcome outcome = gx::Send_Ping(echo, clock, "127.0.0.1");
    EXPECT_TRUE(outcome.reachable);
    EXPECT_EQ(echo.requests, 4);
}

TEST(SendPingTest, TheLastReplyDecidesWhenTimeRunsOut) {
    // Only the thirteenth echo is answered, 300 ms late: one answer, then the 5 s are over.
    std::deque<std::optional<Reply>> script(12, kSilent);
    // 12 × 400 = 4800 ms, then the 300 ms reply lands at 5100 ms, past the limit, yet it still
    // counts as answered.
    script.push_back(Reply{1024, 300});
    FakeClock clock;
    FakeEcho echo(clock, script);
    const gx::PingOutcome outcome = gx::Send_Ping(echo, clock, "127.0.0.1");
    EXPECT_EQ(echo.requests, 13);
    EXPECT_TRUE(outcome.reachable);
    EXPECT_EQ(outcome.state, gx::PingReplyState::Answered);

    // Answered at first, silent at the end: not reachable.
    std::deque<std::optional<Reply>> fading(13, kSilent);
    fading[0] = Reply{1024, 0};
    FakeClock clock2;
    FakeEcho echo2(clock2, fading);
    const gx::PingOutcome lost = gx::Send_Ping(echo2, clock2, "127.0.0.1");
    EXPECT_FALSE(lost.reachable);
    EXPECT_EQ(lost.state, gx::PingReplyState::Not_Answered);
}

TEST(SendPingTest, RepliesWithoutDataOrTooLateAreNoAnswer) {
    FakeClock clock;
    FakeEcho echo(clock, std::deque<std::optional<Reply>>(20, Reply{0, 0}));
    EXPECT_FALSE(gx::Send_Ping(echo, clock, "127.0.0.1").reachable);

    FakeClock clock2;
    // A 410 ms delay is longer than the 400 ms a request is polled, so no reply is ever taken.
    FakeEcho late(clock2, std::deque<std::optional<Reply>>(20, Reply{1024, 410}));
    const gx::PingOutcome outcome = gx::Send_Ping(late, clock2, "127.0.0.1");
    EXPECT_FALSE(outcome.reachable);
    EXPECT_EQ(outcome.state, gx::PingReplyState::Not_Answered);
}

TEST(SendPingTest, FailuresEndTheCheckWithTheStateAsItWas) {
    FakeClock clock;
    FakeEcho no_socket(clock, {});
    no_socket.fail_open = true;
    const gx::PingOutcome opened = gx::Send_Ping(no_socket, clock, "127.0.0.9");
    EXPECT_FALSE(opened.reachable);
    EXPECT_TRUE(opened.failed);
    EXPECT_EQ(opened.state, gx::PingReplyState::None);
    EXPECT_EQ(opened.error, "no socket");
    EXPECT_EQ(no_socket.requests, 0);
    // A good address that cannot be opened: the system sends no echo at all.
    EXPECT_TRUE(opened.echo_unavailable);
    // The fake's open still fails here, but these texts are not valid addresses, so the outcome
    // must not blame the missing echo.
    for (const char *address :
         {"192.168.0.", "300.1.1.1", "1.2.3.4.5", " 1.2.3.4", "1.2.3.04x", "1.2.3.1000", ""}) {
        EXPECT_FALSE(gx::Send_Ping(no_socket, clock, address).echo_unavailable) << address;
    }

    FakeEcho send_fails(clock, {Reply{1024, 0}});
    // The first request is answered, then the second send fails, leaving the state at Answered but
    // not reachable.
    send_fails.fail_send_at = 2;
    const gx::PingOutcome sent = gx::Send_Ping(send_fails, clock, "127.0.0.9");
    EXPECT_FALSE(sent.reachable);
    EXPECT_TRUE(sent.failed);
    EXPECT_FALSE(sent.echo_unavailable);
    EXPECT_EQ(sent.state, gx::PingReplyState::Answered);
    EXPECT_TRUE(send_fails.closed);
}

// The real echo client on loopback, which always answers.
TEST(SystemEchoTest, LoopbackAnswers) {
    auto echo = gx::Make_System_Echo_Client();
    gx::SteadyPingClock clock;
    const gx::PingOutcome outcome = gx::Send_Ping(*echo, clock, "127.0.0.1");
    // A system without an ICMP socket makes the check fail, and the test is skipped rather than
    // failed.
    if (outcome.failed)
        GTEST_SKIP() << "no ICMP socket on this system: " << outcome.error;
    EXPECT_TRUE(outcome.reachable);
    EXPECT_EQ(outcome.requests, 2);
}

TEST(SystemEchoTest, AnAddressThatIsNoAddressFailsBeforeAnyRequest) {
    auto echo = gx::Make_System_Echo_Client();
    gx::SteadyPingClock clock;
    for (const char *address : {"192.168.0.", "300.1.1.1", "a.b.c.d", ""}) {
        const gx::PingOutcome outcome = gx::Send_Ping(*echo, clock, address);
        EXPECT_TRUE(outcome.failed) << address;
        EXPECT_EQ(outcome.state, gx::PingReplyState::None);
        EXPECT_EQ(outcome.requests, 0);
        EXPECT_FALSE(outcome.echo_unavailable) << address;
    }
}

} // namespace
