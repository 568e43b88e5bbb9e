#include "device/image_check.h"

#include "device/bank_record.h"
#include "device/device_image.h"
#include "opcua/variable_document.h"
#include "project/configuration_lock.h"
#include "project/project_files.h"

#include <utility>

namespace gx {

Result<DeviceImage> Check_And_Compile_Device_Image(const std::filesystem::path &conf_dir) {
    Result<OpcUaRowViews> variables =
        Read_OPC_UA_Row_Views(conf_dir / Project_File_Name(ProjectFile::OPC_UA_Server));
    if (variables) {
        if (const std::optional<CheckFailure> failure = Check_OPC_UA_Document_Rows(*variables))
            return Failure{failure->message};
    }
    return Compile_Image(Read_Image_Source(conf_dir, std::move(variables)));
}

Status Check_And_Build_Device_Image(const std::filesystem::path &conf_dir, std::string_view holder,
                                    std::chrono::milliseconds patience) {
    const auto lock = ConfigurationLock::Take(conf_dir, holder, patience);
    if (!lock)
        return Failure{lock.error()};
    Result<DeviceImage> image = Check_And_Compile_Device_Image(conf_dir);
    if (!image) {
        // The banks of an earlier compile must not pass for this configuration's any more.
        if (Status marked = Mark_Bank_Pair_Stale(conf_dir / kBinFolder); !marked)
            return Failure{image.error() + "\n" + marked.error()};
        return Failure{image.error()};
    }
    return Write_Device_Image(*image, conf_dir);
}

} // namespace gx
