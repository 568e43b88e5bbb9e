// gx114 pull as scripts run it: a configuration updated into the device simulator on loopback
// by the uploader comes back whole, and compiling it gives the images the device holds; and
// the refusals, each with its exit code and reason.
#include "run_tool.h"

#include "common/file_io.h"
#include "common/little_endian.h"
#include "common/utf8.h"
#include "common/xml_doc.h"
#include "device/device_image.h"
#include "device/update_job.h"
#include "opcua/variable_document.h"
#include "params/par_gen_document.h"
#include "support/device_simulator.h"
#include "support/file_text.h"
#include "support/plant_configuration.h"
#include "support/temp_dir.h"
#include "text/text_table.h"
#include "uploader/protocol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using gx::test::Quoted;
using gx::test::Run_Command;
using gx::test::Run_Tool;
using gx::test::ToolOutput;

// Quotes the path's text for the command line, so folders with blanks such as "Plant 1" or "from
// files" reach the tool as one argument.
std::string Q(const fs::path &path) {
    return Quoted(path.string());
}

// A loopback port where nothing listens: bound once for a free number, then closed.
std::uint16_t Dead_Port() {
    gx::boot::UdpSocket socket;
    std::string error;
    // Binding to port 0 lets the system choose a free port, and Local_Port reads back the number
    // it chose. If the socket cannot be opened, 0 is returned instead.
    return socket.Open("127.0.0.1", 0, error) ? socket.Local_Port() : 0;
}

// Each test gets its own temporary folder. The simulator's memory, the original configuration and
// the pull target all live under it, so no test sees another's files.
class PullCliTest : public ::testing::Test {
protected:
    // The configuration a user makes, saved by the editors' own writers; the variables'
    // Mnemonic is only in the document.
    void Write_Configuration(const fs::path &dir) {
        // The Mnemonic text given here is what pull later names in its note as lost, since the
        // images do not carry it.
        gx::test::Write_Plant_Configuration(dir, "only in the document");
    }

    // Updates the device with the configuration's images as the Update Device window does
    // (configuration only, read back), through the uploader.
    void Update_Device(const fs::path &dir, std::uint16_t port) {
        // Builds the job the Update Device window would make for the configuration in dir,
        // addressed to loopback.
        gx::UpdateJob job = gx::Make_Update_Job(m_temp / "MASTER", dir, "127.0.0.1", 2, true);
        // Both boot ports are pointed at the simulator, so the uploader talks to it rather than to
        // a default port.
        job.boot_port = job.boot_port_sec = std::to_string(port);
        const fs::path path = m_temp / "Ethernet_Update.xml";
        // Writes the uploader's input document for this job to Ethernet_Update.xml. The uploader
        // reads nothing else.
        ASSERT_TRUE(gx::Compile_XML_Parameter_New_Boot(job, path).ok());
        // Runs the built uploader binary with that document as its only argument. An exit code of
        // 0 means the device took the images and the read-back matched.
        const ToolOutput upload = Run_Command(Quoted(GX_UPLOADER) + " " + Q(path));
        ASSERT_EQ(upload.exit_code, 0) << upload.out << upload.err;
    }

    // The returned object owns the simulator for as long as it lives. Tests keep it in scope until
    // their pulls are done.
    std::unique_ptr<gx::test::DeviceSimulator>
    Start_Simulator(std::vector<std::string> options = {}) {
        // The simulator keeps the device's memory as files in m_memory. The options are passed on
        // to its command line.
        return gx::test::Start_Device_Simulator(GX_SIMULATOR, m_memory, std::move(options));
    }

    // The temporary folder that holds everything a test writes.
    const gx::test::TempDir m_temp{"gx_cli_pull"};
    // The simulator stores the parameter block in parameter-block-07000.bin and the variable area
    // in variable-area-80000.bin here. Tests read and write these names directly.
    const fs::path m_memory = m_temp / "device";
    // The name holds a blank on purpose, so every command line must quote it.
    const fs::path m_original = m_temp / "Plant 1";
    // Nested under a "pulled" folder that does not exist beforehand. A refusal is proven to write
    // nothing when that parent folder still does not exist.
    const fs::path m_pulled = m_temp / "pulled" / "Plant 1 device";
};

// Round trip: compile, upload over a lossy link, pull, then compile what was pulled. Each step
// must give the same two images.
TEST_F(PullCliTest, WhatTheDeviceHoldsComesBackAndCompilesToTheSameImages) {
    Write_Configuration(m_original);
    // compile writes bin/bank1.bin and bin/bank2.bin. These are the reference images every later
    // step is compared with.
    ASSERT_EQ(Run_Tool("compile " + Q(m_original)).exit_code, 0);
    const std::string bank1 = gx::test::File_Text(m_original / "bin" / "bank1.bin");
    const std::string bank2 = gx::test::File_Text(m_original / "bin" / "bank2.bin");
    // A lossy link: every fifth request is lost and sent again.
    const auto sim = Start_Simulator({"--drop", "5"});
    // The upload has to succeed through the dropped requests before anything is pulled.
    Update_Device(m_original, sim->Port());

    // The HOST:PORT form that pull's --device takes.
    const std::string device = "127.0.0.1:" + std::to_string(sim->Port());
    const ToolOutput pull = Run_Tool("pull --device " + device + " " + Q(m_pulled));
    ASSERT_EQ(pull.exit_code, 0) << pull.err;
    // An empty stderr shows that no warning was raised for a configuration the editors wrote.
    EXPECT_EQ(pull.err, "");
    // The parameter block is read as 2048 bytes. The variable area must be as long as bank2, so
    // all of it came back.
    const std::string read = "Read the device at " + device +
                             " (GX114 boot loader (simulator)): parameter block 2048 bytes, "
                             "variable area " +
                             std::to_string(bank2.size()) + " bytes";
    // Only the start and the tail of stdout are fixed. The count of requests sent again depends on
    // the dropped requests and is not matched.
    EXPECT_TRUE(pull.out.starts_with(read)) << pull.out;
    // The file list, the variable count of 3 and the note's Mnemonic entry follow the retry count
    // in this order.
    EXPECT_NE(pull.out.find(" sent again).\nWrote " + m_pulled.string() +
                            ": ParGen.xml, OPC_UA_Server.xml (3 variables), bin/bank1.bin, "
                            "bin/bank2.bin.\nNote: what the images cannot hold is not in the "
                            "rebuilt documents:\n  Mnemonic: "),
              std::string::npos)
        << pull.out;
    // The text the note gives for Mnemonic is not fixed; only the final period is.
    EXPECT_TRUE(pull.out.ends_with(".\n")) << pull.out;
    // The images as read, the documents as their editors write them.
    EXPECT_EQ(gx::test::File_Text(m_pulled / "bin" / "bank1.bin"), bank1);
    EXPECT_EQ(gx::test::File_Text(m_pulled / "bin" / "bank2.bin"), bank2);
    // Both rebuilt documents pass the same checks the editors run.
    EXPECT_EQ(Run_Tool("check " + Q(m_pulled)).out, "ParGen.xml: OK\nOPC_UA_Server.xml: OK\n");
    // Loaded parameter sets are compared rather than file texts, so layout differences in the XML
    // do not matter. OPC_UA_Server.xml is not compared, since its Mnemonic is gone.
    const gx::ParameterSet pulled = gx::Load_ParGen(m_pulled / "ParGen.xml");
    EXPECT_EQ(pulled, gx::Load_ParGen(m_original / "ParGen.xml"));

    // Compiling the pulled folder overwrites the bin files pull wrote. If they still match, the
    // documents alone reproduce the device's images.
    const ToolOutput compile = Run_Tool("compile " + Q(m_pulled));
    ASSERT_EQ(compile.exit_code, 0) << compile.err;
    EXPECT_EQ(gx::test::File_Text(m_pulled / "bin" / "bank1.bin"), bank1);
    EXPECT_EQ(gx::test::File_Text(m_pulled / "bin" / "bank2.bin"), bank2);

    // The same from the two files the device stored, without the device.
    const fs::path from_files = m_temp / "from files";
    // The two files the simulator stored are given as --bank1 and --bank2 instead of a device
    // address. The same documents and images must come out.
    const ToolOutput files =
        Run_Tool("pull --bank1 " + Q(m_memory / "parameter-block-07000.bin") + " --bank2 " +
                 Q(m_memory / "variable-area-80000.bin") + " " + Q(from_files));
    ASSERT_EQ(files.exit_code, 0) << files.err;
    // From files, the first line names the file and its size instead of the device.
    EXPECT_TRUE(files.out.starts_with("Read " + (m_memory / "parameter-block-07000.bin").string() +
                                      " (2048 bytes) and "))
        << files.out;
    // Every file written must be identical to the one the device pull wrote.
    for (const char *name : {"ParGen.xml", "OPC_UA_Server.xml", "bin/bank1.bin", "bin/bank2.bin"})
        EXPECT_EQ(gx::test::File_Text(from_files / name), gx::test::File_Text(m_pulled / name))
            << name;
}

// The device's name is printed through the output filter: no line of its own, no terminal
// escape; an accented name stays readable.
TEST_F(PullCliTest, TheDeviceNameIsPrintedOnItsLineWithoutEscapes) {
    // This test needs only images in the simulator's memory, so they are copied straight into its
    // files without the uploader.
    Write_Configuration(m_original);
    ASSERT_EQ(Run_Tool("compile " + Q(m_original)).exit_code, 0);
    fs::create_directories(m_memory);
    fs::copy_file(m_original / "bin" / "bank1.bin", m_memory / "parameter-block-07000.bin");
    fs::copy_file(m_original / "bin" / "bank2.bin", m_memory / "variable-area-80000.bin");
    // The identity the simulator reports carries a newline, a fake "Wrote" line and a terminal
    // escape sequence.
    const auto sim = Start_Simulator({"--identity", "GX114 Sal\xC3\xA9\nWrote /etc\x1b[31m"});
    const std::string device = "127.0.0.1:" + std::to_string(sim->Port());
    const ToolOutput pull = Run_Tool("pull --device " + device + " " + Q(m_pulled));
    ASSERT_EQ(pull.exit_code, 0) << pull.err;
    // The newline comes out as the two characters backslash and n, and the escape byte as \x1b.
    // The accented bytes pass unchanged.
    EXPECT_TRUE(pull.out.starts_with("Read the device at " + device +
                                     " (GX114 Sal\xC3\xA9\\nWrote /etc\\x1b[31m): parameter "
                                     "block 2048 bytes"))
        << pull.out;
    // No raw escape byte reaches stdout anywhere.
    EXPECT_EQ(pull.out.find('\x1b'), std::string::npos);
    // The injected text never starts a line of its own, so a script parsing "Wrote" lines cannot
    // be misled.
    EXPECT_EQ(pull.out.find("\nWrote /etc"), std::string::npos);
}

// Each refusal says why, exits 1 and leaves the target as it was: a new folder is not made.
TEST_F(PullCliTest, RefusalsWriteNothing) {
    Write_Configuration(m_original);
    ASSERT_EQ(Run_Tool("compile " + Q(m_original)).exit_code, 0);
    const std::string parameters = gx::test::File_Text(m_original / "ParGen.xml");
    // A copy of the compiled parameter block with one byte set to 1, so its stored checksum no
    // longer adds up.
    std::string damaged = gx::test::File_Text(m_original / "bin" / "bank1.bin");
    damaged[0x100] = 1;
    // Any attempt to reach this port gets no answer, so a refusal that does not mention the device
    // shows it was never asked.
    const std::uint16_t dead = Dead_Port();

    // A configuration is never written over, and the device is not even asked.
    const ToolOutput occupied =
        Run_Tool("pull --device 127.0.0.1:" + std::to_string(dead) + " " + Q(m_original));
    EXPECT_EQ(occupied.exit_code, 1);
    EXPECT_EQ(occupied.out, "");
    EXPECT_EQ(occupied.err, "gx114 pull: " + m_original.string() +
                                " is not empty: a configuration is rebuilt only into an empty or "
                                "new folder, never over one\n");
    // ParGen.xml in the occupied folder is unchanged after the refusal.
    EXPECT_EQ(gx::test::File_Text(m_original / "ParGen.xml"), parameters);

    // The target is new here, so the tool goes on to ask the dead port and must report the
    // silence.
    const ToolOutput silent =
        Run_Tool("pull --device 127.0.0.1:" + std::to_string(dead) + " " + Q(m_pulled));
    EXPECT_EQ(silent.exit_code, 1);
    EXPECT_EQ(silent.err, "gx114 pull: the device at 127.0.0.1 does not answer on port " +
                              std::to_string(dead) + "; nothing was written\n");
    // Neither the target nor its parent folder was created.
    EXPECT_FALSE(fs::exists(m_pulled.parent_path()));

    {
        // A simulator with nothing stored refuses to read the parameter block's address.
        const auto empty = Start_Simulator();
        const ToolOutput r = Run_Tool("pull --device 127.0.0.1:" + std::to_string(empty->Port()) +
                                      " " + Q(m_pulled));
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, "gx114 pull: the device holds no parameter block: reading it at "
                         "0x07000 is refused (the address lies outside the device's memory "
                         "areas); nothing was written\n");
        // Nothing written.
        EXPECT_FALSE(fs::exists(m_pulled.parent_path()));
    }
    {
        // Memory damaged after it was stored: the checksum no longer adds up.
        fs::create_directories(m_memory);
        std::ofstream(m_memory / "parameter-block-07000.bin", std::ios::binary) << damaged;
        fs::copy_file(m_original / "bin" / "bank2.bin", m_memory / "variable-area-80000.bin");
        const auto sim = Start_Simulator();
        const ToolOutput r =
            Run_Tool("pull --device 127.0.0.1:" + std::to_string(sim->Port()) + " " + Q(m_pulled));
        // The checksum values between the fixed start and end of the message are not matched.
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(r.err.starts_with("gx114 pull: the parameter block's checksum is wrong: "))
            << r.err;
        EXPECT_TRUE(r.err.ends_with("; the block is damaged and is not used; nothing was "
                                    "written\n"))
            << r.err;
        EXPECT_FALSE(fs::exists(m_pulled.parent_path()));
    }

    // A --bank1 file that does not exist. The system's reason follows "cannot be read: ", so only
    // that prefix is fixed.
    const ToolOutput missing = Run_Tool("pull --bank1 " + Q(m_temp / "none.bin") + " --bank2 " +
                                        Q(m_original / "bin" / "bank2.bin") + " " + Q(m_pulled));
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.err.starts_with("gx114 pull: " + (m_temp / "none.bin").string() +
                                        " cannot be read: "))
        << missing.err;
    // Nothing written.
    EXPECT_FALSE(fs::exists(m_pulled.parent_path()));
}

// Every malformed command line exits 2 and prints nothing on stdout. Stderr holds the reason, then
// the two usage lines.
TEST_F(PullCliTest, WrongArgumentsAreUsageErrors) {
    const std::string usage = "usage: gx114 pull --device HOST[:PORT] DIR\n"
                              "       gx114 pull --bank1 FILE --bank2 FILE DIR\n";
    // Each argument list with the reason it must give. Addresses must be dotted IPv4 with a port
    // from 1 to 65535, so a host name, port 0 and a non-numeric port are all refused.
    const struct {
        std::string args;
        std::string reason;
    } cases[] = {
        {"pull", "no folder DIR"},
        {"pull --device 127.0.0.1", "no folder DIR"},
        {"pull --device 127.0.0.1 a b", "more than one folder"},
        {"pull a", "give either --device, or both --bank1 and --bank2"},
        {"pull --bank1 x a", "give either --device, or both --bank1 and --bank2"},
        {"pull --device 127.0.0.1 --bank1 x --bank2 y a",
         "give either --device, or both --bank1 and --bank2"},
        {"pull --device 127.0.0.1 --device 127.0.0.2 a", "--device is given twice"},
        {"pull a --device", "--device needs a value"},
        {"pull --port 2008 a", "unknown option --port"},
        {"pull --device gateway.local a",
         "not a device address HOST[:PORT] (a dotted IPv4 address, a port of 1 to 65535): "
         "\"gateway.local\""},
        {"pull --device 127.0.0.1:0 a",
         "not a device address HOST[:PORT] (a dotted IPv4 address, a port of 1 to 65535): "
         "\"127.0.0.1:0\""},
        {"pull --device 127.0.0.1:x a",
         "not a device address HOST[:PORT] (a dotted IPv4 address, a port of 1 to 65535): "
         "\"127.0.0.1:x\""},
    };
    for (const auto &c : cases) {
        // Names the failing argument list in the test output.
        SCOPED_TRACE(c.args);
        const ToolOutput r = Run_Tool(c.args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "gx114 pull: " + c.reason + "\n" + usage);
    }
    // --model comes before the subcommand. A model without a device image is refused with exit 2
    // and no usage text, and the target is not made.
    const ToolOutput model = Run_Tool("--model GX121 pull --device 127.0.0.1 " + Q(m_pulled));
    EXPECT_EQ(model.exit_code, 2);
    EXPECT_EQ(model.err, "no device image is defined for GX121\n");
    EXPECT_FALSE(fs::exists(m_pulled.parent_path()));
}

// Values the device holds that an editor refuses: the documents are written as the device holds
// them, the tool says which check will refuse them.
TEST_F(PullCliTest, ValuesTheEditorsRefuseAreWarnedAbout) {
    // Only OPC_UA_Server.xml is written, with a row at position 2500. The variable check refuses
    // positions beyond 2000.
    fs::create_directories(m_original);
    std::ofstream(m_original / "OPC_UA_Server.xml")
        << "<OPC_UA_Server><OPC_UA_Server_Variables><row Enable=\"Y\" Type=\"Int16\" "
           "Position=\"2500\" Length=\"2\" Name=\"far\" ReadWrite=\"Read Only\"/>"
           "</OPC_UA_Server_Variables></OPC_UA_Server>";
    // Compiled as an older configurator did, without the check that refuses it now.
    auto image = gx::Compile_Device_Image(m_original);
    // Compile_Device_Image builds images without the check that gx114 compile runs, so the refused
    // row still compiles.
    ASSERT_TRUE(image.ok());
    // The images are written as loose files for pull's --bank1 and --bank2.
    std::ofstream(m_temp / "bank1.bin", std::ios::binary) << image->bank1;
    std::ofstream(m_temp / "bank2.bin", std::ios::binary) << image->bank2;

    const ToolOutput r = Run_Tool("pull --bank1 " + Q(m_temp / "bank1.bin") + " --bank2 " +
                                  Q(m_temp / "bank2.bin") + " " + Q(m_pulled));
    // The pull still succeeds. Values the device holds are written back as they are, with a
    // warning instead of a refusal.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The warning quotes the check's own message for the rebuilt document.
    EXPECT_EQ(r.err, "gx114 pull: warning: the variable window's check, which gx114 compile runs "
                     "too, refuses the rebuilt OPC_UA_Server.xml: Error row 1!! Position Must be "
                     "Between 0 and 2000\n");
    // Compiled without a parameter document: none is written, and the note says so.
    EXPECT_NE(r.out.find("\n  Parameters: the parameter block was compiled without a parameter "
                         "document"),
              std::string::npos)
        << r.out;
    // The count is singular for one variable, and ParGen.xml is absent from the list.
    EXPECT_NE(r.out.find("Wrote " + m_pulled.string() + ": OPC_UA_Server.xml (1 variable), "),
              std::string::npos)
        << r.out;
    // The parameter block was compiled without a parameter document, so pull writes none.
    EXPECT_FALSE(fs::exists(m_pulled / "ParGen.xml"));
    // The variable area is written exactly as read.
    EXPECT_EQ(gx::test::File_Text(m_pulled / "bin" / "bank2.bin"), image->bank2);
}

// One configuration of the pull table: its documents as a user or a script wrote them, and
// what pull must do with the images they compile to.
enum class Pulled {
    // check exits 0 on the rebuilt documents.
    Passing, // written, compiling to the same images, and the check passes
    // check exits 1, and pull's stderr holds the warning from the case's message.
    Warned,  // written, compiling to the same images; only a document the check refuses gives
             // them, and pull says which check refuses what
    Refused, // no configuration compile takes gives the images: nothing written, the reason
};

// One row of the table that EveryConfigurationComesBackOrIsRefusedWithItsReason runs.
struct PullCase {
    const char *name;
    std::string par_gen;   // the children of Par_Gen
    std::string variables; // the row elements
    Pulled outcome;
    std::string message{}; // the warning, or the start of the refusal
    // An empty text is found in any document, so cases without one check nothing here.
    std::string pulled{};  // a text the rebuilt ParGen.xml or OPC_UA_Server.xml holds
    // Refused cases set this to false, since gx114 compile would refuse their documents and never
    // write the images.
    bool checked = true;   // compiled by gx114 compile; else as an older configurator did
};

// Concatenates the UTF-8 encodings of every code point from "from" to "to", both included. For
// example, 0x80 to 0x82 gives three encoded characters, and a range with to below from gives an
// empty text.
std::string Code_Points(char32_t from, char32_t to) {
    std::string text;
    for (char32_t c = from; c <= to; ++c)
        text += gx::Utf8_Encode(c);
    return text;
}

// Values are pasted into the attributes unescaped, so callers pass markup already escaped, such as
// &amp;.
std::string Variable_Row(const std::string &type, const std::string &position,
                         const std::string &length, const std::string &name) {
    return "<row Enable=\"Y\" Type=\"" + type + "\" Position=\"" + position + "\" Length=\"" +
           length + "\" Name=\"" + name + "\" ReadWrite=\"Read/Write\" Mnemonic=\"\"/>";
}

// Opening shared by the warnings of the Warned cases. The check's own text from gx::Text follows
// it.
const std::string kRefusedBy = "the parameter window's check refuses the rebuilt ParGen.xml: ";

// Every key the compiler reads, the numbers at and beyond their ends, and texts with every
// class of byte the device stores.
std::vector<PullCase> Pull_Cases() {
    // A two-byte Int16 at position 0 that the check passes, for cases that only test the parameter
    // document.
    const std::string one_row = Variable_Row("Int16", "0", "2", "Temp");
    // Where a case expects text that differs from what it wrote, the device keeps less. A port is
    // stored in 16 bits, so 70000 comes back as 70000 − 65536 = 4464 and −1 as 65535. A
    // 40-character device name comes back as its first 31 characters, and a row with an empty Type
    // comes back with Length 0.
    return {
        {"every switch on and every address key",
         "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable><Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"
         "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS><Eth_Conn_Primary_DNS1>1"
         "</Eth_Conn_Primary_DNS1><Eth_Conn_Secondary_DNS4>9</Eth_Conn_Secondary_DNS4>"
         "<OPC_UA_Server_IP1>10</OPC_UA_Server_IP1><OPC_UA_Server_SM4>128</OPC_UA_Server_SM4>"
         "<OPC_UA_Server_EN_GAT>1</OPC_UA_Server_EN_GAT><OPC_UA_Server_GAT4>254"
         "</OPC_UA_Server_GAT4><EtherNetIP_IP4>7</EtherNetIP_IP4><EtherNetIP_SM1>0"
         "</EtherNetIP_SM1><EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT><EtherNetIP_GAT2>0"
         "</EtherNetIP_GAT2><NTP_Server_URL>pool.example</NTP_Server_URL>"
         "<NTP_Poll_Time>10000000</NTP_Poll_Time>",
         one_row, Pulled::Passing, "", "<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"},
        {"the EtherNet/IP port, which the window does not show",
         "<EtherNetIP_PORT>44818</EtherNetIP_PORT><NTP_Poll_Time>5</NTP_Poll_Time>", one_row,
         Pulled::Passing, "", "<EtherNetIP_PORT>44818</EtherNetIP_PORT>"},
        {"ports at their ends and beyond 16 bits",
         "<EtherNetIP_PORT>70000</EtherNetIP_PORT><OPC_UA_Server_Port>0</OPC_UA_Server_Port>"
         "<NTP_Poll_Time>0</NTP_Poll_Time>",
         one_row, Pulled::Passing, "", "<EtherNetIP_PORT>4464</EtherNetIP_PORT>"},
        {"a negative EtherNet/IP port",
         "<EtherNetIP_PORT>-1</EtherNetIP_PORT><OPC_UA_Server_Port>65535</OPC_UA_Server_Port>"
         "<NTP_Poll_Time>5</NTP_Poll_Time>",
         one_row, Pulled::Passing, "", "<EtherNetIP_PORT>65535</EtherNetIP_PORT>"},
        {"the port the OPC UA side must not use",
         "<OPC_UA_Server_Port>10000</OPC_UA_Server_Port><NTP_Poll_Time>5</NTP_Poll_Time>", one_row,
         Pulled::Warned, kRefusedBy + gx::Text(1136)},
        {"negative sizes",
         "<EtherNetIP_NB_Input>-3</EtherNetIP_NB_Input><EtherNetIP_NB_Output>-2147483648"
         "</EtherNetIP_NB_Output><NTP_Poll_Time>5</NTP_Poll_Time>",
         one_row, Pulled::Warned, kRefusedBy + gx::Text(1042) + "496",
         "<EtherNetIP_NB_Input>-3</EtherNetIP_NB_Input>"},
        {"a negative poll time", "<NTP_Poll_Time>-5</NTP_Poll_Time>", one_row, Pulled::Warned,
         kRefusedBy + gx::Text(1092), "<NTP_Poll_Time>-5</NTP_Poll_Time>"},
        {"typographic quotes, stored as control characters",
         "<Eth_Conn_Device_Name>Joe\xE2\x80\x99s \xE2\x80\x9CGW\xE2\x80\x9D</Eth_Conn_Device_Name>"
         "<NTP_Poll_Time>5</NTP_Poll_Time>",
         one_row, Pulled::Passing, "",
         "<Eth_Conn_Device_Name>Joe\xC4\x99s \xC4\x9CGW\xC4\x9D</Eth_Conn_Device_Name>"},
        {"characters stored as 0 inside the texts",
         "<Eth_Conn_Device_Name>d\xC4\x80x</Eth_Conn_Device_Name><NTP_Server_URL>a\xC8\x80"
         "\xF0\x9F\x98\x80"
         "b</NTP_Server_URL><NTP_Poll_Time>5</NTP_Poll_Time>",
         one_row, Pulled::Passing, "",
         "<NTP_Server_URL>a\xC4\x80\xC4\x80"
         "b</NTP_Server_URL>"},
        {"every control character",
         "<Eth_Conn_Device_Name>" + Code_Points(0x101, 0x11F) +
             "</Eth_Conn_Device_Name>"
             "<NTP_Server_URL>x" +
             Code_Points(0x101, 0x11F) +
             "</NTP_Server_URL>"
             "<NTP_Poll_Time>5</NTP_Poll_Time>",
         one_row, Pulled::Passing},
        {"markup characters, DEL, the C1 range and Latin-1",
         "<Eth_Conn_Device_Name>&amp;&lt;&gt;\"' \x7F" + Code_Points(0x80, 0x95) +
             "</Eth_Conn_Device_Name><NTP_Server_URL>" + Code_Points(0x80, 0xFF) +
             "</NTP_Server_URL><NTP_Poll_Time>5</NTP_Poll_Time>",
         Variable_Row("Byte", "0", "1", "&amp;&lt;&gt;&quot;' \x7F" + Code_Points(0x80, 0xFF)),
         Pulled::Passing},
        {"blanks only, and blanks around a text",
         "<Eth_Conn_Device_Name>   </Eth_Conn_Device_Name><NTP_Server_URL> \tx\n "
         "</NTP_Server_URL><NTP_Poll_Time>5</NTP_Poll_Time>",
         Variable_Row("Byte", "0", "1", " a&#9;b&#10;c&#13; "), Pulled::Passing, "",
         "<Eth_Conn_Device_Name>   </Eth_Conn_Device_Name>"},
        {"a device name longer than the device keeps",
         "<Eth_Conn_Device_Name>" + std::string(40, 'n') +
             "</Eth_Conn_Device_Name>"
             "<NTP_Poll_Time>5</NTP_Poll_Time>",
         one_row, Pulled::Passing, "",
         "<Eth_Conn_Device_Name>" + std::string(31, 'n') + "</Eth_Conn_Device_Name>"},
        {"an empty row that compiles as a Boolean of length 0", "<NTP_Poll_Time>5</NTP_Poll_Time>",
         one_row + "<row Enable=\"Y\" Type=\"\" Position=\"7\"/>" +
             Variable_Row("Int16", "2", "2", "Next"),
         Pulled::Passing, "", "<row Enable=\"Y\" Type=\"\" Position=\"7\" Length=\"0\""},
        {"a name stored with a control character", "<NTP_Poll_Time>5</NTP_Poll_Time>",
         Variable_Row("Byte", "0", "1", "Temp\xC4\x99"), Pulled::Refused,
         "the name of variable 1 holds the byte 0x19, which no name the variable window accepts "
         "gives",
         "", false},
        {"a name stored with a 0 inside", "<NTP_Poll_Time>5</NTP_Poll_Time>",
         Variable_Row("Byte", "0", "1",
                      "a\xC4\x80"
                      "b"),
         Pulled::Refused,
         "the name of variable 1 holds the byte 0x00, which no name the variable window accepts "
         "gives",
         "", false},
    };
}

// The table of configurations: each is either pulled, and compiling what was pulled gives the
// images the original compiled to, or refused with its reason and nothing written. What pull
// writes is always well-formed XML 1.0.
TEST_F(PullCliTest, EveryConfigurationComesBackOrIsRefusedWithItsReason) {
    // Numbers each case's folders, so no case sees files left by an earlier one.
    int k = 0;
    for (const PullCase &c : Pull_Cases()) {
        SCOPED_TRACE(c.name);
        const fs::path original = m_temp / ("original " + std::to_string(++k));
        const fs::path pulled = m_temp / ("pulled " + std::to_string(k));
        fs::create_directories(original);
        // The documents are made from the case's fragments: the children of Par_Gen and the
        // variable rows.
        gx::test::Write_Text(original / "ParGen.xml",
                             "<Par_Gen>" + c.par_gen + "</Par_Gen><!--SW_VERSION = 1.001-->");
        gx::test::Write_Text(original / "OPC_UA_Server.xml",
                             "<OPC_UA_Server><OPC_UA_Server_Variables>" + c.variables +
                                 "</OPC_UA_Server_Variables></OPC_UA_Server>");
        // Checked cases are compiled by the tool itself, so compile's check must pass first.
        if (c.checked) {
            const ToolOutput compiled = Run_Tool("compile " + Q(original));
            ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
        } else {
            // As an older configurator compiled, without today's check.
            auto image = gx::Compile_Device_Image(original);
            ASSERT_TRUE(image.ok());
            ASSERT_TRUE(gx::Write_Device_Image(*image, original).ok());
        }
        // The reference images that the pulled folder must compile back to.
        const std::string bank1 = gx::test::File_Text(original / "bin" / "bank1.bin");
        const std::string bank2 = gx::test::File_Text(original / "bin" / "bank2.bin");

        // Pull reads the images from files, so no simulator is needed for the table.
        const ToolOutput pull =
            Run_Tool("pull --bank1 " + Q(original / "bin" / "bank1.bin") + " --bank2 " +
                     Q(original / "bin" / "bank2.bin") + " " + Q(pulled));
        // A refusal must start with the case's reason and end with the fixed tail. The target
        // folder itself must not exist, since it lies directly in m_temp.
        if (c.outcome == Pulled::Refused) {
            EXPECT_EQ(pull.exit_code, 1);
            EXPECT_TRUE(pull.err.starts_with("gx114 pull: " + c.message)) << pull.err;
            EXPECT_TRUE(pull.err.ends_with("; nothing was written\n")) << pull.err;
            EXPECT_FALSE(fs::exists(pulled));
            continue;
        }
        // An unexpected refusal is reported once, and the rest of the case is skipped, since no
        // files exist to compare.
        if (pull.exit_code != 0) {
            ADD_FAILURE() << "refused: " << pull.err;
            continue;
        }
        // Passing cases must give no stderr at all, and Warned cases exactly the one warning line.
        EXPECT_EQ(pull.err, c.outcome == Pulled::Warned ? "gx114 pull: warning: " + c.message + "\n"
                                                        : std::string());
        // Both documents are joined so that one search covers them.
        const std::string documents = gx::test::File_Text(pulled / "ParGen.xml") +
                                      gx::test::File_Text(pulled / "OPC_UA_Server.xml");
        // nullopt means neither document holds a character that XML 1.0 forbids, even when the
        // device stored control characters.
        EXPECT_EQ(gx::Xml10_Forbidden_Character(documents), std::nullopt) << documents;
        EXPECT_NE(documents.find(c.pulled), std::string::npos) << documents;

        // The rebuilt folder passes the check only for Passing cases. Warned cases hold values
        // that the check refuses.
        const ToolOutput check = Run_Tool("check " + Q(pulled));
        EXPECT_EQ(check.exit_code, c.outcome == Pulled::Passing ? 0 : 1) << check.out;
        // Compiling overwrites the bin files pull wrote. They must equal the images the original
        // compiled to.
        const ToolOutput compile = Run_Tool("compile " + Q(pulled));
        EXPECT_EQ(compile.exit_code, 0) << compile.err;
        EXPECT_EQ(gx::test::File_Text(pulled / "bin" / "bank1.bin"), bank1);
        EXPECT_EQ(gx::test::File_Text(pulled / "bin" / "bank2.bin"), bank2);
    }
}

} // namespace
