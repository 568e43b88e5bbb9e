#include "run_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using gx::test::Quoted;
using gx::test::Run_Tool;
using gx::test::ToolOutput;

// A command that reads a document of the configuration beside the one it works on: when that
// document exists but cannot be read, the command says which and why, and stops (exit 1)
// without writing, instead of going on with defaults as if the document were missing.
struct UnreadableCase {
    const char *name;
    const char *broken;                            // the document made unreadable
    std::function<void(const fs::path &)> breaker; // how
    std::function<std::string(const fs::path &dir)> command;
    const char *written; // the file the command must not write or change
};

void Malformed(const fs::path &path) {
    std::ofstream(path, std::ios::binary) << "<ParGen><BACnet_Type>0</BACnet_Ty";
}
void Looped(const fs::path &path) {
    fs::remove(path);
    fs::create_symlink(path.filename(), path);
}
void A_Folder(const fs::path &path) {
    fs::remove(path);
    fs::create_directory(path);
}

std::string Export_Ede(const fs::path &dir) {
    return "export ede " + Quoted(dir.string()) + " " + Quoted((dir / "plant.csv").string());
}
std::string Import_Dmx(const fs::path &dir) {
    return "table import " + Quoted(dir.string()) + " DMX_Default_Values.xml " +
           Quoted((dir / "dmx.csv").string());
}

class UnreadableDocumentTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableDocumentTest, TheCommandNamesTheDocumentAndWritesNothing) {
    const UnreadableCase &c = GetParam();
    const gx::test::TempDir dir("gx_unreadable");
    for (const auto &entry :
         fs::directory_iterator(fs::path(GX_TEST_DATA_DIR) / "check/bacnet-pass"))
        fs::copy_file(entry.path(), dir / entry.path().filename());
    // Two channels the import would place beyond a channel count it could not read.
    std::ofstream(dir / "dmx.csv", std::ios::binary) << "Default_Value,Mnemonic\r\n1,a\r\n2,b\r\n";
    c.breaker(dir / c.broken);
    const bool existed = fs::exists(dir / c.written);

    const ToolOutput r = Run_Tool(c.command(dir.path()));
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.err.find(c.broken), std::string::npos) << r.err;
    EXPECT_EQ(fs::exists(dir / c.written), existed) << c.written;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableDocumentTest,
    ::testing::Values(
        UnreadableCase{"EdeMalformedParameters", "ParGen.xml", Malformed, Export_Ede, "plant.csv"},
        UnreadableCase{"EdeLoopedParameters", "ParGen.xml", Looped, Export_Ede, "plant.csv"},
        UnreadableCase{"EdeParametersAreAFolder", "ParGen.xml", A_Folder, Export_Ede, "plant.csv"},
        UnreadableCase{"EdeLoopedServerObjects", "BACnet_Slave.xml", Looped, Export_Ede,
                       "plant.csv"},
        UnreadableCase{"DmxImportMalformedParameters", "ParGen.xml", Malformed, Import_Dmx,
                       "DMX_Default_Values.xml"}),
    [](const ::testing::TestParamInfo<UnreadableCase> &info) { return info.param.name; });

} // namespace
