#pragma once

#include <string_view>
#include <vector>

namespace gx {

// Constants of one gateway model of the family: they identify it in every window's title area,
// in the update check and in the About window.
struct ModelProfile {
    std::string_view sw_code;
    std::string_view sw_desc;
    std::string_view main_caption;
    std::string_view sw_version;
    std::string_view doc_code;
    std::string_view device_code;
    std::string_view firmware_image;
    std::string_view model_code; // "GX114"
};

// The model the program is built for. Everything it shows stays as it is unless the program is
// started as another model of the family (`--model`).
inline constexpr std::string_view kBuildModelCode = "GX114";

// The 23 model codes of the family, "GX101" to "GX123", in order.
const std::vector<std::string_view> &Family_Model_Codes();

// The profile of a model code (exact, upper case), or null for a code outside the family.
const ModelProfile *Find_Model_Profile(std::string_view model_code);

// Chooses the model the program runs as. Called once at start, before any window is created or
// any document is read; false (and nothing changes) for a code outside the family.
bool Select_Model(std::string_view model_code);

namespace detail {
// Written only by Select_Model; starts as the build's model (constant-initialised, so it is
// valid before any other static object is built).
extern ModelProfile g_active_model;
} // namespace detail

// The profile of the model the program runs as: the build's model unless Select_Model chose
// another one at start. It does not change afterwards.
inline const ModelProfile &kModelProfile = detail::g_active_model;

// Whether the model's device image and device update exist (they are defined for the build's
// model only).
bool Model_Has_Device_Update(std::string_view model_code);

// The comma-separated list of model codes, for usage messages.
std::string_view Model_Code_List();

} // namespace gx
