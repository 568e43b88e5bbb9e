#pragma once

#include "common/result.h"
#include "opcua/variable_document.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gx {

// The gateway's device image: the parameter block (bank1.bin) and the variable area
// (bank2.bin), with their places in the device's memory.
inline constexpr std::size_t kParameterBlockSize = 2048;
inline constexpr std::size_t kVariableAreaCapacity = 131072;
inline constexpr std::uint32_t kFirmwareAddress = 0x8000;
inline constexpr std::uint32_t kParameterBlockAddress = 0x07000;
inline constexpr std::uint32_t kVariableAreaAddress = 0x80000;
// The firmware area runs from its address up to the variable area.
inline constexpr std::size_t kFirmwareAreaCapacity = kVariableAreaAddress - kFirmwareAddress;
inline constexpr std::size_t kChecksumOffset = 0x7FC;
inline constexpr std::size_t kDeviceNameOffset = 0x514;
inline constexpr std::size_t kDeviceNameField = 32;
inline constexpr std::size_t kVersionOffset = 0x66C;
inline constexpr std::size_t kVariableHeaderSize = 16;
inline constexpr std::size_t kDescriptorSize = 16;

// One OPC UA variable as the device sees it.
struct TOPC_UA_Var {
    std::uint32_t VarType = 0;
    std::uint16_t Position = 0;
    std::uint16_t Length = 0;
    std::uint32_t Options = 0; // bit 0: writable
    std::uint32_t Add_Name = 0;
    std::string Name; // UTF-8; written one byte per character
    // The row of the variable document it was compiled from (1 for the first row element);
    // 0 for a variable read back from an image. Not part of the image.
    int Source_Row = 0;
};

// The OPC UA server record the variable area is built from.
struct TOPC_UA_Server {
    std::uint16_t Port = 4840;
    std::uint16_t Num_Var = 0;
    std::vector<TOPC_UA_Var> Variables;
    std::uint32_t Add_Num_Var = 0;
    std::string NTP;
    std::uint32_t Add_NTP = 0;
    std::uint32_t NTP_Time = 10;
};

// The device's type code of an OPC UA type name (kOpcUaTypes); any other text gives 0.
std::uint32_t Type_Code(std::string_view type_name);
// The type name of a code, or the empty text for a code no type has.
std::string_view Type_Name(std::uint32_t code);

// The byte sum of offsets 0x000..0x7FB of a parameter block.
std::uint32_t Parameter_Block_Checksum(std::string_view block);

// What the compiler reads from the configuration. `param` gives the text of a key of the
// parameter document, nothing when the key (or the whole document) is missing;
// `has_params` tells whether the document exists.
using VariableRow = OpcUaRowView;
struct ImageSource {
    bool has_params = false;
    std::function<std::optional<std::string>(std::string_view key)> param;
    std::vector<VariableRow> rows;         // every stored row, in document order
    std::shared_ptr<const void> row_texts; // what the rows' texts point into, when not literals
    // Set when a document exists but cannot be read: the image is then refused rather than
    // built from defaults the user never chose.
    std::string error;
};

struct DeviceImage {
    std::string bank1; // the 2048-byte parameter block
    std::string bank2; // the variable area
    TOPC_UA_Server server;
};

// Compiles the image from what was read. Fails, with the message for the user, when the
// variable area would not fit the device's 131072 bytes.
Result<DeviceImage> Compile_Image(const ImageSource &source);

// Reads ParGen.xml and OPC_UA_Server.xml of a configuration folder.
ImageSource Read_Image_Source(const std::filesystem::path &conf_dir);
// The same with OPC_UA_Server.xml already read (its rows by name are the compiler's).
ImageSource Read_Image_Source(const std::filesystem::path &conf_dir,
                              Result<OpcUaRowViews> variables);

// Compiles the configuration folder's documents.
Result<DeviceImage> Compile_Device_Image(const std::filesystem::path &conf_dir);

// Writes bank1.bin and bank2.bin whole into the folder bin of the configuration folder
// (created when missing), with their record (device/bank_record.h): all are replaced or, on a
// failure, all keep their old content. A failure names the file that could not be written.
// When the folder already holds exactly these banks and their record (documents compiled again
// unchanged), nothing is written.
Status Write_Device_Image(const DeviceImage &image, const std::filesystem::path &conf_dir);

// Both steps of the update: compile, then write. On a refusal nothing is written.
Status Build_Device_Image(const std::filesystem::path &conf_dir);

} // namespace gx
