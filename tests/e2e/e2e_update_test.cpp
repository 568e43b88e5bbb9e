#include "app/configurations.h"
#include "app/startup.h"
#include "common/file_io.h"
#include "common/xml_doc.h"
#include "device/device_image.h"
#include "device/reachability.h"
#include "device/update_job.h"
#include "lossy_proxy.h"
#include "opcua/variable_tables.h"
#include "params/par_gen_document.h"
#include "platform/echo_client.h"
#include "project/app_state.h"
#include "support/device_simulator.h"
#include "support/file_text.h"
#include "support/loopback_port.h"
#include "support/node_script.h"
#include "support/plant_configuration.h"
#include "support/spawn.h"
#include "support/temp_dir.h"
#include "text/text_table.h"
#include "uploader/protocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using gx::test::DeviceSimulator;
using gx::test::Poll_Until;

class UpdateRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        gx::Texts().Fill_Default_Texts();
        gx::Prepare_Workspace(m_state, m_work);
        ASSERT_FALSE(gx::Create_Configuration(m_state, "Line 3"));

        // The uploader runs from the workspace, where it finds its job file.
        fs::copy_file(GX_UPLOADER, m_work / gx::kUploaderFileName);

        // The device: the simulator on a free loopback port.
        std::vector<std::string> sim_options = {"--drop", "9"};
        sim_options.insert(sim_options.end(), m_sim_options.begin(), m_sim_options.end());
        m_sim = std::make_unique<DeviceSimulator>(GX_SIMULATOR, m_work / "device", sim_options);
        ASSERT_TRUE(m_sim->Running()) << "the simulator gave no port: " << m_sim->Log();
        m_port = std::to_string(m_sim->Port());
    }

    // The configuration a user makes: parameters and a few variables, saved by the editors'
    // own writers.
    void Write_Configuration() { gx::test::Write_Plant_Configuration(m_state.Conf_Dir); }

    // The job as the update window writes it, pointed at the simulator's port (or `port`),
    // each operation erasing first when `erase`.
    void Write_Job(int option, bool read_back, std::string port = {}, bool erase = false) {
        if (port.empty())
            port = m_port;
        const gx::UpdateJob job = gx::Make_Update_Job(m_state.Master_Dir, m_state.Conf_Dir,
                                                      "127.0.0.1", option, read_back);
        const fs::path path = m_work / gx::kUpdateJobFileName;
        ASSERT_TRUE(gx::Compile_XML_Parameter_New_Boot(job, path).ok());
        auto doc = gx::Load_Xml_File(path);
        ASSERT_TRUE(doc.ok());
        pugi::xml_node root = gx::Document_Root(**doc);
        root.child("Boot_Port").text().set(port.c_str());
        root.child("Boot_Port_Sec").text().set(port.c_str());
        for (pugi::xml_node op : root.child("Operations").children("Operation")) {
            op.child("Ope_Port").text().set(port.c_str());
            op.child("Ope_Port_Sec").text().set(port.c_str());
            op.child("Ope_Erase_Memory").text().set(erase ? "1" : "0");
        }
        ASSERT_TRUE(gx::Save_Xml_File(**doc, path).ok());
    }

    int Run_Uploader() {
        const pid_t pid =
            gx::test::Spawn({(m_work / gx::kUploaderFileName).string()}, m_work / "upload.log");
        return pid > 0 ? gx::test::Wait_Exit(pid) : -1;
    }

    // The workspace; removed after the simulators that write into it have stopped (they are
    // declared after it).
    const gx::test::TempDir m_temp{"gx_e2e"};
    const fs::path m_work = m_temp.path();
    gx::AppState m_state;
    std::vector<std::string> m_sim_options; // further options of the simulator
    std::unique_ptr<DeviceSimulator> m_sim; // the device, its memory in m_work/device
    std::unique_ptr<DeviceSimulator> m_other_sim; // another model's, in m_work/other
    std::string m_port;
};

TEST_F(UpdateRoadTest, ConfigurationReachesTheDeviceByteForByte) {
    Write_Configuration();
    ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    const fs::path bin = m_state.Conf_Dir / "bin";
    EXPECT_EQ(fs::file_size(bin / "bank1.bin"), 2048u);

    auto echo = gx::Make_System_Echo_Client();
    gx::SteadyPingClock clock;
    const gx::PingOutcome ping = gx::Send_Ping(*echo, clock, "127.0.0.1");
    if (ping.failed)
        GTEST_SKIP() << "no ICMP socket here: " << ping.error;
    ASSERT_TRUE(ping.reachable);

    Write_Job(2, true);
    EXPECT_EQ(Run_Uploader(), 0) << gx::test::File_Text(m_work / "upload.log")
                                 << gx::test::File_Text(m_work / "device.log");
    EXPECT_EQ(gx::test::File_Text(m_work / "device" / "parameter-block-07000.bin"),
              gx::test::File_Text(bin / "bank1.bin"));
    EXPECT_EQ(gx::test::File_Text(m_work / "device" / "variable-area-80000.bin"),
              gx::test::File_Text(bin / "bank2.bin"));
    EXPECT_FALSE(fs::exists(m_work / "device" / "firmware-08000.bin"));
    const std::string log = gx::test::File_Text(m_work / "upload.log");
    EXPECT_NE(log.find("Update completed"), std::string::npos) << log;
    EXPECT_NE(log.find("read back: the device holds exactly the file"), std::string::npos);
    // Each operation announces its first request that changes the memory once: after all its
    // pieces are sent (they change nothing until the end) and before its read-back.
    for (const std::string operation : {"1", "2"}) {
        const std::size_t storing = log.find("@GX storing " + operation + "\n");
        ASSERT_NE(storing, std::string::npos) << log;
        EXPECT_EQ(log.find("@GX storing " + operation + "\n", storing + 1), std::string::npos);
        EXPECT_GT(storing, log.rfind("@GX sent ", log.find("@GX done " + operation)));
        EXPECT_GT(log.find("@GX verified ", log.find("@GX operation " + operation + " ")),
                  storing);
        EXPECT_LT(storing, log.find("@GX done " + operation));
    }

    // Firmware and configuration, with a small firmware file.
    std::string firmware;
    for (int i = 0; i < 3000; ++i)
        firmware.push_back(static_cast<char>(i * 7 % 251));
    ASSERT_TRUE(gx::Write_File_Atomic(m_state.Master_Dir / gx::kFirmwareFileName, firmware).ok());
    Write_Job(0, false);
    EXPECT_EQ(Run_Uploader(), 0) << gx::test::File_Text(m_work / "upload.log");
    EXPECT_EQ(gx::test::File_Text(m_work / "device" / "firmware-08000.bin"), firmware);
    EXPECT_EQ(gx::test::File_Text(m_work / "device" / "parameter-block-07000.bin"),
              gx::test::File_Text(bin / "bank1.bin"));
    EXPECT_EQ(gx::test::File_Text(m_work / "device" / "variable-area-80000.bin"),
              gx::test::File_Text(bin / "bank2.bin"));
}

TEST_F(UpdateRoadTest, AMissingFileOrASilentDeviceFailsTheUpload) {
    ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    // Option 1 without a firmware file in MASTER.
    Write_Job(1, true);
    EXPECT_EQ(Run_Uploader(), 1);
    EXPECT_NE(gx::test::File_Text(m_work / "upload.log").find("Update FAILED in operation 1 of 1"),
              std::string::npos);

    // Nobody listens: the simulator is stopped. The message names the port of the job, and
    // as nothing reached the device it does not speak of a partial update.
    m_sim->Stop();
    Write_Job(2, false);
    EXPECT_EQ(Run_Uploader(), 1);
    const std::string log = gx::test::File_Text(m_work / "upload.log");
    EXPECT_NE(log.find("does not answer on port " + m_port), std::string::npos) << log;
    EXPECT_EQ(log.find("partial update"), std::string::npos) << log;
    EXPECT_NE(log.find("Nothing was written to the device."), std::string::npos) << log;
}

TEST_F(UpdateRoadTest, APartialUpdateIsMentionedOnlyWhenSomethingWasWritten) {
    ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    ASSERT_TRUE(gx::Write_File_Atomic(m_state.Master_Dir / gx::kFirmwareFileName, "firmware").ok());
    // A parameter block whose checksum is wrong: the device refuses to store it.
    const fs::path bank1 = m_state.Conf_Dir / "bin" / "bank1.bin";
    std::string broken = gx::test::File_Text(bank1);
    broken[0x10] ^= 1;
    ASSERT_TRUE(gx::Write_File_Atomic(bank1, broken).ok());

    Write_Job(2, false);
    EXPECT_EQ(Run_Uploader(), 1);
    std::string log = gx::test::File_Text(m_work / "upload.log");
    EXPECT_NE(log.find("checksum is wrong"), std::string::npos) << log;
    EXPECT_NE(log.find("Nothing was written to the device."), std::string::npos) << log;
    EXPECT_EQ(log.find("partial update"), std::string::npos) << log;

    // With the firmware written first, the device now holds part of the update.
    fs::remove(m_work / "upload.log");
    Write_Job(0, false);
    EXPECT_EQ(Run_Uploader(), 1);
    log = gx::test::File_Text(m_work / "upload.log");
    EXPECT_NE(log.find("Update FAILED in operation 2 of 3"), std::string::npos) << log;
    EXPECT_NE(log.find("The device may hold a partial update"), std::string::npos) << log;
}

TEST_F(UpdateRoadTest, ADeviceOfAnotherModelIsNotWritten) {
    ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    m_other_sim = std::make_unique<DeviceSimulator>(
        GX_SIMULATOR, m_work / "other",
        std::vector<std::string>{"--identity", "GX220 boot loader 2.1"});
    ASSERT_TRUE(m_other_sim->Running()) << m_other_sim->Log();
    const std::string other_port = std::to_string(m_other_sim->Port());
    Write_Job(2, true, other_port);
    EXPECT_EQ(Run_Uploader(), 1);
    const std::string log = gx::test::File_Text(m_work / "upload.log");
    EXPECT_NE(log.find("is \"GX220 boot loader 2.1\", not a GX114: nothing was written"),
              std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(m_work / "other" / "parameter-block-07000.bin"));
}

// The uploader never sends an empty file: the device would store it over the whole area. A
// job that names one (written by hand: the configurator refuses such a firmware) fails before
// anything is sent, and the firmware stored before stays.
TEST_F(UpdateRoadTest, AnEmptyFileIsNeverSent) {
    ASSERT_TRUE(gx::Write_File_Atomic(m_state.Master_Dir / gx::kFirmwareFileName, "firmware").ok());
    Write_Job(1, true);
    ASSERT_EQ(Run_Uploader(), 0) << gx::test::File_Text(m_work / "upload.log");
    ASSERT_TRUE(gx::Write_File_Atomic(m_state.Master_Dir / gx::kFirmwareFileName, "").ok());
    fs::remove(m_work / "upload.log");
    EXPECT_EQ(Run_Uploader(), 1);
    const std::string log = gx::test::File_Text(m_work / "upload.log");
    EXPECT_NE(log.find("): the file is empty: it would wipe the area at 0x08000.\n"
                       "@GX reason 2273/1 =0x08000\nNothing was written to the device.\n"
                       "@GX failed 1 1 the file is empty: it would wipe the area at 0x08000\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(gx::test::File_Text(m_work / "device" / "firmware-08000.bin"), "firmware");
}

// A session opened by hand on the device, as another uploader would.
class OtherUploader {
public:
    explicit OtherUploader(const std::string &port) {
        std::string error;
        EXPECT_TRUE(m_socket.Open("127.0.0.1", 0, error)) << error;
        m_device = *gx::boot::UdpSocket::Make_Peer("127.0.0.1",
                                                   static_cast<std::uint16_t>(std::stoi(port)));
    }
    // The reply's status, or -1 without a reply.
    int Request(std::uint8_t command) {
        gx::boot::Packet packet;
        packet.command = command;
        packet.session = 0xC0FFEE;
        packet.sequence = ++m_sequence;
        for (int attempt = 0; attempt < 8; ++attempt) {
            m_socket.Send_To(m_device, gx::boot::Encode(packet));
            gx::boot::UdpSocket::Peer from;
            while (const auto datagram = m_socket.Receive(250, &from)) {
                const auto reply = gx::boot::Decode(*datagram);
                if (reply && reply->sequence == packet.sequence)
                    return reply->status;
            }
        }
        return -1;
    }

private:
    gx::boot::UdpSocket m_socket;
    gx::boot::UdpSocket::Peer m_device;
    std::uint32_t m_sequence = 0;
};

TEST_F(UpdateRoadTest, ASecondUploaderIsToldTheDeviceIsBusy) {
    ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    OtherUploader other(m_port);
    ASSERT_EQ(other.Request(gx::boot::Hello), gx::boot::Ok);

    Write_Job(2, false);
    EXPECT_EQ(Run_Uploader(), 1);
    const std::string log = gx::test::File_Text(m_work / "upload.log");
    EXPECT_NE(log.find("device busy"), std::string::npos) << log;
    EXPECT_NE(log.find("Nothing was written to the device."), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(m_work / "device" / "parameter-block-07000.bin"));

    // Once the other session has ended, the update goes through.
    ASSERT_EQ(other.Request(gx::boot::End_Session), gx::boot::Ok);
    EXPECT_EQ(Run_Uploader(), 0) << gx::test::File_Text(m_work / "upload.log");
    EXPECT_EQ(gx::test::File_Text(m_work / "device" / "parameter-block-07000.bin"),
              gx::test::File_Text(m_state.Conf_Dir / "bin" / "bank1.bin"));
}

// Updates through a link that loses, duplicates, corrupts, delays and reorders datagrams; after
// each, every request of it is delivered once more, late and shuffled. The device must end up
// holding exactly the images sent, each time.
TEST_F(UpdateRoadTest, AFaultyLinkAndLateDuplicatesNeverLeaveAWrongImage) {
    Write_Configuration();
    ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    const fs::path bin = m_state.Conf_Dir / "bin";
    const fs::path device = m_work / "device";
    std::string firmware;
    for (int i = 0; i < 5000; ++i)
        firmware.push_back(static_cast<char>(i * 13 % 253));
    ASSERT_TRUE(gx::Write_File_Atomic(m_state.Master_Dir / gx::kFirmwareFileName, firmware).ok());

    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        gx::test::LossyProxy proxy(static_cast<std::uint16_t>(std::stoi(m_port)),
                                   {0.1, 0.1, 0.03, 60, seed});
        Write_Job(seed == 2 ? 2 : 0, seed != 3, std::to_string(proxy.Port()), true);
        fs::remove(m_work / "upload.log");
        ASSERT_EQ(Run_Uploader(), 0) << gx::test::File_Text(m_work / "upload.log");
        proxy.Replay_Requests();
        EXPECT_GT(proxy.Requests_Seen(), 10);
        if (seed != 2) {
            EXPECT_EQ(gx::test::File_Text(device / "firmware-08000.bin"), firmware);
        }
        EXPECT_EQ(gx::test::File_Text(device / "parameter-block-07000.bin"),
                  gx::test::File_Text(bin / "bank1.bin"));
        EXPECT_EQ(gx::test::File_Text(device / "variable-area-80000.bin"),
                  gx::test::File_Text(bin / "bank2.bin"));
    }
    const std::string sim_log = gx::test::File_Text(m_work / "device.log");
    EXPECT_NE(sim_log.find("late"), std::string::npos) << sim_log;
}

// The simulator with its OPC UA server: after an update it serves what the configuration says.
class OpcUaRoadTest : public UpdateRoadTest {
protected:
    void SetUp() override {
        if (const std::string why =
                gx::test::Node_Checker_Missing(GX_OPCUA_TOOLS_DIR, "node-opcua");
            !why.empty())
            GTEST_SKIP() << why;
        // A free TCP port on loopback, released for the simulator's server to take.
        m_opcua_port = gx::test::Free_Loopback_Port(SOCK_STREAM);
        ASSERT_GT(m_opcua_port, 0);
        m_sim_options = {"--opcua-port", std::to_string(m_opcua_port)};
        UpdateRoadTest::SetUp();
    }

    // Waits until the simulator has started its server `count` times and the last one listens.
    bool Wait_For_Server(int count) {
        const fs::path ready = m_work / "device" / "opcua-server.ready";
        return Poll_Until(
            [&] {
                const std::string log = gx::test::File_Text(m_work / "device.log");
                int started = 0;
                std::size_t last = std::string::npos;
                for (std::size_t at = log.find("OPC UA server starting"); at != std::string::npos;
                     at = log.find("OPC UA server starting", at + 1)) {
                    ++started;
                    last = at;
                }
                return started >= count &&
                       log.find("OPC UA server started", last) != std::string::npos &&
                       fs::exists(ready);
            },
            std::chrono::seconds(60));
    }

    // Saves `table` as the variable table, updates the simulated device with the configuration
    // and waits for the server of the new variable area.
    void Update_And_Serve(const gx::OpcUaVariableTables &tables) {
        ASSERT_TRUE(tables.Save(m_state.files.path(gx::ProjectFile::OPC_UA_Server)).ok());
        ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
        Write_Job(2, false);
        ASSERT_EQ(Run_Uploader(), 0) << gx::test::File_Text(m_work / "upload.log");
        ASSERT_TRUE(Wait_For_Server(2)) << gx::test::File_Text(m_work / "device.log");
    }
    std::string Endpoint() const { return "opc.tcp://127.0.0.1:" + std::to_string(m_opcua_port); }

    int m_opcua_port = -1;
};

TEST_F(OpcUaRoadTest, ClientsSeeAndWriteTheConfiguredVariables) {
    using V = gx::OpcUaVariableTables;
    V tables;
    const char *rows[][6] = {{"Int16", "0", "", "Temperature", "Read Only", "Y"},
                             {"Float", "2", "", "Setpoint", "Read/Write", "Y"},
                             {"Double", "6", "", "Spare", "Read/Write", "N"},
                             {"String", "14", "8", "Label \xC3\xA9", "Read/Write", "Y"},
                             {"UInt64", "22", "", "Counter", "Read/Write", "Y"},
                             {"ByteString", "30", "4", "Raw", "Read Only", "Y"},
                             {"Boolean", "34", "", "", "Read Only", "Y"}};
    for (int i = 0; i < 7; ++i) {
        const int row = i + 1;
        tables.Set_Cell(0, row, V::kType, rows[i][0]);
        tables.VarSetLength(row, rows[i][0]);
        tables.Set_Cell(0, row, V::kPosition, rows[i][1]);
        if (*rows[i][2] != '\0')
            tables.Set_Cell(0, row, V::kLength, rows[i][2]);
        tables.Set_Cell(0, row, V::kName, rows[i][3]);
        tables.Set_Cell(0, row, V::kReadWrite, rows[i][4]);
        tables.Set_Cell(0, row, V::kEnable, rows[i][5]);
    }
    ASSERT_NO_FATAL_FAILURE(Update_And_Serve(tables));
    const std::string endpoint = Endpoint();
    const gx::test::ScriptRun run = gx::test::Run_Node_Script(
        "client.js", {endpoint,
                      // A writable variable takes a value of its type...
                      "--write", "Setpoint", "Float", "21.5", "--write", "Counter", "UInt64",
                      "18446744073709551615", "--write", "Label \xC3\xA9", "String", "Line 3",
                      // ...and refuses another type, a text beyond its length, a read-only
                      // variable any value; none of them changes what is held.
                      "--write", "Setpoint", "String", "warm", "--write", "Label \xC3\xA9",
                      "String", "123456789", "--write", "Temperature", "Int16", "5", "--write",
                      "Raw", "ByteString", "01"});
    ASSERT_EQ(run.exit_code, 0) << run.output << gx::test::File_Text(m_work / "device.log");
    using gx::test::Variable_Line;
    const auto write = [](const std::string &name, const std::string &type,
                          const std::string &value, const std::string &status,
                          const std::string &held) {
        return "{\"write\":\"" + name + "\",\"dataType\":\"" + type + "\",\"value\":\"" + value +
               "\",\"status\":\"" + status + "\",\"readBack\":\"" + held + "\"}";
    };
    const std::vector<std::string> expected = {
        gx::test::kDeviceObjectLine,
        Variable_Line("Temperature", "Int16", 1, "0"),
        Variable_Line("Setpoint", "Float", 3, "0"),
        Variable_Line("Label \xC3\xA9", "String", 3, "", ",\"MaxStringLength\":8"),
        Variable_Line("Counter", "UInt64", 3, "0"),
        Variable_Line("Raw", "ByteString", 1, "", ",\"MaxByteStringLength\":4"),
        Variable_Line("Variable_6", "Boolean", 1, "false"),
        write("Setpoint", "Float", "21.5", "Good", "21.5"),
        write("Counter", "UInt64", "18446744073709551615", "Good", "18446744073709551615"),
        write("Label \xC3\xA9", "String", "Line 3", "Good", "Line 3"),
        write("Setpoint", "String", "warm", "BadTypeMismatch", "21.5"),
        write("Label \xC3\xA9", "String", "123456789", "BadOutOfRange", "Line 3"),
        write("Temperature", "Int16", "5", "BadNotWritable", "0"),
        write("Raw", "ByteString", "01", "BadNotWritable", ""),
    };
    EXPECT_EQ(run.lines, expected) << run.output;
}

// Sends `bytes` to the OPC UA server on loopback as one TCP segment, as a client would.
void Send_Segment(int port, const std::string &bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// A client that sends a valid hello and, in the same segment, a chunk header announcing
// 0xFFFFFFF0 bytes loses its connection; the server serves the next client, which may write a
// value of a variable's type but not an array into it.
TEST_F(OpcUaRoadTest, AMalformedClientNeitherStopsTheServerNorWritesAnArray) {
    using V = gx::OpcUaVariableTables;
    V tables;
    tables.Set_Cell(0, 1, V::kType, "Float");
    tables.VarSetLength(1, "Float");
    tables.Set_Cell(0, 1, V::kPosition, "0");
    tables.Set_Cell(0, 1, V::kName, "Setpoint");
    tables.Set_Cell(0, 1, V::kReadWrite, "Read/Write");
    tables.Set_Cell(0, 1, V::kEnable, "Y");
    ASSERT_NO_FATAL_FAILURE(Update_And_Serve(tables));
    const std::string endpoint = Endpoint();
    std::string hello;
    for (const std::uint32_t value : {0u, 65536u, 65536u, 0u, 0u})
        gx::Append_U32(hello, value);
    gx::Append_U32(hello, static_cast<std::uint32_t>(endpoint.size()));
    hello += endpoint;
    std::string segment = "HELF";
    gx::Append_U32(segment, static_cast<std::uint32_t>(8 + hello.size()));
    segment += hello + "MSGF";
    gx::Append_U32(segment, 0xFFFFFFF0u);
    Send_Segment(m_opcua_port, segment);
    ASSERT_TRUE(Poll_Until(
        [&] {
            const std::string log = gx::test::File_Text(m_work / "device.log");
            return log.find("OPC UA server: connection from 127.0.0.1:") != std::string::npos;
        },
        std::chrono::seconds(30)))
        << gx::test::File_Text(m_work / "device.log");

    const gx::test::ScriptRun run =
        gx::test::Run_Node_Script("client.js", {endpoint, "--write", "Setpoint", "Float[]",
                                                "1.5,2.5", "--write", "Setpoint", "Float", "21.5"});
    ASSERT_EQ(run.exit_code, 0) << run.output << gx::test::File_Text(m_work / "device.log");
    ASSERT_GE(run.lines.size(), 2u) << run.output;
    EXPECT_EQ(std::vector<std::string>(run.lines.end() - 2, run.lines.end()),
              (std::vector<std::string>{
                  R"({"write":"Setpoint","dataType":"Float[]","value":"1.5,2.5",)"
                  R"("status":"BadTypeMismatch","readBack":"0"})",
                  R"({"write":"Setpoint","dataType":"Float","value":"21.5","status":"Good",)"
                  R"("readBack":"21.5"})"}))
        << run.output;
    EXPECT_EQ(gx::test::File_Text(m_work / "device.log")
                  .find("OPC UA server on " + endpoint + " stopped"),
              std::string::npos)
        << gx::test::File_Text(m_work / "device.log");
}

// A server program that ends at once (here: its port is taken by another simulator's server)
// is never announced as listening; the simulator says that it stopped.
TEST_F(OpcUaRoadTest, AServerThatEndsAtOnceIsNotAnnounced) {
    ASSERT_TRUE(Wait_For_Server(1)) << gx::test::File_Text(m_work / "device.log");
    m_other_sim = std::make_unique<DeviceSimulator>(
        GX_SIMULATOR, m_work / "other",
        std::vector<std::string>{"--opcua-port", std::to_string(m_opcua_port)});
    ASSERT_TRUE(m_other_sim->Running()) << m_other_sim->Log();
    ASSERT_TRUE(Poll_Until(
        [&] {
            return m_other_sim->Log().find("stopped before it listened (exit code 1)") !=
                   std::string::npos;
        },
        std::chrono::seconds(60)))
        << m_other_sim->Log();
    EXPECT_EQ(m_other_sim->Log().find("OPC UA server started"), std::string::npos)
        << m_other_sim->Log();
    EXPECT_FALSE(fs::exists(m_work / "other" / "opcua-server.ready"));
}

} // namespace
