#include "params/par_gen_check.h"

#include "text/text_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using gx::ParameterSet;

// A set that passes every check (a new configuration with a poll time).
ParameterSet Valid() {
    ParameterSet p;
    p.NTP_Poll_Time = "1000";
    return p;
}

struct CheckCase {
    const char *name;
    std::function<void(ParameterSet &)> edit;
    int step; // 0: passes
    int text;
    std::optional<int> appended;
};

void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.name; }

class ControlloDatiTest : public ::testing::TestWithParam<CheckCase> {
protected:
    static void SetUpTestSuite() { gx::Texts().Fill_Default_Texts(); }
};

TEST_P(ControlloDatiTest, FirstFailureInTheFixedOrder) {
    const CheckCase &c = GetParam();
    ParameterSet p = Valid();
    c.edit(p);
    const auto failure = gx::Controllo_Dati(p);
    if (c.step == 0) {
        EXPECT_FALSE(failure.has_value()) << failure->text;
        return;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, c.step);
    EXPECT_EQ(failure->text, c.text);
    EXPECT_EQ(failure->appended, c.appended);
}

const CheckCase kCases[] = {
    {"Valid", [](ParameterSet &) {}, 0, 0, {}},
    {"DnsOffLetsAnythingThrough",
     [](ParameterSet &p) {
         p.Eth_Conn_Primary_DNS = {"999", "", "x", "-1"};
         p.Eth_Conn_Secondary_DNS = {"256", "", "x", "-1"};
     },
     0, 0, {}},
    {"PrimaryDns1", [](ParameterSet &p) { p.Eth_Conn_Enable_DNS = true; p.Eth_Conn_Primary_DNS[0] = "256"; }, 1, 1170, {}},
    {"PrimaryDns4", [](ParameterSet &p) { p.Eth_Conn_Enable_DNS = true; p.Eth_Conn_Primary_DNS[3] = "-1"; }, 4, 1173, {}},
    {"SecondaryDns1", [](ParameterSet &p) { p.Eth_Conn_Enable_DNS = true; p.Eth_Conn_Secondary_DNS[0] = ""; }, 5, 1174, {}},
    {"SecondaryDns4", [](ParameterSet &p) { p.Eth_Conn_Enable_DNS = true; p.Eth_Conn_Secondary_DNS[3] = "x"; }, 8, 1177, {}},
    {"OpcIp1", [](ParameterSet &p) { p.OPC_UA_Server_IP[0] = "300"; }, 9, 922, {}},
    {"OpcIp4Empty", [](ParameterSet &p) { p.OPC_UA_Server_IP[3] = ""; }, 12, 925, {}},
    {"OpcSm1", [](ParameterSet &p) { p.OPC_UA_Server_SM[0] = "256"; }, 13, 926, {}},
    {"OpcSm4", [](ParameterSet &p) { p.OPC_UA_Server_SM[3] = "a"; }, 16, 929, {}},
    {"OpcGatewayOffPasses", [](ParameterSet &p) { p.OPC_UA_Server_GAT[0] = "300"; }, 0, 0, {}},
    {"OpcGat1", [](ParameterSet &p) { p.OPC_UA_Server_EN_GAT = true; p.OPC_UA_Server_GAT[0] = "300"; }, 17, 930, {}},
    {"OpcGat4", [](ParameterSet &p) { p.OPC_UA_Server_EN_GAT = true; p.OPC_UA_Server_GAT[3] = "1.5"; }, 20, 933, {}},
    {"OpcPort10000", [](ParameterSet &p) { p.OPC_UA_Server_Port = "10000"; }, 21, 1136, {}},
    {"OpcPort65536", [](ParameterSet &p) { p.OPC_UA_Server_Port = "65536"; }, 21, 1136, {}},
    {"OpcPortEmpty", [](ParameterSet &p) { p.OPC_UA_Server_Port = ""; }, 21, 1136, {}},
    {"OpcPortLimitsPass", [](ParameterSet &p) { p.OPC_UA_Server_Port = "65535"; p.EtherNetIP_IP[0] = " 0"; }, 0, 0, {}},
    {"OpcPortZeroPasses", [](ParameterSet &p) { p.OPC_UA_Server_Port = "0"; }, 0, 0, {}},
    {"OpcPortHexPasses", [](ParameterSet &p) { p.OPC_UA_Server_Port = "0x12E8"; }, 0, 0, {}},
    {"EipIp1", [](ParameterSet &p) { p.EtherNetIP_IP[0] = "256"; }, 22, 1029, {}},
    {"EipIp4", [](ParameterSet &p) { p.EtherNetIP_IP[3] = "-1"; }, 25, 1032, {}},
    {"EipSm1", [](ParameterSet &p) { p.EtherNetIP_SM[0] = "256"; }, 26, 1033, {}},
    {"EipSm4", [](ParameterSet &p) { p.EtherNetIP_SM[3] = "+"; }, 29, 1036, {}},
    {"EipGatewayOffPasses", [](ParameterSet &p) { p.EtherNetIP_GAT[3] = "999"; }, 0, 0, {}},
    {"EipGat1", [](ParameterSet &p) { p.EtherNetIP_EN_GAT = true; p.EtherNetIP_GAT[0] = "256"; }, 30, 1037, {}},
    {"EipGat4", [](ParameterSet &p) { p.EtherNetIP_EN_GAT = true; p.EtherNetIP_GAT[3] = "256"; }, 33, 1040, {}},
    {"EipInput497", [](ParameterSet &p) { p.EtherNetIP_NB_Input = "497"; }, 34, 1042, 496},
    {"EipInputLimitsPass", [](ParameterSet &p) { p.EtherNetIP_NB_Input = "496"; p.EtherNetIP_NB_Output = "0"; }, 0, 0, {}},
    {"EipOutputNegative", [](ParameterSet &p) { p.EtherNetIP_NB_Output = "-1"; }, 35, 1043, 496},
    {"PollTimeMaxPasses", [](ParameterSet &p) { p.NTP_Poll_Time = "10000000"; }, 0, 0, {}},
    {"PollTimeZeroPasses", [](ParameterSet &p) { p.NTP_Poll_Time = "0"; }, 0, 0, {}},
    {"PollTimeOver", [](ParameterSet &p) { p.NTP_Poll_Time = "10000001"; }, 36, 1092, {}},
    {"PollTimeEmpty", [](ParameterSet &p) { p.NTP_Poll_Time = ""; }, 36, 1092, {}},
    {"PollTimeBeyond32Bits", [](ParameterSet &p) { p.NTP_Poll_Time = "4294967296"; }, 36, 1092, {}},
    {"TwoFailuresReportTheFirst",
     [](ParameterSet &p) { p.OPC_UA_Server_IP[0] = "300"; p.NTP_Poll_Time = ""; }, 9, 922, {}},
    {"DnsBeforeEverythingElse",
     [](ParameterSet &p) {
         p.Eth_Conn_Enable_DNS = true;
         p.Eth_Conn_Secondary_DNS[1] = "256";
         p.OPC_UA_Server_IP[0] = "300";
     },
     6, 1175, {}},
    {"HostNameAndUrlAreNotChecked",
     [](ParameterSet &p) {
         p.Eth_Conn_Device_Name = std::string(80, 'x');
         p.NTP_Server_URL = "not a url";
         p.Eth_Conn_DHCP_Cable = true;
     },
     0, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Steps, ControlloDatiTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ControlloDatiTest, NewConfigurationNeedsAPollTime) {
    const auto failure = gx::Controllo_Dati(ParameterSet{});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->text, 1092);
    EXPECT_EQ(failure->key, "NTP_Poll_Time");
}

TEST(ControlloDatiTest, StepsCoverTheCheckedKeysOnce) {
    const auto &steps = gx::Param_Check_Steps();
    ASSERT_EQ(steps.size(), 36u);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        EXPECT_NE(gx::Find_Param_Field(steps[k].key), nullptr) << steps[k].key;
        for (std::size_t j = k + 1; j < steps.size(); ++j)
            EXPECT_NE(steps[k].key, steps[j].key);
    }
}

TEST(ControlloDatiTest, MessagesComeFromTheTextTable) {
    gx::Texts().Fill_Default_Texts();
    EXPECT_EQ(gx::Failure_Message({34, "EtherNetIP_NB_Input", 1042, 496}),
              "Error EtherNet/IP!! Number Byte Input must be between 0 and 496");
    EXPECT_EQ(gx::Failure_Message({36, "NTP_Poll_Time", 1092, std::nullopt}),
              "Error NTP!! Poll Time must be between 0 and 10000000 seconds");
    gx::Texts().set(1092, "Errore NTP!!");
    EXPECT_EQ(gx::Failure_Message({36, "NTP_Poll_Time", 1092, std::nullopt}), "Errore NTP!!");
    gx::Texts().Fill_Default_Texts();
}

} // namespace
