/*
 * Parses the arguments shared by `gx114 update` and `gx114 restore` into an UpdateArguments and
 * checks the start conditions both commands share. Parse_Update_Arguments walks the arguments
 * once: it sets flags directly and passes each option that takes a value to Take_Value, which
 * checks device addresses with Parse_Device and reads --devices lists from a file or standard
 * input. Checks that need all the arguments come after the loop: exactly one folder, at least one
 * device, no --no-backup with --backup-dir, and no device named twice. Each failure is an
 * ArgumentError that Argument_Failure prints with the exit code it carries.
 */
#include "cli/cmd_update_arguments.h"

#include "common/file_io.h"
#include "common/printable_text.h"
#include "common/text_util.h"
#include "project/model_profile.h"

#include <charconv>
#include <iostream>
#include <ostream>
#include <sstream>
#include <unordered_set>

namespace gx::cli {

namespace {

// "a.b.c.d": four decimal parts of 0..255 without leading zeros, what the uploader takes.
bool Is_IPv4(std::string_view text) {
    // Each pass reads one part; the separating dot is required before every part after the first,
    // so "1.2.3" fails when the fourth part finds no dot.
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.')
                return false;
            text.remove_prefix(1);
        }
        std::size_t digits = 0;
        int value = 0;
        // At most four digits are read, so the value stays within int (9999 at most), and a fourth
        // digit is enough to reject the part.
        while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9')
            value = value * 10 + (text[digits++] - '0');
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text.front() == '0'))
            return false;
        text.remove_prefix(digits);
    }
    // Trailing text fails, so "1.2.3.4.5" is rejected because ".5" is left over.
    return text.empty();
}

// A port number 1..65535 in decimal digits.
bool Is_Port(std::string_view text) {
    // The leading '0' test rejects both "0" and padded forms such as "02008". At most five digits
    // keeps the value within int before the 65535 check, so "65536" is rejected there.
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

std::optional<UpdateDevice> Parse_Device(std::string_view text) {
    UpdateDevice device;
    const std::size_t colon = text.find(':');
    device.host = std::string(text.substr(0, colon));
    if (colon != std::string_view::npos)
        device.port = std::string(text.substr(colon + 1));
    if (!Is_IPv4(device.host) || (colon != std::string_view::npos && !Is_Port(device.port)))
        return std::nullopt;
    return device;
}

// The bytes of standard input, at most as many as of a file.
Result<std::string> Read_Standard_Input() {
    std::string bytes;
    char buffer[65536];
    // The last short chunk makes read() fail but still sets gcount() above zero, so it is
    // appended; the next read returns 0 and ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        // The size is checked after each chunk, so input that is too long is rejected after at
        // most one extra buffer has been read, not after the whole stream.
        if (bytes.size() > kMaxReadFileSize)
            return Failure{"standard input cannot be read: it holds more than " +
                           std::to_string(kMaxReadFileSize) + " bytes"};
    }
    // bad() separates a real read error from the end-of-file and fail states that normally end the
    // loop.
    if (std::cin.bad())
        return Failure{"standard input cannot be read"};
    return bytes;
}

// The devices of a --devices file ("-": standard input): one address a line; blank lines and
// what follows a "#" are skipped, and so is a UTF-8 byte-order mark at its start.
std::optional<ArgumentError> Read_Devices_File(const std::string &file,
                                               std::vector<UpdateDevice> &out) {
    const auto bytes = file == "-" ? Read_Standard_Input() : Read_File_Bytes(Path_From_Utf8(file));
    if (!bytes)
        return ArgumentError{bytes.error(), kExitFailure};
    std::string_view text = *bytes;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the file.
        ++number;
        // With no '#', find returns npos and substr keeps the whole line.
        const std::string address = Trim(line.substr(0, line.find('#')));
        if (address.empty())
            continue;
        const auto device = Parse_Device(address);
        if (!device) {
            return ArgumentError{file + ":" + std::to_string(number) +
                                     ": not a device address HOST[:PORT]: \"" + address + "\"",
                                 kExitUsage};
        }
        out.push_back(*device);
    }
    return std::nullopt;
}

// The value of an option that takes one.
std::optional<ArgumentError> Take_Value(const std::string &arg, const std::string &value,
                                        UpdateArguments &o) {
    if (arg == "--device") {
        const auto device = Parse_Device(value);
        if (!device)
            return ArgumentError{"not a device address HOST[:PORT]: \"" + value + "\"", kExitUsage};
        o.devices.push_back(*device);
    } else if (arg == "--devices") {
        return Read_Devices_File(value, o.devices);
    } else if (arg == "--option") {
        if (value != "0" && value != "1" && value != "2")
            return ArgumentError{"--option takes 0, 1 or 2, not \"" + value + "\"", kExitUsage};
        o.option = value[0] - '0';
    } else if (arg == "--workspace") {
        o.workspace = Path_From_Utf8(value);
    } else if (arg == "--backup-dir") {
        o.backup_dir = Path_From_Utf8(value);
    } else {
        // Only --jobs reaches this branch, because Parse_Update_Arguments passes no other option
        // here.
        int jobs = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
        // The end check rejects trailing text such as "4x", which from_chars would otherwise stop
        // before and accept as 4.
        if (error != std::errc() || end != value.data() + value.size() || jobs < 1 ||
            jobs > kMaxJobs)
            return ArgumentError{"--jobs takes 1 to " + std::to_string(kMaxJobs) + ", not \"" +
                                     value + "\"",
                                 kExitUsage};
        o.jobs = jobs;
    }
    return std::nullopt;
}

} // namespace

std::optional<ArgumentError> Parse_Update_Arguments(const std::vector<std::string> &args,
                                                    UpdateCommand command, UpdateArguments &o) {
    const std::string_view folder_name =
        command == UpdateCommand::Restore ? "backup folder BACKUP" : "configuration folder DIR";
    std::vector<std::string> positional;
    bool backup_dir_given = false;
    // Options and the folder may come in any order. The word after a value-taking option is always
    // used as its value, even if it starts with "--".
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--no-read-back") {
            o.read_back = false;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--no-backup") {
            o.backup = false;
        } else if (arg == "--device" || arg == "--devices" || arg == "--workspace" ||
                   arg == "--jobs" || arg == "--backup-dir" ||
                   (arg == "--option" && command == UpdateCommand::Update)) {
            if (i + 1 >= args.size())
                return ArgumentError{arg + " needs a value", kExitUsage};
            // The option is recorded separately because an empty --backup-dir value leaves
            // backup_dir empty, the same as not giving it.
            backup_dir_given = backup_dir_given || arg == "--backup-dir";
            // --device and --devices both add to one list, so addresses given both ways are
            // combined.
            if (auto error = Take_Value(arg, args[++i], o))
                return error;
        } else if (arg.starts_with("--")) {
            return ArgumentError{"unknown option " + arg, kExitUsage};
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 1)
        return ArgumentError{(positional.empty() ? "no " : "one ") + std::string(folder_name) +
                                 (positional.empty() ? "" : " only"),
                             kExitUsage};
    o.folder = Path_From_Utf8(positional[0]);
    if (o.devices.empty())
        return ArgumentError{"no device: name one with --device HOST[:PORT] or --devices FILE",
                             kExitUsage};
    // Checked after the loop, so the conflict is found whichever of the two options comes first.
    if (!o.backup && backup_dir_given)
        return ArgumentError{"--no-backup and --backup-dir exclude each other", kExitUsage};
    // Two uploaders at one device: the second would only be told the device is busy.
    std::unordered_set<std::string> named;
    named.reserve(o.devices.size());
    for (const UpdateDevice &device : o.devices) {
        if (!named.insert(device.Name()).second)
            return ArgumentError{"the device " + device.Name() + " is named twice", kExitUsage};
    }
    return std::nullopt;
}

int Argument_Failure(std::string_view command, std::string_view usage, const ArgumentError &error,
                     Io io) {
    io.err << command << ": " << error.message << '\n';
    if (error.exit_code == kExitUsage)
        io.err << "usage: " << usage << '\n';
    return error.exit_code;
}

std::optional<int> Update_Start_Problem(std::string_view command,
                                        const std::filesystem::path &folder, Io io) {
    // The model check comes first and is a usage error; an unreadable folder is a failure instead.
    if (!Model_Has_Device_Update(kModelProfile.model_code)) {
        io.err << command << ": no device update is defined for " << kModelProfile.model_code
               << '\n';
        return kExitUsage;
    }
    if (const auto problem = Folder_Problem(Path_Text(folder))) {
        io.err << command << ": " << Printable_Lines(*problem) << '\n';
        return kExitFailure;
    }
    return std::nullopt;
}

} // namespace gx::cli
