/*
 * Drives Controllo_Dati, which reports the first check a parameter set fails, through a table of
 * cases. Each case starts from Valid, sets text values by document key through the field table and
 * ticks flags. It then expects the 1-based step of the failing field in Param_Check_Steps, the
 * text number reported and the appended limit; step 0 means the set passes. Matching steps rather
 * than field names pins both which check fails and the order the checks run in.
 */
#include "params/par_gen_check.h"

#include "text/text_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using gx::ParameterSet;

// A set that passes every check (a new configuration with a poll time).
ParameterSet Valid() {
    ParameterSet p;
    // The default poll time is empty and fails the last step, so a set that must pass has to fill
    // it.
    p.NTP_Poll_Time = "1000";
    return p;
}

// A case sets some values (by document key) and ticks some flags on a valid set, then expects
// the step, text and appended number of the first failure (step 0: the set passes).
struct CheckCase {
    const char *name;
    std::vector<std::pair<std::string_view, std::string>> values;
    std::vector<std::string_view> flags;
    // Zero when the set should pass; text and appended are then not compared.
    int step;
    int text;
    // The limit the failure carries; empty when its message has none appended.
    std::optional<int> appended;
};

// Lets gtest print a case by its name.
void PrintTo(const CheckCase &c, std::ostream *os) {
    *os << c.name;
}

// An unknown value key fails the test and is skipped. Flags can only be ticked here, never
// cleared.
ParameterSet Apply(const CheckCase &c) {
    ParameterSet p = Valid();
    for (const auto &[key, value] : c.values) {
        const gx::ParamField *field = gx::Find_Param_Field(key);
        EXPECT_NE(field, nullptr) << key;
        if (field != nullptr)
            *gx::Text_Value(p, *field) = value;
    }
    for (std::string_view key : c.flags)
        *gx::Flag_Value(p, *gx::Find_Param_Field(key)) = true;
    return p;
}

class ControlloDatiTest : public ::testing::TestWithParam<CheckCase> {
protected:
    // Filled once for the whole suite, because failure messages are built from the table and no
    // parameterised case edits it.
    static void SetUpTestSuite() { gx::Texts().Fill_Default_Texts(); }
};

// The 1-based place of a key's step in the fixed check order; 0 when no step checks it.
int Step_Of(std::string_view key) {
    const auto &steps = gx::Param_Check_Steps();
    for (std::size_t k = 0; k < steps.size(); ++k)
        if (steps[k].key == key)
            return static_cast<int>(k) + 1;
    return 0;
}

TEST_P(ControlloDatiTest, FirstFailureInTheFixedOrder) {
    const CheckCase &c = GetParam();
    // Compares the step of the reported field, so each case states its place in the order. The
    // limit must match exactly, including an empty one.
    const auto failure = gx::Controllo_Dati(Apply(c));
    if (c.step == 0) {
        EXPECT_FALSE(failure.has_value()) << failure->text;
        return;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(Step_Of(failure->field), c.step);
    EXPECT_EQ(failure->text, c.text);
    EXPECT_EQ(failure->limit, c.appended);
}

// Ticking these turns on the DNS and gateway checks; unticked, those octets pass whatever they
// hold. The cases pin this order: primary DNS octets (steps 1 to 4), secondary DNS (5 to 8), OPC
// UA IP, SM and GAT (9 to 20), OPC UA port (21), EtherNet/IP IP, SM and GAT (22 to 33), NB_Input
// and NB_Output (34, 35), and poll time (36). Within a group the text number rises by one per
// octet, as 1170 to 1173 for steps 1 to 4.
constexpr std::string_view kDns = "Eth_Conn_Enable_DNS";
constexpr std::string_view kOpcGat = "OPC_UA_Server_EN_GAT";
constexpr std::string_view kEipGat = "EtherNetIP_EN_GAT";

// clang-format off
const CheckCase kCases[] = {
    {"Valid", {}, {}, 0, 0, {}},
    {"DnsOffLetsAnythingThrough", {{"Eth_Conn_Primary_DNS1", "999"}, {"Eth_Conn_Primary_DNS2", ""},
        {"Eth_Conn_Secondary_DNS3", "x"}, {"Eth_Conn_Secondary_DNS4", "-1"}}, {}, 0, 0, {}},
    {"PrimaryDns1", {{"Eth_Conn_Primary_DNS1", "256"}}, {kDns}, 1, 1170, {}},
    {"PrimaryDns4", {{"Eth_Conn_Primary_DNS4", "-1"}}, {kDns}, 4, 1173, {}},
    {"SecondaryDns1", {{"Eth_Conn_Secondary_DNS1", ""}}, {kDns}, 5, 1174, {}},
    {"SecondaryDns4", {{"Eth_Conn_Secondary_DNS4", "x"}}, {kDns}, 8, 1177, {}},
    {"DnsOnPassesValidOctets", {{"Eth_Conn_Primary_DNS1", "0"}, {"Eth_Conn_Secondary_DNS4", "255"}},
        {kDns}, 0, 0, {}},
    {"OpcIp1", {{"OPC_UA_Server_IP1", "300"}}, {}, 9, 922, {}},
    {"OpcIp4Empty", {{"OPC_UA_Server_IP4", ""}}, {}, 12, 925, {}},
    {"OpcSm1", {{"OPC_UA_Server_SM1", "256"}}, {}, 13, 926, {}},
    {"OpcSm4", {{"OPC_UA_Server_SM4", "a"}}, {}, 16, 929, {}},
    {"OpcGatewayOffPasses", {{"OPC_UA_Server_GAT1", "300"}}, {}, 0, 0, {}},
    {"OpcGat1", {{"OPC_UA_Server_GAT1", "300"}}, {kOpcGat}, 17, 930, {}},
    {"OpcGat4", {{"OPC_UA_Server_GAT4", "1.5"}}, {kOpcGat}, 20, 933, {}},
    {"OpcPort10000", {{"OPC_UA_Server_Port", "10000"}}, {}, 21, 1136, {}},
    {"OpcPort65536", {{"OPC_UA_Server_Port", "65536"}}, {}, 21, 1136, {}},
    {"OpcPortEmpty", {{"OPC_UA_Server_Port", ""}}, {}, 21, 1136, {}},
    {"OpcPort65535Passes", {{"OPC_UA_Server_Port", "65535"}}, {}, 0, 0, {}},
    {"OpcPortZeroPasses", {{"OPC_UA_Server_Port", "0"}}, {}, 0, 0, {}},
    {"LenientFormsPass", {{"OPC_UA_Server_Port", "0x12E8"}, {"EtherNetIP_IP1", " 010"},
        {"EtherNetIP_SM1", "+255"}, {"EtherNetIP_IP2", "$FF"}}, {}, 0, 0, {}},
    {"EipIp1", {{"EtherNetIP_IP1", "256"}}, {}, 22, 1029, {}},
    {"EipIp4", {{"EtherNetIP_IP4", "-1"}}, {}, 25, 1032, {}},
    {"EipSm1", {{"EtherNetIP_SM1", "256"}}, {}, 26, 1033, {}},
    {"EipSm4", {{"EtherNetIP_SM4", "+"}}, {}, 29, 1036, {}},
    {"EipGatewayOffPasses", {{"EtherNetIP_GAT4", "999"}}, {}, 0, 0, {}},
    {"EipGat1", {{"EtherNetIP_GAT1", "256"}}, {kEipGat}, 30, 1037, {}},
    {"EipGat4", {{"EtherNetIP_GAT4", "256"}}, {kEipGat}, 33, 1040, {}},
    {"EipInput497", {{"EtherNetIP_NB_Input", "497"}}, {}, 34, 1042, 496},
    {"EipSizeLimitsPass", {{"EtherNetIP_NB_Input", "496"}, {"EtherNetIP_NB_Output", "0"}}, {}, 0,
        0, {}},
    {"EipOutputNegative", {{"EtherNetIP_NB_Output", "-1"}}, {}, 35, 1043, 496},
    {"PollTimeMaxPasses", {{"NTP_Poll_Time", "10000000"}}, {}, 0, 0, {}},
    {"PollTimeZeroPasses", {{"NTP_Poll_Time", "0"}}, {}, 0, 0, {}},
    {"PollTimeOver", {{"NTP_Poll_Time", "10000001"}}, {}, 36, 1092, {}},
    {"PollTimeEmpty", {{"NTP_Poll_Time", ""}}, {}, 36, 1092, {}},
    {"PollTimeBeyond32Bits", {{"NTP_Poll_Time", "4294967296"}}, {}, 36, 1092, {}},
    {"TwoFailuresReportTheFirst", {{"OPC_UA_Server_IP1", "300"}, {"NTP_Poll_Time", ""}}, {}, 9,
        922, {}},
    {"DnsBeforeEverythingElse", {{"Eth_Conn_Secondary_DNS2", "256"}, {"OPC_UA_Server_IP1", "300"}},
        {kDns}, 6, 1175, {}},
    {"HostNameUrlAndDhcpAreNotChecked", {{"Eth_Conn_Device_Name", std::string(80, 'x')},
        {"NTP_Server_URL", "not a url"}}, {"Eth_Conn_DHCP_Cable"}, 0, 0, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Steps, ControlloDatiTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A default set passes every earlier step and stops at the poll time, the last step, naming that
// field.
TEST(ControlloDatiTest, NewConfigurationNeedsAPollTime) {
    const auto failure = gx::Controllo_Dati(ParameterSet{});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->text, 1092);
    EXPECT_EQ(failure->field, "NTP_Poll_Time");
}

// There are 36 steps, each naming a known field and no key twice, so the first match in Step_Of is
// the only one.
TEST(ControlloDatiTest, StepsCoverTheCheckedKeysOnce) {
    const auto &steps = gx::Param_Check_Steps();
    ASSERT_EQ(steps.size(), 36u);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        EXPECT_NE(gx::Find_Param_Field(steps[k].key), nullptr) << steps[k].key;
        for (std::size_t j = k + 1; j < steps.size(); ++j)
            EXPECT_NE(steps[k].key, steps[j].key);
    }
}

// The message is the table text for the failure's number, and the EtherNet/IP message ends in its
// limit 496. The poll-time message carries no limit, so replacing text 1092 replaces all of it.
// The defaults are refilled at the end because the suite fills them only once.
TEST(ControlloDatiTest, MessagesComeFromTheTextTable) {
    gx::Texts().Fill_Default_Texts();
    ParameterSet input = Valid();
    input.EtherNetIP_NB_Input = "497";
    EXPECT_EQ(gx::Controllo_Dati(input)->message,
              "Error EtherNet/IP!! Number Byte Input must be between 0 and 496");
    const ParameterSet no_poll_time;
    EXPECT_EQ(gx::Controllo_Dati(no_poll_time)->message,
              "Error NTP!! Poll Time must be between 0 and 10000000 seconds");
    gx::Texts().set(1092, "Errore NTP!!");
    EXPECT_EQ(gx::Controllo_Dati(no_poll_time)->message, "Errore NTP!!");
    gx::Texts().Fill_Default_Texts();
}

} // namespace
