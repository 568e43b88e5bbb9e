#pragma once

#include <filesystem>
#include <string>

namespace gx {

// What a file export wrote, for the message that confirms it: the file and what it holds
// ("12 BACnet objects of device instance 1001"), in the words of the text table.
struct ExportReport {
    std::filesystem::path file;
    std::string contents;
};

// The confirmation shown after an export: the file written, then what it holds.
std::string Export_Confirmation(const ExportReport &report);

} // namespace gx
