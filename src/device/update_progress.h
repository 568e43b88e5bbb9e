#pragma once

#include "uploader/progress.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// What a device holds after an update, as far as the uploader's end tells.
enum class DeviceHolds {
    Update_Verified,   // every file written and read back equal
    Update_Unverified, // every file written and confirmed by its length and CRC, not read back
    Old_Content,       // nothing was written: the device keeps what it held
    Maybe_Partial,     // something may have been written: the device may hold a partial update
                       // (or the new image, which could not be checked)
};

// What the update window and `gx114 update` show of a running uploader, from the progress
// lines of its output: the operation in progress with the bytes done of its file, and at the
// end the outcome.
class UpdateProgress {
public:
    // Takes one line of the uploader's output; true when it was a progress line.
    bool Feed_Line(std::string_view line);

    // "Operation 1 of 3: writing bank1.bin" (or reading back), empty before the first one.
    std::string Operation_Text() const;
    // The operation in progress (1 for the first, 0 before it), of how many, and whether its
    // file is being read back; the bytes done and total of that file.
    std::size_t Operation() const { return m_operation; }
    std::size_t Count() const { return m_count; }
    bool Verifying() const { return m_verifying; }
    std::size_t Done() const { return m_done; }
    std::size_t Total() const { return m_total; }

    enum class OutcomeKind { Success, Failure, Cancelled };
    struct Outcome {
        OutcomeKind kind = OutcomeKind::Failure;
        DeviceHolds holds = DeviceHolds::Maybe_Partial;
        std::string message;
        // What to do next when the message does not say it (a success); empty otherwise.
        std::string next_step;
        std::size_t operations_done = 0;
        std::size_t operations_total = 0;
        // Why the uploader failed, as it coded it (nothing from an uploader that codes none).
        std::optional<boot::Reason> reason;
    };
    // The final message once the uploader has ended, saying what the device holds and what
    // to do next: `cancelled` when the user stopped it,
    // `normal_exit` false when it crashed or was killed (`exit_code` is then the signal that
    // ended it), with its exit code otherwise. The
    // uploader's result counts only when its last "completed" or "failed" line and its exit
    // status agree (0 with completed, another code with failed): an earlier such line may have
    // come from text the device sent, and an uploader that ended otherwise gave no result.
    Outcome Finish(bool cancelled, bool normal_exit, int exit_code) const;

private:
    std::size_t m_operation = 0;
    std::size_t m_count = 0;
    std::string m_file;
    bool m_verifying = false;
    std::size_t m_done = 0;
    std::size_t m_total = 0;
    std::vector<std::string> m_written; // files of the operations that succeeded
    // The last operation that announced a request changing the device's memory (0: none).
    std::size_t m_storing_operation = 0;
    // The outcome of a run the user stopped: what the progress lines tell was written.
    Outcome Cancelled_Outcome() const;
    // The files written, one a line, each after a line end.
    std::string Written_Files() const;
    // That the device may hold a partial update, with the operations of `count` written whole
    // before the stop and their files when there are any.
    std::string Partial_Update_Text(std::size_t count) const;
    // The last "completed" or "failed" line: only the uploader's final line decides.
    enum class FinalLine { None, Completed, Failed };
    FinalLine m_final = FinalLine::None;
    std::size_t m_completed_count = 0;
    bool m_verified = false;
    std::size_t m_failed_operation = 0;
    std::size_t m_failed_count = 0;
    std::string m_reason;
    // The reason of the last "reason" line, until the "failed" line it belongs to.
    std::optional<boot::Reason> m_coded_reason;
    // The coded reason of the last "failed" line.
    std::optional<boot::Reason> m_failed_reason;
    // Whether the line right before the last "failed" line said that nothing was written, or
    // that the device may hold the new image unchecked.
    bool m_nothing_written = false;
    bool m_may_hold_image = false;
    std::string m_previous_line;
};

} // namespace gx
