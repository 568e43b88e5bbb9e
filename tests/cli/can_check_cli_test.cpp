/*
 * Runs gx114 check on the CAN, J1939 and NMEA frame sample folders. Passing documents print OK in
 * a fixed order with exit 0, failing ones print the editor's message with exit 1, and an
 * unreadable document prints a read error.
 */
#include "run_tool.h"
#include <gtest/gtest.h>

#include <string>

namespace {

using gx::test::Run_Tool;
using gx::test::ToolOutput;

std::string Fixture(const std::string &name) {
    return std::string(GX_TEST_DATA_DIR) + "/check/" + name;
}

TEST(CanCheckCommand, FrameDocumentsPassInDocumentOrder) {
    const ToolOutput r = Run_Tool("check " + Fixture("can-pass"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "CAN_Rec_Frames.xml: OK\n"
                     "CAN_Send_Frames.xml: OK\n"
                     "J1939_Rec_Frames.xml: OK\n"
                     "J1939_Send_Frames.xml: OK\n"
                     "NMEA_Rec_Frames.xml: OK\n"
                     "NMEA_Send_Frames.xml: OK\n");
}

// One failing document per table: the message exactly as the editor's error dialog shows it.
TEST(CanCheckCommand, FailingFrameDocumentsShowTheEditorsMessages) {
    const ToolOutput r = Run_Tool("check " + Fixture("can-fail"));
    EXPECT_EQ(r.exit_code, 1);
    // Each message is the whole line after the document name, so any change in an editor's wording
    // breaks this test.
    EXPECT_EQ(r.out,
              "CAN_Rec_Frames.xml: Error row 2!! CobID must be between 0 and 2047\n"
              "CAN_Send_Frames.xml: Error row 4!! Byte2 must be between 0 and 1999 or None\n"
              "J1939_Rec_Frames.xml: Error in row 1!! The Number Bytes plus Start Byte must be "
              "minor of 9\n"
              "J1939_Send_Frames.xml: Error!! Too many bytes of data, the max number is 512\n"
              "NMEA_Rec_Frames.xml: Error in row 1!! Start Byte plus Number Bytes must be between "
              "0 and 223\n"
              "NMEA_Send_Frames.xml: Error in row 1!! Source Address must be between 0 and 239\n");
}

TEST(CanCheckCommand, UnreadableFrameDocumentFails) {
    const ToolOutput r = Run_Tool("check " + Fixture("can-unreadable"));
    EXPECT_EQ(r.exit_code, 1);
    // The line must start with the document name; only part of the parser's text is checked after
    // it.
    EXPECT_EQ(r.out.rfind("CAN_Rec_Frames.xml: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("cannot be read: Malformed XML"), std::string::npos) << r.out;
}

} // namespace
