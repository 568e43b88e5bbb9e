/*
 * Tests the checks and documents of the PDO, SDO client and SDO server editors through their
 * common RuleTables interface. Make builds the tables for an editor, Valid_Rule gives a row that
 * passes, and Fill writes cells by attribute name. Each check case is therefore a valid rule with
 * a few cells changed and an expected first failure. Further tests cover which table is checked
 * first, table sizes, repeated SDO server entries, and XML documents that must load and save back
 * unchanged or be refused when an attribute is missing.
 */
#include "canopen/pdo_tables.h"
#include "canopen/sdo_client_tables.h"
#include "canopen/sdo_server_tables.h"
#include "common/xml_doc.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gx {
namespace {

enum class Editor { PDO, SDO_Client, SDO_Server };

// Returns the tables of one editor; the nullptr is reached only for a value outside the three
// enumerators.
std::unique_ptr<RuleTables> Make(Editor editor) {
    switch (editor) {
    case Editor::PDO:
        return std::make_unique<PDOTables>();
    case Editor::SDO_Client:
        return std::make_unique<SDOClientTables>();
    case Editor::SDO_Server:
        return std::make_unique<SDOServerTables>();
    }
    return nullptr;
}

using Cells = std::vector<std::pair<const char *, std::string>>; // attribute, cell text

// A rule of each table that passes every check; the cases change some of its cells.
Cells Valid_Rule(Editor editor, int table) {
    switch (editor) {
    case Editor::PDO:
        // The receive rule has dimension 2, so only B1 and B2 are checked. The transmit rule uses
        // 1499, the highest address accepted, and On_Change Y with a Send_Time of 0.
        if (table == PDOTables::kReceive)
            return {{"COB-ID", "0x181"},
                    {"Dimension", "2"},
                    {"Address_B1", "0"},
                    {"Address_B2", "1"},
                    {"TimeOut", "0"}};
        return {{"COB-ID", "0x201"},
                {"Dimension", "1"},
                {"Address_B1", "1499"},
                {"Send_Time", "0"},
                {"On_Change", "Y"}};
    case Editor::SDO_Client:
        // The read rule uses a Poll_Time of 1, since 0 is refused for reads. The write rule sits
        // at the top of each range: device 127, index 0xFFFF and sub-index 255.
        if (table == SDOClientTables::kRead)
            return {{"Device_ID", "1"}, {"Index", "0x1000"}, {"SubIndex", "0"},
                    {"NByte", "1"},     {"Poll_Time", "1"},  {"Address_B1", "0"}};
        return {{"Device_ID", "127"}, {"Index", "0xFFFF"}, {"SubIndex", "255"}, {"NByte", "2"},
                {"Poll_Time", "0"},   {"Address_B1", "0"}, {"Address_B2", "1"}};
    case Editor::SDO_Server:
        // The server read rule ends with address 1499 in B4. The write rule uses 0x5FFF, just
        // below 0x6000, which is refused.
        if (table == SDOServerTables::kRead)
            return {{"Index", "0x2000"},   {"SubIndex", "0"},   {"NByte", "4"},
                    {"Address_B1", "0"},   {"Address_B2", "1"}, {"Address_B3", "2"},
                    {"Address_B4", "1499"}};
        return {{"Index", "0x5FFF"}, {"SubIndex", "1"}, {"NByte", "1"}, {"Address_B1", "7"}};
    }
    return {};
}

// Writes cells by attribute name; an attribute the table lacks fails the test here rather than
// writing to a wrong column, and ASSERT_GT ends only this helper.
void Fill(RuleTables &tables, int table, int row, const Cells &cells) {
    for (const auto &[attribute, text] : cells) {
        const int column = tables.table_schema(table).Column_Of(attribute);
        ASSERT_GT(column, 0) << attribute;
        tables.Set_Cell(table, row, column, text);
    }
}

struct CheckCase {
    const char *name;
    Editor editor;
    int table;
    Cells changes;   // applied to the valid rule in row 1
    int error_row;   // "Error row " text of the editor
    int text;        // expected message text; -1: the rule passes
    long long limit; // the limit after the message; -1: none
};

class CANopenCheckTest : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
};

TEST_P(CANopenCheckTest, FirstFailureOrPass) {
    const CheckCase &c = GetParam();
    std::unique_ptr<RuleTables> tables = Make(c.editor);
    Fill(*tables, c.table, 1, Valid_Rule(c.editor, c.table));
    // The changes are written after the valid rule, so they replace its cells in row 1.
    Fill(*tables, c.table, 1, c.changes);
    const std::optional<CheckFailure> failure = tables->Controllo_dati();
    if (c.text < 0) {
        // The message is streamed only when the expectation fails, that is when failure holds a
        // value.
        EXPECT_FALSE(failure) << failure->message;
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->table, c.table);
    EXPECT_EQ(failure->row, 1);
    // The message joins the editor's row-error text, the row number 1, the step's text and, when
    // given, the limit, for example Text(2568) + "1" + Text(2572) + "1499".
    EXPECT_EQ(failure->message, Text(c.error_row) + "1" + Text(c.text) +
                                    (c.limit >= 0 ? std::to_string(c.limit) : ""));
}

constexpr int kRx = PDOTables::kReceive, kTx = PDOTables::kTransmit;
constexpr int kRd = SDOClientTables::kRead, kWr = SDOClientTables::kWrite;
constexpr Editor kPDO = Editor::PDO, kCli = Editor::SDO_Client, kSrv = Editor::SDO_Server;

// PDO: COB-ID up to 2047 (0x7FF) and dimension 1 to 8. Each byte up to the dimension needs an
// address from 0 to 1499; bytes beyond it go unchecked. A blank COB-ID leaves no rule to check.
// Receive TimeOut must be 0 to 65535, and transmit Send_Time at most 100000000. SDO client: device
// 1 to 127, index from 0x1000, sub-index up to 255, NByte neither 3 nor 8, and a read Poll_Time
// above 0. SDO server: read index from 0x2000, also written as $2000, and write index below
// 0x6000.
INSTANTIATE_TEST_SUITE_P(
    Cases, CANopenCheckTest,
    ::testing::Values(
        // Receive PDO
        CheckCase{"RxValid", kPDO, kRx, {}, 2568, -1, -1},
        CheckCase{"RxHighestCobIdDecimal", kPDO, kRx, {{"COB-ID", "2047"}}, 2568, -1, -1},
        CheckCase{"RxCobIdTooHigh", kPDO, kRx, {{"COB-ID", "0x800"}}, 2568, 2569, -1},
        CheckCase{"RxCobIdEmpty", kPDO, kRx, {{"COB-ID", " "}}, 2568, -1, -1}, // not a rule
        CheckCase{"RxDimension9", kPDO, kRx, {{"Dimension", "9"}}, 2568, 2570, -1},
        CheckCase{"RxDimension0", kPDO, kRx, {{"Dimension", "0"}}, 2568, 2570, -1},
        CheckCase{"RxByte2Empty", kPDO, kRx, {{"Address_B2", ""}}, 2568, 2572, 1499},
        CheckCase{"RxByte1At1500", kPDO, kRx, {{"Address_B1", "1500"}}, 2568, 2571, 1499},
        CheckCase{
            "RxBytesBeyondDimensionNotChecked", kPDO, kRx, {{"Address_B3", "x"}}, 2568, -1, -1},
        CheckCase{"RxByte8OfEight",
                  kPDO,
                  kRx,
                  {{"Dimension", "8"},
                   {"Address_B3", "2"},
                   {"Address_B4", "3"},
                   {"Address_B5", "4"},
                   {"Address_B6", "5"},
                   {"Address_B7", "6"}},
                  2568,
                  2578,
                  1499},
        CheckCase{"RxTimeOutEmpty", kPDO, kRx, {{"TimeOut", ""}}, 2568, 2579, -1},
        CheckCase{"RxTimeOut65536", kPDO, kRx, {{"TimeOut", "65536"}}, 2568, 2579, -1},
        // Transmit PDO
        CheckCase{"TxValid", kPDO, kTx, {}, 2568, -1, -1},
        CheckCase{"TxCobIdNegative", kPDO, kTx, {{"COB-ID", "-1"}}, 2568, 2580, -1},
        CheckCase{"TxDimensionText", kPDO, kTx, {{"Dimension", "two"}}, 2568, 2581, -1},
        CheckCase{"TxByte1Hex1500", kPDO, kTx, {{"Address_B1", "0x5DC"}}, 2568, 2582, 1499},
        CheckCase{"TxSendTimeTooHigh", kPDO, kTx, {{"Send_Time", "100000001"}}, 2568, 2590, -1},
        CheckCase{"TxSendTimeHighest", kPDO, kTx, {{"Send_Time", "100000000"}}, 2568, -1, -1},
        // SDO client
        CheckCase{"ReadValid", kCli, kRd, {}, 2660, -1, -1},
        CheckCase{"ReadDevice128", kCli, kRd, {{"Device_ID", "128"}}, 2660, 2661, -1},
        CheckCase{"ReadIndexBelow0x1000", kCli, kRd, {{"Index", "0xFFF"}}, 2660, 2662, -1},
        CheckCase{"ReadSub256", kCli, kRd, {{"SubIndex", "256"}}, 2660, 2663, -1},
        CheckCase{"ReadNByte3", kCli, kRd, {{"NByte", "3"}}, 2660, 2664, -1},
        CheckCase{"ReadPollTime0", kCli, kRd, {{"Poll_Time", "0"}}, 2660, 2665, -1},
        CheckCase{"ReadFourBytesByte4Empty",
                  kCli,
                  kRd,
                  {{"NByte", "4"}, {"Address_B2", "1"}, {"Address_B3", "2"}},
                  2660,
                  2669,
                  1499},
        CheckCase{"WriteValid", kCli, kWr, {}, 2660, -1, -1},
        CheckCase{"WriteDevice0", kCli, kWr, {{"Device_ID", "0"}}, 2660, 2670, -1},
        CheckCase{"WriteNByte8", kCli, kWr, {{"NByte", "8"}}, 2660, 2673, -1},
        CheckCase{"WritePollTime0Passes", kCli, kWr, {{"Poll_Time", "0"}}, 2660, -1, -1},
        CheckCase{"WriteByte2Empty", kCli, kWr, {{"Address_B2", ""}}, 2660, 2676, 1499},
        CheckCase{"WriteByte3NotChecked", kCli, kWr, {{"Address_B3", "-5"}}, 2660, -1, -1},
        // SDO server
        CheckCase{"InReadValid", kSrv, kRd, {}, 2750, -1, -1},
        CheckCase{"InReadIndexHex", kSrv, kRd, {{"Index", "$2000"}}, 2750, -1, -1},
        CheckCase{"InReadIndex8191", kSrv, kRd, {{"Index", "8191"}}, 2750, 2751, -1},
        CheckCase{"InReadSubIndex0x100", kSrv, kRd, {{"SubIndex", "0x100"}}, 2750, 2752, -1},
        CheckCase{"InReadNByteEmpty", kSrv, kRd, {{"NByte", ""}}, 2750, 2753, -1},
        CheckCase{"InReadByte4At1500", kSrv, kRd, {{"Address_B4", "1500"}}, 2750, 2757, 1499},
        CheckCase{"InWriteValid", kSrv, kWr, {}, 2750, -1, -1},
        CheckCase{"InWriteIndex0x6000", kSrv, kWr, {{"Index", "0x6000"}}, 2750, 2758, -1},
        CheckCase{"InWriteNByte2Byte2Empty", kSrv, kWr, {{"NByte", "2"}}, 2750, 2762, 1499}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return info.param.name; });

class CANopenTablesTest : public ::testing::Test {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
};

TEST_F(CANopenTablesTest, FirstTableFirstAndRowsAfterTheFirstEmptyKeyIgnored) {
    PDOTables t;
    Fill(t, kRx, 1, Valid_Rule(kPDO, kRx));
    Fill(t, kRx, 3, {{"COB-ID", "0x999"}}); // after the empty key of row 2
    Fill(t, kTx, 1, Valid_Rule(kPDO, kTx));
    // Transmit row 2 fails on its dimension of 0. The receive table passes, since row 3's COB-ID
    // lies after the empty key of row 2.
    Fill(t, kTx, 2, {{"COB-ID", "0x1"}, {"Dimension", "0"}});
    auto failure = t.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, Text(2568) + "2" + Text(2581));

    // Receive row 2 now holds a bad COB-ID. The receive table is checked first, so its failure is
    // reported instead of the transmit one.
    Fill(t, kRx, 2, {{"COB-ID", "5000"}});
    failure = t.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, Text(2568) + "2" + Text(2569));
    EXPECT_EQ(failure->table, kRx);
}

TEST_F(CANopenTablesTest, TablesHoldTheirRowCountsAndStartEmpty) {
    // Rows per table: 30 for PDO, 256 for the SDO client and 500 for the SDO server, the same for
    // both tables of an editor.
    const std::pair<Editor, int> sizes[] = {{kPDO, 30}, {kCli, 256}, {kSrv, 500}};
    for (const auto &[editor, rows] : sizes) {
        std::unique_ptr<RuleTables> t = Make(editor);
        for (int table = 0; table < 2; ++table) {
            EXPECT_EQ(t->Row_Count(table), rows);
            // Column 0 of the last row holds that row's number.
            EXPECT_EQ(t->Cell(table, rows, 0), std::to_string(rows));
            EXPECT_EQ(t->Rule_Count(table), 0);
            EXPECT_FALSE(t->New_Row_Enabled(table)); // no Enable column
        }
        // Tables with no rules pass the check.
        EXPECT_FALSE(t->Controllo_dati());
    }
}

// The same object entry in two rows would give two sections of one object in the data sheet.
TEST_F(CANopenTablesTest, SDOServerRefusesAnEntryInTwoRowsWhateverTheNumberForm) {
    SDOServerTables t;
    // Read row 1 and write row 1 name the same entry, once as 0x2000 and 1, once as 8192 and $1,
    // so the numbers are compared after parsing, not as text.
    Fill(t, kRd, 1, {{"Index", "0x2000"}, {"SubIndex", "1"}, {"NByte", "1"}, {"Address_B1", "0"}});
    Fill(t, kRd, 2, {{"Index", "0x2000"}, {"SubIndex", "2"}, {"NByte", "1"}, {"Address_B1", "0"}});
    Fill(t, kWr, 1,
         {{"Index", "8192"},
          {"SubIndex", "$1"},
          {"NByte", "2"},
          {"Address_B1", "0"},
          {"Address_B2", "1"}});
    auto failure = t.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message,
              "Error!! Same Index and SubIndex in row 1 of SDO in Read and row 1 of SDO in Write");
    // The failure is placed at the later of the two rows.
    EXPECT_EQ(failure->table, kWr);
    EXPECT_EQ(failure->row, 1);

    // With sub-index 3 every entry differs, and the check passes.
    Fill(t, kWr, 1, {{"SubIndex", "3"}});
    EXPECT_FALSE(t.Controllo_dati());
    // Read row 3 repeats read row 2's entry, with the sub-index now written as 0x2.
    Fill(t, kRd, 3,
         {{"Index", "0x2000"},
          {"SubIndex", "0x2"},
          {"NByte", "4"},
          {"Address_B1", "0"},
          {"Address_B2", "0"},
          {"Address_B3", "0"},
          {"Address_B4", "0"}});
    failure = t.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message,
              "Error!! Same Index and SubIndex in row 2 of SDO in Read and row 3 of SDO in Read");

    // Of several repeated entries, the first row whose entry comes again is named, with the
    // next row of that entry: read rows 1, 2, 3 and write row 1 hold A, B, B, A.
    Fill(t, kRd, 3, {{"Index", "0x2000"}, {"SubIndex", "2"}});
    Fill(t, kWr, 1, {{"SubIndex", "1"}});
    failure = t.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message,
              "Error!! Same Index and SubIndex in row 1 of SDO in Read and row 1 of SDO in Write");
}

// Sub-index 0 of an object with more entries holds their number: a value there is refused,
// a value at sub-index 0 alone (a plain variable) is not.
TEST_F(CANopenTablesTest, SDOServerSubIndexZeroOnlyAlone) {
    SDOServerTables t;
    // Sub-index 0 of 0x2100, which has no other entry, passes.
    Fill(t, kRd, 1, {{"Index", "0x2100"}, {"SubIndex", "0"}, {"NByte", "1"}, {"Address_B1", "0"}});
    Fill(t, kRd, 2, {{"Index", "0x2000"}, {"SubIndex", "1"}, {"NByte", "1"}, {"Address_B1", "0"}});
    EXPECT_FALSE(t.Controllo_dati());
    // Sub-index 0 of 0x2000, which also has sub-index 1 in read row 2, is refused at write row 1,
    // in its SubIndex column.
    Fill(t, kWr, 1, {{"Index", "0x2000"}, {"SubIndex", "0"}, {"NByte", "1"}, {"Address_B1", "0"}});
    const auto failure = t.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, Text(2750) + "1" + Text(3657));
    EXPECT_EQ(failure->table, kWr);
    EXPECT_EQ(failure->column, SDOServerTables::kSubIndex);
}

struct DocumentCase {
    Editor editor;
    std::string text;
};

class CANopenDocumentTest : public ::testing::TestWithParam<DocumentCase> {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
};

// Every attribute in its order, cells unchanged (not trimmed, bytes beyond the count kept),
// the version comment after the root.
TEST_P(CANopenDocumentTest, LoadAndSaveGiveTheSameDocument) {
    // The text is parsed first; Load_Document then fills the tables from the parsed document.
    auto doc = Load_Xml_Text(GetParam().text);
    ASSERT_TRUE(doc);
    std::unique_ptr<RuleTables> t = Make(GetParam().editor);
    ASSERT_TRUE(t->Load_Document(**doc).ok());
    // Document_Text must give back exactly the loaded text. In the PDO case, Address_B2 keeps its
    // leading blank and Address_B3 keeps 9 beyond the dimension of 2.
    EXPECT_EQ(t->Document_Text(), GetParam().text);
}

// The SDO server case has an empty SDO_Read element, which must come back as <SDO_Read/>.
INSTANTIATE_TEST_SUITE_P(
    Documents, CANopenDocumentTest,
    ::testing::Values(
        DocumentCase{kPDO,
                     "<PDO_CANopen><Receive_PDO><row COB-ID=\"0x181\" Dimension=\"2\" "
                     "Address_B1=\"0\" Address_B2=\" 1\" Address_B3=\"9\" Address_B4=\"\" "
                     "Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" "
                     "TimeOut=\"0\" Mnemonic=\"in\"/></Receive_PDO><Transmit_PDO><row "
                     "COB-ID=\"0x201\" Dimension=\"1\" Address_B1=\"5\" Address_B2=\"\" "
                     "Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" "
                     "Address_B7=\"\" Address_B8=\"\" Send_Time=\"100\" On_Change=\"Y\" "
                     "Mnemonic=\"out\"/></Transmit_PDO></PDO_CANopen><!--SW_VERSION = 1.000-->"},
        DocumentCase{kCli,
                     "<SDO_Client_CANopen><SDO_Read><row Device_ID=\"5\" Index=\"0x6000\" "
                     "SubIndex=\"1\" NByte=\"2\" Poll_Time=\"100\" Address_B1=\"0\" "
                     "Address_B2=\"1\" Address_B3=\"\" Address_B4=\"\" "
                     "Mnemonic=\"\"/></SDO_Read><SDO_Write><row Device_ID=\"6\" Index=\"0x6200\" "
                     "SubIndex=\"1\" NByte=\"1\" Poll_Time=\"0\" On_Change=\"N\" "
                     "Address_B1=\"3\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" "
                     "Mnemonic=\"w\"/></SDO_Write></SDO_Client_CANopen><!--SW_VERSION = "
                     "1.000-->"},
        DocumentCase{kSrv, "<SDO_Server_CANopen><SDO_Read/><SDO_Write><row Index=\"0x2000\" "
                           "SubIndex=\"1\" NByte=\"1\" Address_B1=\"0\" Address_B2=\"\" "
                           "Address_B3=\"\" Address_B4=\"\" Mnemonic=\"m\"/></SDO_Write>"
                           "</SDO_Server_CANopen><!--SW_VERSION = 1.000-->"}));

TEST_F(CANopenTablesTest, EveryAttributeIsRequired) {
    // The receive row has no TimeOut attribute.
    auto doc = Load_Xml_Text("<PDO_CANopen><Receive_PDO><row COB-ID=\"1\" Dimension=\"1\" "
                             "Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" "
                             "Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" "
                             "Mnemonic=\"\"/></Receive_PDO></PDO_CANopen>");
    ASSERT_TRUE(doc);
    PDOTables t;
    const Status loaded = t.Load_Document(**doc);
    // The load fails with a message naming the table element and the missing attribute, and no
    // rule is left in the receive table.
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("Receive_PDO lacks the attribute TimeOut"), std::string::npos)
        << loaded.error();
    EXPECT_EQ(t.Rule_Count(PDOTables::kReceive), 0);
}

} // namespace
} // namespace gx
