/*
 * Runs gx114 check and export eds on the CANopen sample folders and on one-document folders
 * written per test. check lists SDO_Server_CANopen, SDO_Client_CANopen and PDO_CANopen in that
 * order. export eds writes the data sheet only when these documents pass. Otherwise it prints on
 * stderr the same message check shows, after the EDS refusal prefix, and leaves no file. The
 * parameterised suite holds the two commands to that agreement case by case.
 */
#include "canopen/canopen_documents.h"
#include "run_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using gx::test::File_Text;
using gx::test::Run_Tool;
using gx::test::ToolOutput;

std::string Fixture(const std::string &name) {
    return std::string(GX_TEST_DATA_DIR) + "/check/" + name;
}

TEST(CANopenCheckCommand, PassingDocumentsInDocumentOrder) {
    const ToolOutput r = Run_Tool("check " + Fixture("canopen-pass"));
    EXPECT_EQ(r.exit_code, 0);
    // The order is not alphabetical: the server table comes first, then the client, then the PDOs.
    EXPECT_EQ(r.out, "SDO_Server_CANopen.xml: OK\n"
                     "SDO_Client_CANopen.xml: OK\n"
                     "PDO_CANopen.xml: OK\n");
}

TEST(CANopenCheckCommand, FailingDocumentsShowTheEditorsMessages) {
    const ToolOutput r = Run_Tool("check " + Fixture("canopen-fail"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "SDO_Server_CANopen.xml: Error!! Same Index and SubIndex in row 1 of SDO in "
                     "Read and row 2 of SDO in Write\n"
                     "SDO_Client_CANopen.xml: Error row 2!! [SDO Write] N Byte must be 1 or 2 or "
                     "4\n"
                     "PDO_CANopen.xml: Error row 2!! [Receive PDO] Address Byte2 must be between 0 "
                     "and 1499\n");
}

class ExportEdsCommand : public ::testing::Test {
protected:
    const gx::test::TempDir out_dir{"gx_export_eds"};
    fs::path target = out_dir / "gateway.eds";
};

TEST_F(ExportEdsCommand, WritesTheDataSheetOfTheFolder) {
    const ToolOutput r = Run_Tool("export eds " + Fixture("canopen-pass") + " " + target.string());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string eds = File_Text(target);
    // The FileName entry is fixed and does not follow the target's name, gateway.eds.
    EXPECT_TRUE(eds.starts_with("[FileInfo]\r\nFileName=OPC_UA_Server_CANopen.eds\r\n"));
    // The sample gives two receive PDOs and one transmit PDO, and one manufacturer-specific object
    // at index 0x2000.
    EXPECT_NE(eds.find("NrOfRXPDO=2\r\nNrOfTXPDO=1\r\n"), std::string::npos);
    EXPECT_NE(eds.find("[ManufacturerObjects]\r\nSupportedObjects=1\r\n1=0x2000\r\n"),
              std::string::npos);
    // [1800sub1] is the first transmit PDO's COB-ID: an UNSIGNED32 (DataType 0x0007) written as
    // eight hex digits, e.g. 0x181 as 0x00000181.
    EXPECT_NE(eds.find("[1800sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\n"
                       "DataType=0x0007\r\nAccessType=rw\r\nDefaultValue=0x00000181\r\n"),
              std::string::npos);
}

TEST_F(ExportEdsCommand, FailureIsTheMessageAndNoFile) {
    const ToolOutput r = Run_Tool("export eds " + Fixture("canopen-fail") + " " + target.string());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Error!! The EDS file was not written, document PDO_CANopen.xml: Error row "
                     "2!! [Receive PDO] Address Byte2 must be between 0 and 1499\n");
    // A refused export leaves no file at the target.
    EXPECT_FALSE(fs::exists(target));
}

// Exit 2 for a missing target argument or for a folder that does not exist, and no file in either
// case.
TEST_F(ExportEdsCommand, UsageErrors) {
    EXPECT_EQ(Run_Tool("export eds").exit_code, 2);
    EXPECT_EQ(Run_Tool("export eds " + Fixture("canopen-pass")).exit_code, 2);
    EXPECT_EQ(Run_Tool("export eds " + Fixture("none-such") + " " + target.string()).exit_code, 2);
    EXPECT_FALSE(fs::exists(target));
}

// `gx114 check` and `gx114 export eds` judge the documents of the data sheet alike: what the
// check lets pass is exported, and a refusal is the same message from both. Each case is the
// smallest folder that shows it.
struct EdsAgreementCase {
    // Test name suffix given by the instantiation's name generator.
    const char *name;
    // File name inside the fresh folder; it is also the name both commands print.
    const char *file;
    // Exact bytes written to that file.
    std::string document;
    std::string failure; // empty: passes both
};

class EdsAgreementTest : public ::testing::TestWithParam<EdsAgreementCase> {};

// Both commands run on the same one-document folder, so any difference between them comes from how
// each one judges it.
TEST_P(EdsAgreementTest, CheckAndExportAgree) {
    const gx::test::TempDir dir("gx_cli_eds_agree");
    // Binary mode writes the bytes as given, with no line-end translation.
    std::ofstream(dir / GetParam().file, std::ios::binary) << GetParam().document;
    const ToolOutput checked = Run_Tool("check " + dir.path().string());
    const fs::path target = dir / "out.eds";
    const ToolOutput exported =
        Run_Tool("export eds " + dir.path().string() + " " + target.string());
    const std::string name = GetParam().file;
    // A passing case needs only OK from check and a written file from export; the exit code of
    // check is not looked at here.
    if (GetParam().failure.empty()) {
        EXPECT_EQ(checked.out, name + ": OK\n");
        EXPECT_EQ(exported.exit_code, 0) << exported.err;
        EXPECT_TRUE(fs::exists(target));
        return;
    }
    EXPECT_EQ(checked.exit_code, 1);
    // The failure first (warning lines about the same document may follow it).
    EXPECT_TRUE(checked.out.starts_with(name + ": " + GetParam().failure + "\n")) << checked.out;
    EXPECT_EQ(exported.exit_code, 1);
    // Export prints the check's message after its own prefix, e.g. "Error!! The EDS file was not
    // written, document PDO_CANopen.xml: " followed by the row error.
    EXPECT_EQ(exported.err, "Error!! The EDS file was not written, document " + name + ": " +
                                GetParam().failure + "\n");
    EXPECT_FALSE(fs::exists(target));
}

using gx::test::PDO_Document;
using gx::test::SDO_Server_Document;

// The last argument turns each case's name into the test name, so a failing case shows as
// CheckAndExportAgree/RowsAfterAnEmptyCobId. MoreRowsThanTheTable writes 31 transmit rows against
// a limit of 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdsAgreementTest,
    ::testing::Values(
        EdsAgreementCase{"RowsAfterAnEmptyCobId", "PDO_CANopen.xml",
                         PDO_Document({{"0x181", "1"}, {"", "1"}, {"0x182", "1"}}, {}),
                         "Error row 2!! [Receive PDO] COB-ID is empty while data follow it: the "
                         "PDOs end at the first empty COB-ID, so the data after it would be left "
                         "out"},
        EdsAgreementCase{"RowsAfterAnEmptyIndex", "SDO_Server_CANopen.xml",
                         SDO_Server_Document({}, {{"", "", ""}, {"0x2000", "1", "1"}}),
                         "Error row 1!! [SDO in Write] Index is empty while data follow it: the "
                         "objects end at the first empty Index, so the data after it would be "
                         "left out"},
        EdsAgreementCase{"MoreRowsThanTheTable", "PDO_CANopen.xml",
                         PDO_Document({}, std::vector<gx::test::PdoRow>(31, {"0x181", "1"})),
                         "Too many rows in the section Transmit_PDO, the max number is 30"},
        // Only `row` elements are rows: a note before the first row moves nothing.
        EdsAgreementCase{"NoteInReceivePdo", "PDO_CANopen.xml",
                         "<PDO_CANopen><Receive_PDO><note/>" +
                             gx::test::Pdo_Row({"0x181", "1"}, false) +
                             "</Receive_PDO><Transmit_PDO/></PDO_CANopen>",
                         ""},
        EdsAgreementCase{"NoteInSdoRead", "SDO_Server_CANopen.xml",
                         "<SDO_Server_CANopen><SDO_Read><note/>" +
                             gx::test::Sdo_Row({"0x2000", "1", "1"}) +
                             "</SDO_Read><SDO_Write/></SDO_Server_CANopen>",
                         ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A check that refuses the rows beyond a table says so alone: no note that follows it calls
// those rows kept.
TEST(CANopenCheckCommand, RowsBeyondTheTableAreRefusedWithoutAContradictingNote) {
    // 31 rows is one more than the Transmit_PDO limit of 30, and the output must be that single
    // line with nothing after it.
    const gx::test::TempDir dir("gx_cli_canopen_beyond");
    std::ofstream(dir / "PDO_CANopen.xml", std::ios::binary)
        << gx::test::PDO_Document({}, std::vector<gx::test::PdoRow>(31, {"0x181", "1"}));
    const ToolOutput r = Run_Tool("check " + dir.path().string());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "PDO_CANopen.xml: Too many rows in the section Transmit_PDO, the max number "
                     "is 30\n");
}

// The SDO client table is filled from `row` elements too.
TEST(CANopenCheckCommand, NoteBeforeTheFirstSdoClientRow) {
    // A note element before the first row must not stop the row from being read, so the document
    // passes.
    const gx::test::TempDir dir("gx_cli_sdo_note");
    std::ofstream(dir / "SDO_Client_CANopen.xml", std::ios::binary)
        << "<SDO_Client_CANopen><SDO_Read><note/><row Device_ID=\"1\" Index=\"0x1000\" "
           "SubIndex=\"0\" NByte=\"1\" Poll_Time=\"100\" Address_B1=\"0\" Address_B2=\"\" "
           "Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/></SDO_Read><SDO_Write/>"
           "</SDO_Client_CANopen>";
    const ToolOutput r = Run_Tool("check " + dir.path().string());
    EXPECT_EQ(r.out, "SDO_Client_CANopen.xml: OK\n");
    EXPECT_EQ(r.exit_code, 0);
}

} // namespace
