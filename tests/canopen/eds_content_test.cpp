/*
 * Tests that Read_EDS_Content turns the PDO and SDO server XML documents of a directory into
 * receive, transmit and object lists. It also checks that Write_EDS_File refuses bad documents
 * with a message naming the document, and leaves an existing target untouched when it does. A
 * successful write must store exactly the text Build_EDS_Text gives for the same content and time.
 * Each test stores its documents into its own temporary directory through the fixture, then reads
 * or writes from there, after SetUp has filled the default texts of Texts().
 */
#include "canopen/eds_export.h"
#include "canopen_documents.h"
#include "common/file_io.h"
#include "support/temp_dir.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::PDO_Document;
using test::SDO_Server_Document;

class EdsContentTest : public ::testing::Test {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
    // Writes one document into the test directory; an ASSERT inside a void helper only returns
    // from the helper, so the calling test goes on after a failed store.
    void Store(const char *name, const std::string &text) {
        ASSERT_TRUE(Write_File_Atomic(dir / name, text).ok());
    }
    // Returns the read error, or the marker "(read)" when the directory reads without error, so
    // both outcomes can be compared as one string.
    std::string Failure_Of_Read() {
        const Result<EdsContent> content = Read_EDS_Content(dir);
        return content ? std::string("(read)") : content.error();
    }

    // dir is built from m_temp, which works because members are initialised in declaration order
    // and m_temp comes first; the directory lives as long as the fixture.
    const test::TempDir m_temp{"gx_eds_content"};
    const fs::path dir = m_temp.path();
};

// With neither document present the read still succeeds and gives three empty lists, so an absent
// document counts as an empty configuration.
TEST_F(EdsContentTest, MissingDocumentsDescribeNothing) {
    const Result<EdsContent> content = Read_EDS_Content(dir);
    ASSERT_TRUE(content) << content.error();
    EXPECT_TRUE(content->receive.empty());
    EXPECT_TRUE(content->transmit.empty());
    EXPECT_TRUE(content->objects.empty());
}

// Read rows first, then write rows; objects in the order of their first row, entries by
// sub-index; hexadecimal and decimal numbers name the same object.
TEST_F(EdsContentTest, ListsFromTheDocuments) {
    // Receive COB-IDs mix hex and decimal (0x201, 385) and the dimension "0x8" reads as 8; the
    // transmit COB-ID "$181" reads as 0x181, so a leading $ also marks hexadecimal.
    Store("PDO_CANopen.xml", PDO_Document({{"0x201", "2"}, {"385", "0x8"}}, {{"$181", "1"}}));
    // Read rows name 0x2000 sub 2 and 0x3000 sub 0; write rows name 8192 (0x2000) sub 1 and 0x2001
    // sub 0x1A, so 0x2000 collects entries from both tables and three objects result.
    Store("SDO_Server_CANopen.xml",
          SDO_Server_Document({{"0x2000", "2", "2"}, {"0x3000", "0", "1"}},
                              {{"8192", "1", "4"}, {"0x2001", "0x1A", "1"}}));
    const Result<EdsContent> content = Read_EDS_Content(dir);
    ASSERT_TRUE(content) << content.error();
    ASSERT_EQ(content->receive.size(), 2u);
    EXPECT_EQ(content->receive[0].cob_id, 0x201u);
    EXPECT_EQ(content->receive[1].cob_id, 385u);
    EXPECT_EQ(content->receive[1].dimension, 8);
    ASSERT_EQ(content->transmit.size(), 1u);
    EXPECT_EQ(content->transmit[0].cob_id, 0x181u);
    // Object order follows first rows: 0x2000 and 0x3000 from the read table, then 0x2001, which
    // only a write row names.
    ASSERT_EQ(content->objects.size(), 3u);
    EXPECT_EQ(content->objects[0].index, 0x2000);
    ASSERT_EQ(content->objects[0].subs.size(), 2u);
    // Sub 1 sorts before sub 2 although its row came later; it is writable because it comes from
    // the write table, and quantity 4 is the third column of its row.
    EXPECT_EQ(content->objects[0].subs[0].sub, 1);
    EXPECT_EQ(content->objects[0].subs[0].quantity, 4);
    EXPECT_FALSE(content->objects[0].subs[0].read_only);
    EXPECT_EQ(content->objects[0].subs[1].sub, 2);
    EXPECT_TRUE(content->objects[0].subs[1].read_only);
    EXPECT_EQ(content->objects[1].index, 0x3000);
    EXPECT_EQ(content->objects[2].index, 0x2001);
    // The sub-index written as 0x1A is stored as 26.
    EXPECT_EQ(content->objects[2].subs[0].sub, 26);
}

// One rejected input: the file name it is stored under, the document text, and the text the error
// must end with.
struct BadCase {
    const char *name;
    const char *document;
    std::string text;
    std::string message; // after "Error!! The EDS file was not written, document "
};

// Reuses the fixture's directory and default texts, with one BadCase as the parameter of each
// instance.
class EdsBadInputTest : public EdsContentTest, public ::testing::WithParamInterface<BadCase> {};

// Builds count rows with decimal COB-IDs from 512 (0x200) upward, one byte each; 31 rows is one
// over the limit of 30 checked below.
std::vector<test::PdoRow> Pdo_Rows(int count) {
    std::vector<test::PdoRow> rows;
    for (int k = 0; k < count; ++k)
        rows.push_back({std::to_string(0x200 + k), "1"});
    return rows;
}

// Stores the bad document, puts "old" in the target and writes with a default time; the write must
// fail, the error must carry the document's prefix and the case's message, and the target must
// still hold "old".
TEST_P(EdsBadInputTest, ClearMessageAndNoFile) {
    Store(GetParam().document, GetParam().text);
    const fs::path target = dir / "out.eds";
    ASSERT_TRUE(Write_File_Atomic(target, "old").ok());
    const auto written = Write_EDS_File(dir, target, {});
    ASSERT_FALSE(written.ok());
    // The document's own message ends the text (after the reader's "path cannot be read: ").
    const std::string prefix = "Error!! The EDS file was not written, document " +
                               std::string(GetParam().document) + ": ";
    // rfind starting at position 0 can only match at the start, so a result of 0 means the error
    // begins with the prefix.
    EXPECT_EQ(written.error().rfind(prefix, 0), 0u) << written.error();
    EXPECT_TRUE(written.error().ends_with(GetParam().message)) << written.error();
    EXPECT_EQ(*Read_File_Bytes(target), "old"); // the file on disk is left alone
}

// Limits covered: at most 30 rows per PDO section, dimension 1 to 8, COB-ID 0x000 to 0x7FF, no
// empty COB-ID before more data, every row attribute present, well-formed XML, N Byte 1, 2 or 4,
// index 0x2000 to 0x5FFF, and no entry named twice across read and write, even once in hex and
// once in decimal. The last argument names each instance after BadCase::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdsBadInputTest,
    ::testing::Values(
        BadCase{"ThirtyOneReceivePDOs", "PDO_CANopen.xml", PDO_Document(Pdo_Rows(31), {}),
                "Too many rows in the section Receive_PDO, the max number is 30"},
        BadCase{"ThirtyOneTransmitPDOs", "PDO_CANopen.xml", PDO_Document({}, Pdo_Rows(31)),
                "Too many rows in the section Transmit_PDO, the max number is 30"},
        BadCase{"DimensionTooLarge", "PDO_CANopen.xml", PDO_Document({{"0x201", "9"}}, {}),
                "Error row 1!! [Receive PDO] Dimension must be between 1 and 8"},
        BadCase{"CobIdNotANumber", "PDO_CANopen.xml", PDO_Document({}, {{"0x18G", "1"}}),
                "Error row 1!! [Transmit PDO] COB-ID must be between 0x000 and 0x7FF"},
        BadCase{"RowAfterAnEmptyCobId", "PDO_CANopen.xml",
                PDO_Document({{"0x201", "1"}, {"", ""}, {"0x203", "1"}}, {}),
                "Error row 2!! [Receive PDO] COB-ID is empty while data follow it: the PDOs end "
                "at the first empty COB-ID, so the data after it would be left out"},
        // The row without a key holds data itself: the table would drop it, a data sheet of
        // every row would describe a PDO with COB-ID 0.
        BadCase{"DataInTheRowOfAnEmptyCobId", "PDO_CANopen.xml",
                PDO_Document({}, {{"0x181", "1"}, {" ", "2"}}),
                "Error row 2!! [Transmit PDO] COB-ID is empty while data follow it: the PDOs end "
                "at the first empty COB-ID, so the data after it would be left out"},
        BadCase{"MissingAttribute", "PDO_CANopen.xml",
                "<PDO_CANopen><Receive_PDO><row COB-ID=\"1\"/></Receive_PDO></PDO_CANopen>",
                "Error!! The document is incomplete: row 1 of Receive_PDO lacks the attribute "
                "Dimension. That row and the rows after it were not loaded."},
        BadCase{"NotXml", "PDO_CANopen.xml", "<PDO_CANopen><Receive_PDO></PDO_CANopen>",
                "Malformed XML: Start-end tags mismatch"},
        BadCase{"NByteThree", "SDO_Server_CANopen.xml",
                SDO_Server_Document({}, {{"0x2000", "1", "3"}}),
                "Error row 1!! [SDO in Write] N Byte must be 1 or 2 or 4"},
        BadCase{"IndexOutsideTheManufacturerRange", "SDO_Server_CANopen.xml",
                SDO_Server_Document({{"0x1018", "1", "4"}}, {}),
                "Error row 1!! [SDO in Read] Index must be between 0x2000 and 0x5FFF"},
        BadCase{"SameEntryInHexAndDecimal", "SDO_Server_CANopen.xml",
                SDO_Server_Document({{"0x2000", "1", "4"}}, {{"8192", "1", "4"}}),
                "Error!! Same Index and SubIndex in row 1 of SDO in Read and row 1 of SDO in "
                "Write"}),
    [](const ::testing::TestParamInfo<BadCase> &info) { return info.param.name; });

// A good write replaces the old target whole: it opens with the FileInfo section, gives the time
// in 12-hour form (hour 0, minute 15 becomes 12:15AM) and the date as month-day-year, counts one
// receive and no transmit PDO, and equals Build_EDS_Text byte for byte.
TEST_F(EdsContentTest, WritesTheFileWhole) {
    Store("PDO_CANopen.xml", PDO_Document({{"0x201", "2"}}, {}));
    const fs::path target = dir / "out.eds";
    ASSERT_TRUE(Write_File_Atomic(target, "old").ok());
    const EdsTime time{.year = 2026, .month = 12, .day = 13, .hour = 0, .minute = 15};
    ASSERT_TRUE(Write_EDS_File(dir, target, time).ok());
    const Result<std::string> bytes = Read_File_Bytes(target);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->starts_with("[FileInfo]\r\nFileName=OPC_UA_Server_CANopen.eds\r\n"));
    EXPECT_NE(bytes->find("CreationTime=12:15AM\r\nCreationDate=12-13-2026\r\n"),
              std::string::npos);
    EXPECT_NE(bytes->find("NrOfRXPDO=1\r\nNrOfTXPDO=0\r\n"), std::string::npos);
    EXPECT_EQ(*bytes, Build_EDS_Text(*Read_EDS_Content(dir), time));
}

} // namespace
} // namespace gx
