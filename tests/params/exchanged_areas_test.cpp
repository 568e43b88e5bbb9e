#include "params/exchanged_areas.h"

#include "params/par_gen_document.h"
#include "params/parameter_set.h"
#include "project/model_profile.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gx {
namespace {

// Which models exchange sized areas, with which keys and who their peer is, for a new
// configuration: every model of the family walked, so that a model's panel with sizes cannot be
// left out unnoticed.
TEST(ExchangedAreas, EveryModelOfTheFamilyHasTheAreasOfItsPanel) {
    Texts().Fill_Default_Texts();
    for (std::string_view model : Family_Model_Codes()) {
        const std::vector<ExchangedArea> areas =
            Exchanged_Areas(model, Parameters_From_Values(ParGenValues{}, model));
        std::vector<std::string> seen;
        for (const ExchangedArea &area : areas)
            seen.push_back(std::string(area.key) + "=" + std::to_string(area.bytes) + " " +
                           (area.flow == AreaFlow::Received ? "in: " : "out: ") +
                           Text(area.peer_text));
        std::vector<std::string> expected;
        if (model == "GX114")
            expected = {"EtherNetIP_NB_Input=496 in: the EtherNet/IP scanner sends",
                        "EtherNetIP_NB_Output=496 out: the EtherNet/IP scanner receives"};
        if (model == "GX121")
            expected = {"PROFINET_NB_IN=1438 in: the PROFINET controller sends",
                        "PROFINET_NB_OUT=1438 out: the PROFINET controller receives"};
        if (model == "GX111")
            expected = {"DeviceNet_Slave_NB_IN=455 in: the DeviceNet master sends",
                        "DeviceNet_Slave_NB_OUT=455 out: the DeviceNet master receives"};
        EXPECT_EQ(seen, expected) << model;
    }
}

// The sizes are read as the image compiler reads a number: leading blanks and a hexadecimal
// prefix are taken, anything else gives the parameter's default, a negative size holds nothing.
TEST(ExchangedAreas, SizesAreReadLeniently) {
    const struct {
        const char *text;
        long long bytes;
    } cases[] = {{"200", 200}, {" 200", 200}, {"$10", 16}, {"0", 0},   {"-1", 0},
                 {"", 496},    {"12a", 496},  {"200 ", 496}, {"4000", 4000}};
    for (const auto &c : cases) {
        ParameterSet set;
        set.EtherNetIP_NB_Input = c.text;
        EXPECT_EQ(Exchanged_Areas("GX114", set).front().bytes, c.bytes) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace gx
