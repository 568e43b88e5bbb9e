/*
 * Checks a configuration's OPC UA variable table, compiles the configuration into a device image
 * and writes it. The variable document is read once, and that same result goes both to the check
 * and to Read_Image_Source, so both see the same rows. Check_And_Build_Device_Image takes the
 * configuration lock, runs Check_And_Compile_Device_Image, and then either writes the bank pair or
 * marks the earlier pair stale.
 */
#include "device/image_check.h"

#include "device/bank_record.h"
#include "device/device_image.h"
#include "opcua/variable_document.h"
#include "project/configuration_lock.h"
#include "project/project_files.h"

#include <utility>

namespace gx {

CheckedImage Check_And_Compile_Device_Image(const std::filesystem::path &conf_dir) {
    Result<OpcUaRowViews> variables =
        Read_OPC_UA_Row_Views(conf_dir / Project_File_Name(ProjectFile::OPC_UA_Server));
    // When the read fails, the check is skipped and the failed result is passed on unchanged, for
    // the compile to report.
    if (variables) {
        if (std::optional<CheckFailure> failure = Check_OPC_UA_Document_Rows(*variables))
            return std::move(*failure);
    }
    Result<DeviceImage> image = Compile_Image(Read_Image_Source(conf_dir, std::move(variables)));
    // A compile error becomes a failure about the whole configuration, with no place in the table.
    if (!image)
        return Document_Failure(image.error());
    return std::move(*image);
}

std::optional<CheckFailure> Check_And_Build_Device_Image(const std::filesystem::path &conf_dir,
                                                         std::string_view holder,
                                                         std::chrono::milliseconds patience) {
    // The lock object lives until the function returns, so it covers the read, the compile and the
    // write.
    const auto lock = ConfigurationLock::Take(conf_dir, holder, patience);
    if (!lock)
        return Document_Failure(lock.error());
    CheckedImage image = Check_And_Compile_Device_Image(conf_dir);
    if (auto *refusal = std::get_if<CheckFailure>(&image)) {
        // The banks of an earlier compile must not pass for this configuration's any more.
        if (Status marked = Mark_Bank_Pair_Stale(conf_dir / kBinFolder); !marked)
            refusal->message += "\n" + marked.error();
        return std::move(*refusal);
    }
    if (Status written = Write_Device_Image(std::get<DeviceImage>(image), conf_dir); !written)
        return Document_Failure(written.error());
    return std::nullopt;
}

} // namespace gx
