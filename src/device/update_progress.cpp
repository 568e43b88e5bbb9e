#include "device/update_progress.h"

#include "common/file_io.h"
#include "common/text_util.h"
#include "text/text_table.h"

#include <csignal>

namespace gx {

namespace {

constexpr int kTextWriting = 1440;
constexpr int kTextReadingBack = 1441;
constexpr int kTextCompletedVerified = 1442;
constexpr int kTextCompleted = 1443;
constexpr int kTextFailedIn = 1444;
constexpr int kTextPartialUpdate = 1445;
constexpr int kTextCancelledIn = 1446;
constexpr int kTextNoResult = 1448;
constexpr int kTextFailed = 1464;
constexpr int kTextNothingWritten = 1465;
constexpr int kTextMayHoldImage = 1483;
constexpr int kTextCancelledBeforeFirst = 2416;
constexpr int kTextCancelledNothingWritten = 2417;
constexpr int kTextCancelledPartWritten = 2418;
constexpr int kTextVerifiedNext = 2419;
constexpr int kTextUnverifiedNext = 2420;
constexpr int kTextCancelledAllWritten = 2421;
constexpr int kTextEndedBySignal = 2468;

long long Number(std::size_t value) {
    return static_cast<long long>(value);
}

// The file name without its folder: what the user recognises in a short line.
std::string File_Name(const std::string &path) {
    const std::string name = Path_Text(Path_From_Utf8(path).filename());
    return name.empty() ? path : name;
}

// The name of a signal that ends a program, as `kill -l` gives it.
std::string Signal_Name(int signal) {
    switch (signal) {
    case SIGHUP:
        return "SIGHUP";
    case SIGINT:
        return "SIGINT";
    case SIGQUIT:
        return "SIGQUIT";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGKILL:
        return "SIGKILL";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGPIPE:
        return "SIGPIPE";
    case SIGALRM:
        return "SIGALRM";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "signal " + std::to_string(signal);
    }
}

} // namespace

bool UpdateProgress::Feed_Line(std::string_view line) {
    const auto event = boot::Parse_Progress_Line(line);
    const std::string previous = std::move(m_previous_line);
    m_previous_line = Trim(line);
    if (!event)
        return false;
    using Kind = boot::ProgressEvent::Kind;
    if (event->kind != Kind::Reason && event->kind != Kind::Failed)
        m_coded_reason.reset(); // a reason belongs to the "failed" line that follows it
    switch (event->kind) {
    case Kind::Operation:
        m_operation = event->a;
        m_count = event->b;
        m_file = event->text;
        m_verifying = false;
        m_done = 0;
        m_total = 0;
        break;
    case Kind::Sent:
    case Kind::Verified:
        m_verifying = event->kind == Kind::Verified;
        m_done = event->a;
        m_total = event->b;
        break;
    case Kind::Storing:
        if (event->a == m_operation)
            m_storing_operation = event->a;
        break;
    case Kind::Done:
        // Operations end one after another: a line out of that order names no file written.
        if (event->a == m_operation && event->a == m_written.size() + 1)
            m_written.push_back(m_file);
        break;
    case Kind::Completed:
        m_final = FinalLine::Completed;
        m_completed_count = event->a;
        m_verified = event->b != 0;
        break;
    case Kind::Reason:
        m_coded_reason = boot::Decode_Reason(event->text);
        break;
    case Kind::Failed:
        m_final = FinalLine::Failed;
        m_failed_operation = event->a;
        m_failed_count = event->b;
        // The reason line before it words the reason in the reader's language; an uploader
        // that writes none gives its English only.
        m_reason = m_coded_reason ? boot::Render_Reason(*m_coded_reason) : event->text;
        m_failed_reason = std::move(m_coded_reason);
        m_coded_reason.reset();
        m_nothing_written = previous == boot::kNothingWrittenLine;
        m_may_hold_image = previous == boot::kMayHoldImageLine;
        break;
    }
    return true;
}

std::string UpdateProgress::Operation_Text() const {
    if (m_operation == 0)
        return {};
    const int text = m_verifying ? kTextReadingBack : kTextWriting;
    return Text_Format(text, {Number(m_operation), Number(m_count)}) + File_Name(m_file);
}

UpdateProgress::Outcome UpdateProgress::Finish(bool cancelled, bool normal_exit,
                                               int exit_code) const {
    Outcome outcome;
    outcome.operations_done = m_written.size();
    outcome.operations_total = m_count;
    if (cancelled)
        return Cancelled_Outcome();
    if (m_final == FinalLine::Completed && normal_exit && exit_code == 0) {
        outcome.kind = OutcomeKind::Success;
        outcome.holds = m_verified ? DeviceHolds::Update_Verified : DeviceHolds::Update_Unverified;
        outcome.operations_done = m_completed_count;
        outcome.operations_total = m_completed_count;
        outcome.message = Text_Format(m_verified ? kTextCompletedVerified : kTextCompleted,
                                      {Number(m_written.size()), Number(m_completed_count)}) +
                          Written_Files();
        outcome.next_step = Text(m_verified ? kTextVerifiedNext : kTextUnverifiedNext);
        return outcome;
    }
    if (m_final == FinalLine::Failed && normal_exit && exit_code != 0) {
        // Before the first operation (a job that cannot be read) nothing reached the device.
        const bool nothing_written = m_failed_operation == 0 || m_nothing_written;
        outcome.holds = nothing_written ? DeviceHolds::Old_Content : DeviceHolds::Maybe_Partial;
        outcome.operations_done = m_failed_operation > 0 ? m_failed_operation - 1 : 0;
        outcome.operations_total = m_failed_count;
        outcome.reason = m_failed_reason;
        if (m_failed_operation == 0) {
            outcome.message = Text(kTextFailed) + m_reason;
            return outcome;
        }
        const std::string holds = nothing_written    ? Text(kTextNothingWritten)
                                  : m_may_hold_image ? Text(kTextMayHoldImage)
                                                     : Partial_Update_Text(m_failed_count);
        outcome.message =
            Text_Format(kTextFailedIn, {Number(m_failed_operation), Number(m_failed_count)}) +
            File_Name(m_file) + ": " + m_reason + "\n" + holds;
        return outcome;
    }
    // A program ended by a signal has no exit code: the signal says what ended it.
    outcome.message =
        normal_exit ? Text_Format(kTextNoResult, {exit_code})
                    : Text_Format(kTextEndedBySignal, {exit_code}) + Signal_Name(exit_code) + ".";
    return outcome;
}

std::string UpdateProgress::Written_Files() const {
    std::string files;
    for (const std::string &file : m_written)
        files += "\n" + file;
    return files;
}

UpdateProgress::Outcome UpdateProgress::Cancelled_Outcome() const {
    // The uploader was killed: its progress lines tell what reached the device. An area is
    // stored only by a request that changes the memory, announced by the "storing" line of its
    // operation; the operations with a "done" line are written whole.
    Outcome outcome;
    outcome.kind = OutcomeKind::Cancelled;
    outcome.operations_done = m_written.size();
    outcome.operations_total = m_count;
    outcome.message = m_operation == 0
                          ? Text(kTextCancelledBeforeFirst)
                          : Text_Format(kTextCancelledIn, {Number(m_operation), Number(m_count)});
    const bool current_done = m_operation > 0 && m_written.size() >= m_operation;
    const bool current_storing = m_storing_operation == m_operation && m_operation > 0;
    if (current_storing && !current_done) {
        outcome.holds = DeviceHolds::Maybe_Partial;
        outcome.message += "\n" + Partial_Update_Text(m_count);
        return outcome;
    }
    if (m_written.empty()) {
        outcome.holds = DeviceHolds::Old_Content;
        outcome.message += "\n" + Text(kTextCancelledNothingWritten);
        return outcome;
    }
    if (m_count > 0 && m_written.size() == m_count) {
        // Stopped after the last operation, before the uploader's final line.
        outcome.holds = DeviceHolds::Maybe_Partial;
        outcome.message += "\n" + Text_Format(kTextCancelledAllWritten, {Number(m_count)}) +
                           Written_Files();
        return outcome;
    }
    outcome.holds = DeviceHolds::Maybe_Partial;
    outcome.message += "\n" + Partial_Update_Text(m_count);
    return outcome;
}

std::string UpdateProgress::Partial_Update_Text(std::size_t count) const {
    // What was written whole before the stop is known: say it, file by file.
    if (m_written.empty())
        return Text(kTextPartialUpdate);
    return Text_Format(kTextCancelledPartWritten, {Number(m_written.size()), Number(count)}) +
           Written_Files();
}

} // namespace gx
