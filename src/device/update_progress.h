#pragma once

#include "uploader/progress.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// What the update window shows of a running uploader, from the progress lines of its output:
// the operation in progress with the bytes done of its file, and at the end the outcome.
class UpdateProgress {
public:
    // Takes one line of the uploader's output; true when it was a progress line.
    bool Feed_Line(std::string_view line);

    // "Operation 1 of 3: writing bank1.bin" (or reading back), empty before the first one.
    std::string Operation_Text() const;
    std::size_t Done() const { return m_done; }
    std::size_t Total() const { return m_total; }

    enum class OutcomeKind { Success, Failure, Cancelled };
    struct Outcome {
        OutcomeKind kind = OutcomeKind::Failure;
        std::string message;
    };
    // The final message once the uploader has ended: `cancelled` when the user stopped it,
    // `normal_exit` false when it crashed or was killed, with its exit code otherwise.
    Outcome Finish(bool cancelled, bool normal_exit, int exit_code) const;

private:
    std::size_t m_operation = 0;
    std::size_t m_count = 0;
    std::string m_file;
    bool m_verifying = false;
    std::size_t m_done = 0;
    std::size_t m_total = 0;
    std::vector<std::string> m_written; // files of the operations that succeeded
    bool m_completed = false;
    bool m_verified = false;
    bool m_failed = false;
    std::size_t m_failed_operation = 0;
    std::size_t m_failed_count = 0;
    std::string m_reason;
};

} // namespace gx
