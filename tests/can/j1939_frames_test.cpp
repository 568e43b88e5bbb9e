/*
 * Checks the J1939 receive and transmit rule tables against fixed expectations. Each parameterized
 * case writes one rule into row 1, built from a valid rule with some cells changed. It then
 * compares the check's message with one built from the editor's row-error text, the row number,
 * the case's text and an optional limit. The document tests fill several rows to reach the byte
 * totals, load and save XML files through the fixture's Write, and insert rows. Message texts come
 * from the default text table, so each fixture fills it before a case runs.
 */
#include "can/j1939_frames.h"

#include "frame_test_support.h"

namespace gx {
namespace {

using test::CheckCase;
using test::RowCells;

// A single-frame rule capturing the whole frame (8 bytes).
const RowCells kValidReceive = {
    {"DP", "0"},      {"PGN", "65262"}, {"SA", "0"},        {"TP", "N"},        {"TP_Start", ""},
    {"TP_NByte", ""}, {"Delete", "N"},  {"OnRequest", "N"}, {"OnReq_Time", ""}, {"Mnemonic", ""},
};

// A valid transmit rule of 8 bytes with no sending condition set, so its empty SendTimer is not
// checked.
const RowCells kValidTransmit = {
    {"Priority", "3"}, {"DP", "0"},         {"PGN", "65280"},        {"SA", "0"},
    {"TP_NByte", "8"}, {"On_Request", "N"}, {"On_Data_Change", "N"}, {"On_Timer", "N"},
    {"SendTimer", ""}, {"Mnemonic", ""},
};

class J1939ReceiveCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
};

TEST_P(J1939ReceiveCheck, GivesTheFirstFailingStep) {
    ReceiveJ1939Tables tables;
    // With overrides only the named cells of the valid rule, so each case touches just the steps
    // it is about.
    test::Put(tables, 1, test::With(kValidReceive, GetParam().changes));
    // A negative text marks a rule that must pass, so nothing is expected. Otherwise the message
    // starts with 3335, the receive editor's row-error text, and ends with the case's limit, if it
    // has one.
    const std::string expected =
        GetParam().text < 0 ? "" : test::Row_Message(3335, 1, GetParam().text, GetParam().limit);
    // The changed cells are printed on failure to tell apart the many cases that share this one
    // body.
    EXPECT_EQ(test::Check_Message(tables), expected) << test::Case_Name(GetParam().changes);
}

// Each case lists the changed cells and, for a failing rule, the expected text. PGN reads decimal,
// 0x and $ forms up to 65535, and SA goes up to 239. A TP rule spans start plus count up to 1785:
// 1000 + 785 passes, and 1001 + 785 fails on the count. A single frame needs start and count each
// 1 to 8 with a sum of at most 8 (2 + 6 passes, 2 + 7 fails), or both cells blank. A lower-case
// "y" makes start 1000 fail as a single-frame start. The last three cases break two steps and
// expect the earlier step's text.
INSTANTIATE_TEST_SUITE_P(
    Cases, J1939ReceiveCheck,
    ::testing::Values(
        CheckCase{{}}, CheckCase{{{"DP", ""}}, 3336}, CheckCase{{{"DP", " "}}, 3336},
        CheckCase{{{"PGN", "65535"}}}, CheckCase{{{"PGN", "0xFFFF"}}},
        CheckCase{{{"PGN", "65536"}}, 3337}, CheckCase{{{"PGN", "$10000"}}, 3337},
        CheckCase{{{"PGN", "x"}}, 3337},
        // The key is not trimmed: a PGN of blanks is a rule, and not a number.
        CheckCase{{{"PGN", " "}}, 3337}, CheckCase{{{"SA", "239"}}},
        CheckCase{{{"SA", "240"}}, 3338}, CheckCase{{{"SA", ""}}, 3338},
        // Transport protocol: a span of up to 1785 bytes.
        CheckCase{{{"TP", "Y"}, {"TP_Start", "1000"}, {"TP_NByte", "785"}}},
        CheckCase{{{"TP", "Y"}, {"TP_Start", "1001"}, {"TP_NByte", "785"}}, 3340},
        CheckCase{{{"TP", "Y"}, {"TP_Start", "1785"}, {"TP_NByte", "0"}}},
        CheckCase{{{"TP", "Y"}, {"TP_Start", "1786"}, {"TP_NByte", "0"}}, 3339},
        CheckCase{{{"TP", "Y"}, {"TP_Start", "-1"}, {"TP_NByte", "1"}}, 3339},
        CheckCase{{{"TP", "Y"}, {"TP_Start", ""}, {"TP_NByte", "1"}}, 3339},
        CheckCase{{{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "-1"}}, 3340},
        CheckCase{{{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "abc"}}, 3340},
        // A huge count does not wrap the sum below the limit.
        CheckCase{{{"TP", "Y"}, {"TP_Start", "1000"}, {"TP_NByte", "2147483647"}}, 3340},
        CheckCase{{{"TP", "Y"}, {"TP_Start", "1"}, {"TP_NByte", "4294967295"}}, 3340},
        // Only an exact "Y" is a transport-protocol rule.
        CheckCase{{{"TP", "y"}, {"TP_Start", "1000"}, {"TP_NByte", "785"}}, 3342},
        // Single frame.
        CheckCase{{{"TP_Start", "2"}, {"TP_NByte", "6"}}},
        CheckCase{{{"TP_Start", "1"}, {"TP_NByte", "8"}}, 3344},
        CheckCase{{{"TP_Start", "2"}, {"TP_NByte", "7"}}, 3344},
        CheckCase{{{"TP_Start", ""}, {"TP_NByte", "4"}}, 3341},
        CheckCase{{{"TP_Start", "4"}, {"TP_NByte", " "}}, 3341},
        CheckCase{{{"TP_Start", " "}, {"TP_NByte", ""}}},
        CheckCase{{{"TP_Start", "0"}, {"TP_NByte", "4"}}, 3342},
        CheckCase{{{"TP_Start", "9"}, {"TP_NByte", "1"}}, 3342},
        CheckCase{{{"TP_Start", "1"}, {"TP_NByte", "0"}}, 3343},
        CheckCase{{{"TP_Start", "1"}, {"TP_NByte", "9"}}, 3343},
        CheckCase{{{"TP_Start", "1"}, {"TP_NByte", "x"}}, 3343},
        // Time(ms) only with On Request exactly "Y".
        CheckCase{{{"OnReq_Time", "x"}}}, CheckCase{{{"OnReq_Time", "x"}, {"OnRequest", "y"}}},
        CheckCase{{{"OnReq_Time", "x"}, {"OnRequest", "Y"}}, 3346},
        CheckCase{{{"OnReq_Time", "0"}, {"OnRequest", "Y"}}},
        CheckCase{{{"OnReq_Time", "10000000"}, {"OnRequest", "Y"}}},
        CheckCase{{{"OnReq_Time", "10000001"}, {"OnRequest", "Y"}}, 3346},
        // Steps in order.
        CheckCase{{{"DP", ""}, {"PGN", "x"}}, 3336}, CheckCase{{{"PGN", "x"}, {"SA", "x"}}, 3337},
        CheckCase{{{"SA", "x"}, {"TP_Start", "x"}, {"TP_NByte", "1"}}, 3338}));

// Shares the receive fixture's SetUp; only the tables, the row-error text 3435 and the cases
// differ.
class J1939TransmitCheck : public J1939ReceiveCheck {};

TEST_P(J1939TransmitCheck, GivesTheFirstFailingStep) {
    TransmitJ1939Tables tables;
    test::Put(tables, 1, test::With(kValidTransmit, GetParam().changes));
    const std::string expected =
        GetParam().text < 0 ? "" : test::Row_Message(3435, 1, GetParam().text, GetParam().limit);
    EXPECT_EQ(test::Check_Message(tables), expected) << test::Case_Name(GetParam().changes);
}

// Transmit bounds are wider than receive ones: PGN goes up to 131071 (0x1FFFF) and SA up to 255.
// Priority is required and must be 0 to 7. TP_NByte must be at most 512, and its message ends with
// that limit, given as the case's third value; empty and negative counts fail the same way.
// SendTimer is checked only when On_Timer is exactly "Y", as the " Y" case shows, and must then be
// 1 to 65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, J1939TransmitCheck,
    ::testing::Values(CheckCase{{}}, CheckCase{{{"Priority", ""}}, 3436},
                      CheckCase{{{"Priority", "7"}}}, CheckCase{{{"Priority", "8"}}, 3436},
                      CheckCase{{{"DP", ""}}, 3437}, CheckCase{{{"PGN", "131071"}}},
                      CheckCase{{{"PGN", "0x1FFFF"}}}, CheckCase{{{"PGN", "131072"}}, 3438},
                      CheckCase{{{"PGN", "0x20000"}}, 3438}, CheckCase{{{"SA", "255"}}},
                      CheckCase{{{"SA", "256"}}, 3439}, CheckCase{{{"TP_NByte", "0"}}},
                      CheckCase{{{"TP_NByte", "512"}}},
                      CheckCase{{{"TP_NByte", "513"}}, 3440, "512"},
                      CheckCase{{{"TP_NByte", ""}}, 3440, "512"},
                      CheckCase{{{"TP_NByte", "-1"}}, 3440, "512"}, CheckCase{{{"SendTimer", ""}}},
                      CheckCase{{{"SendTimer", "0"}, {"On_Timer", "Y"}}, 3442},
                      CheckCase{{{"SendTimer", "1"}, {"On_Timer", "Y"}}},
                      CheckCase{{{"SendTimer", "65535"}, {"On_Timer", "Y"}}},
                      CheckCase{{{"SendTimer", "65536"}, {"On_Timer", "Y"}}, 3442},
                      CheckCase{{{"SendTimer", "0"}, {"On_Timer", " Y"}}}));

// Write, used below to place XML files, comes from the shared document fixture.
class J1939DocumentTest : public test::FrameDocumentTest {};

// Rules that each count 8 bytes: 180 fill the 1440 bytes of the receive table, 181 do not.
TEST_F(J1939DocumentTest, ReceiveTotalIsCheckedAfterTheRowThatPassesIt) {
    ReceiveJ1939Tables tables;
    for (int row = 1; row <= 180; ++row)
        test::Put(tables, row, kValidReceive);
    EXPECT_EQ(test::Check_Message(tables), "");
    // 180 rules of 8 bytes make exactly 1440, which passes; row 181 raises the total to 1448.
    test::Put(tables, 181, kValidReceive);
    const auto failure = tables.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "Error!! Too many bytes of data, the max number is 1440");
    // The failure names the row at which the running total first goes past the limit.
    EXPECT_EQ(failure->row, 181);
}

TEST_F(J1939DocumentTest, SingleFrameWithBytesNamedCountsThemOnTopOfTheFrame) {
    ReceiveJ1939Tables tables;
    // A transport-protocol rule counts only its byte count, here 1431.
    test::Put(tables, 1,
              test::With(kValidReceive, {{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "1431"}}));
    // A single frame that names its bytes counts them plus the 8 bytes of the frame, here 1 + 8.
    test::Put(tables, 2, test::With(kValidReceive, {{"TP_Start", "1"}, {"TP_NByte", "1"}}));
    EXPECT_EQ(test::Check_Message(tables), ""); // 1431 + 1 + 8 = 1440
    // Only TP_NByte of row 1 changes and its other cells stay, so the total becomes 1432 + 1 + 8 =
    // 1441, past 1440.
    test::Put(tables, 1, {{"TP_NByte", "1432"}});
    EXPECT_EQ(test::Check_Message(tables),
              "Error!! Too many bytes of data, the max number is 1440");
}

TEST_F(J1939DocumentTest, TransmitTotalOfNumBytes) {
    TransmitJ1939Tables tables;
    // Transmit rules count only their TP_NByte: 256 + 256 = 512 meets the limit, and row 3 brings
    // the total to 513.
    test::Put(tables, 1, test::With(kValidTransmit, {{"TP_NByte", "256"}}));
    test::Put(tables, 2, test::With(kValidTransmit, {{"TP_NByte", "256"}}));
    EXPECT_EQ(test::Check_Message(tables), "");
    test::Put(tables, 3, test::With(kValidTransmit, {{"TP_NByte", "1"}}));
    EXPECT_EQ(test::Check_Message(tables), "Error!! Too many bytes of data, the max number is 512");
}

TEST_F(J1939DocumentTest, ReceiveRowWithoutOptionalAttributesRoundTrips) {
    // The row lacks TP, TP_Start, TP_NByte, Delete, OnRequest, OnReq_Time and Mnemonic; loading
    // fills them with the defaults checked below.
    const auto path = Write("J1939_Rec_Frames.xml",
                            "<Receive_J1939><row DP=\"1\" PGN=\"0xFEEE\" SA=\"0\"/></Receive_J1939>"
                            "<!--SW_VERSION = 1.000-->");
    ReceiveJ1939Tables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(test::Cell(tables, 1, "TP"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "Delete"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "OnRequest"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "OnReq_Time"), "1000");
    EXPECT_EQ(test::Cell(tables, 1, "TP_Start"), "");
    EXPECT_EQ(test::Check_Message(tables), "");
    // Saving writes every attribute in column order, defaults included, and ends the file with the
    // version comment after the root.
    ASSERT_TRUE(tables.Save(path).ok());
    EXPECT_EQ(gx::test::File_Text(path),
              "<Receive_J1939><row DP=\"1\" PGN=\"0xFEEE\" SA=\"0\" TP=\"N\" "
              "TP_Start=\"\" TP_NByte=\"\" Delete=\"N\" OnRequest=\"N\" "
              "OnReq_Time=\"1000\" Mnemonic=\"\"/></Receive_J1939>"
              "<!--SW_VERSION = 1.000-->");
}

TEST_F(J1939DocumentTest, TransmitOlderSendTypeAndMissingNumByte) {
    // Rows 1 to 3 use the older T_Type attribute, and the expected flags show that T_Type alone
    // sets the three flags when present. Row 1's On_Request and row 3's On_Timer are dropped, and
    // row 3's "Request" sets none of them. Row 2's "on data change" sets Data Change. Row 4 has no
    // T_Type and keeps its On_Request. An empty or missing TP_NByte loads as 8.
    const auto path = Write(
        "J1939_Send_Frames.xml",
        "<Transmit_J1939>"
        "<row Priority=\"3\" DP=\"0\" PGN=\"1\" SA=\"0\" T_Type=\"On Timer\" On_Request=\"Y\"/>"
        "<row Priority=\"3\" DP=\"0\" PGN=\"2\" SA=\"0\" TP_NByte=\"\" T_Type=\"on data change\"/>"
        "<row Priority=\"3\" DP=\"0\" PGN=\"3\" SA=\"0\" TP_NByte=\"4\" T_Type=\"Request\" "
        "On_Timer=\"Y\"/>"
        "<row PGN=\"4\" On_Request=\"Y\"/>"
        "</Transmit_J1939>");
    TransmitJ1939Tables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    const std::vector<std::array<std::string, 4>> expected = {
        // Num Byte, Request, Data Change, On Timer
        {"8", "N", "N", "Y"},
        {"8", "N", "Y", "N"},
        {"4", "N", "N", "N"},
        {"8", "Y", "N", "N"},
    };
    for (int row = 1; row <= 4; ++row) {
        const auto &e = expected[static_cast<std::size_t>(row - 1)];
        EXPECT_EQ(test::Cell(tables, row, "TP_NByte"), e[0]) << row;
        EXPECT_EQ(test::Cell(tables, row, "On_Request"), e[1]) << row;
        EXPECT_EQ(test::Cell(tables, row, "On_Data_Change"), e[2]) << row;
        EXPECT_EQ(test::Cell(tables, row, "On_Timer"), e[3]) << row;
    }
    // Row 4 gives no Priority, and none is filled in on load.
    EXPECT_EQ(test::Cell(tables, 4, "Priority"), "");
    // The older form is read, never written.
    ASSERT_TRUE(tables.Save(path).ok());
    const std::string saved = gx::test::File_Text(path);
    EXPECT_EQ(saved.find("T_Type"), std::string::npos);
    // Row 1 is written with the flags taken from its T_Type and the TP_NByte of 8 set on load.
    EXPECT_NE(saved.find("<row Priority=\"3\" DP=\"0\" PGN=\"1\" SA=\"0\" TP_NByte=\"8\" "
                         "On_Request=\"N\" On_Data_Change=\"N\" On_Timer=\"Y\" SendTimer=\"\" "
                         "Mnemonic=\"\"/>"),
              std::string::npos)
        << saved;
    // The version comment is added after the root, though the loaded file had none.
    EXPECT_NE(saved.find("</Transmit_J1939><!--SW_VERSION = 1.000-->"), std::string::npos);
}

TEST_F(J1939DocumentTest, InsertedRowsAreEmpty) {
    ReceiveJ1939Tables tables;
    test::Put(tables, 1, kValidReceive);
    // Inserts an empty row before row 1 of table 0, so the valid rule moves to row 2.
    tables.Insert_Row(0, 1);
    // Column 0 is skipped: it holds the row's number, not a cell of the rule.
    for (int column = 1; column < tables.table_schema(0).Column_Count(); ++column)
        EXPECT_EQ(tables.Cell(0, 1, column), "") << column;
    EXPECT_EQ(test::Cell(tables, 2, "PGN"), "65262");
    // No rule is counted, since the empty row 1 now comes before the rule in row 2.
    EXPECT_EQ(tables.Rule_Count(0), 0);
}

} // namespace
} // namespace gx
