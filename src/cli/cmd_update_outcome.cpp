#include "cli/cmd_update_outcome.h"

#include "common/file_io.h"
#include "common/json_text.h"
#include "common/printable_text.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace gx::cli {

namespace {

// The message on one line: a success's first line (the files written follow it), the lines
// of anything else as sentences one after another; then the backup kept.
std::string One_Line_Message(const DeviceResult &result) {
    const std::string &message = result.outcome.message;
    std::string line;
    if (result.outcome.kind == UpdateProgress::OutcomeKind::Success) {
        line = message.substr(0, message.find('\n'));
    } else {
        std::istringstream lines(message);
        for (std::string part; std::getline(lines, part);) {
            if (!line.empty())
                line += std::string_view(".!?:").find(line.back()) == std::string_view::npos ? ". "
                                                                                             : " ";
            line += part;
        }
    }
    if (!result.backup.empty())
        line += " Backup: " + Path_Text(result.backup);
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

void Print_Json(const UpdateDevice &device, const DeviceResult &result, std::ostream &out) {
    out << "{\"host\":" << Json_String(device.host) << ",\"port\":" << device.Boot_Port()
        << ",\"outcome\":" << Json_String(result.word.word)
        << ",\"exit_code\":" << result.word.exit_code
        << ",\"operations_done\":" << result.outcome.operations_done
        << ",\"operations_total\":" << result.outcome.operations_total
        << ",\"verified\":" << (result.word.exit_code == kVerified.exit_code ? "true" : "false")
        << ",\"message\":" << Json_String(result.outcome.message)
        << ",\"reason\":" << (result.outcome.reason ? Reason_Json(*result.outcome.reason) : "null")
        << ",\"backup\":"
        << (result.backup.empty() ? "null" : Json_String(Path_Text(result.backup))) << "}\n";
}

// The table of outcomes: one row per device in the order given, the columns aligned.
void Print_Table(const std::vector<UpdateDevice> &devices, const std::vector<DeviceResult> &results,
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

} // namespace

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

std::vector<DeviceResult> Same_For_All(std::size_t count, OutcomeWord word,
                                       const std::string &message, std::size_t operations) {
    DeviceResult result;
    result.word = word;
    result.outcome.holds = DeviceHolds::Old_Content;
    result.outcome.message = message;
    result.outcome.operations_total = operations;
    return std::vector<DeviceResult>(count, result);
}

int Report(const UpdateArguments &arguments, const std::vector<DeviceResult> &results, Io io) {
    if (arguments.json) {
        for (std::size_t i = 0; i < results.size(); ++i)
            Print_Json(arguments.devices[i], results[i], io.out);
    } else {
        Print_Table(arguments.devices, results, io.out);
    }
    // The codes grow with what is left to set right on a device.
    int exit_code = 0;
    for (const DeviceResult &result : results)
        exit_code = std::max(exit_code, result.word.exit_code);
    return exit_code;
}

} // namespace gx::cli
