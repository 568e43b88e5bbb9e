// The uploader's wait for a reply: it follows the measured round trip, with the fixed limit as
// its ceiling, and a request is given up after the same patience as before.
#include "uploader/protocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace gx::boot;
using namespace std::chrono_literals;
using Duration = RetransmissionTimer::Duration;

struct TimerCase {
    const char *name;
    std::vector<Duration> round_trips; // measured, in order
    int attempt;
    Duration expected;
};

// Ceiling 250 ms throughout.
const TimerCase kTimerCases[] = {
    {"nothing measured: an eighth of the ceiling", {}, 1, 31250us},
    {"nothing measured, repeated: doubled", {}, 3, 125ms},
    {"nothing measured, repeated more: the ceiling", {}, 5, 250ms},
    {"one round trip: mean plus four half round trips", {10ms}, 1, 30ms},
    {"a repetition doubles the wait", {10ms}, 2, 60ms},
    {"doubling stops at the ceiling", {10ms}, 5, 250ms},
    {"steady round trips narrow the deviation", {10ms, 10ms}, 1, 25ms},
    {"a slower round trip widens it", {10ms, 18ms}, 1, 11ms + 4 * 5750us},
    {"a round trip of loopback: the floor", {100us, 120us}, 1, RetransmissionTimer::kFloor},
    {"the floor doubled", {100us}, 2, 2 * RetransmissionTimer::kFloor},
    {"a round trip above the ceiling: the ceiling", {400ms}, 1, 250ms},
};

TEST(RetransmissionTimerTest, FollowsTheMeasuredRoundTrip) {
    for (const TimerCase &c : kTimerCases) {
        RetransmissionTimer timer(250ms);
        for (const Duration round_trip : c.round_trips)
            timer.Measured(round_trip);
        EXPECT_EQ(timer.Timeout(c.attempt).count(), c.expected.count()) << c.name;
        EXPECT_EQ(timer.Samples(), static_cast<int>(c.round_trips.size())) << c.name;
    }
}

// A device on loopback that answers every request it receives, except the sendings whose
// number (1 for the first datagram it receives) is in `dropped`; it stops after `answers`
// replies.
class ScriptedDevice {
public:
    ScriptedDevice(std::set<int> dropped, int answers)
        : m_dropped(std::move(dropped)), m_answers(answers) {
        std::string error;
        EXPECT_TRUE(m_socket.Open("127.0.0.1", 0, error)) << error;
    }
    ~ScriptedDevice() {
        if (m_thread.joinable())
            m_thread.join();
    }
    void Start() {
        m_thread = std::thread([this] {
            int received = 0;
            int answered = 0;
            while (answered < m_answers) {
                UdpSocket::Peer from;
                const auto datagram = m_socket.Receive(5000, &from);
                if (!datagram)
                    return;
                if (m_dropped.count(++received) != 0)
                    continue;
                auto packet = Decode(*datagram);
                if (!packet)
                    continue;
                packet->command |= kReplyFlag;
                m_socket.Send_To(from, Encode(*packet));
                ++answered;
            }
        });
    }
    UdpSocket::Peer Peer() const { return *UdpSocket::Make_Peer("127.0.0.1", m_socket.Local_Port()); }

private:
    UdpSocket m_socket;
    std::set<int> m_dropped;
    int m_answers;
    std::thread m_thread;
};

// The third request's first sending is lost: it is sent again and answered; only the requests
// answered at their first sending are measured, and the wait then lies below the ceiling.
TEST(RetransmissionTimerTest, ALostDatagramIsSentAgainAndNotMeasured) {
    ScriptedDevice device({3}, 4);
    UdpSocket socket;
    std::string error;
    ASSERT_TRUE(socket.Open("127.0.0.1", 0, error)) << error;
    Session session;
    const LinkTiming timing{.reply_timeout_ms = 1000, .attempts = 8};
    Link link(socket, device.Peer(), session, timing);
    device.Start();

    std::vector<Exchange> exchanges;
    for (int k = 0; k < 4; ++k)
        exchanges.push_back(link.Request(Write, 0x80000 + 1024 * k, std::string(1024, 'x')));
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(exchanges[k].reply) << k;
        EXPECT_EQ(exchanges[k].reply->sequence, session.sequence - 3 + k);
        EXPECT_EQ(exchanges[k].attempts, k == 2 ? 2 : 1) << k;
        EXPECT_EQ(exchanges[k].unanswered, k == 2 ? 1 : 0) << k;
    }
    EXPECT_EQ(link.Timer().Samples(), 3);
    EXPECT_LT(link.Timer().Timeout(), Duration(1000ms));
}

// A silent device is waited for the same patience as with the fixed wait (`attempts` times the
// ceiling, 60 ms here): with nothing measured the waits are an eighth of the ceiling, then
// doubled up to it, and the last one what is left: 2.5, 5, 10, 20, 20 and 2.5 ms.
TEST(RetransmissionTimerTest, ASilentDeviceIsGivenUpAfterTheSamePatience) {
    UdpSocket silent;
    UdpSocket socket;
    std::string error;
    ASSERT_TRUE(silent.Open("127.0.0.1", 0, error)) << error;
    ASSERT_TRUE(socket.Open("127.0.0.1", 0, error)) << error;
    Session session;
    Link link(socket, *UdpSocket::Make_Peer("127.0.0.1", silent.Local_Port()), session,
              LinkTiming{.reply_timeout_ms = 20, .attempts = 3});
    const Exchange exchange = link.Request(Hello, 0);
    EXPECT_FALSE(exchange.reply);
    EXPECT_FALSE(exchange.send_failed);
    EXPECT_EQ(exchange.attempts, 6);
    EXPECT_EQ(exchange.unanswered, 6);
}

} // namespace
