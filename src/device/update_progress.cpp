#include "device/update_progress.h"

#include "common/file_io.h"
#include "text/text_table.h"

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

long long Number(std::size_t value) {
    return static_cast<long long>(value);
}

// The file name without its folder: what the user recognises in a short line.
std::string File_Name(const std::string &path) {
    const std::string name = Path_Text(Path_From_Utf8(path).filename());
    return name.empty() ? path : name;
}

} // namespace

bool UpdateProgress::Feed_Line(std::string_view line) {
    const auto event = boot::Parse_Progress_Line(line);
    if (!event)
        return false;
    using Kind = boot::ProgressEvent::Kind;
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
    case Kind::Done:
        m_written.push_back(m_file);
        break;
    case Kind::Completed:
        m_completed = true;
        m_count = event->a;
        m_verified = event->b != 0;
        break;
    case Kind::Failed:
        m_failed = true;
        m_failed_operation = event->a;
        m_failed_count = event->b;
        m_reason = event->text;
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
    if (cancelled) {
        return {OutcomeKind::Cancelled,
                Text_Format(kTextCancelledIn, {Number(m_operation), Number(m_count)}) + "\n" +
                    Text(kTextPartialUpdate)};
    }
    if (m_completed && normal_exit) {
        std::string message = Text_Format(m_verified ? kTextCompletedVerified : kTextCompleted,
                                          {Number(m_written.size()), Number(m_count)});
        for (const std::string &file : m_written)
            message += "\n" + file;
        return {OutcomeKind::Success, message};
    }
    if (m_failed) {
        if (m_failed_operation == 0)
            return {OutcomeKind::Failure, Text(kTextFailed) + m_reason};
        return {OutcomeKind::Failure,
                Text_Format(kTextFailedIn, {Number(m_failed_operation), Number(m_failed_count)}) +
                    File_Name(m_file) + ": " + m_reason + "\n" + Text(kTextPartialUpdate)};
    }
    return {OutcomeKind::Failure, Text_Format(kTextNoResult, {normal_exit ? exit_code : -1})};
}

} // namespace gx
