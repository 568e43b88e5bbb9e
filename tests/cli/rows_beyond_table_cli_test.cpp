// OPC UA variable rows beyond the table's 250: the check judges only the table's rows, so a row
// after them that the device would serve is refused by check, compile and the NodeSet export,
// naming the row; rows after them that the device does not serve stay a note and compile
// without them. Run end to end with the built tool: check, compile, decode.
#include "run_tool.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::Quoted;
using test::Run_Tool;
using test::TempDir;
using test::ToolOutput;

std::string Row(const std::string &enable, const std::string &type, const std::string &position,
                const std::string &length, const std::string &name) {
    return "<row Enable=\"" + enable + "\" Type=\"" + type + "\" Position=\"" + position +
           "\" Length=\"" + length + "\" Name=\"" + name +
           "\" ReadWrite=\"Read Only\" Mnemonic=\"\"/>";
}

// 250 valid rows (one byte each at 0 .. 249), then `beyond`.
std::string Document(const std::vector<std::string> &beyond, const std::string &before = {}) {
    std::string rows;
    for (int i = 0; i < 250; ++i)
        rows += Row("Y", "Byte", std::to_string(i), "1", "v" + std::to_string(i + 1));
    for (const std::string &row : beyond)
        rows += row;
    return before + "<OPC_UA_Server><OPC_UA_Server_Variables>" + rows +
           "</OPC_UA_Server_Variables></OPC_UA_Server><!--SW_VERSION = 1.001-->";
}

const std::string kRow251Refused =
    "Error row 251!! The table holds 250 rows and its check ends there, but this row of the "
    "document after them is enabled: the device would serve it unchecked. Set its Enable to N "
    "in the document, or open the window and answer No when it asks to keep the rows after row "
    "250.";

struct BeyondCase {
    const char *name;
    std::vector<std::string> beyond;
    // The check's first line; empty: the document passes with the note about the kept rows.
    std::string failure;
    int compiled_variables; // when it passes
};

class RowsBeyondTheTable : public ::testing::TestWithParam<BeyondCase> {};

TEST_P(RowsBeyondTheTable, ReachTheDeviceOnlyWhenTheDeviceDoesNotServeThem) {
    const BeyondCase &c = GetParam();
    const TempDir dir("gx_cli_rows_beyond");
    test::Write_Text(dir / "OPC_UA_Server.xml", Document(c.beyond));
    const std::string folder = Quoted(dir.path().string());

    const ToolOutput checked = Run_Tool("check " + folder);
    const ToolOutput compiled = Run_Tool("compile " + folder);
    const ToolOutput decoded = Run_Tool("decode " + folder);
    const ToolOutput exported =
        Run_Tool("export nodeset " + folder + " " + Quoted((dir / "nodes.xml").string()));
    if (!c.failure.empty()) {
        // Refused with the row named, and no note that the rows are kept as if that were all.
        EXPECT_EQ(checked.out, "OPC_UA_Server.xml: " + c.failure + "\n");
        EXPECT_EQ(checked.exit_code, 1);
        EXPECT_EQ(compiled.exit_code, 1);
        EXPECT_NE(compiled.err.find(c.failure), std::string::npos) << compiled.err;
        EXPECT_FALSE(fs::exists(dir / "bin" / "bank2.bin"));
        EXPECT_EQ(decoded.exit_code, 1);
        EXPECT_NE(exported.exit_code, 0);
        EXPECT_NE(exported.err.find(c.failure), std::string::npos) << exported.err;
        return;
    }
    EXPECT_EQ(checked.exit_code, 0) << checked.out;
    EXPECT_EQ(checked.out.substr(0, checked.out.find('\n') + 1), "OPC_UA_Server.xml: OK\n");
    EXPECT_NE(checked.out.find("cannot be edited here"), std::string::npos) << checked.out;
    EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
    EXPECT_EQ(decoded.exit_code, 0) << decoded.err;
    // The last variable of the image is row 250's, whatever the rows after it hold.
    EXPECT_NE(decoded.out.find("\n  250  Byte         249 "), std::string::npos) << decoded.out;
    EXPECT_EQ(decoded.out.find("\n  251 "), std::string::npos) << decoded.out;
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowsBeyondTheTable,
    ::testing::Values(
        // The document: a row at 5000, then one the check would refuse three times.
        BeyondCase{"ServedRowsAreRefusedByTheFirst",
                   {Row("Y", "Int16", "5000", "2", "x251"), Row("Y", "int16", "-3", "77", "v1")},
                   kRow251Refused,
                   0},
        // Even a row the check would pass, had the table room for it.
        BeyondCase{"AValidServedRowIsRefusedToo", {Row("Y", "Byte", "250", "1", "v251")},
                   kRow251Refused, 0},
        // The first served row is named, not the first row beyond.
        BeyondCase{"TheFirstServedRowIsNamed",
                   {Row("N", "Int16", "5000", "2", "a"), Row("Y", "Byte", "250", "1", "b")},
                   "Error row 252!! The table holds 250 rows and its check ends there, but this "
                   "row of the document after them is enabled: the device would serve it "
                   "unchecked. Set its Enable to N in the document, or open the window and answer "
                   "No when it asks to keep the rows after row 250.",
                   0},
        // Rows the device does not serve ("N", "y", none) never reach the image.
        BeyondCase{"RowsTheDeviceDoesNotServePass",
                   {Row("N", "Int16", "5000", "2", "a"), Row("y", "int16", "-3", "77", "v1"),
                    "<row Type=\"Byte\" Position=\"9999\"/>"},
                   "",
                   250}),
    [](const auto &info) { return std::string(info.param.name); });

// The compiler takes the rows of the element named OPC_UA_Server; the editor the first node
// of the document. Where they differ (a comment before the root), the rows the device would
// take are checked all the same.
TEST(RowsTheEditorDoesNotShow, AreCheckedBeforeTheyReachTheDevice) {
    const TempDir dir("gx_cli_rows_unshown");
    test::Write_Text(dir / "OPC_UA_Server.xml",
                     "<!--note--><OPC_UA_Server><OPC_UA_Server_Variables>" +
                         Row("Y", "Int16", "5000", "2", "a") +
                         "</OPC_UA_Server_Variables></OPC_UA_Server>");
    const std::string folder = Quoted(dir.path().string());
    const ToolOutput checked = Run_Tool("check " + folder);
    EXPECT_EQ(checked.out,
              "OPC_UA_Server.xml: Error row 1!! Position Must be Between 0 and 2000\n");
    EXPECT_EQ(checked.exit_code, 1);
    EXPECT_EQ(Run_Tool("compile " + folder).exit_code, 1);
    EXPECT_FALSE(fs::exists(dir / "bin" / "bank2.bin"));
}

} // namespace
} // namespace gx
