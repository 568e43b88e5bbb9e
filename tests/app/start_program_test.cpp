/*
 * Checks that Start_Program starts the program hidden with the given parameter against a
 * FakeProcessRunner, and how long it pauses before giving up. Each case fixes whether the start
 * succeeds and how many polls still see the program running.
 */
#include "platform/start_program.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace {

// One row of the table below; expected_paused_ms is the total time the runner records as paused.
struct WaitCase {
    const char *name;
    bool can_start;
    int running_polls;   // polls that still see the program running
    int limit_ms;
    bool expected_started;
    long long expected_paused_ms;
};

void PrintTo(const WaitCase &c, std::ostream *os) { *os << c.name; }

class StartProgramTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(StartProgramTest, PollsEveryTenMillisecondsUpToTheLimit) {
    const WaitCase &c = GetParam();
    gx::test::FakeProcessRunner runner;
    runner.can_start = c.can_start;
    runner.running_polls = c.running_polls;
    EXPECT_EQ(gx::Start_Program(runner, "/opt/Ethernet_Update", "job", true, c.limit_ms),
              c.expected_started);
    EXPECT_EQ(runner.paused_ms, c.expected_paused_ms);
    EXPECT_EQ(runner.started_parameter, "job");
    EXPECT_TRUE(runner.started_hidden);
}

// The expected pauses come from one 10 ms wait per running poll plus the wait that sees the end.
// For example, 3 running polls give 40 ms, and 0 give 10. With 14999 running polls, 15000 waits
// make exactly 150000 ms, which is the same as the limit that the never-ending case stops at.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartProgramTest,
    ::testing::Values(WaitCase{"cannot start: returns at once", false, 0, 150000, false, 0},
                      WaitCase{"already ended: one wait after the end", true, 0, 150000, true, 10},
                      WaitCase{"ends after 3 polls", true, 3, 150000, true, 40},
                      WaitCase{"never ends: gives up at the limit", true, 1000000, 150000, true, 150000},
                      WaitCase{"ends exactly at the limit", true, 14999, 150000, true, 150000}));

} // namespace
