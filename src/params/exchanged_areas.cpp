#include "params/exchanged_areas.h"

#include "common/lenient_int.h"
#include "params/par_gen_document.h"
#include "params/parameter_set.h"

#include <algorithm>
#include <array>

namespace gx {

namespace {

// The panels whose field side exchanges sized areas: the key of each size and who sends or
// receives it. No model shows the PROFIBUS panel; it is listed so that a model that does gets
// its areas with no other change.
struct AreaKeys {
    PanelId panel;
    std::string_view received_key;
    int received_text; // "the ... sends"
    std::string_view sent_key;
    int sent_text; // "the ... receives"
};

constexpr std::array<AreaKeys, 4> kAreaPanels = {{
    {PanelId::EtherNetIP, "EtherNetIP_NB_Input", 4178, "EtherNetIP_NB_Output", 4179},
    {PanelId::PROFINET, "PROFINET_NB_IN", 4180, "PROFINET_NB_OUT", 4181},
    {PanelId::DeviceNet_Slave, "DeviceNet_Slave_NB_IN", 4182, "DeviceNet_Slave_NB_OUT", 4183},
    {PanelId::PROFIBUS, "PROFIBUS_NB_IN", 4184, "PROFIBUS_NB_OUT", 4185},
}};

// The size held under `key`, read leniently as the image compiler reads a number; the
// parameter's default when it is not one, 0 for a negative one.
long long Area_Size(const ParameterSet &set, const ParameterSet &defaults, std::string_view key) {
    const int fallback = Lenient_Int(Value_Of(defaults, key).value_or("0"), 0);
    return std::max(0, Lenient_Int(Value_Of(set, key).value_or(""), fallback));
}

} // namespace

std::vector<ExchangedArea> Exchanged_Areas(std::string_view model_code, const ParameterSet &set) {
    std::vector<ExchangedArea> areas;
    const std::vector<PanelId> panels = Model_Panels(model_code);
    const ParameterSet defaults = Parameters_From_Values(ParGenValues{}, model_code);
    for (const AreaKeys &keys : kAreaPanels) {
        if (std::find(panels.begin(), panels.end(), keys.panel) == panels.end())
            continue;
        areas.push_back({.flow = AreaFlow::Received,
                         .bytes = Area_Size(set, defaults, keys.received_key),
                         .key = keys.received_key,
                         .peer_text = keys.received_text,
                         .panel = keys.panel});
        areas.push_back({.flow = AreaFlow::Sent,
                         .bytes = Area_Size(set, defaults, keys.sent_key),
                         .key = keys.sent_key,
                         .peer_text = keys.sent_text,
                         .panel = keys.panel});
    }
    return areas;
}

std::vector<ExchangedArea> Read_Exchanged_Areas(const std::filesystem::path &par_gen,
                                                std::string_view model_code) {
    return Exchanged_Areas(model_code, Load_ParGen(par_gen, model_code));
}

} // namespace gx
