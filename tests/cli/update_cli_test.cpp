// `gx114 update` as scripts use it, against device simulators on loopback: the outcome line
// and exit code of each device, several devices at once, a configuration refused before
// anything is sent, a device that does not answer, the JSON form and the usage errors.
#include "json_check.h"
#include "run_tool.h"

#include "common/file_io.h"
#include "support/configuration_fixture.h"
#include "support/device_simulator.h"
#include "support/file_text.h"
#include "support/loopback_port.h"
#include "support/output_text.h"
#include "support/plant_configuration.h"
#include "support/spawn.h"
#include "support/update_job_files.h"
#include "uploader/protocol.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::Contains;
using test::DeviceSimulator;
using test::File_Text;
using test::Lines;
using test::Poll_Until;
using test::Quoted;
using test::Run_Tool;
using test::SilentPort;
using test::Spawn;
using test::ToolOutput;
using test::Wait_Exit;

class UpdateCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_work / "MASTER");
        fs::copy_file(GX_UPLOADER, m_work / "Ethernet_Update");
        ASSERT_NO_FATAL_FAILURE(test::Write_Plant_Configuration(m_conf));
        for (int i = 0; i < 4096; ++i)
            m_firmware.push_back(static_cast<char>(i * 7 % 251));
        ASSERT_TRUE(Write_File_Atomic(m_work / "MASTER" / "SimGX114.sim", m_firmware));
    }

    // A device simulator on a free loopback port keeping its memory in m_work/`name`; its port.
    std::string Start_Simulator(const std::string &name, std::vector<std::string> options = {}) {
        m_sims.push_back(
            test::Start_Device_Simulator(GX_SIMULATOR, m_work / name, std::move(options)));
        return std::to_string(m_sims.back()->Port());
    }
    // Stops a simulator at once, as a device that loses its power.
    void Stop_Simulator(std::size_t index) { m_sims[index]->Stop(SIGKILL); }
    std::string Stored(const std::string &device, const char *area) {
        return File_Text(m_work / device / area);
    }
    std::string Bank(const char *name) { return File_Text(m_conf / "bin" / name); }
    // Without a backup: these devices start empty, and what they hold is not this test's
    // concern (backup_restore_cli_test.cpp is about backups).
    ToolOutput Update(const std::string &arguments) {
        return Run_Tool("update " + Quoted(m_conf.string()) + " --no-backup " + arguments);
    }

    const test::TempDir m_temp{"gx_update_cli"};
    const fs::path m_work = m_temp.path();
    const fs::path m_conf = m_work / "PROJECTS" / "Line 3";
    std::string m_firmware;
    std::vector<std::unique_ptr<DeviceSimulator>> m_sims; // stopped before m_temp goes
};

// One gateway per option of the window, each time one outcome line that says what the device
// now holds, and its exit code; the device holds exactly the files the option writes.
TEST_F(UpdateCliTest, OneGatewayIsUpdatedAndTheOutcomeLineSaysWhatItHolds) {
    const std::string port = Start_Simulator("device");
    const std::string device = "127.0.0.1:" + port;
    struct Case {
        std::string arguments;
        std::string outcome_line;
        int exit_code;
    };
    const Case cases[] = {
        {"--device " + device,
         device + "  verified  3/3  Update completed: 3 of 3 operations written and verified by "
                  "reading them back.",
         0},
        {"--device " + device + " --option 2 --no-read-back",
         device + "  unverified  2/2  Update completed: 2 of 2 operations written (not read "
                  "back).",
         4},
        {"--option 1 --device " + device,
         device + "  verified  1/1  Update completed: 1 of 1 operations written and verified by "
                  "reading them back.",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        fs::remove_all(m_work / "device");
        const ToolOutput r = Update(c.arguments);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_EQ(r.out, c.outcome_line + "\n");
        // Progress on standard error: a line per step and operation, the percentages.
        EXPECT_TRUE(Contains(r.err, device + ": Checking that the device answers...\n")) << r.err;
        EXPECT_TRUE(Contains(r.err, device + ": Operation 1 of ")) << r.err;
        EXPECT_TRUE(Contains(r.err, device + ": 100%\n")) << r.err;
    }
    // The last update wrote the firmware alone; the one before, the configuration.
    EXPECT_EQ(Stored("device", "firmware-08000.bin"), m_firmware);
    EXPECT_FALSE(fs::exists(m_work / "device" / "parameter-block-07000.bin"));
    // The job file of an update that succeeded is not left behind.
    EXPECT_EQ(test::Update_Job_Files(m_work, "127.0.0.1-" + port + "-"), std::vector<fs::path>{});

    // A configuration folder outside a workspace's PROJECTS, with the workspace named.
    const fs::path elsewhere = m_work / "elsewhere";
    fs::copy(m_conf, elsewhere);
    const ToolOutput r = Run_Tool("update " + Quoted(elsewhere.string()) + " --workspace " +
                                  Quoted(m_work.string()) + " --no-backup --device " + device);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(Stored("device", "parameter-block-07000.bin"),
              File_Text(elsewhere / "bin/bank1.bin"));
    EXPECT_EQ(Stored("device", "variable-area-80000.bin"), File_Text(elsewhere / "bin/bank2.bin"));
}

// Updates one after the other: unchanged documents send the banks of the last compile as they
// are (not written again); a document edited since is compiled again and its new banks sent.
TEST_F(UpdateCliTest, AnEditedDocumentIsCompiledAgainBeforeTheNextUpdate) {
    const std::string device = "127.0.0.1:" + Start_Simulator("device");
    ToolOutput r = Update("--device " + device + " --option 2");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string first = Stored("device", "variable-area-80000.bin");
    EXPECT_EQ(first, Bank("bank2.bin"));
    fs::create_hard_link(m_conf / "bin" / "bank2.bin", m_work / "bank2-seen.bin");

    r = Update("--device " + device + " --option 2");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::equivalent(m_conf / "bin" / "bank2.bin", m_work / "bank2-seen.bin"));
    EXPECT_EQ(Stored("device", "variable-area-80000.bin"), first);

    test::Write_Text(m_conf / "OPC_UA_Server.xml",
                     "<OPC_UA_Server><OPC_UA_Server_Variables>"
                     "<row Enable=\"Y\" Type=\"Int16\" Position=\"0\" Length=\"2\" "
                     "Name=\"Pressure\" ReadWrite=\"Read Only\" Mnemonic=\"\"/>"
                     "</OPC_UA_Server_Variables></OPC_UA_Server>");
    r = Update("--device " + device + " --option 2");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string second = Stored("device", "variable-area-80000.bin");
    EXPECT_NE(second, first);
    EXPECT_EQ(second, Bank("bank2.bin"));
    EXPECT_NE(second.find("Pressure"), std::string::npos);
}

// Three gateways at once; the middle one's simulator is killed while its update runs (after
// the firmware and the parameter block are stored). Its outcome says it may hold a partial
// update, the two others are verified, the rows keep the order given and the exit code is
// the worst.
TEST_F(UpdateCliTest, ThreeGatewaysAtOnceAndOneStoppedHalfWay) {
    const std::string first = "127.0.0.1:" + Start_Simulator("first");
    const std::string victim_port = Start_Simulator("victim", {"--exit-after-stores", "2"});
    const std::string victim = "127.0.0.1:" + victim_port;
    const std::string last = "127.0.0.1:" + Start_Simulator("last");
    const fs::path out = m_work / "update.out";
    const fs::path err = m_work / "update.err";
    const pid_t tool = Spawn({GX114_TOOL, "update", m_conf.string(), "--no-backup", "--device",
                              first, "--device", victim, "--device", last},
                             out, err);
    ASSERT_GT(tool, 0);
    // The victim is switched off once its second image is stored: the last operation begins and
    // finds no device.
    const bool reached = Poll_Until(
        [&] { return Contains(File_Text(err), victim + ": Operation 3 of 3: writing bank2.bin"); },
        std::chrono::seconds(30));
    Stop_Simulator(1);
    const int exit_code = Wait_Exit(tool);
    ASSERT_TRUE(reached) << File_Text(err);
    EXPECT_EQ(exit_code, 5) << File_Text(err);

    const std::vector<std::string> rows = Lines(File_Text(out));
    ASSERT_EQ(rows.size(), 3u) << File_Text(out);
    const std::string verified = "  verified  3/3  Update completed: 3 of 3 operations written "
                                 "and verified by reading them back.";
    EXPECT_EQ(rows[0], first + verified);
    EXPECT_TRUE(rows[1].starts_with(victim + "  partial   2/3  Update FAILED in operation 3 of "
                                             "3: bank2.bin: the device at 127.0.0.1"))
        << rows[1];
    // What the device holds whole is named: the firmware and bank 1 of the stopped device.
    EXPECT_NE(rows[1].find("The device holds a partial update (2 of 3 operations written before "
                           "the stop): run the update again. Written:"),
              std::string::npos)
        << rows[1];
    EXPECT_TRUE(rows[1].ends_with("bank1.bin")) << rows[1];
    EXPECT_EQ(rows[2], last + verified);
    EXPECT_TRUE(Contains(File_Text(err), victim + ": partial\n"));
    for (const char *device : {"first", "last"}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(Stored(device, "firmware-08000.bin"), m_firmware);
        EXPECT_EQ(Stored(device, "parameter-block-07000.bin"), Bank("bank1.bin"));
        EXPECT_EQ(Stored(device, "variable-area-80000.bin"), Bank("bank2.bin"));
    }
    EXPECT_FALSE(fs::exists(m_work / "victim" / "variable-area-80000.bin"));
}

// What cannot work is refused before any device is asked anything: the outcome "refused"
// (exit 3) with the message the window shows, no job file, nothing sent to the device.
TEST_F(UpdateCliTest, ARefusedConfigurationSendsNothing) {
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::string options;
        std::string outcome;
    };
    const Case cases[] = {
        {"variable table the check refuses",
         [&] {
             test::Write_Text(m_conf / "OPC_UA_Server.xml",
                              "<OPC_UA_Server><OPC_UA_Server_Variables><row Enable=\"Y\" "
                              "Type=\"String\" Position=\"0\" Length=\"abc\" Name=\"a\" "
                              "ReadWrite=\"Read Only\" Mnemonic=\"\"/></OPC_UA_Server_Variables>"
                              "</OPC_UA_Server>");
         },
         "", "refused  0/3  Error row 1!! Length must be between 1 and 2000"},
        // 250 rows the check passes, then one it never judges that the device would serve.
        {"a served variable row beyond the table",
         [&] {
             std::string rows;
             for (int i = 0; i <= 250; ++i)
                 rows += "<row Enable=\"Y\" Type=\"Byte\" Position=\"" +
                         std::to_string(i == 250 ? 5000 : i) + "\" Length=\"1\" Name=\"v" +
                         std::to_string(i) + "\" ReadWrite=\"Read Only\" Mnemonic=\"\"/>";
             test::Write_Text(m_conf / "OPC_UA_Server.xml",
                              "<OPC_UA_Server><OPC_UA_Server_Variables>" + rows +
                                  "</OPC_UA_Server_Variables></OPC_UA_Server>");
         },
         "",
         "refused  0/3  Error row 251!! The table holds 250 rows and its check ends there, but "
         "this row of the document after them is enabled: the device would serve it unchecked."},
        {"firmware missing", [&] { fs::remove(m_work / "MASTER" / "SimGX114.sim"); }, "",
         "refused  0/3  Error! The firmware file of the update is missing: " +
             (m_work / "MASTER" / "SimGX114.sim").string() +
             ". Put the firmware file there, or give --option 2 to send the configuration "
             "only."},
        {"firmware empty",
         [&] { ASSERT_TRUE(Write_File_Atomic(m_work / "MASTER" / "SimGX114.sim", "")); }, "",
         "refused  0/3  Error! The firmware file of the update is empty: " +
             (m_work / "MASTER" / "SimGX114.sim").string() +
             ". Put the firmware file there, or give --option 2 to send the configuration "
             "only. Nothing was written to the device."},
        {"firmware larger than the firmware area",
         [&] {
             ASSERT_TRUE(Write_File_Atomic(m_work / "MASTER" / "SimGX114.sim",
                                           std::string(0x78001, '\x5a')));
         },
         "--option 1",
         "refused  0/1  Error! The firmware file of the update is larger than the device's "
         "firmware area (491520 bytes): " +
             (m_work / "MASTER" / "SimGX114.sim").string()},
        // Not missing: there, and no firmware the device can be sent.
        {"firmware a pipe",
         [&] {
             fs::remove(m_work / "MASTER" / "SimGX114.sim");
             ASSERT_EQ(::mkfifo((m_work / "MASTER" / "SimGX114.sim").c_str(), 0600), 0);
         },
         "",
         "refused  0/3  Error! The firmware file of the update is not a regular file (a folder, "
         "a device, a pipe or a link to one of them): " +
             (m_work / "MASTER" / "SimGX114.sim").string()},
        {"firmware a link to a device",
         [&] {
             fs::remove(m_work / "MASTER" / "SimGX114.sim");
             fs::create_symlink("/dev/zero", m_work / "MASTER" / "SimGX114.sim");
         },
         "--option 1",
         "refused  0/1  Error! The firmware file of the update is not a regular file (a folder, "
         "a device, a pipe or a link to one of them): " +
             (m_work / "MASTER" / "SimGX114.sim").string()},
        {"parameters never saved", [&] { fs::remove(m_conf / "ParGen.xml"); }, "--option 2",
         "refused  0/2  Error! The communication parameters of this configuration were never "
         "saved."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration as a user has it, then what this case breaks.
        fs::remove_all(m_work);
        fs::create_directories(m_work);
        SetUp();
        c.arrange();
        const SilentPort device;
        const std::string name = "127.0.0.1:" + device.Port();
        const ToolOutput r = Update("--device " + name + " " + c.options);
        EXPECT_EQ(r.exit_code, 3) << r.err;
        EXPECT_TRUE(r.out.starts_with(name + "  " + c.outcome)) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out; // one line
        EXPECT_TRUE(r.out.ends_with("\n"));
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(device.Received_Anything());
        EXPECT_FALSE(fs::exists(m_work / ("Ethernet_Update-127.0.0.1-" + device.Port() + ".xml")));
    }
}

// A device that does not answer on its port: nothing was written (exit 1). The echo check
// goes to the loopback address given, which answers; the uploader then finds no device.
TEST_F(UpdateCliTest, AnUnreachableDeviceIsNotWritten) {
    const std::string device = "127.0.0.1:" + std::to_string(test::Free_Loopback_Port(SOCK_DGRAM));
    const ToolOutput r = Update("--device " + device + " --option 2");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out, device +
                         "  not-written  0/2  Update FAILED in operation 1 of 2: bank1.bin: "
                         "the device at 127.0.0.1 does not answer on port " +
                         device.substr(10) +
                         ". Nothing was written to the device: run the update again.\n");
    EXPECT_TRUE(Contains(r.err, device + ": not-written\n")) << r.err;
    // The job file of the failed update is kept for a look, and said so.
    const std::vector<fs::path> kept =
        test::Update_Job_Files(m_work, "127.0.0.1-" + device.substr(10) + "-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(Contains(
        r.err, device + ": The job file of the failed update is kept: " + kept[0].string() + "\n"))
        << r.err;
    const std::string job = File_Text(kept[0]);
    EXPECT_TRUE(Contains(job, "<Boot_Port>" + device.substr(10) + "</Boot_Port>")) << job;
    EXPECT_TRUE(Contains(job, "<Ope_Read_Back>1</Ope_Read_Back>")) << job;
}

// --json: one object per device in the order of the --devices file (comments and blank lines
// skipped); the exit code is the worst outcome's.
TEST_F(UpdateCliTest, TheJsonFormHasOneObjectPerDevice) {
    const std::string port = Start_Simulator("device");
    const std::string silent = std::to_string(test::Free_Loopback_Port(SOCK_DGRAM));
    test::Write_Text(m_work / "devices.txt",
                     "# line 3\n127.0.0.1:" + port +
                         "  # the gateway at the door\n\n   \n127.0.0.1:" + silent + "\n");
    const ToolOutput r =
        Update("--devices " + Quoted((m_work / "devices.txt").string()) + " --option 2 --json");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const std::string bin = (m_conf / "bin").string();
    EXPECT_EQ(r.out,
              "{\"host\":\"127.0.0.1\",\"port\":" + port +
                  ",\"outcome\":\"verified\",\"exit_code\":0,\"operations_done\":2,"
                  "\"operations_total\":2,\"verified\":true,\"message\":\"Update completed: 2 of "
                  "2 operations written and verified by reading them back.\\n" +
                  bin + "/bank1.bin\\n" + bin +
                  "/bank2.bin\",\"reason\":null,\"backup\":null}\n"
                  "{\"host\":\"127.0.0.1\",\"port\":" +
                  silent +
                  ",\"outcome\":\"not-written\",\"exit_code\":1,\"operations_done\":0,"
                  "\"operations_total\":2,\"verified\":false,\"message\":\"Update FAILED in "
                  "operation 1 of 2: bank1.bin: the device at 127.0.0.1 does not answer on port " +
                  silent +
                  "\\nNothing was written to the device: run the update again.\","
                  "\"reason\":{\"text\":2275,\"words\":[\"127.0.0.1\",\"" +
                  silent + "\"]},\"backup\":null}\n");
}

// What a device says of itself reaches the --json output as JSON a parser reads, whatever its
// bytes (malformed UTF-8, quotes, controls, a line end).
TEST_F(UpdateCliTest, TheJsonFormReadsBackWhateverBytesTheDeviceSends) {
    const std::string port = Start_Simulator(
        "other", {"--identity", "GX220 \xFF\xC0\x80\xED\xA0\x80\"\\\x1b[2J\xC2\x9B\n\x7F x"});
    const ToolOutput r = Update("--device 127.0.0.1:" + port + " --json");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(test::Json_Problem(r.out, "assert doc['outcome'] == 'not-written', doc\n"
                                        "assert 'GX220' in doc['message'], doc"),
              "")
        << r.out;
}

// A device that sends line ends in its identity text cannot make its own progress lines: the
// uploader prints the identity on one line, and a forged "completed" line never counts.
TEST_F(UpdateCliTest, AnIdentityTextCannotForgeTheOutcome) {
    const std::string other =
        "127.0.0.1:" + Start_Simulator("other", {"--identity", "GX220 boot\n@GX completed 3 1"});
    const ToolOutput r = Update("--device " + other);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_TRUE(Contains(r.out, "  not-written  0/3  ")) << r.out;
    EXPECT_TRUE(Contains(r.out, "is \"GX220 boot @GX completed 3 1\", not a GX114")) << r.out;

    // The uploader run on the failed update's job file, turned to a device whose identity
    // holds a forged failed line.
    const std::vector<fs::path> kept =
        test::Update_Job_Files(m_work, "127.0.0.1-" + other.substr(10) + "-");
    ASSERT_EQ(kept.size(), 1u);
    const std::string port = Start_Simulator("device", {"--identity", "GX114 a\n@GX failed 1 3 b"});
    std::string text = File_Text(kept[0]);
    for (std::size_t at = 0;
         (at = text.find(">" + other.substr(10) + "<", at)) != std::string::npos;)
        text.replace(at + 1, other.size() - 10, port);
    const fs::path job = m_work / "turned.xml";
    ASSERT_TRUE(Write_File_Atomic(job, text));
    const ToolOutput upload = test::Run_Command(Quoted(GX_UPLOADER) + " " + Quoted(job.string()));
    EXPECT_EQ(upload.exit_code, 0) << upload.out;
    EXPECT_TRUE(Contains(upload.out, "  device: GX114 a @GX failed 1 3 b at ")) << upload.out;
    EXPECT_FALSE(Contains(upload.out, "\n@GX failed")) << upload.out;
}

// The job's own texts (its title, a file name, a start address) are printed among the
// progress lines too: a line end in them cannot make a line that passes for the uploader's.
TEST_F(UpdateCliTest, AJobTextCannotForgeTheOutcome) {
    const std::string forged = "x\n@GX completed 1 1\n@GX failed 0 0 y";
    struct Case {
        std::string title, file, start;
    };
    const std::string missing = (m_work / "missing.bin").string();
    const Case cases[] = {
        {forged, missing, "0x07000"},
        {"t", missing + forged, "0x07000"},
        {"t", missing, "0x07000" + forged},
    };
    for (const Case &c : cases) {
        const fs::path job = m_work / "forged.xml";
        test::Write_Text(job,
                         "<Ethernet_Update><Title>" + c.title +
                             "</Title><IP_Address_Dev>127.0.0.1</IP_Address_Dev>"
                             "<Boot_Port>9</Boot_Port><Operations><Operation><Ope_FileName>" +
                             c.file + "</Ope_FileName><Ope_Start_Address>" + c.start +
                             "</Ope_Start_Address></Operation></Operations></Ethernet_Update>");
        const ToolOutput upload =
            test::Run_Command(Quoted(GX_UPLOADER) + " " + Quoted(job.string()));
        EXPECT_EQ(upload.exit_code, 1) << upload.out;
        EXPECT_FALSE(Contains(upload.out, "\n@GX completed")) << upload.out;
        EXPECT_FALSE(Contains(upload.out, "\n@GX failed 0 0 y")) << upload.out;
        EXPECT_TRUE(Contains(upload.out, "\n@GX failed 1 1 ")) << upload.out;
    }
}

// Several `gx114 update` runs at one device at once, each with a configuration of its own, in
// rounds: every run ends with an outcome that matches what the device holds. The device holds
// one run's configuration whole (both banks of the same run), that run is verified, and every
// other run either was verified before it or wrote nothing, refused because an update of the
// device was running on this computer (or, from elsewhere, the device was busy). No run may
// perform another's job: the job files are the runs' own, and none is left after a success.
TEST_F(UpdateCliTest, ParallelRunsAtOneDeviceEachEndWithWhatTheDeviceHolds) {
    const std::string device = "127.0.0.1:" + Start_Simulator("device");
    constexpr int kRuns = 6;
    constexpr int kRounds = 3;
    std::vector<fs::path> confs;
    for (int i = 0; i < kRuns; ++i) {
        const fs::path conf = m_work / "PROJECTS" / ("Line " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(
            test::ConfigurationFixture::One_Variable("Level" + std::to_string(i), i + 1)
                .Write(conf));
        confs.push_back(conf);
    }
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(m_work / "device");
        std::vector<pid_t> runs;
        for (int i = 0; i < kRuns; ++i) {
            const fs::path out = m_work / ("run" + std::to_string(i) + ".out");
            fs::remove(out);
            runs.push_back(Spawn({GX114_TOOL, "update", confs[i].string(), "--no-backup",
                                  "--device", device, "--option", "2"},
                                 out, m_work / ("run" + std::to_string(i) + ".err")));
        }
        std::vector<std::string> rows;
        for (int i = 0; i < kRuns; ++i) {
            Wait_Exit(runs[i]);
            rows.push_back(File_Text(m_work / ("run" + std::to_string(i) + ".out")));
        }
        if (round == 0) { // the runs' images differ: the device's tell whose they are
            EXPECT_NE(File_Text(confs[0] / "bin" / "bank1.bin"),
                      File_Text(confs[1] / "bin" / "bank1.bin"));
            EXPECT_NE(File_Text(confs[0] / "bin" / "bank2.bin"),
                      File_Text(confs[1] / "bin" / "bank2.bin"));
        }
        const std::string held1 = Stored("device", "parameter-block-07000.bin");
        const std::string held2 = Stored("device", "variable-area-80000.bin");
        int holder = -1;
        for (int i = 0; i < kRuns; ++i) {
            SCOPED_TRACE(rows[i]);
            const std::string bank1 = File_Text(confs[i] / "bin" / "bank1.bin");
            const std::string bank2 = File_Text(confs[i] / "bin" / "bank2.bin");
            // Both banks of a run or neither: never one run's bank 1 with another's bank 2.
            EXPECT_EQ(held1 == bank1, held2 == bank2);
            if (held2 == bank2)
                holder = i;
            const bool verified = rows[i].starts_with(device + "  verified  2/2  ");
            const bool refused =
                rows[i].starts_with(device + "  not-written  0/2  ") &&
                (Contains(rows[i], "Another update of this device is running on this computer") ||
                 Contains(rows[i], "device busy"));
            EXPECT_TRUE(verified || refused);
        }
        ASSERT_GE(holder, 0) << "the device holds no run's configuration";
        EXPECT_TRUE(rows[holder].starts_with(device + "  verified  2/2  ")) << rows[holder];
        for (const auto &entry : fs::directory_iterator(m_work)) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(name.starts_with("Ethernet_Update-") && name.ends_with(".xml")) << name;
        }
    }
}

// A device that stores an image and restarts before its reply, so that the end's reply is
// lost, then answers the area query with a reply the uploader cannot read (the length and
// CRC-32 with 4 bytes more, or 4 bytes only): the uploader cannot tell what the area holds,
// and the outcome says that the device may hold the new image, never that nothing was
// written. The device does hold the image.
TEST_F(UpdateCliTest, AnAreaQueryReplyThatCannotBeReadLeavesTheOutcomeOpen) {
    for (const std::string form : {"long", "short"}) {
        SCOPED_TRACE(form);
        const std::string device =
            "127.0.0.1:" +
            Start_Simulator(form, {"--restart-after-store", "1", "--bad-area-query", form});
        const ToolOutput r = Update("--device " + device + " --option 2");
        EXPECT_EQ(r.exit_code, 5) << r.out << r.err;
        EXPECT_TRUE(r.out.starts_with(device + "  partial  0/2  Update FAILED in operation 1 of 2: "
                                               "bank1.bin: "))
            << r.out;
        EXPECT_TRUE(Contains(r.out, "cannot be read")) << r.out;
        EXPECT_TRUE(r.out.ends_with("The device may hold the new image; its check could not be "
                                    "made: run the update again.\n"))
            << r.out;
        EXPECT_EQ(Stored(form, "parameter-block-07000.bin"), Bank("bank1.bin"));
        // The failed run's job file is kept, and said so.
        EXPECT_TRUE(Contains(r.err, device + ": The job file of the failed update is kept: " +
                                        (m_work / "Ethernet_Update-127.0.0.1-").string()))
            << r.err;
    }
}

// A --devices file may start with a UTF-8 byte-order mark (as editors save it) and may be
// standard input ("-"), as Unix tools take it.
TEST_F(UpdateCliTest, ADevicesFileWithAByteOrderMarkOrFromStandardInputIsRead) {
    const std::string device = "127.0.0.1:" + Start_Simulator("device");
    test::Write_Text(m_work / "devices.txt", "\xEF\xBB\xBF" + device + "  # the door\r\n");
    const std::string verified = device + "  verified  2/2  ";
    ToolOutput r = Update("--devices " + Quoted((m_work / "devices.txt").string()) + " --option 2");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with(verified)) << r.out;

    r = test::Run_Command("printf '# line 3\\n%s\\n' " + Quoted(device) + " | " +
                          std::string(GX114_TOOL) + " update " + Quoted(m_conf.string()) +
                          " --devices - --option 2");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with(verified)) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;

    // A device named twice on standard input is found as in a file.
    r = test::Run_Command("printf '%s\\n%s\\n' " + Quoted(device) + " " + Quoted(device) + " | " +
                          std::string(GX114_TOOL) + " update " + Quoted(m_conf.string()) +
                          " --devices -");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(Contains(r.err, "the device " + device + " is named twice")) << r.err;
}

// A --devices file of 100000 gateways (loopback addresses, never reached: the duplicate stops
// the run) whose last line names the first one again: the duplicate is found.
TEST_F(UpdateCliTest, ADeviceNamedTwiceInALongDevicesFileIsFound) {
    std::string list;
    for (int i = 0; i < 100000; ++i)
        list += "127." + std::to_string(1 + i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                std::to_string(i % 256) + ":2008\n";
    list += "127.1.0.0:2008\n";
    ASSERT_TRUE(Write_File_Atomic(m_work / "fleet.txt", list));
    const ToolOutput r = Update("--devices " + Quoted((m_work / "fleet.txt").string()));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Contains(r.err, "the device 127.1.0.0:2008 is named twice")) << r.err;
    EXPECT_FALSE(fs::exists(m_conf / "bin"));
}

// A device that refuses the hello answered: the message says that it refused and why, not
// that it does not answer; nothing was written.
TEST_F(UpdateCliTest, ARefusedHelloIsReportedAsARefusal) {
    boot::UdpSocket socket;
    std::string error;
    ASSERT_TRUE(socket.Open("127.0.0.1", 0, error)) << error;
    const std::string device = "127.0.0.1:" + std::to_string(socket.Local_Port());
    std::atomic<bool> stop{false};
    std::thread refuser([&] {
        while (!stop) {
            boot::UdpSocket::Peer from;
            const auto datagram = socket.Receive(50, &from);
            const auto request = datagram ? boot::Decode(*datagram) : std::nullopt;
            if (!request || request->command != boot::Hello)
                continue;
            boot::Packet reply = *request;
            reply.command = boot::Hello | boot::kReplyFlag;
            reply.status = boot::Unknown_Command;
            reply.data.clear();
            socket.Send_To(from, boot::Encode(reply));
        }
    });
    const ToolOutput r = Update("--device " + device + " --option 2");
    // For scripts the reason is coded, the refusal's status a reason of its own.
    const ToolOutput json = Update("--device " + device + " --option 2 --json");
    stop = true;
    refuser.join();
    EXPECT_TRUE(Contains(json.out, ",\"reason\":{\"text\":2258,\"words\":[\"" + device +
                                       "\",{\"text\":2229,\"words\":[]}]},\"backup\":null}\n"))
        << json.out;
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out, device +
                         "  not-written  0/2  Update FAILED in operation 1 of 2: bank1.bin: "
                         "the device at " +
                         device +
                         " refused the hello: " + boot::Status_Text(boot::Unknown_Command) +
                         ". Nothing was written to the device: run the update again.\n");
}

// An uploader ended by a signal reported no result: the outcome names the signal, not an exit
// code it never had.
TEST_F(UpdateCliTest, AnUploaderEndedByASignalIsReportedWithTheSignal) {
    fs::remove(m_work / "Ethernet_Update");
    test::Write_Text(m_work / "Ethernet_Update", "#!/bin/sh\nkill -TERM $$\n");
    fs::permissions(m_work / "Ethernet_Update", fs::perms::owner_all);
    const SilentPort device;
    const std::string name = "127.0.0.1:" + device.Port();
    const ToolOutput r = Update("--device " + name + " --option 2");
    EXPECT_EQ(r.exit_code, 5) << r.err;
    EXPECT_EQ(r.out, name + "  partial  0/2  Error! The uploader was ended by signal " +
                         std::to_string(SIGTERM) + " before it reported a result: SIGTERM.\n");
}

// Usage errors (exit 2) and unreadable inputs (exit 1) stop before anything is compiled or
// sent, with a message on standard error and nothing on standard output.
TEST_F(UpdateCliTest, BadArgumentsAreRefusedBeforeAnythingIsDone) {
    test::Write_Text(m_work / "bad-devices.txt", "127.0.0.1\n# fine\n127.0.0.1:80000\n");
    fs::create_directories(m_work / "elsewhere");
    const std::string conf = Quoted(m_conf.string());
    const struct {
        std::string args;
        int exit_code;
        std::string message;
    } cases[] = {
        {"update " + conf, 2, "gx114 update: no device: name one with --device HOST[:PORT]"},
        {"update --device 127.0.0.1", 2, "gx114 update: no configuration folder DIR"},
        {"update " + conf + " --device 127.0.1", 2, "not a device address HOST[:PORT]: "},
        {"update " + conf + " --device 127.0.0.1:0", 2, "not a device address"},
        {"update " + conf + " --device 127.0.0.1:02008", 2, "not a device address"},
        {"update " + conf + " --device 127.0.0.01", 2, "not a device address"},
        {"update " + conf + " --device localhost", 2, "not a device address"},
        {"update " + conf + " --device 127.0.0.1 --device 127.0.0.1:2008", 2,
         "the device 127.0.0.1:2008 is named twice"},
        {"update " + conf + " --device 127.0.0.1 --option 3", 2, "--option takes 0, 1 or 2"},
        {"update " + conf + " --device 127.0.0.1 --jobs 33", 2, "--jobs takes 1 to 32"},
        {"update " + conf + " --device 127.0.0.1 --jobs", 2, "--jobs needs a value"},
        {"update " + conf + " --device 127.0.0.1 --force", 2, "unknown option --force"},
        {"update " + conf + " " + conf + " --device 127.0.0.1", 2,
         "one configuration folder DIR only"},
        {"update " + conf + " --devices " + Quoted((m_work / "bad-devices.txt").string()), 2,
         "bad-devices.txt:3: not a device address HOST[:PORT]: \"127.0.0.1:80000\""},
        // A folder outside a workspace is taken (with the configurator's workspace), and then
        // judged as any configuration folder.
        {"update " + Quoted((m_work / "elsewhere").string()) + " --device 127.0.0.1", 1,
         "elsewhere holds no configuration: none of its documents"},
        {"--model GX121 update " + conf + " --device 127.0.0.1", 2,
         "no device update is defined for GX121"},
        {"update " + Quoted((m_work / "PROJECTS" / "none").string()) + " --device 127.0.0.1", 1,
         "none cannot be read: No such file or directory"},
        {"update " + conf + " --devices " + Quoted((m_work / "none.txt").string()), 1,
         "none.txt cannot be read: No such file or directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const ToolOutput r = Run_Tool(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
        if (c.exit_code == 2 && !Contains(c.args, "--model")) {
            EXPECT_TRUE(Contains(r.err, "usage: gx114 update DIR --device HOST[:PORT]")) << r.err;
        }
    }
    EXPECT_FALSE(fs::exists(m_conf / "bin"));
    for (const auto &entry : fs::directory_iterator(m_work))
        EXPECT_FALSE(entry.path().filename().string().starts_with("Ethernet_Update-"));
}

} // namespace
} // namespace gx
