#pragma once

#include "common/check_failure.h"
#include "common/result.h"
#include "device/device_image.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

namespace gx {

// The image of a configuration, or why the configuration is refused: the variable check's
// failure, with its row and column in the variable table, or one about the whole configuration
// (the compiler's message). Never a failure of the disk.
using CheckedImage = std::variant<DeviceImage, CheckFailure>;

// The check and the compile of Check_And_Build_Device_Image without the writing.
CheckedImage Check_And_Compile_Device_Image(const std::filesystem::path &conf_dir);

// The update's compile step: the variable table of a configuration folder, loaded as its editor
// loads it, must pass the editor's check before it is compiled (a document written before the
// check knew a rule, or by hand, would otherwise reach the device as something else than the
// table shows); then the image is compiled and written as Build_Device_Image does. The
// documents are read once. Nothing when the image was written; otherwise the failure with the
// message for the user: the variable check's keeps its place in the variable table, the others
// (the compiler's, the lock's, the disk's) are about the whole configuration. A missing variable
// document passes the check, an unreadable one is the compiler's to report.
// The documents are read and the bank pair written under the configuration's lock (`holder`
// names the compile to another writer, which waits up to `patience`), so that the pair is
// compiled from one state of the documents, never from a save half seen.
std::optional<CheckFailure> Check_And_Build_Device_Image(const std::filesystem::path &conf_dir,
                                                         std::string_view holder,
                                                         std::chrono::milliseconds patience);

} // namespace gx
