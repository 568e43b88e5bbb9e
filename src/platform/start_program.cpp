/*
 * Starts a program through the runner, then polls it until it ends or the time limit runs out.
 */
#include "platform/start_program.h"

namespace gx {

bool Start_Program(ProcessRunner &runner, const std::filesystem::path &program,
                   const std::string &parameter, bool hidden, int limit_ms) {
    if (!runner.Start(program, parameter, hidden))
        return false;
    int waited = 0;
    while (waited < limit_ms) {
        const bool running = runner.Running();
        runner.Pause(kStartProgramPollMs);
        // With limit_ms 25 the wait goes 10, 20, 30 and stops, so it can run past the limit by
        // less than one poll.
        waited += kStartProgramPollMs;
        if (!running)
            break; // returns 10 ms after the end was seen
    }
    return true;
}

} // namespace gx
