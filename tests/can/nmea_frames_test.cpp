/*
 * Checks the NMEA 2000 receive and transmit rule tables in the same way as the J1939 tests. Each
 * case changes one valid rule and is compared with a message built from row-error text 3631 or
 * 3735. Further tests cover byte totals, the limit of 62 rows, and XML load and save. Receive
 * rules may use transport protocol or Fast Packet, and the cases show how one is chosen when both
 * are set.
 */
#include "can/nmea_frames.h"

#include "frame_test_support.h"

namespace gx {
namespace {

using test::CheckCase;
using test::RowCells;

// A valid receive rule covering a whole single frame, since TP_Start and TP_NByte are both blank.
const RowCells kValidReceive = {
    {"PGN", "127250"}, {"SA", "0"},      {"TP", "N"},     {"FP", "N"},
    {"TP_Start", ""},  {"TP_NByte", ""}, {"Delete", "N"}, {"Mnemonic", ""},
};

// A valid transmit rule of 8 bytes with Priority 2, inside the accepted 0 to 7.
const RowCells kValidTransmit = {
    {"Priority", "2"},
    {"PGN", "127250"},
    {"SA", "0"},
    {"FP", "N"},
    {"TP_NByte", "8"},
    {"On_Request", "N"},
    {"On_Data_Change", "N"},
    {"On_Timer", "N"},
    {"SendTimer", ""},
    {"Mnemonic", ""},
};

class NmeaReceiveCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override { Texts().Fill_Default_Texts(); }
};

TEST_P(NmeaReceiveCheck, GivesTheFirstFailingStep) {
    ReceiveNMEATables tables;
    test::Put(tables, 1, test::With(kValidReceive, GetParam().changes));
    const std::string expected =
        GetParam().text < 0 ? "" : test::Row_Message(3631, 1, GetParam().text, GetParam().limit);
    EXPECT_EQ(test::Check_Message(tables), expected) << test::Case_Name(GetParam().changes);
}

// PGN goes up to 131071 here, above the J1939 receive limit of 65535, and SA goes up to 239. When
// TP and FP are both "Y", the transport-protocol span of 1785 applies, so 1000 + 300 passes, while
// FP alone refuses start 1000. Fast Packet allows start plus count up to 223: 200 + 23 passes, and
// 200 + 24 fails on the count. A lower-case "y" is not Fast Packet, so start 200 fails the
// single-frame start check.
INSTANTIATE_TEST_SUITE_P(
    Cases, NmeaReceiveCheck,
    ::testing::Values(CheckCase{{}}, CheckCase{{{"PGN", "131071"}}},
                      CheckCase{{{"PGN", "0x1FFFF"}}}, CheckCase{{{"PGN", "131072"}}, 3632},
                      CheckCase{{{"PGN", "abc"}}, 3632}, CheckCase{{{"SA", "239"}}},
                      CheckCase{{{"SA", "240"}}, 3633},
                      // Transport protocol wins over Fast Packet.
                      CheckCase{
                          {{"TP", "Y"}, {"FP", "Y"}, {"TP_Start", "1000"}, {"TP_NByte", "300"}}},
                      CheckCase{{{"FP", "Y"}, {"TP_Start", "1000"}, {"TP_NByte", "300"}}, 3636},
                      CheckCase{{{"TP", "Y"}, {"TP_Start", "1786"}, {"TP_NByte", "0"}}, 3634},
                      CheckCase{{{"TP", "Y"}, {"TP_Start", "1001"}, {"TP_NByte", "785"}}, 3635},
                      // Fast packet: a span of up to 223 bytes.
                      CheckCase{{{"FP", "Y"}, {"TP_Start", "200"}, {"TP_NByte", "23"}}},
                      CheckCase{{{"FP", "Y"}, {"TP_Start", "200"}, {"TP_NByte", "24"}}, 3637},
                      CheckCase{{{"FP", "Y"}, {"TP_Start", "224"}, {"TP_NByte", "0"}}, 3636},
                      CheckCase{{{"FP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "-1"}}, 3637},
                      CheckCase{{{"FP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "4294967295"}}, 3637},
                      // Single frame.
                      CheckCase{{{"TP_Start", "2"}, {"TP_NByte", "6"}}},
                      CheckCase{{{"TP_Start", "2"}, {"TP_NByte", "7"}}, 3641},
                      CheckCase{{{"TP_Start", ""}, {"TP_NByte", "4"}}, 3638},
                      CheckCase{{{"TP_Start", "0"}, {"TP_NByte", "4"}}, 3639},
                      CheckCase{{{"TP_Start", "1"}, {"TP_NByte", "9"}}, 3640},
                      CheckCase{{{"FP", "y"}, {"TP_Start", "200"}, {"TP_NByte", "23"}}, 3639}));

// Shares the receive fixture's SetUp, so the default texts are filled before each case.
class NmeaTransmitCheck : public NmeaReceiveCheck {};

TEST_P(NmeaTransmitCheck, GivesTheFirstFailingStep) {
    TransmitNMEATables tables;
    test::Put(tables, 1, test::With(kValidTransmit, GetParam().changes));
    const std::string expected =
        GetParam().text < 0 ? "" : test::Row_Message(3735, 1, GetParam().text, GetParam().limit);
    EXPECT_EQ(test::Check_Message(tables), expected) << test::Case_Name(GetParam().changes);
}

// SA stops at 239 as on receive, unlike J1939 transmit. A TP_NByte above 512 or not a number ends
// the message with the limit 512. SendTimer must be 1 to 65535 when On_Timer is "Y".
INSTANTIATE_TEST_SUITE_P(
    Cases, NmeaTransmitCheck,
    ::testing::Values(CheckCase{{}}, CheckCase{{{"Priority", "8"}}, 3736},
                      CheckCase{{{"Priority", ""}}, 3736}, CheckCase{{{"PGN", "131072"}}, 3737},
                      CheckCase{{{"SA", "239"}}}, CheckCase{{{"SA", "240"}}, 3738},
                      CheckCase{{{"TP_NByte", "512"}}},
                      CheckCase{{{"TP_NByte", "513"}}, 3739, "512"},
                      CheckCase{{{"TP_NByte", "x"}}, 3739, "512"},
                      CheckCase{{{"SendTimer", "0"}, {"On_Timer", "Y"}}, 3741},
                      CheckCase{{{"SendTimer", "65535"}, {"On_Timer", "Y"}}},
                      // Fast Packet, Request and Data Change are not checked.
                      CheckCase{{{"FP", "?"}, {"On_Request", "?"}, {"On_Data_Change", "?"}}}));

class NmeaDocumentTest : public test::FrameDocumentTest {};

TEST_F(NmeaDocumentTest, SixtyTwoRulesAtMost) {
    ReceiveNMEATables tables;
    // The table has exactly kNmeaRuleRows rows, and filling every one gives the 62 rules counted
    // below.
    EXPECT_EQ(tables.Row_Count(0), kNmeaRuleRows);
    for (int row = 1; row <= kNmeaRuleRows; ++row)
        test::Put(tables, row, kValidReceive);
    EXPECT_EQ(test::Check_Message(tables), ""); // 62 whole frames: 496 bytes
    EXPECT_EQ(tables.Rule_Count(0), 62);
    test::Put(tables, 63, kValidReceive); // no such row
    // Putting a row past the end adds no rule.
    EXPECT_EQ(tables.Rule_Count(0), 62);
}

TEST_F(NmeaDocumentTest, ReceiveTotalOf512) {
    ReceiveNMEATables tables;
    for (int row = 1; row <= 3; ++row)
        test::Put(tables, row,
                  test::With(kValidReceive, {{"FP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "200"}}));
    const auto failure = tables.Controllo_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "Error!! Too many bytes of data, the max number is 512");
    EXPECT_EQ(failure->row, 3);
}

TEST_F(NmeaDocumentTest, TransmitTotalOf512) {
    TransmitNMEATables tables;
    // 500 + 12 meets the limit of 512 exactly; a third row of 1 byte goes past it.
    test::Put(tables, 1, test::With(kValidTransmit, {{"TP_NByte", "500"}}));
    test::Put(tables, 2, test::With(kValidTransmit, {{"TP_NByte", "12"}}));
    EXPECT_EQ(test::Check_Message(tables), "");
    test::Put(tables, 3, test::With(kValidTransmit, {{"TP_NByte", "1"}}));
    EXPECT_EQ(test::Check_Message(tables), "Error!! Too many bytes of data, the max number is 512");
}

TEST_F(NmeaDocumentTest, ReceiveRowWithoutOptionalAttributesRoundTrips) {
    const auto path =
        Write("NMEA_Rec_Frames.xml", "<Receive_NMEA_2000><row PGN=\"127250\" SA=\"1\" "
                                     "TP_Start=\"1\" TP_NByte=\"2\"/></Receive_NMEA_2000>");
    ReceiveNMEATables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(test::Cell(tables, 1, "TP"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "FP"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "Delete"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "Mnemonic"), "");
    // Saving writes the filled-in attributes in column order and adds the version comment.
    ASSERT_TRUE(tables.Save(path).ok());
    EXPECT_EQ(gx::test::File_Text(path),
              "<Receive_NMEA_2000><row PGN=\"127250\" SA=\"1\" TP=\"N\" FP=\"N\" "
              "TP_Start=\"1\" TP_NByte=\"2\" Delete=\"N\" Mnemonic=\"\"/>"
              "</Receive_NMEA_2000><!--SW_VERSION = 1.000-->");
}

TEST_F(NmeaDocumentTest, TransmitDocumentHasTheReceiveRootAndLoadsBackUnchanged) {
    // The transmit file uses the receive root Receive_NMEA_2000; missing flags load as N, and
    // missing Priority and SA load as empty.
    const auto path =
        Write("NMEA_Send_Frames.xml", "<Receive_NMEA_2000><row PGN=\"127250\" TP_NByte=\"8\"/>"
                                      "</Receive_NMEA_2000>");
    TransmitNMEATables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(test::Cell(tables, 1, "FP"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "On_Request"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "On_Data_Change"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "On_Timer"), "N");
    EXPECT_EQ(test::Cell(tables, 1, "Priority"), "");
    EXPECT_EQ(test::Cell(tables, 1, "SendTimer"), "");
    ASSERT_TRUE(tables.Save(path).ok());
    const std::string saved = gx::test::File_Text(path);
    // Saving keeps that root and writes every column, including the empty Priority and SA.
    EXPECT_EQ(saved, "<Receive_NMEA_2000><row Priority=\"\" PGN=\"127250\" SA=\"\" FP=\"N\" "
                     "TP_NByte=\"8\" On_Request=\"N\" On_Data_Change=\"N\" On_Timer=\"N\" "
                     "SendTimer=\"\" Mnemonic=\"\"/></Receive_NMEA_2000><!--SW_VERSION = 1.000-->");
    TransmitNMEATables again;
    ASSERT_TRUE(again.Load(path).ok());
    // Loading the saved file and writing it again gives the same text, so the round trip is
    // stable.
    EXPECT_EQ(again.Document_Text(), saved);
}

TEST_F(NmeaDocumentTest, RowsBeyondTheSixtySecondAreKept) {
    std::string rows;
    // 63 rows, one more than the table holds.
    for (int row = 1; row <= 63; ++row)
        rows += "<row PGN=\"" + std::to_string(row) + "\"/>";
    const auto path =
        Write("NMEA_Rec_Frames.xml", "<Receive_NMEA_2000>" + rows + "</Receive_NMEA_2000>");
    ReceiveNMEATables tables;
    ASSERT_TRUE(tables.Load(path).ok());
    EXPECT_EQ(tables.Rule_Count(0), 62);
    // The 63rd row is not a rule, but it is counted as surplus rather than dropped.
    EXPECT_EQ(tables.Surplus_Rows(0), 1);
}

} // namespace
} // namespace gx
