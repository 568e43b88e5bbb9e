/*
 * Shows the progress of several devices' updates on the error stream, called from their threads:
 * every public method takes the one mutex before it writes. Lines go above a bar that Line clears
 * and Draw_Bar redraws in place, and End clears the bar for what is printed after.
 */
#include "cli/cmd_update_progress.h"

#include "common/utf8.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace gx::cli {

namespace {

// The percentage of a device's whole update: its operations in turn, each its bytes sent and,
// with read-back, read back.
int Device_Percent(const UpdateProgress &progress, bool read_back) {
    // Without operations, or before the first one, the update is at 0%, so the division below
    // never sees a zero count.
    if (progress.Count() == 0 || progress.Operation() == 0)
        return 0;
    const double file = progress.Total() == 0
                            ? 0.0
                            : static_cast<double>(std::min(progress.Done(), progress.Total())) /
                                  static_cast<double>(progress.Total());
    // With read-back each operation is half sending and half reading back. For example, with two
    // operations, the second verifying and half its bytes done, within is 0.75 and whole is (1 +
    // 0.75) / 2, so 87%.
    const double within = !read_back ? file : (progress.Verifying() ? 0.5 + file / 2 : file / 2);
    const double whole = (static_cast<double>(progress.Operation() - 1) + within) /
                         static_cast<double>(progress.Count());
    return std::clamp(static_cast<int>(whole * 100), 0, 100);
}

std::size_t Terminal_Width() {
    winsize size{};
    // A failed query, or a terminal of 20 columns or fewer, gives 80.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20)
        return size.ws_col;
    return 80;
}

} // namespace

ProgressReport::ProgressReport(std::ostream &err, bool terminal, std::vector<std::string> names,
                               bool read_back)
    : m_err(err), m_terminal(terminal), m_names(std::move(names)), m_read_back(read_back),
      m_devices(m_names.size()) {}

void ProgressReport::Step(std::size_t device, const std::string &text) {
    const std::lock_guard lock(m_mutex);
    Line(m_names[device] + ": " + text);
}

void ProgressReport::Progress(std::size_t device, const UpdateProgress &progress) {
    const std::lock_guard lock(m_mutex);
    State &state = m_devices[device];
    const std::string operation = progress.Operation_Text();
    if (!operation.empty() && operation != state.operation) {
        state.operation = operation;
        Line(m_names[device] + ": " + operation);
    }
    const int percent = Device_Percent(progress, m_read_back);
    if (percent == state.percent)
        return;
    // Without a terminal only tenths are printed. Going from 29 to 37 prints "30%", and a jump
    // from 5 to 37 also prints only "30%", not 10 and 20.
    if (!m_terminal && percent / 10 > state.percent / 10)
        Line(m_names[device] + ": " + std::to_string(percent / 10 * 10) + "%");
    state.percent = percent;
    if (m_terminal)
        Draw_Bar();
}

void ProgressReport::Finished(std::size_t device, std::string_view word) {
    const std::lock_guard lock(m_mutex);
    m_devices[device].finished = true;
    Line(m_names[device] + ": " + std::string(word));
}

void ProgressReport::End() {
    const std::lock_guard lock(m_mutex);
    if (m_terminal && m_bar_shown)
        m_err << "\r\033[K" << std::flush;
    m_bar_shown = false;
}

void ProgressReport::Line(const std::string &text) {
    if (m_terminal && m_bar_shown)
        m_err << "\r\033[K";
    m_bar_shown = false;
    m_err << text << '\n';
    if (m_terminal)
        Draw_Bar();
    m_err << std::flush;
}

void ProgressReport::Draw_Bar() {
    int sum = 0;
    std::size_t finished = 0;
    for (const State &state : m_devices) {
        // A finished device counts as 100, whatever its last percentage. For three devices at 100,
        // 50 and 0 the bar shows 50%, with 10 of its 20 marks.
        sum += state.finished ? 100 : state.percent;
        finished += state.finished ? 1 : 0;
    }
    const int percent = m_devices.empty() ? 0 : sum / static_cast<int>(m_devices.size());
    constexpr int kBarWidth = 20;
    std::string bar = "[" + std::string(static_cast<std::size_t>(percent * kBarWidth / 100), '#');
    bar.resize(kBarWidth + 1, '.');
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", percent);
    bar += std::string("] ") + number + ' ';
    if (m_devices.size() == 1)
        bar += m_names[0] + ' ' + m_devices[0].operation;
    else
        bar += std::to_string(finished) + " of " + std::to_string(m_devices.size()) +
               " devices finished";
    // Cut to one column less than the terminal, so the line never wraps and the carriage return
    // still reaches its start.
    bar = Utf8_Left(bar, Terminal_Width() - 1);
    // An unchanged bar is not rewritten, so frequent progress calls do not flood the terminal.
    if (m_bar_shown && bar == m_bar)
        return;
    m_err << "\r\033[K" << bar << std::flush;
    m_bar = std::move(bar);
    m_bar_shown = true;
}

} // namespace gx::cli
