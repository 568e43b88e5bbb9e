// `gx114 update`: the Update Device road of the window for one gateway or several at once,
// without a window: compile, refuse what cannot work, then for each device the reachability
// check, its own job file and the uploader, followed through its progress lines.
#include "cli/commands.h"
#include "cli/tool_place.h"

#include "common/file_io.h"
#include "common/json_text.h"
#include "common/printable_text.h"
#include "common/text_util.h"
#include "common/utf8.h"
#include "device/bank_record.h"
#include "device/image_check.h"
#include "device/update_road.h"
#include "platform/echo_client.h"
#include "project/configuration_lock.h"
#include "project/install_layout.h"
#include "project/model_profile.h"
#include "project/project_files.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>

namespace gx::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "gx114 update DIR --device HOST[:PORT] [--devices FILE] [OPTION...]";
constexpr std::string_view kDefaultBootPort = "2008";
constexpr std::string_view kDefaultBootPortSec = "2007";
// Updates run at once by default, and at most: each is a thread here and an uploader process
// that mostly waits for the device's replies (benchmarks/update_parallel.sh).
constexpr int kDefaultJobs = 8;
constexpr int kMaxJobs = 32;

// What a device holds at the end, as scripts read it: the outcome word and its exit code.
struct OutcomeWord {
    std::string_view word;
    int exit_code;
};
constexpr OutcomeWord kVerified{"verified", 0};
constexpr OutcomeWord kNotWritten{"not-written", kExitFailure};
constexpr OutcomeWord kRefused{"refused", 3};
constexpr OutcomeWord kUnverified{"unverified", 4};
constexpr OutcomeWord kPartial{"partial", 5};

OutcomeWord Word_Of(DeviceHolds holds) {
    switch (holds) {
    case DeviceHolds::Update_Verified:
        return kVerified;
    case DeviceHolds::Update_Unverified:
        return kUnverified;
    case DeviceHolds::Old_Content:
        return kNotWritten;
    case DeviceHolds::Maybe_Partial:
        break;
    }
    return kPartial;
}

// One gateway: its address and, for a device simulator, the one boot port it listens on.
struct Device {
    std::string host;
    std::string port; // empty: the device's boot port and its secondary one
    // The port the device is asked on first.
    std::string Boot_Port() const { return port.empty() ? std::string(kDefaultBootPort) : port; }
    std::string Name() const { return host + ':' + Boot_Port(); }
};

// "a.b.c.d": four decimal parts of 0..255 without leading zeros, what the uploader takes.
bool Is_IPv4(std::string_view text) {
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.')
                return false;
            text.remove_prefix(1);
        }
        std::size_t digits = 0;
        int value = 0;
        while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9')
            value = value * 10 + (text[digits++] - '0');
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text.front() == '0'))
            return false;
        text.remove_prefix(digits);
    }
    return text.empty();
}

// A port number 1..65535 in decimal digits.
bool Is_Port(std::string_view text) {
    if (text.empty() || text.size() > 5 || text.front() == '0')
        return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 65535;
}

std::optional<Device> Parse_Device(std::string_view text) {
    Device device;
    const std::size_t colon = text.find(':');
    device.host = std::string(text.substr(0, colon));
    if (colon != std::string_view::npos)
        device.port = std::string(text.substr(colon + 1));
    if (!Is_IPv4(device.host) || (colon != std::string_view::npos && !Is_Port(device.port)))
        return std::nullopt;
    return device;
}

struct Options {
    fs::path conf_dir;
    fs::path workspace; // empty: from DIR
    std::vector<Device> devices;
    int option = 0; // the window's first list entry
    bool read_back = true;
    int jobs = kDefaultJobs;
    bool json = false;
};

// A failure of the arguments: the message and its exit code (usage, or a file unreadable).
struct ArgumentError {
    std::string message;
    int exit_code = kExitUsage;
};

// The bytes of standard input, at most as many as of a file.
Result<std::string> Read_Standard_Input() {
    std::string bytes;
    char buffer[65536];
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        if (bytes.size() > kMaxReadFileSize)
            return Failure{"standard input cannot be read: it holds more than " +
                           std::to_string(kMaxReadFileSize) + " bytes"};
    }
    if (std::cin.bad())
        return Failure{"standard input cannot be read"};
    return bytes;
}

// The devices of a --devices file ("-": standard input): one address a line; blank lines and
// what follows a "#" are skipped, and so is a UTF-8 byte-order mark at its start.
std::optional<ArgumentError> Read_Devices_File(const std::string &file, std::vector<Device> &out) {
    const auto bytes = file == "-" ? Read_Standard_Input() : Read_File_Bytes(Path_From_Utf8(file));
    if (!bytes)
        return ArgumentError{bytes.error(), kExitFailure};
    std::string_view text = *bytes;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::string address = Trim(line.substr(0, line.find('#')));
        if (address.empty())
            continue;
        const auto device = Parse_Device(address);
        if (!device) {
            return ArgumentError{file + ":" + std::to_string(number) +
                                 ": not a device address HOST[:PORT]: \"" + address + "\""};
        }
        out.push_back(*device);
    }
    return std::nullopt;
}

std::optional<ArgumentError> Parse_Arguments(const std::vector<std::string> &args, Options &o) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--no-read-back") {
            o.read_back = false;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--device" || arg == "--devices" || arg == "--option" ||
                   arg == "--workspace" || arg == "--jobs") {
            if (!has_value)
                return ArgumentError{arg + " needs a value"};
            const std::string &value = args[++i];
            if (arg == "--device") {
                const auto device = Parse_Device(value);
                if (!device)
                    return ArgumentError{"not a device address HOST[:PORT]: \"" + value + "\""};
                o.devices.push_back(*device);
            } else if (arg == "--devices") {
                if (auto error = Read_Devices_File(value, o.devices))
                    return error;
            } else if (arg == "--option") {
                if (value != "0" && value != "1" && value != "2")
                    return ArgumentError{"--option takes 0, 1 or 2, not \"" + value + "\""};
                o.option = value[0] - '0';
            } else if (arg == "--workspace") {
                o.workspace = Path_From_Utf8(value);
            } else {
                int jobs = 0;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), jobs);
                if (error != std::errc() || end != value.data() + value.size() || jobs < 1 ||
                    jobs > kMaxJobs)
                    return ArgumentError{"--jobs takes 1 to " + std::to_string(kMaxJobs) +
                                         ", not \"" + value + "\""};
                o.jobs = jobs;
            }
        } else if (arg.starts_with("--")) {
            return ArgumentError{"unknown option " + arg};
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 1)
        return ArgumentError{positional.empty() ? "no configuration folder DIR"
                                                : "one configuration folder DIR only"};
    o.conf_dir = Path_From_Utf8(positional[0]);
    if (o.devices.empty())
        return ArgumentError{"no device: name one with --device HOST[:PORT] or --devices FILE"};
    // Two uploaders at one device: the second would only be told the device is busy.
    std::unordered_set<std::string> named;
    named.reserve(o.devices.size());
    for (const Device &device : o.devices) {
        if (!named.insert(device.Name()).second)
            return ArgumentError{"the device " + device.Name() + " is named twice"};
    }
    return std::nullopt;
}

// The outcome of one device.
struct DeviceResult {
    OutcomeWord word = kNotWritten;
    UpdateProgress::Outcome outcome;
};

// The percentage of a device's whole update: its operations in turn, each its bytes sent and,
// with read-back, read back.
int Device_Percent(const UpdateProgress &progress, bool read_back) {
    if (progress.Count() == 0 || progress.Operation() == 0)
        return 0;
    const double file = progress.Total() == 0
                            ? 0.0
                            : static_cast<double>(std::min(progress.Done(), progress.Total())) /
                                  static_cast<double>(progress.Total());
    const double within = !read_back ? file : (progress.Verifying() ? 0.5 + file / 2 : file / 2);
    const double whole = (static_cast<double>(progress.Operation() - 1) + within) /
                         static_cast<double>(progress.Count());
    return std::clamp(static_cast<int>(whole * 100), 0, 100);
}

// Shows on standard error what the updates do: a line per step and per operation, and each
// device's percentage, by tenths as lines, or on a terminal as one progress bar line redrawn
// in place below the other lines. Called from the threads of the updates.
class ProgressReport {
public:
    ProgressReport(std::ostream &err, bool terminal, std::vector<std::string> names, bool read_back)
        : m_err(err), m_terminal(terminal), m_names(std::move(names)), m_read_back(read_back),
          m_devices(m_names.size()) {}

    void Step(std::size_t device, const std::string &text) {
        const std::lock_guard lock(m_mutex);
        Line(m_names[device] + ": " + text);
    }

    void Progress(std::size_t device, const UpdateProgress &progress) {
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
        if (!m_terminal && percent / 10 > state.percent / 10)
            Line(m_names[device] + ": " + std::to_string(percent / 10 * 10) + "%");
        state.percent = percent;
        if (m_terminal)
            Draw_Bar();
    }

    void Finished(std::size_t device, std::string_view word) {
        const std::lock_guard lock(m_mutex);
        m_devices[device].finished = true;
        Line(m_names[device] + ": " + std::string(word));
    }

    // Takes the bar away, so that what follows starts on a clean line.
    void End() {
        const std::lock_guard lock(m_mutex);
        if (m_terminal && m_bar_shown)
            m_err << "\r\033[K" << std::flush;
        m_bar_shown = false;
    }

private:
    struct State {
        std::string operation;
        int percent = 0;
        bool finished = false;
    };

    void Line(const std::string &text) {
        if (m_terminal && m_bar_shown)
            m_err << "\r\033[K";
        m_bar_shown = false;
        m_err << text << '\n';
        if (m_terminal)
            Draw_Bar();
        m_err << std::flush;
    }

    static std::size_t Terminal_Width() {
        winsize size{};
        if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20)
            return size.ws_col;
        return 80;
    }

    void Draw_Bar() {
        int sum = 0;
        std::size_t finished = 0;
        for (const State &state : m_devices) {
            sum += state.finished ? 100 : state.percent;
            finished += state.finished ? 1 : 0;
        }
        const int percent = m_devices.empty() ? 0 : sum / static_cast<int>(m_devices.size());
        constexpr int kBarWidth = 20;
        std::string bar =
            "[" + std::string(static_cast<std::size_t>(percent * kBarWidth / 100), '#');
        bar.resize(kBarWidth + 1, '.');
        char number[8];
        std::snprintf(number, sizeof number, "%3d%%", percent);
        bar += std::string("] ") + number + ' ';
        if (m_devices.size() == 1)
            bar += m_names[0] + ' ' + m_devices[0].operation;
        else
            bar += std::to_string(finished) + " of " + std::to_string(m_devices.size()) +
                   " devices finished";
        bar = Utf8_Left(bar, Terminal_Width() - 1);
        if (m_bar_shown && bar == m_bar)
            return;
        m_err << "\r\033[K" << bar << std::flush;
        m_bar = std::move(bar);
        m_bar_shown = true;
    }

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
    ProgressReport &m_report;
    std::size_t m_device;
};

// Runs `work(i)` for i = 0 .. count-1 on at most `jobs` threads at once.
template <typename Work> void Run_In_Parallel(std::size_t count, int jobs, Work work) {
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> threads;
    const std::size_t wanted = std::min(count, static_cast<std::size_t>(jobs));
    for (std::size_t k = 0; k < wanted; ++k) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error &) {
            break; // the threads there are do the rest
        }
    }
    if (threads.empty())
        worker();
    for (std::thread &thread : threads)
        thread.join();
}

// The message on one line: a success's first line (the files written follow it), the lines
// of anything else as sentences one after another.
std::string One_Line_Message(const DeviceResult &result) {
    const std::string &message = result.outcome.message;
    if (result.outcome.kind == UpdateProgress::OutcomeKind::Success)
        return message.substr(0, message.find('\n'));
    std::string line;
    std::istringstream lines(message);
    for (std::string part; std::getline(lines, part);) {
        if (!line.empty())
            line +=
                std::string_view(".!?:").find(line.back()) == std::string_view::npos ? ". " : " ";
        line += part;
    }
    return line;
}

// A coded reason for scripts: its text number and its words, each a literal text or a reason
// of its own ({"text":2275,"words":["127.0.0.1","2008"]}), whatever the language of the message.
std::string Reason_Json(const boot::Reason &reason) {
    if (reason.text == 0)
        return Json_String(reason.literal);
    std::string words;
    for (const boot::Reason &word : reason.words)
        words += (words.empty() ? "" : ",") + Reason_Json(word);
    return "{\"text\":" + std::to_string(reason.text) + ",\"words\":[" + words + "]}";
}

void Print_Json(const Device &device, const DeviceResult &result, std::ostream &out) {
    out << "{\"host\":" << Json_String(device.host) << ",\"port\":" << device.Boot_Port()
        << ",\"outcome\":" << Json_String(result.word.word)
        << ",\"exit_code\":" << result.word.exit_code
        << ",\"operations_done\":" << result.outcome.operations_done
        << ",\"operations_total\":" << result.outcome.operations_total
        << ",\"verified\":" << (result.word.exit_code == kVerified.exit_code ? "true" : "false")
        << ",\"message\":" << Json_String(result.outcome.message)
        << ",\"reason\":" << (result.outcome.reason ? Reason_Json(*result.outcome.reason) : "null")
        << "}\n";
}

// The table of outcomes: one row per device in the order given, the columns aligned.
void Print_Table(const std::vector<Device> &devices, const std::vector<DeviceResult> &results,
                 std::ostream &out) {
    std::size_t name_width = 0;
    std::size_t word_width = 0;
    std::size_t count_width = 0;
    std::vector<std::string> counts;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        counts.push_back(std::to_string(results[i].outcome.operations_done) + "/" +
                         std::to_string(results[i].outcome.operations_total));
        name_width = std::max(name_width, devices[i].Name().size());
        word_width = std::max(word_width, results[i].word.word.size());
        count_width = std::max(count_width, counts.back().size());
    }
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::string name = devices[i].Name();
        const std::string word(results[i].word.word);
        // The address comes from the command line or a devices file, the message may quote
        // what a device said: both through the output filter.
        out << Printable(name) << std::string(name_width - name.size() + 2, ' ') << word
            << std::string(word_width - word.size() + 2, ' ')
            << std::string(count_width - counts[i].size(), ' ') << counts[i] << "  "
            << Printable(One_Line_Message(results[i])) << '\n';
    }
}

// The same end for every device: nothing was sent to any.
std::vector<DeviceResult> Same_For_All(std::size_t count, OutcomeWord word,
                                       const std::string &message, std::size_t operations) {
    DeviceResult result;
    result.word = word;
    result.outcome.holds = DeviceHolds::Old_Content;
    result.outcome.message = message;
    result.outcome.operations_total = operations;
    return std::vector<DeviceResult>(count, result);
}

int Report(const Options &options, const std::vector<DeviceResult> &results, Io io) {
    if (options.json) {
        for (std::size_t i = 0; i < results.size(); ++i)
            Print_Json(options.devices[i], results[i], io.out);
    } else {
        Print_Table(options.devices, results, io.out);
    }
    // 0 only when every device is verified, else the worst outcome: the codes grow with what
    // is left to set right on a device.
    int exit_code = 0;
    for (const DeviceResult &result : results)
        exit_code = std::max(exit_code, result.word.exit_code);
    return exit_code;
}

} // namespace

int Update(const std::vector<std::string> &args, Io io) {
    Options options;
    if (const auto error = Parse_Arguments(args, options)) {
        io.err << "gx114 update: " << error->message << '\n';
        if (error->exit_code == kExitUsage)
            io.err << "usage: " << kUsage << '\n';
        return error->exit_code;
    }
    if (!Model_Has_Device_Update(kModelProfile.model_code)) {
        io.err << "gx114 update: no device update is defined for " << kModelProfile.model_code
               << '\n';
        return kExitUsage;
    }
    if (const auto problem = Folder_Problem(Path_Text(options.conf_dir))) {
        io.err << "gx114 update: " << Printable_Lines(*problem) << '\n';
        return kExitFailure;
    }
    // The workspace gives the firmware (MASTER) and the uploader, and takes the job files.
    fs::path work_dir = options.workspace;
    if (work_dir.empty())
        work_dir = Workspace_Of(options.conf_dir);
    // A configuration kept elsewhere is sent with the firmware and uploader of the workspace
    // the configurator uses, as the configurator itself would send it.
    if (work_dir.empty())
        work_dir = Program_Workspace();
    if (work_dir.empty()) {
        io.err << "gx114 update: " << Path_Text(options.conf_dir)
               << " is not in a workspace's PROJECTS folder: name the workspace with "
                  "--workspace WS\nusage: "
               << kUsage << '\n';
        return kExitUsage;
    }
    if (const auto problem = Folder_Problem(Path_Text(work_dir))) {
        io.err << "gx114 update: " << Printable_Lines(*problem) << '\n';
        return kExitFailure;
    }
    // A folder without any of the configuration's documents is a mistyped path, not a
    // configuration of all defaults to send to the devices.
    if (const auto problem = Configuration_Folder_Problem(Path_Text(options.conf_dir))) {
        io.err << "gx114 update: " << Printable_Lines(*problem) << '\n';
        return kExitFailure;
    }
    // The job file names every file by its whole path, whatever the uploader's current folder.
    options.conf_dir = Whole_Path(options.conf_dir);
    work_dir = Whole_Path(work_dir);
    UpdatePlace place{work_dir, work_dir / "MASTER", Install_Layout_Of(Tool_Dir()),
                      UpdateFront::Command};
    place.installed.system_data_dirs = System_Data_Dirs_From_Environment();
    const std::size_t count = options.devices.size();

    // As the Update Device step: a variable table its editor's check refuses is not compiled,
    // and an update that cannot work is refused before any device is asked anything.
    UpdateJob job =
        Make_Update_Job(place.master_dir, options.conf_dir, "", options.option, options.read_back);
    const std::size_t operations = Operation_Count(job);
    {
        // The documents are read and the bank pair written in one turn of the configuration's
        // lock: a window or a script saving meanwhile waits, so the pair is of one state.
        const auto lock =
            ConfigurationLock::Take(options.conf_dir, "gx114 update", kCommandLockPatience);
        if (!lock)
            return Report(options, Same_For_All(count, kNotWritten, lock.error(), operations), io);
        const Result<DeviceImage> image = Check_And_Compile_Device_Image(options.conf_dir);
        if (!image) {
            // The banks of an earlier compile are not this configuration's any more.
            const Status marked = Mark_Bank_Pair_Stale(options.conf_dir / kBinFolder);
            const std::string why =
                marked ? image.error() : image.error() + "\n" + marked.error();
            return Report(options, Same_For_All(count, kRefused, why, operations), io);
        }
        if (const Status written = Write_Device_Image(*image, options.conf_dir); !written)
            return Report(options, Same_For_All(count, kNotWritten, written.error(), operations),
                          io);
    }
    const Result<UpdateJob> checked =
        Make_Checked_Update_Job(place, options.conf_dir, "", options.option, options.read_back);
    if (!checked)
        return Report(options, Same_For_All(count, kRefused, checked.error(), operations), io);
    job = *checked;

    std::vector<std::string> names;
    for (const Device &device : options.devices)
        names.push_back(Printable(device.Name())); // as typed in a devices file
    const bool terminal = &io.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    ProgressReport report(io.err, terminal, names, options.read_back);
    std::vector<DeviceResult> results(count);
    Run_In_Parallel(count, options.jobs, [&](std::size_t i) {
        const Device &device = options.devices[i];
        UpdateJob device_job = job;
        device_job.device_address = device.host;
        device_job.boot_port = device.Boot_Port();
        device_job.boot_port_sec =
            device.port.empty() ? std::string(kDefaultBootPortSec) : device.port;
        const std::unique_ptr<EchoClient> echo = Make_System_Echo_Client();
        SteadyPingClock clock;
        DeviceObserver observer(report, i);
        DeviceResult &result = results[i];
        // The device's lock on this computer, a job file of its own in the workspace.
        result.outcome = Update_One_Device(place, device_job, *echo, clock, observer);
        result.word = Word_Of(result.outcome.holds);
        report.Finished(i, result.word.word);
    });
    report.End();
    return Report(options, results, io);
}

} // namespace gx::cli
