/*
 * Checks the CAN receive and transmit frame tables: the row check, which reports the first step
 * that fails, and how their documents load, fill in defaults, save and fail. The parameterized
 * suites start from one valid row per table and apply each case's cell changes with With and Put.
 * They compare the check's message with one that Row_Message builds from the table's error-row
 * text and the case's text, limit and suffix; a case whose text is -1 expects no message. The
 * document tests write the XML they load into a folder of their own per test, and compare the
 * saved text exactly.
 */
#include "can/can_frames.h"

#include "frame_test_support.h"

namespace gx {
namespace {

using test::CheckCase;
using test::RowCells;

// This row passes the check. Byte2 "None" and Byte3 empty are both unmapped, and Byte4 holds 1999,
// the largest accepted position.
const RowCells kValidReceive = {
    {"Enable", "Y"},   {"COBID", "100"},  {"CAN_Type", "2.0A (11 bits)"},
    {"Dim", "8"},      {"TimeOut", "0"},  {"Byte1", "0"},
    {"Byte2", "None"}, {"Byte3", ""},     {"Byte4", "1999"},
    {"Byte5", "5"},    {"Byte6", "6"},    {"Byte7", "7"},
    {"Byte8", "8"},    {"Mnemonic", "m"},
};

// Dim is 2, so only Byte1 and Byte2 are checked, and OnTimer "N" lets the empty Time pass.
const RowCells kValidTransmit = {
    {"Enable", "Y"},  {"COBID", "100"},  {"CAN_Type", "2.0A (11 bits)"},
    {"Dim", "2"},     {"OnChange", "Y"}, {"OnCMD", "N"},
    {"OnTimer", "N"}, {"Time", ""},      {"Byte1", "0"},
    {"Byte2", "1"},   {"Mnemonic", ""},
};

// Any Type other than the exact 11-bit text raises the CobID limit to 29 bits.
constexpr const char *kExtended = "2.0B (29 bits)";

class CanReceiveCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    // The expected messages are built from Text(), so the default texts must be loaded before each
    // case.
    void SetUp() override { Texts().Fill_Default_Texts(); }
};

TEST_P(CanReceiveCheck, GivesTheFirstFailingStep) {
    ReceiveCANTables tables;
    test::Put(tables, 1, test::With(kValidReceive, GetParam().changes));
    // 1944 is the receive table's error-row text. The case name streamed on failure lists the
    // changed cells.
    const std::string expected =
        GetParam().text < 0
            ? ""
            : test::Row_Message(1944, 1, GetParam().text, GetParam().limit, GetParam().suffix);
    EXPECT_EQ(test::Check_Message(tables), expected) << test::Case_Name(GetParam().changes);
}

// Limits taken from the cases: an 11-bit CobID accepts 0 to 2047 (0x7FF), and a 29-bit one accepts
// up to 536870911 (0x1FFFFFFF). The Type text is compared untrimmed, so padded 11-bit text counts
// as 29-bit. Byte cells are trimmed, but "None" must match its case exactly. Dim must be 1 to 8,
// and TimeOut must be 0 to 100000000. Each byte position uses its own text, followed by the limit
// "1999" and suffix 1950. A byte beyond Dim is not checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanReceiveCheck,
    ::testing::Values(
        CheckCase{{}},
        // CobID by frame type; hexadecimal as the number convention reads it.
        CheckCase{{{"COBID", "2047"}}}, CheckCase{{{"COBID", "2048"}}, 1945},
        CheckCase{{{"COBID", "0x7FF"}}}, CheckCase{{{"COBID", "$800"}}, 1945},
        CheckCase{{{"COBID", "0"}}}, CheckCase{{{"COBID", "-1"}}, 1945},
        CheckCase{{{"COBID", "abc"}}, 1945},
        CheckCase{{{"COBID", "4294969343"}}, 1945}, // 2^32 + 2047 does not wrap to 2047
        CheckCase{{{"COBID", "2048"}, {"CAN_Type", " 2.0A (11 bits) "}}, 1945},
        CheckCase{{{"COBID", "2048"}, {"CAN_Type", kExtended}}},
        CheckCase{{{"COBID", "536870911"}, {"CAN_Type", kExtended}}},
        CheckCase{{{"COBID", "0x1FFFFFFF"}, {"CAN_Type", kExtended}}},
        CheckCase{{{"COBID", "536870912"}, {"CAN_Type", kExtended}}, 1946},
        CheckCase{{{"COBID", "0x20000000"}, {"CAN_Type", kExtended}}, 1946},
        // Any Type other than the 11-bit text is a 29-bit frame, the empty one too.
        CheckCase{{{"COBID", "2048"}, {"CAN_Type", ""}}}, CheckCase{{{"Dim", "1"}}},
        CheckCase{{{"Dim", "0"}}, 1947}, CheckCase{{{"Dim", "9"}}, 1947},
        CheckCase{{{"Dim", ""}}, 1947}, CheckCase{{{"Dim", "x"}}, 1947},
        CheckCase{{{"TimeOut", "100000000"}}}, CheckCase{{{"TimeOut", "100000001"}}, 1948},
        CheckCase{{{"TimeOut", ""}}, 1948}, CheckCase{{{"TimeOut", "-1"}}, 1948},
        // Byte positions: "None" or nothing means unmapped; only bytes 1 to Dimension count.
        CheckCase{{{"Byte1", " None "}}}, CheckCase{{{"Byte1", "  "}}},
        CheckCase{{{"Byte1", "2000"}}, 1949, "1999", 1950},
        CheckCase{{{"Byte1", "-1"}}, 1949, "1999", 1950},
        CheckCase{{{"Byte1", "none"}}, 1949, "1999", 1950},
        CheckCase{{{"Byte3", "abc"}}, 1952, "1999", 1950},
        CheckCase{{{"Byte8", "2000"}}, 1957, "1999", 1950},
        CheckCase{{{"Dim", "3"}, {"Byte4", "9999"}}},
        CheckCase{{{"Dim", "3"}, {"Byte3", "2000"}}, 1952, "1999", 1950},
        // Steps in order: the CobID before the Dimension before the bytes.
        CheckCase{{{"COBID", "9999"}, {"Dim", "0"}, {"Byte1", "x"}}, 1945},
        CheckCase{{{"Dim", "0"}, {"TimeOut", "x"}}, 1947},
        CheckCase{{{"TimeOut", "x"}, {"Byte1", "x"}}, 1948},
        // Enabled when trimmed and upper-cased "Y": a disabled row is not checked.
        CheckCase{{{"Enable", " y "}, {"Dim", "0"}}, 1947},
        CheckCase{{{"Enable", "N"}, {"Dim", "0"}}}, CheckCase{{{"Enable", ""}, {"Dim", "0"}}}));

// The transmit suite reuses the same case type and the SetUp that fills the default texts.
class CanTransmitCheck : public CanReceiveCheck {};

TEST_P(CanTransmitCheck, GivesTheFirstFailingStep) {
    TransmitCANTables tables;
    // The transmit table has its own texts: 2047 for the error row, 2048 for an 11-bit CobID, 2049
    // for a 29-bit CobID, 2050 for Dim, 2051 for Time, and 2054 with suffix 2053 for Byte2.
    test::Put(tables, 1, test::With(kValidTransmit, GetParam().changes));
    const std::string expected =
        GetParam().text < 0
            ? ""
            : test::Row_Message(2047, 1, GetParam().text, GetParam().limit, GetParam().suffix);
    EXPECT_EQ(test::Check_Message(tables), expected) << test::Case_Name(GetParam().changes);
}

// Time is checked only when OnTimer, trimmed and in any case, reads "Y". It must then be 0 to
// 100000000, and an empty Time fails. Byte3 passes at 2000 because Dim is 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanTransmitCheck,
    ::testing::Values(CheckCase{{}}, CheckCase{{{"COBID", "2048"}}, 2048},
                      CheckCase{{{"COBID", "2048"}, {"CAN_Type", kExtended}}},
                      CheckCase{{{"COBID", "536870912"}, {"CAN_Type", kExtended}}, 2049},
                      CheckCase{{{"Dim", "9"}}, 2050},
                      // Time counts only with OnTimer ticked.
                      CheckCase{{{"Time", "abc"}}},
                      CheckCase{{{"Time", "abc"}, {"OnTimer", "Y"}}, 2051},
                      CheckCase{{{"Time", "abc"}, {"OnTimer", " y "}}, 2051},
                      CheckCase{{{"Time", "0"}, {"OnTimer", "Y"}}},
                      CheckCase{{{"Time", "100000000"}, {"OnTimer", "Y"}}},
                      CheckCase{{{"Time", "100000001"}, {"OnTimer", "Y"}}, 2051},
                      CheckCase{{{"Time", ""}, {"OnTimer", "Y"}}, 2051},
                      CheckCase{{{"Byte2", "2000"}}, 2054, "1999", 2053},
                      CheckCase{{{"Byte3", "2000"}}}, // beyond the Dimension
                      CheckCase{{{"Byte1", "None"}, {"Byte2", ""}}},
                      // OnChange and OnCMD are not checked.
                      CheckCase{{{"OnChange", "?"}, {"OnCMD", "?"}}}));

class CanDocumentTest : public test::FrameDocumentTest {};

// Put changes only Byte2 of row 4, so rows 1 to 3 stay valid and the failure names row 4. Its
// column, kByte1 + 1, is the Byte2 column.
TEST_F(CanDocumentTest, ErrorRowNamesTheRowAndTheByte) {
    TransmitCANTables tables;
    for (int row = 1; row <= 4; ++row)
        test::Put(tables, row, kValidTransmit);
    test::Put(tables, 4, {{"Byte2", "2500"}});
    const auto failure = tables.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "Error row 4!! Byte2 must be between 0 and 1999 or None");
    EXPECT_EQ(failure->row, 4);
    EXPECT_EQ(failure->column, TransmitCANTables::kByte1 + 1);
}

// Row 2 is blank only in its COBID, yet the rules end there. Row 3, with its invalid Dim, is never
// counted or checked.
TEST_F(CanDocumentTest, RulesEndAtTheFirstEmptyCobId) {
    ReceiveCANTables tables;
    test::Put(tables, 1, kValidReceive);
    test::Put(tables, 2, test::With(kValidReceive, {{"COBID", "  "}}));
    test::Put(tables, 3, test::With(kValidReceive, {{"Dim", "0"}}));
    EXPECT_EQ(tables.Rule_Count(0), 1);
    EXPECT_EQ(test::Check_Message(tables), "");
    EXPECT_EQ(tables.Unsaved_Data_Row(0), 2); // the window asks before dropping row 3
}

// New tables already hold rows, with column 0 giving the row number. The byte list holds "None"
// followed by 0 to 1999, 2001 entries in all. An inserted row also starts enabled.
TEST_F(CanDocumentTest, ResetGivesEnabledEmptyRowsAndTheByteLists) {
    TransmitCANTables tables;
    EXPECT_EQ(test::Cell(tables, 7, "Enable"), "Y");
    EXPECT_EQ(test::Cell(tables, 7, "CAN_Type"), "");
    EXPECT_EQ(test::Cell(tables, 7, "OnChange"), "");
    EXPECT_EQ(tables.Cell(0, 7, 0), "7");
    const SharedListItems &items = tables.grid(0).Column(TransmitCANTables::kByte1).items;
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2001u);
    EXPECT_EQ(items->front(), "None");
    EXPECT_EQ(items->back(), "1999");
    tables.Insert_Row(0, 1);
    EXPECT_EQ(test::Cell(tables, 1, "Enable"), "Y");
}

// Attributes missing from the file load as Enable "Y" and TimeOut "0", and the others load empty.
// The save writes every attribute in column order and keeps the version comment. A second load
// gives the same document text.
TEST_F(CanDocumentTest, ReceiveRowWithoutOptionalAttributesRoundTrips) {
    const auto path = Write("CAN_Rec_Frames.xml",
                            "<Receive_Frames><row COBID=\"0x7FF\" CAN_Type=\"2.0A (11 bits)\" "
                            "Dim=\"2\" Byte1=\"10\" Byte2=\"None\"/></Receive_Frames>"
                            "<!--SW_VERSION = 1.001-->");
    ReceiveCANTables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(test::Cell(tables, 1, "Enable"), "Y");
    EXPECT_EQ(test::Cell(tables, 1, "TimeOut"), "0");
    EXPECT_EQ(test::Cell(tables, 1, "Byte3"), "");
    EXPECT_EQ(test::Cell(tables, 1, "Mnemonic"), "");
    EXPECT_EQ(test::Check_Message(tables), "");
    ASSERT_TRUE(tables.Save(path).ok());
    EXPECT_EQ(gx::test::File_Text(path),
              "<Receive_Frames><row Enable=\"Y\" COBID=\"0x7FF\" CAN_Type=\"2.0A (11 bits)\" "
              "Dim=\"2\" TimeOut=\"0\" Byte1=\"10\" Byte2=\"None\" Byte3=\"\" Byte4=\"\" "
              "Byte5=\"\" Byte6=\"\" Byte7=\"\" Byte8=\"\" Mnemonic=\"\"/></Receive_Frames>"
              "<!--SW_VERSION = 1.001-->");
    ReceiveCANTables again;
    ASSERT_TRUE(again.Load(path).ok());
    EXPECT_EQ(again.Document_Text(), tables.Document_Text());
}

// The loaded timer is read as the OnTimer column reads it: trimmed and in any case.
TEST_F(CanDocumentTest, ATimerTickedInAnyCaseGetsTimeZero) {
    // " y" counts as ticked, and since Time is absent it loads as "0", so the check passes.
    const auto path = Write("CAN_Send_Frames.xml", "<Transmit_Frames><row COBID=\"1\" Dim=\"1\" "
                                                   "OnTimer=\" y\"/></Transmit_Frames>");
    TransmitCANTables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_TRUE(tables.Is_Ticked(0, 1, TransmitCANTables::kOnTimer));
    EXPECT_EQ(test::Cell(tables, 1, "Time"), "0");
    EXPECT_FALSE(tables.Controllo_dati());
}

// Row 1 has no OnTimer and loads an empty Time. Row 2 is ticked without Time and gets "0". Row 3
// keeps its empty Time. The save adds the version comment, though the loaded text had none.
TEST_F(CanDocumentTest, TransmitRowDefaultsDependOnTheLoadedTimer) {
    const auto path =
        Write("CAN_Send_Frames.xml",
              "<Transmit_Frames><row COBID=\"1\" Dim=\"1\"/>"
              "<row COBID=\"2\" Dim=\"1\" OnTimer=\"Y\"/>"
              "<row COBID=\"3\" Dim=\"1\" OnTimer=\"Y\" Time=\"\"/></Transmit_Frames>");
    TransmitCANTables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(test::Cell(tables, 1, "Enable"), "Y");
    EXPECT_EQ(test::Cell(tables, 1, "CAN_Type"), "2.0A (11 bits)");
    EXPECT_EQ(test::Cell(tables, 1, "OnChange"), "Y");
    EXPECT_EQ(test::Cell(tables, 1, "OnCMD"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "OnTimer"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "Time"), "");
    EXPECT_EQ(test::Cell(tables, 2, "Time"), "0");
    EXPECT_EQ(test::Cell(tables, 3, "Time"), ""); // present, though empty: kept as stored
    ASSERT_TRUE(tables.Save(path).ok());
    EXPECT_EQ(gx::test::File_Text(path),
              "<Transmit_Frames>"
              "<row Enable=\"Y\" COBID=\"1\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" OnChange=\"Y\" "
              "OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Byte1=\"\" Byte2=\"\" Byte3=\"\" Byte4=\"\" "
              "Byte5=\"\" Byte6=\"\" Byte7=\"\" Byte8=\"\" Mnemonic=\"\"/>"
              "<row Enable=\"Y\" COBID=\"2\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" OnChange=\"Y\" "
              "OnCMD=\"N\" OnTimer=\"Y\" Time=\"0\" Byte1=\"\" Byte2=\"\" Byte3=\"\" Byte4=\"\" "
              "Byte5=\"\" Byte6=\"\" Byte7=\"\" Byte8=\"\" Mnemonic=\"\"/>"
              "<row Enable=\"Y\" COBID=\"3\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" OnChange=\"Y\" "
              "OnCMD=\"N\" OnTimer=\"Y\" Time=\"\" Byte1=\"\" Byte2=\"\" Byte3=\"\" Byte4=\"\" "
              "Byte5=\"\" Byte6=\"\" Byte7=\"\" Byte8=\"\" Mnemonic=\"\"/>"
              "</Transmit_Frames><!--SW_VERSION = 1.001-->");
}

TEST_F(CanDocumentTest, SaveKeepsDisabledRulesAndOutOfRangeTextsAsTyped) {
    TransmitCANTables tables;
    // The row is disabled, so the check skips it, and the out-of-range COBID is saved and reloaded
    // exactly as typed.
    test::Put(tables, 1, test::With(kValidTransmit, {{"Enable", "N"}, {"COBID", "99999999999"}}));
    EXPECT_EQ(test::Check_Message(tables), "");
    const auto path = dir / "CAN_Send_Frames.xml";
    ASSERT_TRUE(tables.Save(path).ok());
    TransmitCANTables again;
    ASSERT_TRUE(again.Load(path).ok());
    EXPECT_EQ(test::Cell(again, 1, "COBID"), "99999999999");
    EXPECT_EQ(test::Cell(again, 1, "Enable"), "N");
}

TEST_F(CanDocumentTest, MalformedDocumentIsReportedAndLeftOnDisk) {
    // The row element is never closed. Load fails, marks the document unreadable and keeps no
    // rules, and the file on disk is left unchanged.
    const std::string text = "<Receive_Frames><row COBID=\"1\"";
    const auto path = Write("CAN_Rec_Frames.xml", text);
    ReceiveCANTables tables;
    EXPECT_FALSE(tables.Load(path).ok());
    EXPECT_TRUE(tables.Document_Unreadable());
    EXPECT_EQ(tables.Rule_Count(0), 0);
    EXPECT_EQ(gx::test::File_Text(path), text);
}

} // namespace
} // namespace gx
