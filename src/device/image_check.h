#pragma once

#include "common/result.h"
#include "device/device_image.h"

#include <chrono>
#include <filesystem>
#include <string_view>

namespace gx {

// The check and the compile of Check_And_Build_Device_Image without the writing: a failure is
// a refusal of the configuration (the check's or the compiler's message), never of the disk.
Result<DeviceImage> Check_And_Compile_Device_Image(const std::filesystem::path &conf_dir);

// The update's compile step: the variable table of a configuration folder, loaded as its editor
// loads it, must pass the editor's check before it is compiled (a document written before the
// check knew a rule, or by hand, would otherwise reach the device as something else than the
// table shows); then the image is compiled and written as Build_Device_Image does. The
// documents are read once. A failure carries the message for the user; a missing variable
// document passes the check, an unreadable one is the compiler's to report.
// The documents are read and the bank pair written under the configuration's lock (`holder`
// names the compile to another writer, which waits up to `patience`), so that the pair is
// compiled from one state of the documents, never from a save half seen.
Status Check_And_Build_Device_Image(const std::filesystem::path &conf_dir, std::string_view holder,
                                    std::chrono::milliseconds patience);

} // namespace gx
