// `gx114 update` as scripts use it, against device simulators on loopback: the outcome line
// and exit code of each device, several devices at once, a configuration refused before
// anything is sent, a device that does not answer, the JSON form and the usage errors.
#include "run_tool.h"

#include "common/file_io.h"
#include "support/device_simulator.h"
#include "support/spawn.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::DeviceSimulator;
using test::Poll_Until;
using test::Quoted;
using test::Run_Tool;
using test::Spawn;
using test::ToolOutput;
using test::Wait_Exit;

std::string Bytes_Of(const fs::path &path) {
    const auto bytes = Read_File_Bytes(path);
    return bytes.ok() ? *bytes : std::string("<missing>");
}

// A UDP socket on loopback that never answers: a device that is there and silent, and the
// proof of whether anything was sent to it.
class SilentPort {
public:
    SilentPort() {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
            m_port = std::to_string(ntohs(address.sin_port));
    }
    ~SilentPort() { ::close(m_fd); }
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;
    const std::string &Port() const { return m_port; }
    bool Received_Anything() const {
        char byte = 0;
        return ::recv(m_fd, &byte, 1, MSG_DONTWAIT) >= 0;
    }

private:
    int m_fd = -1;
    std::string m_port;
};

// A loopback UDP port where nothing listens (taken from the system, then released).
std::string Free_Port() {
    const SilentPort port;
    return port.Port();
}

// The lines of a text.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return lines;
}

bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

class UpdateCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_work / "MASTER");
        fs::create_directories(m_conf);
        fs::copy_file(GX_UPLOADER, m_work / "Ethernet_Update");
        std::ofstream(m_conf / "ParGen.xml") << "<Par_Gen/>";
        std::ofstream(m_conf / "OPC_UA_Server.xml")
            << "<OPC_UA_Server><OPC_UA_Server_Variables>"
               "<row Enable=\"Y\" Type=\"Int16\" Position=\"0\" Length=\"2\" Name=\"Temperature\" "
               "ReadWrite=\"Read Only\" Mnemonic=\"\"/>"
               "<row Enable=\"Y\" Type=\"Float\" Position=\"2\" Length=\"4\" Name=\"Setpoint\" "
               "ReadWrite=\"Read/Write\" Mnemonic=\"\"/>"
               "</OPC_UA_Server_Variables></OPC_UA_Server>";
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
        return Bytes_Of(m_work / device / area);
    }
    std::string Bank(const char *name) { return Bytes_Of(m_conf / "bin" / name); }
    ToolOutput Update(const std::string &arguments) {
        return Run_Tool("update " + Quoted(m_conf.string()) + " " + arguments);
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
    EXPECT_EQ(Stored("device", "parameter-block-07000.bin"), "<missing>");
    const std::string job = Bytes_Of(m_work / ("Ethernet_Update-127.0.0.1-" + port + ".xml"));
    EXPECT_TRUE(Contains(job, "<Boot_Port>" + port + "</Boot_Port>")) << job;
    EXPECT_TRUE(Contains(job, "<Ope_Read_Back>1</Ope_Read_Back>")) << job;

    // A configuration folder outside a workspace's PROJECTS, with the workspace named.
    const fs::path elsewhere = m_work / "elsewhere";
    fs::copy(m_conf, elsewhere);
    const ToolOutput r = Run_Tool("update " + Quoted(elsewhere.string()) + " --workspace " +
                                  Quoted(m_work.string()) + " --device " + device);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(Stored("device", "parameter-block-07000.bin"), Bytes_Of(elsewhere / "bin/bank1.bin"));
    EXPECT_EQ(Stored("device", "variable-area-80000.bin"), Bytes_Of(elsewhere / "bin/bank2.bin"));
}

// Three gateways at once; the middle one's simulator is killed while its update runs (after
// the firmware and the parameter block are stored). Its outcome says it may hold a partial
// update, the two others are verified, the rows keep the order given and the exit code is
// the worst.
TEST_F(UpdateCliTest, ThreeGatewaysAtOnceAndOneStoppedHalfWay) {
    const std::string first = "127.0.0.1:" + Start_Simulator("first");
    const std::string victim_port = Start_Simulator("victim", {"--drop", "3"});
    const std::string victim = "127.0.0.1:" + victim_port;
    const std::string last = "127.0.0.1:" + Start_Simulator("last");
    const fs::path out = m_work / "update.out";
    const fs::path err = m_work / "update.err";
    const pid_t tool = Spawn({GX114_TOOL, "update", m_conf.string(), "--device", first, "--device",
                              victim, "--device", last},
                             out, err);
    ASSERT_GT(tool, 0);
    // The simulator goes away once the last operation has begun (every third request is lost
    // on the way to it, so that operation takes a while).
    const bool reached = Poll_Until(
        [&] { return Contains(Bytes_Of(err), victim + ": Operation 3 of 3: writing bank2.bin"); },
        std::chrono::seconds(30));
    Stop_Simulator(1);
    const int exit_code = Wait_Exit(tool);
    ASSERT_TRUE(reached) << Bytes_Of(err);
    EXPECT_EQ(exit_code, 5) << Bytes_Of(err);

    const std::vector<std::string> rows = Lines(Bytes_Of(out));
    ASSERT_EQ(rows.size(), 3u) << Bytes_Of(out);
    const std::string verified = "  verified  3/3  Update completed: 3 of 3 operations written "
                                 "and verified by reading them back.";
    EXPECT_EQ(rows[0], first + verified);
    EXPECT_TRUE(rows[1].starts_with(victim + "  partial   2/3  Update FAILED in operation 3 of "
                                             "3: bank2.bin: the device at 127.0.0.1"))
        << rows[1];
    EXPECT_TRUE(rows[1].ends_with("The device may hold a partial update: run the update again."))
        << rows[1];
    EXPECT_EQ(rows[2], last + verified);
    EXPECT_TRUE(Contains(Bytes_Of(err), victim + ": partial\n"));
    for (const char *device : {"first", "last"}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(Stored(device, "firmware-08000.bin"), m_firmware);
        EXPECT_EQ(Stored(device, "parameter-block-07000.bin"), Bank("bank1.bin"));
        EXPECT_EQ(Stored(device, "variable-area-80000.bin"), Bank("bank2.bin"));
    }
    EXPECT_EQ(Stored("victim", "variable-area-80000.bin"), "<missing>");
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
             std::ofstream(m_conf / "OPC_UA_Server.xml")
                 << "<OPC_UA_Server><OPC_UA_Server_Variables><row Enable=\"Y\" Type=\"String\" "
                    "Position=\"0\" Length=\"abc\" Name=\"a\" ReadWrite=\"Read Only\" "
                    "Mnemonic=\"\"/></OPC_UA_Server_Variables></OPC_UA_Server>";
         },
         "", "refused  0/3  Error row 1!! Length must be between 1 and 2000"},
        {"firmware missing", [&] { fs::remove(m_work / "MASTER" / "SimGX114.sim"); }, "",
         "refused  0/3  Error! The firmware file of the update is missing: " +
             (m_work / "MASTER" / "SimGX114.sim").string() +
             ". Put the firmware file there, or choose \"Configuration\" to write the "
             "configuration only."},
        {"firmware empty",
         [&] { ASSERT_TRUE(Write_File_Atomic(m_work / "MASTER" / "SimGX114.sim", "")); }, "",
         "refused  0/3  Error! The firmware file of the update is empty: " +
             (m_work / "MASTER" / "SimGX114.sim").string() +
             ". Put the firmware file there, or choose \"Configuration\" to write the "
             "configuration only. Nothing was written to the device."},
        {"firmware larger than the firmware area",
         [&] {
             ASSERT_TRUE(Write_File_Atomic(m_work / "MASTER" / "SimGX114.sim",
                                           std::string(0x78001, '\x5a')));
         },
         "--option 1",
         "refused  0/1  Error! The firmware file of the update is larger than the device's "
         "firmware area (491520 bytes): " +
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
    const std::string device = "127.0.0.1:" + Free_Port();
    const ToolOutput r = Update("--device " + device + " --option 2");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out, device +
                         "  not-written  0/2  Update FAILED in operation 1 of 2: bank1.bin: "
                         "the device at 127.0.0.1 does not answer on port " +
                         device.substr(10) +
                         ". Nothing was written to the device: run the update again.\n");
    EXPECT_TRUE(Contains(r.err, device + ": not-written\n")) << r.err;
}

// --json: one object per device in the order of the --devices file (comments and blank lines
// skipped); the exit code is the worst outcome's.
TEST_F(UpdateCliTest, TheJsonFormHasOneObjectPerDevice) {
    const std::string port = Start_Simulator("device");
    const std::string silent = Free_Port();
    std::ofstream(m_work / "devices.txt")
        << "# line 3\n127.0.0.1:" << port
        << "  # the gateway at the door\n\n   \n127.0.0.1:" << silent << "\n";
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
                  "/bank2.bin\"}\n"
                  "{\"host\":\"127.0.0.1\",\"port\":" +
                  silent +
                  ",\"outcome\":\"not-written\",\"exit_code\":1,\"operations_done\":0,"
                  "\"operations_total\":2,\"verified\":false,\"message\":\"Update FAILED in "
                  "operation 1 of 2: bank1.bin: the device at 127.0.0.1 does not answer on port " +
                  silent + "\\nNothing was written to the device: run the update again.\"}\n");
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

    const std::string port = Start_Simulator("device", {"--identity", "GX114 a\n@GX failed 1 3 b"});
    ASSERT_EQ(Update("--device 127.0.0.1:" + port).exit_code, 0);
    const fs::path job = m_work / ("Ethernet_Update-127.0.0.1-" + port + ".xml");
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
        std::ofstream(job, std::ios::trunc)
            << "<Ethernet_Update><Title>" << c.title
            << "</Title><IP_Address_Dev>127.0.0.1</IP_Address_Dev><Boot_Port>9</Boot_Port>"
               "<Operations><Operation><Ope_FileName>"
            << c.file << "</Ope_FileName><Ope_Start_Address>" << c.start
            << "</Ope_Start_Address></Operation></Operations></Ethernet_Update>";
        const ToolOutput upload =
            test::Run_Command(Quoted(GX_UPLOADER) + " " + Quoted(job.string()));
        EXPECT_EQ(upload.exit_code, 1) << upload.out;
        EXPECT_FALSE(Contains(upload.out, "\n@GX completed")) << upload.out;
        EXPECT_FALSE(Contains(upload.out, "\n@GX failed 0 0 y")) << upload.out;
        EXPECT_TRUE(Contains(upload.out, "\n@GX failed 1 1 ")) << upload.out;
    }
}

// Usage errors (exit 2) and unreadable inputs (exit 1) stop before anything is compiled or
// sent, with a message on standard error and nothing on standard output.
TEST_F(UpdateCliTest, BadArgumentsAreRefusedBeforeAnythingIsDone) {
    std::ofstream(m_work / "bad-devices.txt") << "127.0.0.1\n# fine\n127.0.0.1:80000\n";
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
        {"update " + Quoted((m_work / "elsewhere").string()) + " --device 127.0.0.1", 2,
         "is not in a workspace's PROJECTS folder: name the workspace with --workspace WS"},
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
