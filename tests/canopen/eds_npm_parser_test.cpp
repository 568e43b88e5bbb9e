// The generated data sheet loaded by the EDS parser of the npm package "canopen", the reader
// that CANopen masters built on it use (tools/checkers, installed by tools/bootstrap.sh). The
// test runs wherever Node.js is installed and is skipped only where it is not.

#include "canopen/eds_export.h"
#include "canopen_documents.h"
#include "support/node_script.h"
#include "support/temp_dir.h"
#include "common/file_io.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace gx {
namespace {

namespace fs = std::filesystem;

// Result of one Node.js run; exit_code stays -1 when the pipe cannot be opened or the process does
// not exit normally.
struct NodeOutput {
    int exit_code = -1;
    std::string text; // standard output and error
};

// Runs the Node program through the shell with standard error merged into standard output by 2>&1,
// reading the pipe in 64 KiB chunks until end of file; args reach the shell unchanged, so callers
// quote their own paths.
NodeOutput Run_Node(const std::string &args) {
    NodeOutput result;
    FILE *pipe =
        ::popen((test::Shell_Quote(test::Node_Program().string()) + " " + args + " 2>&1").c_str(),
                "r");
    if (pipe == nullptr)
        return result;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.text.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status; only a normal exit yields a real exit code, while a process
    // ended by a signal keeps -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Upper-case hex, zero-padded to at least digits characters, with no padding when digits is 0:
// Hex(0x2000, 4) is "2000", Hex(26) is "1A".
std::string Hex(unsigned long value, int digits = 0) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*lX", digits, value);
    return text;
}

// Builds the expected output line for one variable entry, e.g. Entry(0x1600, 1, 7, "ro",
// 0x70000108) gives "1600sub1 type=0x7 data=0x7 access=ro value=0x70000108".
std::string Entry(int index, int sub, int data_type, const char *access, unsigned long value) {
    return Hex(static_cast<unsigned long>(index), 4) + "sub" +
           Hex(static_cast<unsigned long>(sub)) + " type=0x7 data=0x" +
           Hex(static_cast<unsigned long>(data_type)) + " access=" + access + " value=0x" +
           Hex(value);
}

class EdsNpmParserTest : public ::testing::Test {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
    const test::TempDir m_temp{"gx_eds_npm_parser"};
    const fs::path dir = m_temp.path();
};

TEST_F(EdsNpmParserTest, FullConfigurationLoadsWithEveryObject) {
    // GX_CHECKERS_DIR is a build-time path; when Node_Checker_Missing returns a reason, the test
    // is skipped instead of failed.
    const fs::path checkers = GX_CHECKERS_DIR;
    if (const std::string why = test::Node_Checker_Missing(checkers, "canopen"); !why.empty())
        GTEST_SKIP() << why;

    // 30 receive and 30 transmit PDOs of every size; both SDO server tables full, with
    // sub-indexes up to 250 (0xFA) and every value size.
    std::vector<test::PdoRow> receive, transmit;
    // Receive COB-IDs are written in hex with sizes cycling 1 to 8, transmit COB-IDs in decimal
    // with sizes 8 down to 1, so both number forms and every size reach the exporter.
    for (int k = 0; k < 30; ++k) {
        receive.push_back({"0x" + Hex(0x200 + k), std::to_string(k % 8 + 1)});
        transmit.push_back({std::to_string(0x180 + k), std::to_string(8 - k % 8)});
    }
    std::vector<test::SdoRow> read, write;
    const char *sizes[] = {"1", "2", "4"};
    // Each table gets 500 rows over two indexes: r / 250 picks the index and r % 250 + 1 the
    // sub-index 1 to 250. Read rows use hex indexes and decimal sub-indexes, write rows the
    // reverse, and sizes cycle through 1, 2, 4.
    for (int r = 0; r < 500; ++r) {
        read.push_back({"0x" + Hex(0x2000 + r / 250), std::to_string(r % 250 + 1), sizes[r % 3]});
        write.push_back({std::to_string(0x3000 + r / 250), "0x" + Hex(r % 250 + 1), sizes[r % 3]});
    }
    ASSERT_TRUE(
        Write_File_Atomic(dir / "PDO_CANopen.xml", test::PDO_Document(receive, transmit)).ok());
    ASSERT_TRUE(
        Write_File_Atomic(dir / "SDO_Server_CANopen.xml", test::SDO_Server_Document(read, write))
            .ok());
    const fs::path eds = dir / "full.eds";
    const auto written = Write_EDS_File(dir, eds, {.year = 2026, .month = 1, .day = 2});
    ASSERT_TRUE(written.ok()) << written.error();

    const NodeOutput out =
        Run_Node("'" + (checkers / "eds_dump.js").string() + "' '" + eds.string() + "'");
    ASSERT_EQ(out.exit_code, 0) << out.text;
    // The output lines go into a set, so the checks ignore order and only require each expected
    // line to appear somewhere.
    std::set<std::string> lines;
    std::istringstream stream(out.text);
    for (std::string line; std::getline(stream, line);)
        lines.insert(line);

    std::vector<std::string> expected = {"device NrOfRXPDO=30 NrOfTXPDO=30 ProductNumber=109"};
    for (int k = 0; k < 30; ++k) {
        for (const bool rx : {true, false}) {
            // For PDO k, the communication object is 0x1400 + k (receive) or 0x1800 + k
            // (transmit), the mapping object 0x200 above it, and the data object 0x7000 + k or
            // 0x7050 + k. Transmit k = 29 gives 0x181D, 0x1A1D and 0x706D.
            const unsigned long cob = rx ? 0x200 + k : 0x180 + k;
            const int size = rx ? k % 8 + 1 : 8 - k % 8;
            const int communication = (rx ? 0x1400 : 0x1800) + k;
            const int mapping = communication + 0x200;
            const int data = (rx ? 0x7000 : 0x7050) + k;
            std::string mapped;
            for (int j = 1; j <= size; ++j) {
                mapped += (j > 1 ? "," : "") + Hex(static_cast<unsigned long>(data), 4) + "sub" +
                          std::to_string(j);
                // A mapping entry packs the data index into the top 16 bits, the byte number j
                // into the next byte and 8 into the low byte, so index 0x7000 with j 1 gives
                // 0x70000108.
                expected.push_back(Entry(mapping, j, 7, "ro",
                                         static_cast<unsigned long>(data) << 16 | j << 8 | 8));
                // Data bytes have type 5 and access rww for receive or rwr for transmit.
                expected.push_back(Entry(data, j, 5, rx ? "rww" : "rwr", 0));
            }
            expected.push_back(std::string(rx ? "rpdo" : "tpdo") + " cob=0x" + Hex(cob) +
                               " size=" + std::to_string(size) + " mapped=" + mapped);
            expected.push_back(Entry(communication, 1, 7, "rw", cob));
            expected.push_back(Entry(communication, 2, 5, "rw", 0xFE));
            expected.push_back(Entry(mapping, 0, 5, "ro", static_cast<unsigned long>(size)));
            // Sub 0 of a data object holds the size, read-only for receive and read-write for
            // transmit.
            expected.push_back(
                Entry(data, 0, 5, rx ? "ro" : "rw", static_cast<unsigned long>(size)));
        }
    }
    for (int r = 0; r < 500; ++r) {
        // Sizes 1, 2, 4 (r % 3 of 0, 1, 2) map to data types 5, 6, 7; read-table entries are ro
        // and write-table entries rw.
        const int data_type = r % 3 == 0 ? 5 : r % 3 == 1 ? 6 : 7;
        expected.push_back(Entry(0x2000 + r / 250, r % 250 + 1, data_type, "ro", 0));
        expected.push_back(Entry(0x3000 + r / 250, r % 250 + 1, data_type, "rw", 0));
    }
    // Each of the four SDO objects is an array (type 0x9) with 251 sub-entries, sub 0 to 250,
    // whose sub 0 holds 250, the largest sub-index.
    for (int index : {0x2000, 0x2001, 0x3000, 0x3001}) {
        expected.push_back(Hex(static_cast<unsigned long>(index), 4) + " type=0x9 sub=251");
        expected.push_back(Entry(index, 0, 5, "ro", 250));
    }
    // Only the first ten missing lines are reported, so a broken export does not flood the log,
    // while missing still counts every one of them.
    int missing = 0;
    for (const std::string &line : expected)
        if (!lines.contains(line) && ++missing <= 10)
            ADD_FAILURE() << "the parser did not give: " << line;
    EXPECT_EQ(missing, 0);
}

// Data sheets written by other tools: the parser that checks ours must load the field's files,
// or a pass of our export would say nothing. Its one refusal is a limit pair that is reversed.
TEST(EdsNpmParser, LoadsTheDataSheetsOfOtherTools) {
    const fs::path checkers = GX_CHECKERS_DIR;
    if (const std::string why = test::Node_Checker_Missing(checkers, "canopen"); !why.empty())
        GTEST_SKIP() << why;
    // Each sample file with the exit code and first output line expected; only the text up to the
    // first newline is compared.
    struct Case {
        const char *file;
        int exit_code;
        const char *first_line;
    };
    const Case cases[] = {
        {"DS301_profile.eds", 0, "device NrOfRXPDO=4 NrOfTXPDO=4 ProductNumber="},
        {"demoDevice.eds", 0, "device NrOfRXPDO=4 NrOfTXPDO=4 ProductNumber=1"},
        {"e35.eds", 0, "device NrOfRXPDO=4 NrOfTXPDO=4 ProductNumber=25"},
        {"sample.eds", 1, "EdsError: highLimit may not be less lowLimit"},
    };
    for (const Case &c : cases) {
        const fs::path file = fs::path(GX_TEST_DATA_DIR) / "canopen-eds" / c.file;
        const NodeOutput out = Run_Node(test::Shell_Quote((checkers / "eds_dump.js").string()) +
                                        " " + test::Shell_Quote(file.string()));
        EXPECT_EQ(out.exit_code, c.exit_code) << c.file << "\n" << out.text;
        EXPECT_EQ(out.text.substr(0, out.text.find('\n')), c.first_line) << c.file;
    }
}

} // namespace
} // namespace gx
