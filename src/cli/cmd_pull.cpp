/*
 * The `pull` command rebuilds a configuration folder from a device's two memory images, read
 * either from a device at HOST[:PORT] or from two bank files. Parse validates the options. Pull
 * then checks the address, the model and the target folder before anything is read, rebuilds the
 * documents from the images, and writes them with Write_Rebuilt_Configuration. A failure in
 * reading, rebuilding or writing ends with "nothing was written". On success it reports the source
 * and the files written, then warnings on err and notes on out.
 */
#include "cli/commands.h"

#include "cli/device_address.h"
#include "common/file_io.h"
#include "common/printable_text.h"
#include "device/device_reader.h"
#include "device/image_inverse.h"
#include "project/model_profile.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace gx::cli {

namespace {

constexpr const char *kPullUsage = "usage: gx114 pull --device HOST[:PORT] DIR\n"
                                   "       gx114 pull --bank1 FILE --bank2 FILE DIR\n";

// Each option may be set once. Every non-option argument goes into folders, so Parse can tell no
// folder from several.
struct PullArguments {
    std::optional<std::string> device;
    std::optional<std::string> bank1;
    std::optional<std::string> bank2;
    std::vector<std::string> folders;
};

// The arguments, or nothing for a usage error (its reason into `problem`).
std::optional<PullArguments> Parse(const std::vector<std::string> &args, std::string &problem) {
    PullArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Points at the field this option fills, or is null when the argument is not one of the
        // three options.
        std::optional<std::string> *option = arg == "--device"  ? &parsed.device
                                             : arg == "--bank1" ? &parsed.bank1
                                             : arg == "--bank2" ? &parsed.bank2
                                                                : nullptr;
        if (option == nullptr) {
            // A lone "-" is not taken as an option; it counts as a folder name.
            if (arg.starts_with("-") && arg.size() > 1) {
                problem = "unknown option " + arg;
                return std::nullopt;
            }
            parsed.folders.push_back(arg);
            continue;
        }
        // An option given as the last argument has no value. The value is otherwise taken as
        // written, so `--bank1 --bank2` sets bank1 to "--bank2".
        if (i + 1 >= args.size()) {
            problem = arg + " needs a value";
            return std::nullopt;
        }
        if (option->has_value()) {
            problem = arg + " is given twice";
            return std::nullopt;
        }
        *option = args[++i];
    }
    if (parsed.folders.size() != 1) {
        problem = parsed.folders.empty() ? "no folder DIR" : "more than one folder";
        return std::nullopt;
    }
    const bool files = parsed.bank1 || parsed.bank2;
    // Exactly one source is allowed: --device alone, or both banks. For example, --bank1 alone
    // makes files true and device false, then fails on the missing bank2; --device with any bank
    // fails the first test.
    if (parsed.device.has_value() == files || (files && !(parsed.bank1 && parsed.bank2))) {
        problem = "give either --device, or both --bank1 and --bank2";
        return std::nullopt;
    }
    return parsed;
}

} // namespace

// What came from the device or the files (its name, the notes and warnings about what the
// images hold), and the paths given, is printed through Printable: nothing in it ends a line
// or acts on the terminal.
int Pull(const std::vector<std::string> &args, Io io) {
    std::string problem;
    const auto parsed = Parse(args, problem);
    if (!parsed) {
        io.err << "gx114 pull: " << Printable_Lines(problem) << '\n' << kPullUsage;
        return kExitUsage;
    }
    std::optional<DeviceAddress> device;
    // The address is parsed before the model and folder checks, so a malformed address is a usage
    // error whatever the folder holds.
    if (parsed->device) {
        device = Parse_Device_Address(*parsed->device);
        if (!device) {
            io.err << "gx114 pull: " << Printable(Not_A_Device_Address(*parsed->device)) << '\n'
                   << kPullUsage;
            return kExitUsage;
        }
    }
    // A model with no device image is refused as a usage error before the folder or the device is
    // touched.
    if (!Model_Has_Device_Update(kModelProfile.model_code)) {
        io.err << "no device image is defined for " << kModelProfile.model_code << '\n';
        return kExitUsage;
    }
    // The folder is looked at before the device is: a configuration is never written over.
    const std::filesystem::path dir = Path_From_Utf8(parsed->folders[0]);
    if (const auto refused = Pull_Target_Problem(dir)) {
        io.err << "gx114 pull: " << Printable_Lines(*refused) << '\n';
        return kExitFailure;
    }

    std::string source;
    // Starts as a Failure so that both branches assign it. The file branch sets source only when
    // the rebuild succeeds; a failure is caught by the check below.
    Result<RebuiltConfiguration> rebuilt = Failure{};
    if (device) {
        auto images = Read_Device_At(*device);
        if (!images) {
            io.err << "gx114 pull: " << Printable_Lines(images.error())
                   << "; nothing was written\n";
            return kExitFailure;
        }
        source = "Read the device at " + images->where + " (" + images->identity +
                 "): parameter block " + std::to_string(images->bank1.size()) +
                 " bytes, variable area " + std::to_string(images->bank2.size()) + " bytes";
        // Adds, for example, " (1 request sent again)" or " (3 requests sent again)"; nothing is
        // added when repeats is 0.
        if (images->repeats > 0)
            source += " (" + std::to_string(images->repeats) +
                      (images->repeats == 1 ? " request" : " requests") + " sent again)";
        // The banks are moved, since images is not read again after source is built.
        rebuilt = Rebuild_Configuration(std::move(images->bank1), std::move(images->bank2));
    } else {
        rebuilt = Rebuild_Configuration_From_Files(Path_From_Utf8(*parsed->bank1),
                                                   Path_From_Utf8(*parsed->bank2));
        if (rebuilt)
            source = "Read " + *parsed->bank1 + " (" + std::to_string(rebuilt->bank1.size()) +
                     " bytes) and " + *parsed->bank2 + " (" +
                     std::to_string(rebuilt->bank2.size()) + " bytes)";
    }
    if (!rebuilt) {
        io.err << "gx114 pull: " << Printable_Lines(rebuilt.error()) << "; nothing was written\n";
        return kExitFailure;
    }
    // Runs only after the images were read and rebuilt, so any earlier failure leaves DIR
    // untouched.
    if (const Status written = Write_Rebuilt_Configuration(dir, *rebuilt, "gx114 pull");
        !written) {
        io.err << "gx114 pull: " << Printable_Lines(written.error()) << "; nothing was written\n";
        return kExitFailure;
    }

    const std::size_t count = rebuilt->variable_count;
    // ParGen.xml is listed only when the rebuild produced parameters. For example, a count of 1
    // reads "OPC_UA_Server.xml (1 variable)".
    io.out << Printable(source) << ".\n"
           << "Wrote " << Printable(parsed->folders[0]) << ": "
           << (rebuilt->parameters ? "ParGen.xml, " : "") << "OPC_UA_Server.xml (" << count
           << (count == 1 ? " variable" : " variables") << "), bin/bank1.bin, bin/bank2.bin.\n";
    // Warnings go to err after the summary and leave the exit code at 0.
    for (const std::string &warning : rebuilt->warnings)
        io.err << "gx114 pull: warning: " << Printable(warning) << '\n';
    io.out << "Note: what the images cannot hold is not in the rebuilt documents:\n";
    for (const std::string &note : rebuilt->notes)
        io.out << "  " << Printable(note) << '\n';
    return 0;
}

} // namespace gx::cli
