/*
 * Runs the gx114 tool through Run_Tool and compares its exact stdout, stderr and exit code for two
 * commands: check on fixture folders, and eds-connections on sample EDS files and on files written
 * into a temporary folder. Exit code 0 means success, 1 means the document failed or could not be
 * read, and 2 means the arguments were wrong. The large and oversized inputs are written while the
 * test runs rather than stored as fixtures.
 */
#include "common/file_io.h"
#include "run_tool.h"
#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using gx::test::Run_Tool;
using gx::test::ToolOutput;

// Builds the path of a check fixture folder; for example Fixture("ethernetip-pass") gives
// GX_TEST_DATA_DIR + "/check/ethernetip-pass".
std::string Fixture(const std::string &name) {
    return std::string(GX_TEST_DATA_DIR) + "/check/" + name;
}

// Sample EDS files sit in their own folder, apart from the check fixtures.
fs::path Sample(const std::string &name) {
    return fs::path(GX_TEST_DATA_DIR) / "ethernetip-eds" / name;
}

TEST(EtherNetIPCheckCommand, PassingAndFailingDocuments) {
    const ToolOutput pass = Run_Tool("check " + Fixture("ethernetip-pass"));
    EXPECT_EQ(pass.exit_code, 0);
    EXPECT_EQ(pass.out, "EtherNetIP_Master_Rules.xml: OK\n");
    const ToolOutput fail = Run_Tool("check " + Fixture("ethernetip-fail"));
    EXPECT_EQ(fail.exit_code, 1);
    EXPECT_EQ(fail.out, "EtherNetIP_Master_Rules.xml: Error row 1!! Dimension Header O > T must "
                        "be between 0 and 7. Default Value 4\n");
}

TEST(EdsConnectionsCommand, ListsTheRowsOfTheChooser) {
    // The path is wrapped in single quotes so that a path holding spaces stays one argument of the
    // command line.
    const ToolOutput r =
        Run_Tool("eds-connections '" + Sample("FusionCoreEnIP.eds").string() + "'");
    // Streaming r.err shows the tool's complaint when the exit code is not the expected one.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The rows as the chooser shows them: names and helps without the file's quotation marks.
    EXPECT_EQ(r.out,
              "Connection1\tExclusive Owner\tExclusive Owner connection with "
              "configuration\t151\t150\t151\t100\tDefault\tDefault\n"
              "Connection2\tInput Only\tInput Only connection\t151\t152\t151\t100\t3\t"
              "Default\n"
              "Connection3\tListen Only\tListen Only connection\t151\t153\t151\t100\t3\t"
              "Default\n");
    const ToolOutput demo = Run_Tool("eds-connections '" + Sample("demo.eds").string() + "'");
    // In demo.eds the help column is empty and the name keeps its trailing space, yet every field
    // is still separated by a tab.
    EXPECT_EQ(demo.out, "Connection1\tExclusive Owner \t\t1\t2\t1\t3\tDefault\tDefault\n");
}

class EdsConnectionsFiles : public ::testing::Test {
protected:
    // Each test of this fixture gets its own temporary folder, named with this prefix.
    const gx::test::TempDir dir{"gx_cli_eds"};
};

TEST_F(EdsConnectionsFiles, NothingDecodesAndUsage) {
    // A file with a Device section and no Connection Manager has nothing to list, so stdout is
    // empty, the reason goes to stderr and the exit code is 1.
    std::ofstream(dir / "none.eds") << "[Device]\nVendName = \"x\";\n";
    const ToolOutput none = Run_Tool("eds-connections '" + (dir / "none.eds").string() + "'");
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "Error!! No Valid Connection found\n");
    // A missing file is a read failure with exit 1, while a wrong count of arguments, none or two,
    // is a usage error with exit 2.
    EXPECT_EQ(Run_Tool("eds-connections '" + (dir / "missing.eds").string() + "'").exit_code, 1);
    EXPECT_EQ(Run_Tool("eds-connections").exit_code, 2);
    EXPECT_EQ(Run_Tool("eds-connections a b").exit_code, 2);
}

// A 50 MB file of binary noise with one good entry at its end: the entry is found, nothing
// hangs.
TEST_F(EdsConnectionsFiles, LargeBinaryFile) {
    {
        std::ofstream out(dir / "big.eds", std::ios::binary);
        // One 1 MiB block, written 50 times, makes the 50 MiB of noise.
        std::string block(1 << 20, '\0');
        for (std::size_t k = 0; k < block.size(); ++k)
            block[k] = static_cast<char>((k * 2654435761u) >> 13);
        for (int k = 0; k < 50; ++k)
            out << block;
        // The connection section comes after all the noise, so the tool must scan past 50 MiB to
        // reach it, which is still under the 64 MiB read limit tested next.
        out << "\n[Connection Manager]\nConnection1 = 0x1, 0x0405, , , , , , , , , , , \"Big\", "
               "\"\", \"20 04 24 01 2C 02 2C 03\";\n";
    }
    const ToolOutput r = Run_Tool("eds-connections '" + (dir / "big.eds").string() + "'");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "Connection1\tBig\t\t1\t2\t1\t3\tDefault\tDefault\n");
}

// Above the limit on what the program reads, the file is refused before any of it is read
// (a sparse file: no disk is used), with the reason, not read into memory.
TEST_F(EdsConnectionsFiles, FileAboveTheReadLimitIsRefused) {
    const fs::path path = dir / "huge.eds";
    // The file starts with a valid section header, so the refusal can only come from its size.
    std::ofstream(path) << "[Connection Manager]\n";
    // Extending the file to one byte past gx::kMaxReadFileSize gives the smallest size that is
    // refused.
    fs::resize_file(path, gx::kMaxReadFileSize + 1);
    const ToolOutput r = Run_Tool("eds-connections '" + path.string() + "'");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    // The message names the path and the limit, and stdout stays empty.
    EXPECT_EQ(r.err, path.string() + " cannot be read: the file is too large (more than 64 MiB)\n");
}

} // namespace
