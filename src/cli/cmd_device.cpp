#include "cli/commands.h"

#include "common/file_io.h"
#include "common/printable_text.h"
#include "device/bank_record.h"
#include "device/device_image.h"
#include "device/image_check.h"
#include "device/image_decoder.h"
#include "params/device_texts.h"
#include "project/configuration_lock.h"
#include "project/model_profile.h"
#include "project/project_files.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace gx::cli {

namespace {

// The configuration folder argument: false with the exit code when there is none to use (a
// usage error, or a folder that cannot be read, or, for `compile`, one that holds no
// configuration: a mistyped path must not become some other folder's bin/bank1.bin).
enum class FolderKind { Any, Configuration };
bool Folder_Argument(const std::vector<std::string> &args, const char *usage, Io io,
                     std::filesystem::path &dir, int &exit_code, FolderKind kind) {
    if (args.size() != 1) {
        io.err << "usage: " << usage << '\n';
        exit_code = kExitUsage;
        return false;
    }
    if (const auto problem = kind == FolderKind::Configuration
                                 ? Configuration_Folder_Problem(args[0])
                                 : Folder_Problem(args[0])) {
        io.err << Printable_Lines(*problem) << '\n';
        exit_code = kExitFailure;
        return false;
    }
    dir = Path_From_Utf8(args[0]);
    return true;
}

} // namespace

int Compile(const std::vector<std::string> &args, Io io) {
    std::filesystem::path dir;
    int exit_code = 0;
    if (!Model_Has_Device_Update(kModelProfile.model_code)) {
        // The device image is defined for the build's model only.
        io.err << "no device image is defined for " << kModelProfile.model_code << '\n';
        return kExitUsage;
    }
    if (!Folder_Argument(args, "gx114 compile DIR", io, dir, exit_code, FolderKind::Configuration))
        return exit_code;
    // As the Update Device step: a variable table its editor's check refuses is not compiled.
    if (const std::optional<CheckFailure> refused =
            Check_And_Build_Device_Image(dir, "gx114 compile", kCommandLockPatience)) {
        io.err << Printable_Lines(refused->message) << '\n';
        return kExitFailure;
    }
    // Texts the device holds otherwise than typed: compiled, and told as `gx114 check` tells.
    const std::string_view par_gen = Project_File_Name(ProjectFile::ParGen);
    for (const CheckFailure &warning : ParGen_Document_Warnings(dir / par_gen))
        io.err << par_gen << ": warning: " << Printable_Lines(warning.message) << '\n';
    return 0;
}

int Decode(const std::vector<std::string> &args, Io io) {
    std::filesystem::path dir;
    int exit_code = 0;
    if (!Folder_Argument(args, "gx114 decode DIR", io, dir, exit_code, FolderKind::Any))
        return exit_code;
    // A pair that differs from the record written with it is not one image: refused.
    const Result<BankPair> pair = Read_Bank_Pair(dir / kBinFolder);
    if (!pair) {
        io.err << Printable_Lines(pair.error()) << '\n';
        return kExitFailure;
    }
    if (!pair->recorded)
        io.err << Unrecorded_Bank_Pair_Note() << '\n';
    io.out << Describe_Device_Image(pair->bank1, pair->bank2);
    return 0;
}

} // namespace gx::cli
