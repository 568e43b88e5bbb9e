/*
 * Stores and reads back a one-line model code in a file inside a configuration folder. Recording
 * writes it atomically. Reading accepts it only when the file is present, short, and names a known
 * profile after trimming. The comparison builds on that reading, so an unreadable or unknown
 * record counts as no record.
 */
#include "app/configuration_model.h"

#include "common/file_io.h"
#include "common/text_util.h"
#include "project/model_profile.h"

namespace gx {

namespace {

// The record is a few bytes; anything larger is not one.
constexpr std::size_t kMaxRecordSize = 64;

} // namespace

Status Record_Configuration_Model(const std::filesystem::path &conf_dir,
                                  std::string_view model_code) {
    return Write_File_Atomic(conf_dir / kConfigurationModelFileName,
                             std::string(model_code) + '\n');
}

std::optional<std::string> Configuration_Model(const std::filesystem::path &conf_dir) {
    const auto record = Read_File_If_Present(conf_dir / kConfigurationModelFileName);
    // Both the outer and inner wrapper must hold a value, so a missing file and a failed read both
    // give nothing, as does any record over 64 bytes.
    if (!record || !*record || (*record)->size() > kMaxRecordSize)
        return std::nullopt;
    const std::string code = Trim(**record);
    if (Find_Model_Profile(code) == nullptr)
        return std::nullopt;
    return code;
}

std::optional<std::string> Other_Model_Of(const std::filesystem::path &conf_dir,
                                          std::string_view running_model) {
    std::optional<std::string> model = Configuration_Model(conf_dir);
    if (!model || *model == running_model)
        return std::nullopt;
    return model;
}

} // namespace gx
