#include "cli/commands.h"

#include "common/file_io.h"
#include "device/device_image.h"
#include "device/image_decoder.h"
#include "project/model_profile.h"
#include "project/project_files.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace gx::cli {

namespace {

// The configuration folder argument; a usage error when it is not a folder.
bool Folder_Argument(const std::vector<std::string> &args, const char *usage, Io io,
                     std::filesystem::path &dir) {
    if (args.size() != 1) {
        io.err << "usage: " << usage << '\n';
        return false;
    }
    dir = Path_From_Utf8(args[0]);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        io.err << "not a configuration folder: " << args[0] << '\n';
        return false;
    }
    return true;
}

} // namespace

int Compile(const std::vector<std::string> &args, Io io) {
    std::filesystem::path dir;
    if (!Folder_Argument(args, "gx114 compile DIR", io, dir))
        return kExitUsage;
    if (!Model_Has_Device_Update(kModelProfile.model_code)) {
        // The device image is defined for the build's model only.
        io.err << "no device image is defined for " << kModelProfile.model_code << '\n';
        return kExitUsage;
    }
    if (const Status built = Build_Device_Image(dir); !built) {
        io.err << built.error() << '\n';
        return 1;
    }
    return 0;
}

int Decode(const std::vector<std::string> &args, Io io) {
    std::filesystem::path dir;
    if (!Folder_Argument(args, "gx114 decode DIR", io, dir))
        return kExitUsage;
    const std::filesystem::path bin = dir / kBinFolder;
    const auto bank1 = Read_File_Bytes(bin / kBank1FileName);
    const auto bank2 = Read_File_Bytes(bin / kBank2FileName);
    if (!bank1 || !bank2) {
        io.err << (!bank1 ? bank1.error() : bank2.error()) << '\n';
        return 1;
    }
    io.out << Describe_Device_Image(*bank1, *bank2);
    return 0;
}

} // namespace gx::cli
