// --help and --version of the four programs: each prints its usage from its table and the one
// version of the build, on standard output, exit code 0.
#include "run_tool.h"

#include "cli/commands.h"
#include "usage/usage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace gx {
namespace {

using test::Quoted;
using test::Run_Command;
using test::ToolOutput;

struct Program {
    const char *name;
    std::string path;
    usage::ProgramUsage (*usage)(); // null: gx114, whose help is its command list
    std::string version;
};

std::vector<Program> Programs() {
    std::vector<Program> programs = {
        {"gx114", GX114_TOOL, nullptr, "SWGX114 1.001\n"},
        {"gx114-sim", GX_SIMULATOR, usage::Simulator_Usage, "gx114-sim 1.001\n"},
        {"Ethernet_Update", GX_UPLOADER, usage::Uploader_Usage, "Ethernet_Update 1.001\n"},
    };
#ifdef GX_CONFIGURATOR
    programs.push_back({"gx114-configurator", GX_CONFIGURATOR, usage::Configurator_Usage,
                        "gx114-configurator 1.001\n"});
#endif
    return programs;
}

// The program run as from a console without any display: the configurator must answer before
// it would need one.
ToolOutput Run_Program(const Program &program, const std::string &args) {
    return Run_Command("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                       Quoted(program.path) + " " + args);
}

class ProgramsCliTest : public ::testing::TestWithParam<Program> {};

INSTANTIATE_TEST_SUITE_P(All, ProgramsCliTest, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<Program> &info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

TEST_P(ProgramsCliTest, VersionIsTheBuildsVersion) {
    const Program &program = GetParam();
    const ToolOutput r = Run_Program(program, "--version");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, program.version);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(" " + std::string(usage::Version()) + "\n"), std::string::npos);
}

TEST_P(ProgramsCliTest, HelpIsTheUsageTable) {
    const Program &program = GetParam();
    const ToolOutput r = Run_Program(program, "--help");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("usage: " + std::string(program.name) + " ")) << r.out;
    if (program.usage == nullptr)
        return; // gx114's own help is tested with its commands
    std::ostringstream expected;
    usage::Print_Help(program.usage(), expected);
    EXPECT_EQ(r.out, expected.str());
    EXPECT_EQ(Run_Program(program, "-h").out, r.out);
    // Every option of the table is in it.
    for (const usage::UsageEntry &option : program.usage().options)
        EXPECT_NE(r.out.find("\n  " + option.synopsis + " "), std::string::npos) << option.synopsis;
    // ... and its usage lines name every option but --help and --version.
    const std::string usage_lines = r.out.substr(0, r.out.find("\noptions:"));
    for (const usage::UsageEntry &option : program.usage().options) {
        const std::string name = option.synopsis.substr(0, option.synopsis.find(' '));
        if (name != "--help" && name != "--version")
            EXPECT_NE(usage_lines.find(name), std::string::npos) << name << " in\n" << usage_lines;
    }
}

TEST_P(ProgramsCliTest, HelpThatCannotBeWrittenIsAFailure) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    for (const char *option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const ToolOutput r = Run_Program(GetParam(), std::string(option) + " >/dev/full");
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(": the output cannot be written"), std::string::npos) << r.err;
    }
}

// The usage errors of the simulator and the uploader: their synopsis, as --help begins.
TEST(ProgramsUsageErrorTest, SimulatorAndUploaderUsageErrorsAreUnchanged) {
    const ToolOutput sim = Run_Command(Quoted(GX_SIMULATOR) + " --frobnicate");
    EXPECT_EQ(sim.exit_code, 2);
    EXPECT_EQ(sim.err,
              "usage: gx114-sim [--bind ADDR] [--port N] [--dir FOLDER] [--port-file FILE]\n"
              "                 [--idle-exit SECONDS] [--drop N] [--identity TEXT]\n"
              "                 [--session-timeout SECONDS] [--verbose] [--opcua-port N]\n"
              "                 [--restart-after-store N] [--exit-after-stores N]\n"
              "                 [--no-area-query] [--bad-area-query KIND]\n"
              "       gx114-sim --decode FOLDER\n");
    EXPECT_EQ(sim.out, "");
    const ToolOutput uploader = Run_Command(Quoted(GX_UPLOADER) + " one two");
    EXPECT_EQ(uploader.exit_code, 2);
    EXPECT_EQ(uploader.err, "usage: Ethernet_Update [JOB_FILE]\n");
    // A job file is still read as before.
    const ToolOutput missing = Run_Command(Quoted(GX_UPLOADER) + " /nonexistent/job.xml");
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.out.find("@GX failed 0 0 cannot read the job file"), std::string::npos)
        << missing.out;
}

} // namespace
} // namespace gx
