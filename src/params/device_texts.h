#pragma once

#include "common/check_failure.h"
#include "params/parameter_set.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The texts of the parameter document that reach the device: the host name (a field of at
// most 31 characters) and the NTP server. The device stores one byte per character, the low
// 8 bits of its code, so a character beyond code 255 is held as another one (one whose code
// ends in 0 ends the text there), and the host name is cut after its 31st character.
struct DeviceTextField {
    std::string_view key;
    int name_text;              // text-table number of the field's name in messages
    std::size_t max_characters; // 0: no limit
};
const std::vector<DeviceTextField> &Device_Text_Fields();

// What the device will hold of `text` in `field`, as a text to show: the bytes it stores up to
// the first zero, each as its character; a control character as \xNN.
std::string Device_Held_Text(const DeviceTextField &field, std::string_view text);

// One warning for each text of `set` whose device copy differs from it: the field (its key in
// `field`), each character held as another with the byte it becomes, or the length the device
// keeps, and what the device will hold. Told at check, compile and the window's OK; never a
// refusal (the device takes the text; the user should know what it makes of it).
std::vector<CheckFailure> Device_Text_Warnings(const ParameterSet &set);

// The same for a parameter document as the compiler reads it (a missing or unreadable
// document: none).
std::vector<CheckFailure> ParGen_Document_Warnings(const std::filesystem::path &path);

} // namespace gx
