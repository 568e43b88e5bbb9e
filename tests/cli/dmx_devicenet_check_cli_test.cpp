// `gx114 check` on the DMX default values and the DeviceNet documents, step by step: each case
// is the smallest configuration folder that shows one step of the editor's check (in its
// order), the rows the check does not reach, or an unusable count.
#include "run_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using gx::test::Run_Tool;
using gx::test::ToolOutput;

using Files = std::vector<std::pair<std::string, std::string>>;

struct CheckCase {
    const char *name;
    Files files;
    std::string out; // the tool's whole output
    int exit_code = 0;
};

std::string Run_Check(const Files &files, int *exit_code) {
    const gx::test::TempDir dir("gx_cli_dmx_dnet");
    for (const auto &[name, text] : files)
        gx::test::Write_Text(dir / name, text);
    const ToolOutput r = Run_Tool("check " + dir.path().string());
    *exit_code = r.exit_code;
    return r.out;
}

class DmxDeviceNetCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DmxDeviceNetCheckTest, Output) {
    int exit_code = -1;
    EXPECT_EQ(Run_Check(GetParam().files, &exit_code), GetParam().out);
    EXPECT_EQ(exit_code, GetParam().exit_code);
}

auto Case_Name = [](const auto &info) { return std::string(info.param.name); };

// ---- DMX default values ----------------------------------------------------------------------

constexpr const char *kDmx = "DMX_Default_Values.xml";

// A parameter document that passes its own check, with the channel count given.
std::pair<std::string, std::string> Channels(const std::string &count) {
    return {"ParGen.xml", "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time><DMX_Num_Channels>" +
                              count + "</DMX_Num_Channels></Par_Gen>"};
}

std::string Dmx(const std::vector<std::string> &values) {
    std::string text = "<DMX_Default_Values>";
    for (const std::string &value : values)
        text += "<Row Default_Value=\"" + value + "\" Mnemonic=\"\"/>";
    return text + "</DMX_Default_Values>";
}

std::pair<std::string, std::string> Dmx_File(const std::vector<std::string> &values) {
    return {kDmx, Dmx(values)};
}

std::string Dmx_Line(const std::string &tail) {
    return std::string(kDmx) + ": " + tail + "\n";
}

const std::string kParGenOk = "ParGen.xml: OK\n";
const std::string kValueText = "!! Default Value must be between 0 and 255";

std::string Surplus(int rows, int table) {
    if (rows == 1)
        return Dmx_Line("warning: The document holds 1 row beyond the " + std::to_string(table) +
                        " rows of the table. It is kept unchanged at the end of the document; "
                        "when you save you may remove it.");
    return Dmx_Line("warning: The document holds " + std::to_string(rows) +
                    " rows beyond the " + std::to_string(table) +
                    " rows of the table. They are kept unchanged at the end of the document; "
                    "when you save you may remove them.");
}

std::vector<std::string> Values(int count, const std::string &last) {
    std::vector<std::string> values(static_cast<std::size_t>(count - 1), "0");
    values.push_back(last);
    return values;
}

// The one step: every row's Default Value, read leniently, must be 0 to 255.
INSTANTIATE_TEST_SUITE_P(
    DefaultValueStep, DmxDeviceNetCheckTest,
    ::testing::Values(
        CheckCase{"Dmx255And0x10AndDollarHexPass",
                  {Channels("3"), Dmx_File({"255", "0x10", "$FF"})},
                  kParGenOk + Dmx_Line("OK")},
        CheckCase{"DmxLeadingBlankAndPlusPass",
                  {Channels("2"), Dmx_File({" 7", "+7"})},
                  kParGenOk + Dmx_Line("OK")},
        CheckCase{"Dmx256Fails",
                  {Channels("3"), Dmx_File({"0", "256", "7"})},
                  kParGenOk + Dmx_Line("Error row 2" + kValueText),
                  1},
        CheckCase{"DmxEmptyFails",
                  {Channels("1"), Dmx_File({""})},
                  kParGenOk + Dmx_Line("Error row 1" + kValueText),
                  1},
        CheckCase{"DmxNegativeFails",
                  {Channels("1"), Dmx_File({"-1"})},
                  kParGenOk + Dmx_Line("Error row 1" + kValueText),
                  1},
        CheckCase{"DmxTrailingBlankFails",
                  {Channels("1"), Dmx_File({"7 "})},
                  kParGenOk + Dmx_Line("Error row 1" + kValueText),
                  1},
        CheckCase{"DmxFirstFailingRowIsTold",
                  {Channels("3"), Dmx_File({"1", "300", "-5"})},
                  kParGenOk + Dmx_Line("Error row 2" + kValueText),
                  1},
        CheckCase{"DmxLastChannelIsChecked",
                  {Channels("512"), Dmx_File(Values(512, "256"))},
                  kParGenOk + Dmx_Line("Error row 512" + kValueText),
                  1},
        // A missing Default_Value reads "0"; rows the document lacks keep "0".
        CheckCase{"DmxMissingValueAndShortDocumentPass",
                  {Channels("4"), {kDmx, "<DMX_Default_Values><Row Mnemonic=\"a\"/>"
                                         "</DMX_Default_Values>"}},
                  kParGenOk + Dmx_Line("OK")},
        // The Part loads the first n children whatever their names: a note is channel 1.
        CheckCase{"DmxEveryChildElementIsAChannel",
                  {Channels("2"), {kDmx, "<DMX_Default_Values><note/><Row Default_Value=\"300\"/>"
                                         "</DMX_Default_Values>"}},
                  kParGenOk + Dmx_Line("Error row 2" + kValueText),
                  1}),
    Case_Name);

// Rows beyond the channel count are not checked; they are told as a warning.
INSTANTIATE_TEST_SUITE_P(
    SurplusRows, DmxDeviceNetCheckTest,
    ::testing::Values(CheckCase{"DmxRowsBeyondTheChannelCount",
                                {Channels("2"), Dmx_File({"1", "2", "300", "400"})},
                                kParGenOk + Dmx_Line("OK") + Surplus(2, 2)},
                      CheckCase{"DmxRow513WithoutParameters",
                                {Dmx_File(Values(513, "300"))},
                                Dmx_Line("OK") + Surplus(1, 512)}),
    Case_Name);

// A count that is not a channel count: 512 channels, and the note the window shows.
INSTANTIATE_TEST_SUITE_P(
    ChannelCount, DmxDeviceNetCheckTest,
    ::testing::Values(
        CheckCase{"DmxCount0",
                  {Channels("0"), Dmx_File({"1", "256"})},
                  kParGenOk + Dmx_Line("Error row 2" + kValueText) +
                      Dmx_Line("warning: The channel count 0 in the communication parameters is "
                               "not between 1 and 512: the table shows 512 channels."),
                  1},
        CheckCase{"DmxCount513",
                  {Channels("513"), Dmx_File(Values(513, "300"))},
                  kParGenOk + Dmx_Line("OK") +
                      Dmx_Line("warning: The channel count 513 in the communication parameters "
                               "is not between 1 and 512: the table shows 512 channels.") +
                      Surplus(1, 512)},
        CheckCase{"DmxCountNotANumber",
                  {Channels("16x"), Dmx_File({"5"})},
                  kParGenOk + Dmx_Line("OK") +
                      Dmx_Line("warning: The channel count in the communication parameters is "
                               "not a number: the table shows 512 channels.")},
        CheckCase{"DmxCountHex",
                  {Channels("0x2"), Dmx_File({"1", "2", "300"})},
                  kParGenOk + Dmx_Line("OK") + Surplus(1, 2)}),
    Case_Name);

// ---- DeviceNet network ------------------------------------------------------------------------

constexpr const char *kNet = "DNETM_Net.xml";

struct Slave {
    std::string id, in, out;
};

std::string Network(const std::vector<Slave> &slaves) {
    std::string text = "<DNET_Net>";
    for (const Slave &s : slaves)
        text += "<row ID=\"" + s.id + "\" NB_IN=\"" + s.in + "\" NB_OUT=\"" + s.out +
                "\" Mnemonic=\"\"/>";
    return text + "</DNET_Net>";
}

std::pair<std::string, std::string> Net_File(const std::vector<Slave> &slaves) {
    return {kNet, Network(slaves)};
}

std::string Net_Line(const std::string &tail) {
    return std::string(kNet) + ": " + tail + "\n";
}

const std::string kIdText = "!! ID must be 0 or 63";
const std::string kInText = "!! Number Byte IN must be 0 or 65535";
const std::string kOutText = "!! Number Byte OUT must be 0 or 65535";

std::vector<Slave> Slaves(int count, const Slave &last) {
    std::vector<Slave> slaves(static_cast<std::size_t>(count - 1), Slave{"1", "0", "0"});
    slaves.push_back(last);
    return slaves;
}

// The steps of a row in order (ID, Num Byte In, Num Byte Out), rows from 1 while the ID cell
// is not empty (untrimmed), up to row 64.
INSTANTIATE_TEST_SUITE_P(
    NetworkSteps, DmxDeviceNetCheckTest,
    ::testing::Values(
        CheckCase{"NetEdgesPass",
                  {Net_File({{"0", "0", "65535"}, {"63", "65535", "0"}, {"0x3F", "$10", "+1"}})},
                  Net_Line("OK")},
        CheckCase{"NetId64", {Net_File({{"64", "0", "0"}})}, Net_Line("Error in row 1" + kIdText),
                  1},
        CheckCase{"NetIdNegative",
                  {Net_File({{"-1", "0", "0"}})},
                  Net_Line("Error in row 1" + kIdText),
                  1},
        CheckCase{"NetIdText",
                  {Net_File({{"a", "0", "0"}})},
                  Net_Line("Error in row 1" + kIdText),
                  1},
        // A blank ID is not empty: the row is a slave, and its ID is no number.
        CheckCase{"NetIdBlank",
                  {Net_File({{"1", "0", "0"}, {" ", "0", "0"}})},
                  Net_Line("Error in row 2" + kIdText),
                  1},
        CheckCase{"NetIn65536",
                  {Net_File({{"1", "65536", "0"}})},
                  Net_Line("Error in row 1" + kInText),
                  1},
        CheckCase{"NetInNotANumber",
                  {Net_File({{"1", "2 bytes", "0"}})},
                  Net_Line("Error in row 1" + kInText),
                  1},
        CheckCase{"NetOut65536",
                  {Net_File({{"1", "0", "65536"}})},
                  Net_Line("Error in row 1" + kOutText),
                  1},
        CheckCase{"NetOutEmpty",
                  {Net_File({{"1", "0", ""}})},
                  Net_Line("Error in row 1" + kOutText),
                  1},
        CheckCase{"NetIdBeforeByteCounts",
                  {Net_File({{"70", "70000", "70000"}})},
                  Net_Line("Error in row 1" + kIdText),
                  1},
        CheckCase{"NetInBeforeOut",
                  {Net_File({{"1", "70000", "70000"}})},
                  Net_Line("Error in row 1" + kInText),
                  1},
        CheckCase{"NetRow64",
                  {Net_File(Slaves(64, {"70", "0", "0"}))},
                  Net_Line("Error in row 64" + kIdText),
                  1},
        // The first empty ID ends the slaves: the rows after it are not checked.
        CheckCase{"NetEmptyIdEndsTheSlaves",
                  {Net_File({{"1", "0", "0"}, {"", "", ""}, {"99", "0", "0"}})},
                  Net_Line("OK")},
        // A row lacking an attribute (the Part leaves it open; reported, never guessed).
        CheckCase{"NetRowWithoutId",
                  {{kNet, "<DNET_Net><row NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>"}},
                  Net_Line("Error!! The document is incomplete: row 1 of DNET_Net lacks the "
                           "attribute ID. That row and the rows after it were not loaded."),
                  1}),
    Case_Name);

INSTANTIATE_TEST_SUITE_P(
    NetworkSurplusRows, DmxDeviceNetCheckTest,
    ::testing::Values(CheckCase{
        "NetRow65NotChecked",
        {Net_File(Slaves(65, {"99", "0", "0"}))},
        Net_Line("OK") +
            Net_Line("warning: The document holds 1 row beyond the 64 rows of the table. It is "
                     "kept unchanged at the end of the document; when you save you may remove "
                     "it.")}),
    Case_Name);

// ---- DeviceNet offsets ------------------------------------------------------------------------

constexpr const char *kOff = "DNETM_DefOff.xml";

// One Nodo_DNET per slave: its input and output offsets in order.
struct Node {
    std::string id;
    std::vector<std::string> in, out;
};

std::string Offsets(const std::vector<Node> &nodes) {
    std::string text = "<Define_Offset>";
    for (const Node &node : nodes) {
        text += "<Nodo_DNET ID=\"" + node.id + "\"><ByteIN>";
        for (const std::string &offset : node.in)
            text += "<row Offset=\"" + offset + "\" Mnemonic=\"\"/>";
        text += "</ByteIN><ByteOUT>";
        for (const std::string &offset : node.out)
            text += "<row Offset=\"" + offset + "\" Mnemonic=\"\"/>";
        text += "</ByteOUT></Nodo_DNET>";
    }
    return text + "</Define_Offset>";
}

std::pair<std::string, std::string> Off_File(const std::vector<Node> &nodes) {
    return {kOff, Offsets(nodes)};
}

std::string Off_Line(const std::string &tail) {
    return std::string(kOff) + ": " + tail + "\n";
}

// Before the network's own message in the offsets' check.
const std::string kFixNetworkFirst = "Correct the DeviceNet network in the DeviceNet Network "
                                     "window and save it first. The network window says: ";
const std::string kRowWithoutNbOut = "Error!! The document is incomplete: row 1 of DNET_Net "
                                     "lacks the attribute NB_OUT. That row and the rows after it "
                                     "were not loaded.";
const std::string kRow2WithoutNbOut = "Error!! The document is incomplete: row 2 of DNET_Net "
                                      "lacks the attribute NB_OUT. That row and the rows after "
                                      "it were not loaded.";

const Files kTwoSlaves = {Net_File({{"5", "2", "1"}, {"7", "1", "2"}})};

Files With(Files files, std::pair<std::string, std::string> more) {
    files.push_back(std::move(more));
    return files;
}

// The offsets window's steps: the network's rows are slaves, every offset is "None" or an
// array position, and no output position is used twice.
INSTANTIATE_TEST_SUITE_P(
    OffsetSteps, DmxDeviceNetCheckTest,
    ::testing::Values(
        CheckCase{"OffInputsMayShareAPosition",
                  With(kTwoSlaves, Off_File({{"5", {"3", "None"}, {"0"}},
                                             {"7", {"3"}, {"1439", "None"}}})),
                  Net_Line("OK") + Off_Line("OK")},
        CheckCase{"OffSameOutputPositionTwice",
                  With(kTwoSlaves, Off_File({{"5", {}, {"10"}}, {"7", {}, {"None", "10"}}})),
                  Net_Line("OK") +
                      Off_Line("Error in ByteOUT! The same byte of OPC UA is used in two bytes "
                               "DeviceNet.\n\r( First ID = 5 Byte = 0, Second ID = 7 Byte = 1)"),
                  1},
        CheckCase{"OffOutputBeyondTheArray",
                  With(kTwoSlaves, Off_File({{"5", {}, {"1440"}}})),
                  Net_Line("OK") + Off_Line("Error in ByteOUT! An offset must be \"None\" or "
                                            "between 0 and 1439: ID = 5 Byte = 0"),
                  1},
        CheckCase{"OffInputNegative",
                  With(kTwoSlaves, Off_File({{"5", {"0", "-1"}, {}}})),
                  Net_Line("OK") + Off_Line("Error in ByteIN! An offset must be \"None\" or "
                                            "between 0 and 1439: ID = 5 Byte = 1"),
                  1},
        // Rows beyond a slave's byte count and elements of no slave are not the slaves' bytes.
        CheckCase{"OffSurplusRowsAndNodesIgnored",
                  With(kTwoSlaves, Off_File({{"5", {}, {"10", "10"}},
                                             {"7", {}, {"11", "12"}},
                                             {"9", {}, {"10"}}})),
                  Net_Line("OK") + Off_Line("OK")},
        // A network row that is no slave: the offsets check tells the network's own message
        // (its check, or its load that a row stopped).
        CheckCase{"OffNetworkRowNotASlave",
                  {Net_File({{"5", "1", "1"}, {"5", "x", "1"}}), Off_File({})},
                  Net_Line("Error in row 2" + kInText) +
                      Off_Line(kFixNetworkFirst + "Error in row 2" + kInText),
                  1},
        // An ID of 64 to 255 fits the device's byte, but no network the window saves has it.
        CheckCase{"OffNetworkIdAbove63",
                  {Net_File({{"5", "1", "1"}, {"200", "1", "1"}}), Off_File({})},
                  Net_Line("Error in row 2" + kIdText) +
                      Off_Line(kFixNetworkFirst + "Error in row 2" + kIdText),
                  1},
        CheckCase{"OffNetworkRowWithoutNbOut",
                  {{kNet, "<DNET_Net><row ID=\"5\" NB_IN=\"1\" Mnemonic=\"\"/></DNET_Net>"},
                   Off_File({})},
                  Net_Line(kRowWithoutNbOut) + Off_Line(kFixNetworkFirst + kRowWithoutNbOut),
                  1},
        // A bad row after a row that stopped the load is not reached: the load's message.
        CheckCase{"OffNetworkLoadStoppedAfterABadRow",
                  {{kNet, "<DNET_Net><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/>"
                          "<row ID=\"6\" NB_IN=\"1\" Mnemonic=\"\"/><row ID=\"99\" NB_IN=\"1\" "
                          "NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>"},
                   Off_File({{"5", {"1"}, {"1"}}})},
                  Net_Line(kRow2WithoutNbOut) + Off_Line(kFixNetworkFirst + kRow2WithoutNbOut),
                  1}),
    Case_Name);

} // namespace
