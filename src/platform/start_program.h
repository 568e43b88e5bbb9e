#pragma once

#include "platform/adapters.h"

#include <filesystem>
#include <string>

namespace gx {

inline constexpr int kStartProgramPollMs = 10;
inline constexpr int kStartProgramLimitMs = 150000;

// Starts `program` with `parameter` (window hidden when `hidden`) and waits for its end with
// 10 ms polls, at most 150000 ms; the program keeps running when the wait gives up.
// Returns false when the program could not be started, true otherwise.
bool Start_Program(ProcessRunner &runner, const std::filesystem::path &program,
                   const std::string &parameter, bool hidden,
                   int limit_ms = kStartProgramLimitMs);

} // namespace gx
