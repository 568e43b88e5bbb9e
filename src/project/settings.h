#pragma once

#include "common/result.h"

#include <filesystem>
#include <string>

namespace gx {

inline constexpr const char *kSettingsFileName = "Vesmar.xml";
inline constexpr const char *kDefaultDeviceAddress = "192.168.2.205";

// The persisted application settings, with their defaults.
struct Settings {
    std::string Conf_Name;
    std::string Last_IP_Address = kDefaultDeviceAddress;
    std::string Language = "English";
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;

    bool operator==(const Settings &) const = default;
};

// Reads the settings document key by key: a key that cannot be read takes its own default and
// affects no other. A missing, unreadable or malformed document gives all defaults.
Settings Read_Settings(const std::filesystem::path &path);
Settings Read_Settings_Text(const std::string &xml);

// The settings document exactly as it is written.
std::string Settings_Xml(const Settings &settings);

// Writes the whole settings document (temporary file, then rename).
Status Save_Setting(const std::filesystem::path &path, const Settings &settings);

} // namespace gx
