// gx114 diff as scripts and git use it: two configurations written with the editors' own
// writers, the text and JSON forms whole, the exit codes (0 agree, 1 differ, 2 usage, 3 cannot
// compare), and a configuration against the device simulator on loopback.
#include "run_tool.h"

#include "common/file_io.h"
#include "device/device_image.h"
#include "support/configuration_fixture.h"
#include "support/device_simulator.h"
#include "support/temp_dir.h"
#include "uploader/protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::ConfigurationFixture;
using test::Quoted;
using test::Run_Command;
using test::Run_Tool;
using test::TempDir;
using test::ToolOutput;

const std::string kVariables = "  Definition of OPC UA Server Variables, row ";

// ---- Two folders: one case per kind of difference ------------------------------------------

struct DiffCase {
    const char *name;
    // Changes the two versions of the configuration (both start as the same one).
    std::function<void(ConfigurationFixture &old_config, ConfigurationFixture &new_config)> edit;
    int exit_code;
    std::string out;
};

std::vector<DiffCase> Diff_Cases() {
    using Config = ConfigurationFixture;
    return {
        {"Identical", [](Config &, Config &) {}, 0, ""},
        {"ChangedParameter", [](Config &, Config &b) { b.parameters->OPC_UA_Server_Port = "4841"; },
         1,
         "ParGen.xml: changed\n"
         "  OPC UA Server / Port (OPC_UA_Server_Port): \"4840\" \u2192 \"4841\"\n"},
        {"ChangedCell", [](Config &, Config &b) { (*b.variables)[1]["Name"] = "Pressure 2"; }, 1,
         "OPC_UA_Server.xml: changed\n" + kVariables +
             "2, Name: \"Pressure\" \u2192 \"Pressure 2\"\n"},
        {"AddedRow",
         [](Config &, Config &b) {
             b.variables->push_back(Config::Variable("Boolean", "6", "1", "Alarm", "Read Only"));
         },
         1,
         "OPC_UA_Server.xml: changed\n" + kVariables +
             "3 added: Enable \"Y\", Type \"Boolean\", Position \"6\", Length \"1\", Name "
             "\"Alarm\", R/W \"Read Only\", Mnemonic \"\"\n"},
        // The rule below the removed one moves up and is not listed.
        {"RemovedRow", [](Config &, Config &b) { b.modbus_read->erase(b.modbus_read->begin()); }, 1,
         "ModbusTCPM_SetAccess.xml: changed\n"
         "  Modbus Read, row 1 removed: Enable \"Y\", Slave IP Address \"192.168.1.125\", Port "
         "\"502\", Slave ID \"1\", Type \"Holding Register\", Address \"0\", NPoint \"10\", Poll "
         "Time \"1000\", Max Error \"0\", Position \"0\", Start Bit \"\", Swap \"N\", Swap Word "
         "\"N\", Topic \"\", Mnemonic \"Level\"\n"},
        // A rule inserted above a changed one: the changed rule shows its new and old numbers.
        {"InsertedAboveAChangedRow",
         [](Config &, Config &b) {
             (*b.modbus_read)[1]["Port"] = "503";
             b.modbus_read->insert(b.modbus_read->begin(),
                                   Config::Read_Rule("192.168.1.124", "Speed"));
         },
         1,
         "ModbusTCPM_SetAccess.xml: changed\n"
         "  Modbus Read, row 1 added: Enable \"Y\", Slave IP Address \"192.168.1.124\", Port "
         "\"502\", Slave ID \"1\", Type \"Holding Register\", Address \"0\", NPoint \"10\", Poll "
         "Time \"1000\", Max Error \"0\", Position \"0\", Start Bit \"\", Swap \"N\", Swap Word "
         "\"N\", Topic \"\", Mnemonic \"Speed\"\n"
         "  Modbus Read, row 3 (was 2), Port: \"502\" \u2192 \"503\"\n"},
        {"DocumentOnlyInNew", [](Config &a, Config &) { a.variables.reset(); }, 1,
         "OPC_UA_Server.xml: added\n" + kVariables +
             "1 added: Enable \"Y\", Type \"Int16\", Position \"0\", Length \"2\", Name "
             "\"Temperature\", R/W \"Read/Write\", Mnemonic \"\"\n" +
             kVariables +
             "2 added: Enable \"Y\", Type \"Float\", Position \"2\", Length \"4\", Name "
             "\"Pressure\", R/W \"Read Only\", Mnemonic \"bar\"\n"},
        // Without its document the parameter window shows the defaults: the poll time is
        // the only value of this configuration that is not one.
        {"DocumentOnlyInOld", [](Config &, Config &b) { b.parameters.reset(); }, 1,
         "ParGen.xml: removed\n"
         "  NTP (Network Time Protocol) / Poll Time (seconds) (NTP_Poll_Time): \"1000\" "
         "\u2192 \"\"\n"},
        // Values are quoted, with what a line could not show escaped.
        {"ValuesAreQuoted",
         [](Config &, Config &b) {
             (*b.variables)[0]["Name"] = "Say \"hi\"\\now";
             (*b.variables)[0]["Mnemonic"] = "tab\there";
         },
         1,
         "OPC_UA_Server.xml: changed\n" + kVariables +
             "1, Name: \"Temperature\" \u2192 \"Say \\\"hi\\\"\\\\now\"\n" + kVariables +
             "1, Mnemonic: \"\" \u2192 \"tab\\there\"\n"},
    };
}

class DiffCommand : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffCommand, PrintsWhatDiffersAsTheEditorsShowIt) {
    const DiffCase &c = GetParam();
    const TempDir dir("gx_diff_cli");
    ConfigurationFixture old_config;
    ConfigurationFixture new_config;
    c.edit(old_config, new_config);
    old_config.Write(dir / "old");
    new_config.Write(dir / "new");
    const ToolOutput r =
        Run_Tool("diff " + Quoted((dir / "old").string()) + " " + Quoted((dir / "new").string()));
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Diff, DiffCommand, ::testing::ValuesIn(Diff_Cases()),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Tick boxes: the editor's and the device's reading ---------------------------------------

// The Enable text of variable row `row` (from 1) as stored, written over what the editor's save
// wrote ("Y" or "N"): a document written by hand or by another program.
void Store_Enable(const fs::path &dir, int row, const std::string &text) {
    const fs::path file = dir / "OPC_UA_Server.xml";
    std::string xml = test::File_Text(file);
    std::size_t at = 0;
    for (int r = 0; r < row; ++r)
        at = xml.find("<row Enable=\"", at) + 1;
    const std::size_t value = at - 1 + std::string("<row Enable=\"").size();
    xml.replace(value, xml.find('"', value) - value, text);
    test::Write_Text(file, xml);
}

struct TickCase {
    const char *name;
    std::string old_enable;
    std::string new_enable;
    int exit_code;
    std::string out;
};

class DiffTickBox : public ::testing::TestWithParam<TickCase> {};

// A box differs when either reading differs; two texts that both readings take alike do not.
TEST_P(DiffTickBox, DiffersWhereTheEditorOrTheDeviceReadsItOtherwise) {
    const TickCase &c = GetParam();
    const TempDir dir("gx_diff_cli_tick");
    ConfigurationFixture().Write(dir / "old");
    ConfigurationFixture().Write(dir / "new");
    Store_Enable(dir / "old", 2, c.old_enable);
    Store_Enable(dir / "new", 2, c.new_enable);
    const std::string old_dir = Quoted((dir / "old").string());
    const std::string new_dir = Quoted((dir / "new").string());
    const ToolOutput r = Run_Tool("diff " + old_dir + " " + new_dir);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_EQ(r.out, c.out);

    // The JSON carries the same readings, the device's as the cell's note.
    const ToolOutput json = Run_Tool("diff --json " + old_dir + " " + new_dir);
    EXPECT_EQ(json.exit_code, c.exit_code) << json.err;
    const std::size_t note = json.out.find("\"note\":");
    EXPECT_EQ(note != std::string::npos, c.out.find("the device reads it") != std::string::npos)
        << json.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiffTickBox,
    ::testing::Values(
        // The editor ticks both; the device serves "Y" only.
        TickCase{"UpperToLower", "Y", "y", 1,
                 "OPC_UA_Server.xml: changed\n" + kVariables +
                     "2, Enable: \"Y\" \u2192 \"y\"; the device reads it as not ticked\n"},
        TickCase{"LowerToUpper", "y", "Y", 1,
                 "OPC_UA_Server.xml: changed\n" + kVariables +
                     "2, Enable: \"y\" \u2192 \"Y\"; before, the device reads it as not "
                     "ticked\n"},
        // Both read alike by the editor (ticked) and by the device (not ticked).
        TickCase{"TwoTextsReadAlike", "y", "yes", 0, ""},
        // The editor's reading differs, the device's not: shown by the editor's reading.
        TickCase{"EditorReadingDiffers", "N", "y", 1,
                 "OPC_UA_Server.xml: changed\n" + kVariables +
                     "2, Enable: \"N\" \u2192 \"y\"; the device reads it as not ticked\n"},
        TickCase{"SameText", "Y", "Y", 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- JSON: one object ------------------------------------------------------------------------

TEST(DiffJson, OneObjectWithEveryDocumentAndItsChanges) {
    const TempDir dir("gx_diff_json");
    ConfigurationFixture old_config;
    ConfigurationFixture new_config;
    new_config.parameters->OPC_UA_Server_Port = "4841";
    (*new_config.variables)[1]["Name"] = "Pre\"ss\\ure\t2";
    new_config.variables->push_back(
        ConfigurationFixture::Variable("Byte", "6", "1", "B", "Read Only"));
    old_config.Write(dir / "old");
    new_config.Write(dir / "new");
    const std::string a = (dir / "old").string();
    const std::string b = (dir / "new").string();

    const ToolOutput r = Run_Tool("diff --json " + Quoted(a) + " " + Quoted(b));
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out,
              "{\"old\":\"" + a + "\",\"new\":\"" + b +
                  "\",\"differ\":true,\"documents\":["
                  "{\"document\":\"ParGen.xml\",\"change\":\"changed\",\"parameters\":["
                  "{\"key\":\"OPC_UA_Server_Port\",\"caption\":\"OPC UA Server / Port\","
                  "\"old\":\"4840\",\"new\":\"4841\"}],\"tables\":[]},"
                  "{\"document\":\"OPC_UA_Server.xml\",\"change\":\"changed\",\"parameters\":[],"
                  "\"tables\":[{\"table\":\"OPC_UA_Server_Variables\",\"caption\":\"Definition "
                  "of OPC UA Server Variables\",\"rows\":["
                  "{\"change\":\"changed\",\"old_row\":2,\"new_row\":2,\"cells\":["
                  "{\"column\":\"Name\",\"attribute\":\"Name\",\"old\":\"Pressure\","
                  "\"new\":\"Pre\\\"ss\\\\ure\\t2\"}]},"
                  "{\"change\":\"added\",\"new_row\":3,\"cells\":["
                  "{\"column\":\"Enable\",\"attribute\":\"Enable\",\"new\":\"Y\"},"
                  "{\"column\":\"Type\",\"attribute\":\"Type\",\"new\":\"Byte\"},"
                  "{\"column\":\"Position\",\"attribute\":\"Position\",\"new\":\"6\"},"
                  "{\"column\":\"Length\",\"attribute\":\"Length\",\"new\":\"1\"},"
                  "{\"column\":\"Name\",\"attribute\":\"Name\",\"new\":\"B\"},"
                  "{\"column\":\"R/W\",\"attribute\":\"ReadWrite\",\"new\":\"Read Only\"},"
                  "{\"column\":\"Mnemonic\",\"attribute\":\"Mnemonic\",\"new\":\"\"}]}]}]}]}\n");

    // The same folders: the object says so and lists nothing.
    const ToolOutput same = Run_Tool("diff " + Quoted(a) + " --json " + Quoted(a));
    EXPECT_EQ(same.exit_code, 0) << same.err;
    EXPECT_EQ(same.out,
              "{\"old\":\"" + a + "\",\"new\":\"" + a + "\",\"differ\":false,\"documents\":[]}\n");
}

// ---- What cannot be compared, and usage errors ----------------------------------------------

TEST(DiffCommand, AFolderOrDocumentThatCannotBeReadExitsThreeWithTheReason) {
    const TempDir dir("gx_diff_cli_bad");
    ConfigurationFixture().Write(dir / "good");
    fs::create_directories(dir / "malformed");
    ASSERT_TRUE(Write_File_Atomic(dir / "malformed" / "OPC_UA_Server.xml", "<OPC_UA_Server>").ok());
    fs::create_directories(dir / "folder" / "ParGen.xml");
    const std::string good = Quoted((dir / "good").string());
    struct Case {
        const char *folder;
        std::string message;
    };
    for (const Case &c : {
             Case{"malformed", "/malformed/OPC_UA_Server.xml cannot be read: Malformed XML: "},
             Case{"folder", "/folder/ParGen.xml cannot be read: Is a directory\n"},
             Case{"none-such", "/none-such cannot be read: No such file or directory\n"},
         }) {
        SCOPED_TRACE(c.folder);
        const std::string bad = (dir / c.folder).string();
        for (const std::string &args :
             {"diff " + good + " " + Quoted(bad), "diff --json " + Quoted(bad) + " " + good}) {
            const ToolOutput r = Run_Tool(args);
            EXPECT_EQ(r.exit_code, 3);
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(
                r.err.starts_with("gx114 diff: cannot compare: " + dir.path().string() + c.message))
                << r.err;
        }
    }
}

TEST(DiffCommand, UsageErrorsExitTwo) {
    const TempDir dir("gx_diff_cli_usage");
    ConfigurationFixture().Write(dir / "config");
    const std::string config = Quoted((dir / "config").string());
    const std::string document = Quoted((dir / "config" / "ParGen.xml").string());
    ASSERT_TRUE(Write_File_Atomic(dir / "notes.txt", "x").ok());
    const std::string other = Quoted((dir / "notes.txt").string());
    for (const std::string &args : {
             std::string("diff"),
             "diff " + config,
             "diff " + config + " " + config + " " + config,
             "diff --frobnicate " + config + " " + config,
             "diff " + config + " " + document, // a folder with a document
             "diff " + other + " " + other,     // files that are no documents
             "diff " + config + " --device",
             "diff " + config + " --device 127.0.0.1:0",
             "diff " + config + " --device not-an-address",
             std::string("diff --git a b c"),
         }) {
        SCOPED_TRACE(args);
        const ToolOutput r = Run_Tool(args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: gx114 diff"), std::string::npos) << r.err;
    }
}

// Differences that cannot reach their reader are no answer to the question.
TEST(DiffCommand, OutputThatCannotBeWrittenExitsThree) {
    const TempDir dir("gx_diff_cli_full");
    ConfigurationFixture old_config;
    ConfigurationFixture new_config;
    new_config.parameters->OPC_UA_Server_Port = "4841";
    old_config.Write(dir / "old");
    new_config.Write(dir / "new");
    const ToolOutput r =
        Run_Command(std::string(GX114_TOOL) + " diff " + Quoted((dir / "old").string()) + " " +
                    Quoted((dir / "new").string()) + " >/dev/full");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("the output cannot be written"), std::string::npos) << r.err;
}

// ---- Two versions of one document, and git's diff driver -----------------------------------

TEST(DiffCommand, TwoVersionsOfOneDocument) {
    const TempDir dir("gx_diff_cli_files");
    ConfigurationFixture old_config;
    ConfigurationFixture new_config;
    (*new_config.variables)[1]["Name"] = "Pressure 2";
    old_config.Write(dir / "old");
    new_config.Write(dir / "new");
    const std::string expected = "OPC_UA_Server.xml: changed\n" + kVariables +
                                 "2, Name: \"Pressure\" \u2192 \"Pressure 2\"\n";
    const ToolOutput r = Run_Tool("diff " + Quoted((dir / "old" / "OPC_UA_Server.xml").string()) +
                                  " " + Quoted((dir / "new" / "OPC_UA_Server.xml").string()));
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out, expected);

    // git's seven arguments: the document named by its path in the repository, a side that git
    // gives as /dev/null missing; exit 0 whether or not they differ, as git wants it.
    const std::string old_file = Quoted((dir / "old" / "OPC_UA_Server.xml").string());
    const std::string new_file = Quoted((dir / "new" / "OPC_UA_Server.xml").string());
    const ToolOutput git = Run_Tool("diff --git PROJECTS/P1/OPC_UA_Server.xml " + old_file +
                                    " 1a2b 100644 " + new_file + " 3c4d 100644");
    EXPECT_EQ(git.exit_code, 0) << git.err;
    EXPECT_EQ(git.out, "PROJECTS/P1/OPC_UA_Server.xml: changed\n" + kVariables +
                           "2, Name: \"Pressure\" \u2192 \"Pressure 2\"\n");
    const ToolOutput added =
        Run_Tool("diff --git PROJECTS/P1/ParGen.xml /dev/null . . " +
                 Quoted((dir / "new" / "ParGen.xml").string()) + " 3c4d 100644");
    EXPECT_EQ(added.exit_code, 0) << added.err;
    EXPECT_EQ(added.out, "PROJECTS/P1/ParGen.xml: added\n"
                         "  NTP (Network Time Protocol) / Poll Time (seconds) (NTP_Poll_Time): "
                         "\"\" \u2192 \"1000\"\n");
    const ToolOutput unknown =
        Run_Tool("diff --git notes.xml /dev/null . . " + new_file + " 3c4d 100644");
    EXPECT_EQ(unknown.exit_code, 3);
    EXPECT_EQ(unknown.err, "gx114 diff: cannot compare: notes.xml is not a document of a "
                           "configuration\n");
}

// The instructions of the documentation, run in a repository of the test's: only what the
// editors show as different comes out, under the document's path.
TEST(DiffCommand, GitUsesItAsTheDiffDriverOfConfigurationDocuments) {
    if (Run_Command("command -v git >/dev/null").exit_code != 0)
        GTEST_SKIP() << "git is not installed";
    const TempDir dir("gx_diff_cli_git");
    const fs::path repo = dir / "repo";
    // The test's own HOME and no system configuration: nothing of the machine's git set-up.
    const std::string git = "cd " + Quoted(repo.string()) +
                            " && HOME=" + Quoted(dir.path().string()) +
                            " GIT_CONFIG_NOSYSTEM=1 git ";
    ConfigurationFixture config;
    config.Write(repo / "PROJECTS" / "Plant1");
    std::ofstream(repo / ".gitattributes") << "PROJECTS/*/*.xml diff=gx114\n";
    ASSERT_EQ(Run_Command(git + "init -q && " + git + "config diff.gx114.command " +
                          Quoted(std::string(GX114_TOOL) + " diff --git") + " && " + git +
                          "add -A && " + git +
                          "-c user.name=Test -c user.email=test@localhost commit -qm base")
                  .exit_code,
              0);

    // Another layout of the same values is no difference; a changed value is.
    std::string variables = *Read_File_Bytes(repo / "PROJECTS" / "Plant1" / "OPC_UA_Server.xml");
    variables.insert(variables.find("<row"), "\n  ");
    ASSERT_TRUE(
        Write_File_Atomic(repo / "PROJECTS" / "Plant1" / "OPC_UA_Server.xml", variables).ok());
    config.parameters->OPC_UA_Server_Port = "4841";
    ASSERT_TRUE(Save_ParGen(*config.parameters, repo / "PROJECTS" / "Plant1" / "ParGen.xml").ok());

    const ToolOutput r = Run_Command(git + "diff");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "PROJECTS/Plant1/ParGen.xml: changed\n"
                     "  OPC UA Server / Port (OPC_UA_Server_Port): \"4840\" \u2192 \"4841\"\n");
}

// ---- Against a device ------------------------------------------------------------------------

// The images compiled from the configuration in `conf_dir` as the simulator keeps them in
// `memory`.
void Put_Images_In_Memory(const fs::path &conf_dir, const fs::path &memory) {
    const Result<DeviceImage> image = Compile_Device_Image(conf_dir);
    ASSERT_TRUE(image.ok()) << image.error();
    fs::create_directories(memory);
    std::ofstream(memory / "parameter-block-07000.bin", std::ios::binary) << image->bank1;
    std::ofstream(memory / "variable-area-80000.bin", std::ios::binary) << image->bank2;
}

// The simulator holds the images of one configuration; another is compared with them. Only
// what the images hold is compared: the Mnemonic and the disabled row of the configuration
// make no difference, and a variable is named by the device's number and the window's.
TEST(DiffDevice, AConfigurationAgainstTheImagesOfASimulatedDevice) {
    const TempDir dir("gx_diff_cli_device");
    ConfigurationFixture on_device;
    on_device.Write(dir / "device");
    ASSERT_NO_FATAL_FAILURE(Put_Images_In_Memory(dir / "device", dir / "memory"));
    const test::DeviceSimulator sim(GX_SIMULATOR, dir / "memory");
    ASSERT_TRUE(sim.Running()) << sim.Log();
    const std::string device = "127.0.0.1:" + std::to_string(sim.Port());

    ConfigurationFixture local = on_device;
    (*local.variables)[1]["Name"] = "Pressure 2";
    (*local.variables)[1]["Mnemonic"] = "mbar";
    ConfigurationFixture::Rule spare =
        ConfigurationFixture::Variable("Int64", "1999", "8", "Spare", "Read Only");
    spare["Enable"] = "N";
    local.variables->insert(local.variables->begin() + 1, spare);
    local.Write(dir / "local");

    const std::string scope =
        "Compared with the device at " + device +
        " (GX114 boot loader (simulator)) as its images hold the configuration: ParGen.xml and "
        "OPC_UA_Server.xml only, both as compiled (numbers in decimal, switched-off addresses at "
        "their defaults), without Mnemonic and disabled rows; a variable's row is the device's, "
        "after \"was\" the configuration's.\n";
    const ToolOutput r =
        Run_Tool("diff " + Quoted((dir / "local").string()) + " --device " + device);
    EXPECT_EQ(r.exit_code, 1) << r.err << sim.Log();
    EXPECT_EQ(r.out, scope + "OPC_UA_Server.xml: changed\n" + kVariables +
                         "2 (was 3), Name: \"Pressure 2\" \u2192 \"Pressure\"\n");

    const ToolOutput same =
        Run_Tool("diff " + Quoted((dir / "device").string()) + " --device " + device);
    EXPECT_EQ(same.exit_code, 0) << same.err << sim.Log();
    EXPECT_EQ(same.out, scope);
}

// A simulated device on loopback that holds the images compiled from `conf_dir` (kept in
// `memory`); null after a failure.
std::unique_ptr<test::DeviceSimulator> Device_Holding(const fs::path &conf_dir,
                                                      const fs::path &memory) {
    Put_Images_In_Memory(conf_dir, memory);
    if (::testing::Test::HasFatalFailure())
        return nullptr;
    auto sim = std::make_unique<test::DeviceSimulator>(GX_SIMULATOR, memory);
    EXPECT_TRUE(sim->Running()) << sim->Log();
    return sim->Running() ? std::move(sim) : nullptr;
}

// A row the window shows enabled that the device does not serve (Enable "y"): the
// configuration compiles without it, and the comparison says so with both readings of its
// box, whether or not the device holds the variable.
TEST(DiffDevice, ARowTheWindowShowsEnabledButTheDeviceDoesNotServe) {
    const TempDir dir("gx_diff_cli_device_tick");
    ConfigurationFixture().Write(dir / "served");
    ConfigurationFixture().Write(dir / "local");
    Store_Enable(dir / "local", 2, "y");
    const std::string note = "  Definition of OPC UA Server Variables, row 2, Enable: \"y\"; the "
                             "window shows it ticked, the device reads it as not ticked: the "
                             "configuration compiles without this variable\n";

    // The device serves both variables (compiled with "Y"): it holds one the configuration
    // no longer gives it.
    const auto served = Device_Holding(dir / "served", dir / "memory-served");
    ASSERT_NE(served, nullptr);
    const ToolOutput r = Run_Tool("diff " + Quoted((dir / "local").string()) +
                                  " --device 127.0.0.1:" + std::to_string(served->Port()));
    EXPECT_EQ(r.exit_code, 1) << r.err << served->Log();
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1),
              "OPC_UA_Server.xml: changed\n" + kVariables +
                  "2 added: Type \"Float\", Position \"2\", Length \"4\", Name \"Pressure\", "
                  "R/W \"Read Only\"\n" +
                  note);

    // The device holds what the configuration compiles to: the images agree, and the row the
    // window shows enabled is still a difference, told the same way.
    const auto compiled = Device_Holding(dir / "local", dir / "memory-local");
    ASSERT_NE(compiled, nullptr);
    const std::string device = " --device 127.0.0.1:" + std::to_string(compiled->Port());
    const ToolOutput same = Run_Tool("diff " + Quoted((dir / "local").string()) + device);
    EXPECT_EQ(same.exit_code, 1) << same.err << compiled->Log();
    EXPECT_EQ(same.out.substr(same.out.find('\n') + 1), "OPC_UA_Server.xml: changed\n" + note);
    const ToolOutput json = Run_Tool("diff --json " + Quoted((dir / "local").string()) + device);
    EXPECT_NE(json.out.find("\"tables\":[],\"notes\":[\"Definition of OPC UA Server Variables, "
                            "row 2, Enable: \\\"y\\\"; the window shows it ticked"),
              std::string::npos)
        << json.out;
}

// What the device says of itself is printed through the output filter: a name with a line
// break cannot forge a "changed" line while diff exits 0, and no terminal escape passes.
TEST(DiffDevice, TheDeviceNameCannotForgeALineOrReachTheTerminal) {
    const TempDir dir("gx_diff_cli_forged");
    ConfigurationFixture config;
    config.Write(dir / "local");
    ASSERT_NO_FATAL_FAILURE(Put_Images_In_Memory(dir / "local", dir / "memory"));
    const test::DeviceSimulator sim(GX_SIMULATOR, dir / "memory",
                                    {"--identity",
                                     "GX114 boot\n  OPC_UA_Server.xml: changed\x1b[2J\xC2\x9B"
                                     "1m\xFF"});
    ASSERT_TRUE(sim.Running()) << sim.Log();
    const std::string device = "127.0.0.1:" + std::to_string(sim.Port());

    const ToolOutput r =
        Run_Tool("diff " + Quoted((dir / "local").string()) + " --device " + device);
    EXPECT_EQ(r.exit_code, 0) << r.err << sim.Log();
    EXPECT_TRUE(r.out.starts_with(
        "Compared with the device at " + device +
        " (GX114 boot\\n  OPC_UA_Server.xml: changed\\x1b[2J\\u009b1m\\xff) as its images "
        "hold the configuration: "))
        << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);

    // The JSON names the device by its address only, and stays valid UTF-8 and escaped.
    const ToolOutput json =
        Run_Tool("diff --json " + Quoted((dir / "local").string()) + " --device " + device);
    EXPECT_EQ(json.exit_code, 0) << json.err;
    EXPECT_EQ(json.out.find('\x1b'), std::string::npos);
}

// Git's path of the document is printed through the filter too, in the differences and in the
// refusal of a path that names no document.
TEST(DiffCommand, GitsPathIsFilteredLikeAnyText) {
    const TempDir dir("gx_diff_cli_git_path");
    ConfigurationFixture config;
    config.Write(dir / "old");
    config.parameters->OPC_UA_Server_Port = "4841";
    config.Write(dir / "new");
    const std::string path = "PROJECTS/Plant\x1b]0;owned\x07\n/ParGen.xml";
    const ToolOutput r = Run_Tool("diff --git " + Quoted(path) + " " +
                                  Quoted((dir / "old" / "ParGen.xml").string()) + " 1a2b 100644 " +
                                  Quoted((dir / "new" / "ParGen.xml").string()) + " 3c4d 100644");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "PROJECTS/Plant\\x1b]0;owned\\x07\\n/ParGen.xml: changed\n"
                     "  OPC UA Server / Port (OPC_UA_Server_Port): \"4840\" \u2192 \"4841\"\n");

    const ToolOutput unknown =
        Run_Tool("diff --git " + Quoted("notes\x1b[2J.xml") + " /dev/null . . /dev/null . .");
    EXPECT_EQ(unknown.exit_code, 3);
    EXPECT_EQ(unknown.err, "gx114 diff: cannot compare: notes\\x1b[2J.xml is not a document of "
                           "a configuration\n");
}

TEST(DiffDevice, ADeviceThatDoesNotAnswerCannotBeCompared) {
    const TempDir dir("gx_diff_cli_silent");
    ConfigurationFixture().Write(dir / "local");
    // A loopback port where nothing listens: bound once for a free number, then closed.
    std::uint16_t port = 0;
    {
        boot::UdpSocket socket;
        std::string error;
        ASSERT_TRUE(socket.Open("127.0.0.1", 0, error)) << error;
        port = socket.Local_Port();
    }
    const ToolOutput r = Run_Tool("diff " + Quoted((dir / "local").string()) +
                                  " --device 127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("gx114 diff: cannot compare: ")) << r.err;
}

} // namespace
} // namespace gx
