#pragma once

#include <string_view>

namespace gx {

// Constants of the build's gateway model: they identify it in every window's title area.
struct ModelProfile {
    std::string_view sw_code;
    std::string_view sw_desc;
    std::string_view main_caption;
    std::string_view sw_version;
    std::string_view doc_code;
    std::string_view device_code;
    std::string_view firmware_image;
};

inline constexpr ModelProfile kModelProfile{
    "SWGX114",
    "OPC UA Server / EtherNet/IP - Converter",
    "Nolvexnet - Configurator SWGX114 - OPC UA Server / EtherNet/IP ",
    "1.001",
    "MNGX114",
    "HDGX114",
    "SimGX114.sim",
};

} // namespace gx
