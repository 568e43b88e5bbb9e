#include "device/image_check.h"

#include "device/device_image.h"
#include "opcua/variable_document.h"
#include "project/project_files.h"

#include <utility>

namespace gx {

Status Check_And_Build_Device_Image(const std::filesystem::path &conf_dir) {
    Result<OpcUaRowViews> variables = Read_OPC_UA_Row_Views(conf_dir / kProjectFileNames[1]);
    if (variables) {
        if (Status checked = Check_OPC_UA_Row_Views(variables->by_first_node); !checked)
            return checked;
    }
    Result<DeviceImage> image = Compile_Image(Read_Image_Source(conf_dir, std::move(variables)));
    if (!image)
        return Failure{image.error()};
    return Write_Device_Image(*image, conf_dir);
}

} // namespace gx
