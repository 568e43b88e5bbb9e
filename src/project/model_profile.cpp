/*
 * Defines the family's model profiles. The active model starts as the build's fixed profile,
 * written from string literals, and each family code gets a profile composed from its code and
 * protocol name. Profiles builds all of them once into a map whose ProfileTexts own the strings
 * that each ModelProfile's views point into. Select_Model copies one of those profiles into the
 * active model, so its views stay valid as long as that static map does. Family_Model_Codes and
 * Model_Code_List derive their lists once from the same family table, in its order.
 */
#include "project/model_profile.h"

#include <map>
#include <string>

// The program's version is the project version of the build (CMakeLists.txt), the same that
// the package carries.
#ifndef GX_PROGRAM_VERSION
#error "GX_PROGRAM_VERSION must be defined by the build (src/project/CMakeLists.txt)"
#endif

namespace gx {

namespace detail {
// The views here point at string literals, so the build's profile is valid without Profiles ever
// being built.
ModelProfile g_active_model{
    "SWGX114",
    "OPC UA Server / EtherNet/IP - Converter",
    "Nolvexnet - Configurator SWGX114 - OPC UA Server / EtherNet/IP ",
    GX_PROGRAM_VERSION,
    "MNGX114",
    "HDGX114",
    "SimGX114.sim",
    kBuildModelCode,
};
} // namespace detail

namespace {

// The protocol side of each model, as its description names it ("OPC UA Server / CANopen -
// Converter"). Which main-window steps a model shows is the editor registry's
// (app/editor_registry.cpp).
struct FamilyModel {
    std::string_view code;
    // An empty protocol makes the description "OPC UA Server" alone, as for GX118 and GX120.
    std::string_view protocol; // empty: the description names no protocol
};

const std::vector<FamilyModel> &Family() {
    static const std::vector<FamilyModel> family = {
        {"GX101", "Serial"},
        {"GX102", "Modbus Master"},
        {"GX103", "Modbus Slave"},
        {"GX104", "Modbus TCP Master"},
        {"GX105", "Modbus TCP Slave"},
        {"GX106", "BACnet Master"},
        {"GX107", "BACnet Slave"},
        {"GX108", "CAN"},
        {"GX109", "CANopen"},
        {"GX110", "DeviceNet Master"},
        {"GX111", "DeviceNet Slave"},
        {"GX112", "DMX"},
        {"GX113", "EtherNet/IP Master"},
        {"GX114", "EtherNet/IP"},
        {"GX115", "J1939"},
        {"GX116", "KNX"},
        {"GX117", "MQTT"},
        {"GX118", ""},
        {"GX119", "NMEA 2000"},
        {"GX120", ""},
        {"GX121", "PROFINET"},
        {"GX122", "SNMP Manager"},
        {"GX123", "SNMP Agent"},
    };
    return family;
}

// The texts of one profile, owned here so that the profile's views stay valid.
struct ProfileTexts {
    std::string sw_code, sw_desc, main_caption, doc_code, device_code, firmware_image;
    ModelProfile profile;
};

ProfileTexts Make_Profile(const FamilyModel &model) {
    ProfileTexts texts;
    const std::string code(model.code);
    // GX121 gives "OPC UA Server / PROFINET" and GX118 gives "OPC UA Server".
    const std::string side =
        model.protocol.empty() ? "OPC UA Server" : "OPC UA Server / " + std::string(model.protocol);
    texts.sw_code = "SW" + code;
    texts.sw_desc = side + " - Converter";
    // The trailing space is part of the caption: for GX114 this yields exactly the caption written
    // at g_active_model.
    texts.main_caption = "Nolvexnet - Configurator " + texts.sw_code + " - " + side + " ";
    texts.doc_code = "MN" + code;
    texts.device_code = "HD" + code;
    texts.firmware_image = "Sim" + code + ".sim";
    return texts;
}

const std::map<std::string_view, ProfileTexts> &Profiles() {
    static const std::map<std::string_view, ProfileTexts> profiles = [] {
        std::map<std::string_view, ProfileTexts> map;
        for (const FamilyModel &model : Family()) {
            // The views are filled only after the texts sit in the map, whose nodes never move.
            // Views taken of the temporary that Make_Profile returns could point into its buffers,
            // which the move into the map may leave behind. The key views a string literal of the
            // family table.
            ProfileTexts &texts = map[model.code] = Make_Profile(model);
            texts.profile = {texts.sw_code,        texts.sw_desc,  texts.main_caption,
                             GX_PROGRAM_VERSION,   texts.doc_code, texts.device_code,
                             texts.firmware_image, model.code};
        }
        return map;
    }();
    return profiles;
}

} // namespace

const std::vector<std::string_view> &Family_Model_Codes() {
    static const std::vector<std::string_view> codes = [] {
        std::vector<std::string_view> list;
        for (const FamilyModel &model : Family())
            list.push_back(model.code);
        return list;
    }();
    return codes;
}

const ModelProfile *Find_Model_Profile(std::string_view model_code) {
    const auto found = Profiles().find(model_code);
    // std::map compares exactly, so "gx114" finds nothing and gives null.
    return found == Profiles().end() ? nullptr : &found->second.profile;
}

bool Select_Model(std::string_view model_code) {
    const ModelProfile *profile = Find_Model_Profile(model_code);
    if (profile == nullptr)
        return false;
    // Only the views are copied; they keep pointing into the static map of Profiles.
    detail::g_active_model = *profile;
    return true;
}

bool Model_Has_Device_Update(std::string_view model_code) {
    // Only the build's model has a device update, even though every family code has a profile.
    return model_code == kBuildModelCode;
}

std::string_view Model_Code_List() {
    // Built once from the family order: "GX101, GX102, …, GX123".
    static const std::string list = [] {
        std::string text;
        for (std::string_view code : Family_Model_Codes()) {
            if (!text.empty())
                text += ", ";
            text += code;
        }
        return text;
    }();
    return list;
}

} // namespace gx
