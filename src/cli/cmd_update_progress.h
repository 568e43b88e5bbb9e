#pragma once

// What `gx114 update` and `gx114 restore` show on standard error while the devices are written.

#include "device/update_progress.h"
#include "device/update_road.h"

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace gx::cli {

// Shows on standard error what the updates do: a line per step and per operation, and each
// device's percentage, by tenths as lines, or on a terminal as one progress bar line redrawn
// in place below the other lines. Called from the threads of the updates.
class ProgressReport {
public:
    ProgressReport(std::ostream &err, bool terminal, std::vector<std::string> names,
                   bool read_back);

    void Step(std::size_t device, const std::string &text);
    void Progress(std::size_t device, const UpdateProgress &progress);
    void Finished(std::size_t device, std::string_view word);
    // Takes the bar away, so that what follows starts on a clean line.
    void End();

private:
    struct State {
        std::string operation;
        int percent = 0;
        bool finished = false;
    };

    void Line(const std::string &text);
    void Draw_Bar();

    std::ostream &m_err;
    const bool m_terminal;
    const std::vector<std::string> m_names;
    const bool m_read_back;
    std::mutex m_mutex;
    std::vector<State> m_devices;
    bool m_bar_shown = false;
    std::string m_bar; // the bar line shown
};

// One device's road, told to the report.
class DeviceObserver : public UpdateObserver {
public:
    DeviceObserver(ProgressReport &report, std::size_t device)
        : m_report(report), m_device(device) {}
    void Step(const std::string &text) override { m_report.Step(m_device, text); }
    void Progress(const UpdateProgress &progress) override {
        m_report.Progress(m_device, progress);
    }

private:
    ProgressReport &m_report; // not owned: outlives the device's update
    std::size_t m_device;
};

} // namespace gx::cli
