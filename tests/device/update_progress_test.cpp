/*
 * Tests the progress channel between the uploader and the configurator. The uploader writes "@GX"
 * lines through the Report_* calls, and Parse_Progress_Line reads each line back as a
 * ProgressEvent; failure reasons travel encoded as numbered texts with their words. UpdateProgress
 * is fed these lines one by one. Finish then turns what it saw, together with the cancel flag, the
 * normal-exit flag and the exit code or signal, into an outcome: a kind, what the device holds, a
 * message and a next step. Check_Update_Can_Start is tested last; it refuses a job before the
 * uploader runs.
 */
#include "device/bank_record.h"
#include "device/device_image.h"
#include "device/update_job.h"
#include "device/update_progress.h"
#include "support/temp_dir.h"
#include "text/text_table.h"
#include "uploader/progress.h"
#include "uploader/protocol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using gx::boot::ProgressEvent;

// Every line the uploader writes reads back as the event it stands for.
TEST(ProgressLinesTest, WrittenLinesReadBack) {
    // One line of each kind is written in the order a run produces them, so the expected text
    // below pins down the exact format of every line.
    std::ostringstream out;
    gx::boot::Report_Operation(out, 1, 3, "/w/MASTER/Sim GX114.sim");
    gx::boot::Report_Sent(out, 1024, 3000);
    gx::boot::Report_Storing(out, 1);
    gx::boot::Report_Verified(out, 3000, 3000);
    gx::boot::Report_Done(out, 1);
    gx::boot::Report_Completed(out, 3, true);
    // The word holds a newline. The encoded reason line escapes it as %0A so it stays on one line,
    // while the failed line's plain text shows it as a blank.
    const gx::boot::Reason reason = gx::boot::Make_Reason(
        gx::boot::reason_text::kNoAnswerTo,
        {gx::boot::Reason::Word("10.0.0.1:2008\nx"), gx::boot::Command_Reason(gx::boot::Read)});
    gx::boot::Report_Reason(out, reason);
    gx::boot::Report_Failed(out, 2, 3, reason);
    // Numbers are written in decimal with single blanks between them; the path or text is the rest
    // of the line, so the blanks inside it survive.
    EXPECT_EQ(out.str(), "@GX operation 1 3 /w/MASTER/Sim GX114.sim\n"
                         "@GX sent 1024 3000\n"
                         "@GX storing 1\n"
                         "@GX verified 3000 3000\n"
                         "@GX done 1\n"
                         "@GX completed 3 1\n"
                         "@GX reason 2254/2 =10.0.0.1:2008%0Ax 2247/0\n"
                         "@GX failed 2 3 the device at 10.0.0.1:2008 x does not answer (read "
                         "request)\n");
    std::istringstream in(out.str());
    std::vector<ProgressEvent> events;
    // Every line must parse, so the eight lines give eight events in the order they were written.
    for (std::string line; std::getline(in, line);) {
        const auto event = gx::boot::Parse_Progress_Line(line);
        ASSERT_TRUE(event) << line;
        events.push_back(*event);
    }
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].kind, ProgressEvent::Kind::Operation);
    EXPECT_EQ(events[0].text, "/w/MASTER/Sim GX114.sim");
    // The sent line puts its two counts in a and b. Done puts its operation number in a, and
    // completed puts its second number in b.
    EXPECT_EQ(events[1].a, 1024u);
    EXPECT_EQ(events[1].b, 3000u);
    EXPECT_EQ(events[2].kind, ProgressEvent::Kind::Storing);
    EXPECT_EQ(events[2].a, 1u);
    EXPECT_EQ(events[3].kind, ProgressEvent::Kind::Verified);
    EXPECT_EQ(events[4].a, 1u);
    EXPECT_EQ(events[5].b, 1u);
    EXPECT_EQ(events[6].kind, ProgressEvent::Kind::Reason);
    // A reason event keeps its encoded form as text; decoding it is left to Decode_Reason.
    EXPECT_EQ(events[6].text, "2254/2 =10.0.0.1:2008%0Ax 2247/0");
    EXPECT_EQ(events[7].kind, ProgressEvent::Kind::Failed);
    // For a failed line the two numbers go to the event fields, and the rest of the line, blanks
    // included, becomes the text.
    EXPECT_EQ(events[7].text, "the device at 10.0.0.1:2008 x does not answer (read request)");
}

TEST(ProgressLinesTest, OtherLinesAreNoEvents) {
    // Only lines that begin exactly with "@GX", name a known kind and carry exactly the count of
    // unsigned decimal numbers that kind takes become events. A leading blank, lower case, a sign,
    // a letter, or a missing or extra number makes no event.
    for (const char *line : {"", "Operation 1 of 3: write x", "@GX", "@GX sent", "@GX sent 1",
                             "@GX sent 1 2 3", "@GX sent -1 2", "@GX sent x 2", "@GX done",
                             "@GX unknown 1 2", " @GX done 1", "@gx done 1"}) {
        EXPECT_FALSE(gx::boot::Parse_Progress_Line(line)) << line;
    }
    // A trailing carriage return is dropped before parsing. A failed line may carry empty text
    // after its two numbers.
    EXPECT_TRUE(gx::boot::Parse_Progress_Line("@GX done 1\r")); // a line end from Windows
    EXPECT_TRUE(gx::boot::Parse_Progress_Line("@GX failed 0 0 "));
}

// A reason goes through its line whole: nested reasons, and literals with blanks, escapes,
// accented letters and what would end the line.
TEST(UpdateReasonTest, EncodedReasonReadsBack) {
    using namespace gx::boot;
    // Each Make_Reason node is encoded as its text number, a slash and its count of parts,
    // followed by the parts in order. Words and command or status reasons are the leaves, and a
    // node can itself be a part, as both inner reasons are here.
    const Reason reason = Make_Reason(
        reason_text::kAskedAgain,
        {Make_Reason(reason_text::kRefused, {Command_Reason(End), Reason::Word("0x80000"),
                                             Status_Reason(Storage_Failed)}),
         Make_Reason(reason_text::kOtherModel, {Reason::Word("127.0.0.1:2008"),
                                                Reason::Word("GX107 Pr\xC3\xBC" "fstand 100%"),
                                                Reason::Word("GX114")})});
    const std::string encoded = Encode_Reason(reason);
    // Words start with "=". Blanks, the percent sign and the bytes of the accented letter are
    // percent-escaped, so splitting the line at blanks keeps each word whole.
    EXPECT_EQ(encoded, "2265/2 2257/3 2246/0 =0x80000 2236/0 2259/3 =127.0.0.1:2008 "
                       "=GX107%20Pr%C3%BCfstand%20100%25 =GX114");
    const auto decoded = Decode_Reason(encoded);
    ASSERT_TRUE(decoded);
    // English_Reason fills each text with the wording of its parts; the escaped bytes come back as
    // they were given.
    EXPECT_EQ(English_Reason(*decoded),
              "the device refused the end request at 0x80000: the device could not store the "
              "image; asked again: the device at 127.0.0.1:2008 is \"GX107 Pr\xC3\xBC" "fstand "
              "100%\", not a GX114: nothing was written");
    // Only whole reasons of the reason texts, each with the words its text has places for.
    for (const char *bad :
         {"", "2279/0 ", " 2279/0", "2279/0 =x", "2300/0", "2227/0", "2279/1 =x", "2254/2 =a",
          "2254/2 =a 2247/0 2247/0", "2254/x =a", "2254/2/ =a 2247/0", "=x", "=%4", "=%G1",
          "2275", "2275/2 2275/2 2275/2 =a =b"}) {
        // Empty or blank-padded input, trailing or missing parts, a count that is not a number, a
        // bare word and broken escapes are all refused as a whole.
        EXPECT_FALSE(Decode_Reason(bad)) << bad;
    }
    // A line end that reaches the reader escaped stays within its line.
    const auto forged = Decode_Reason("2253/1 =a%0A@GX%20completed%201%201");
    ASSERT_TRUE(forged);
    EXPECT_EQ(English_Reason(*forged), "cannot send to a\\n@GX completed 1 1");
}

class UpdateProgressTest : public ::testing::Test {
protected:
    // Outcome messages are built from numbered texts, so the default texts are loaded before each
    // test. Feed splits a block into lines and passes them in order, as the uploader's output
    // arrives.
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }
    void Feed(const std::string &lines) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);)
            m_progress.Feed_Line(line);
    }
    gx::UpdateProgress m_progress;
};

TEST_F(UpdateProgressTest, FollowsTheOperationAndItsBytes) {
    // Before any operation line there is no operation text. Lines without the "@GX" prefix, such
    // as the device header, are ignored.
    EXPECT_EQ(m_progress.Operation_Text(), "");
    Feed("Device 127.0.0.1, 2 operations\n"
         "@GX operation 1 2 /w/PROJECTS/A/bin/bank1.bin\n"
         "@GX sent 1024 2048\n");
    // The operation text shows only the file name from the path; the sent line sets Done to 1024
    // and Total to 2048.
    EXPECT_EQ(m_progress.Operation_Text(), "Operation 1 of 2: writing bank1.bin");
    EXPECT_EQ(m_progress.Done(), 1024u);
    EXPECT_EQ(m_progress.Total(), 2048u);
    Feed("@GX verified 2048 2048\n");
    // A verified line switches the wording to the read-back phase.
    EXPECT_EQ(m_progress.Operation_Text(),
              "Operation 1 of 2: reading back and comparing bank1.bin");
    Feed("@GX done 1\n@GX operation 2 2 /w/PROJECTS/A/bin/bank2.bin\n");
    EXPECT_EQ(m_progress.Operation_Text(), "Operation 2 of 2: writing bank2.bin");
    // A new operation line resets the byte count to zero.
    EXPECT_EQ(m_progress.Done(), 0u);
}

TEST_F(UpdateProgressTest, OutcomeOfEachEnd) {
    Feed("@GX operation 1 2 /a/bank1.bin\n@GX sent 2048 2048\n@GX verified 2048 2048\n"
         "@GX done 1\n@GX operation 2 2 /a/bank2.bin\n@GX sent 17 17\n@GX verified 17 17\n"
         "@GX done 2\n@GX completed 2 1\n");
    // Finish takes the cancel flag, whether the uploader exited normally, and the exit code. A
    // completed line with read-back set gives Success and lists each written path.
    auto outcome = m_progress.Finish(false, true, 0);
    EXPECT_EQ(outcome.kind, gx::UpdateProgress::OutcomeKind::Success);
    EXPECT_EQ(outcome.message, "Update completed: 2 of 2 operations written and verified by "
                               "reading them back.\n/a/bank1.bin\n/a/bank2.bin");
    EXPECT_EQ(outcome.next_step, "The device holds exactly the files written: nothing more to do.");
    // A completed run that then crashed is not trusted.
    EXPECT_EQ(m_progress.Finish(false, false, 0).kind, gx::UpdateProgress::OutcomeKind::Failure);

    gx::UpdateProgress failed;
    failed.Feed_Line("@GX operation 1 3 /w/MASTER/SimGX114.sim");
    failed.Feed_Line("@GX failed 1 3 cannot read the file: no such file");
    // Unlike a Cancel, this failure warns of a partial update even though no storing line came,
    // and it gives no next step.
    outcome = failed.Finish(false, true, 1);
    EXPECT_EQ(outcome.kind, gx::UpdateProgress::OutcomeKind::Failure);
    EXPECT_EQ(outcome.message,
              "Update FAILED in operation 1 of 3: SimGX114.sim: cannot read the file: no such "
              "file\nThe device may hold a partial update: run the update again.");
    EXPECT_EQ(outcome.next_step, "");
    // The user's Cancel wins over whatever the uploader said last.
    outcome = failed.Finish(true, false, 9);
    EXPECT_EQ(outcome.kind, gx::UpdateProgress::OutcomeKind::Cancelled);
    EXPECT_EQ(outcome.message, "Update cancelled in operation 1 of 3.\nNothing was written to "
                               "the device: it keeps what it held. Run the update again when "
                               "you are ready.");

    // A device that stops in operation 3 after two operations written and verified: the
    // message names what it holds whole.
    gx::UpdateProgress stopped;
    // Operations 1 and 2 reached their done lines, so they count as written. The plain text line
    // is ignored, and the failure in operation 3 lists the two written paths.
    for (const char *line :
         {"@GX operation 1 3 /w/MASTER/SimGX114.sim", "@GX storing 1", "@GX verified 8 8",
          "@GX done 1", "@GX operation 2 3 /w/A/bin/bank1.bin", "@GX storing 2", "@GX done 2",
          "@GX operation 3 3 /w/A/bin/bank2.bin", "@GX storing 3",
          "The device may hold a partial update.", "@GX failed 3 3 the device stopped"})
        stopped.Feed_Line(line);
    EXPECT_EQ(stopped.Finish(false, true, 1).message,
              "Update FAILED in operation 3 of 3: bank2.bin: the device stopped\nThe device holds "
              "a partial update (2 of 3 operations written before the stop): run the update "
              "again. Written:\n/w/MASTER/SimGX114.sim\n/w/A/bin/bank1.bin");

    gx::UpdateProgress no_job;
    // The numbers 0 and 0 mark a failure before any operation, such as an unreadable job file; the
    // message then names no operation.
    no_job.Feed_Line("@GX failed 0 0 cannot read the job file: Malformed XML");
    EXPECT_EQ(no_job.Finish(false, true, 1).message,
              "Update FAILED: cannot read the job file: Malformed XML");

    gx::UpdateProgress silent;
    // With no progress lines at all, the message tells how the uploader ended. A normal exit gives
    // its exit code. A signal gives its number and its name when known, for example 15 and
    // SIGTERM; otherwise, as for 40, the number again.
    EXPECT_EQ(silent.Finish(false, true, 3).message,
              "Error! The uploader ended without reporting a result (exit code 3).");
    EXPECT_EQ(silent.Finish(false, false, 15).message,
              "Error! The uploader was ended by signal 15 before it reported a result: SIGTERM.");
    EXPECT_EQ(silent.Finish(false, false, 40).message,
              "Error! The uploader was ended by signal 40 before it reported a result: signal 40.");
}

// The reason line words the failure in the reader's language; an uploader that writes none
// (an older one) is shown as it says, and a reason line is taken only by the "failed" line
// right after it.
TEST_F(UpdateProgressTest, AReasonLineIsShownInTheChosenLanguage) {
    // The German texts are loaded from the data folder two levels above the test data folder.
    gx::Texts().Load_Lng_File(fs::path(GX_TEST_DATA_DIR).parent_path().parent_path() / "data" /
                              "LANGUAGE" / "Deutsch.lng");
    const std::string failure = "@GX operation 1 3 /w/MASTER/SimGX114.sim\n"
                                "@GX reason 2276/3 =127.0.0.1 =2008 =2007\n"
                                "Nothing was written to the device.\n"
                                "@GX failed 1 3 the device at 127.0.0.1 does not answer on port "
                                "2008 nor on port 2007\n";
    Feed(failure);
    // Text 2276 is filled with the reason's three words and checked to differ from the English
    // failed line. This proves the message shows the reason, not the failed line's own text.
    const std::string german = gx::Fill_Words(gx::Text(2276), {"127.0.0.1", "2008", "2007"});
    EXPECT_EQ(german.find("does not answer"), std::string::npos) << german;
    auto outcome = m_progress.Finish(false, true, 1);
    // No storing line came before the failure, so the device keeps its old content.
    EXPECT_EQ(outcome.holds, gx::DeviceHolds::Old_Content);
    EXPECT_EQ(outcome.message, gx::Text_Format(1444, {1, 3}) + "SimGX114.sim: " + german + "\n" +
                                   gx::Text(1465));

    // Without a reason line, the failed line's own text is shown as it stands.
    gx::UpdateProgress older;
    for (const char *line : {"@GX operation 1 3 /w/MASTER/SimGX114.sim",
                             "Nothing was written to the device.", "@GX failed 1 3 silence"})
        older.Feed_Line(line);
    EXPECT_EQ(older.Finish(false, true, 1).message,
              gx::Text_Format(1444, {1, 3}) + "SimGX114.sim: silence\n" + gx::Text(1465));

    // This reason line is not the one right before the failed line, so it is dropped and the
    // failed line's text is used.
    gx::UpdateProgress stale;
    for (const char *line : {"@GX reason 2279/0", "@GX operation 1 3 /w/MASTER/SimGX114.sim",
                             "@GX failed 1 3 silence"})
        stale.Feed_Line(line);
    EXPECT_NE(stale.Finish(false, true, 1).message.find("SimGX114.sim: silence\n"),
              std::string::npos);
}

// A success without read-back says how the files were confirmed and how to compare them.
TEST_F(UpdateProgressTest, AnUnverifiedSuccessSaysHowToVerify) {
    // The last number of the completed line, 0 here, says nothing was read back. That gives an
    // unverified success rather than Success.
    Feed("@GX operation 1 1 /a/bank2.bin\n@GX storing 1\n@GX done 1\n@GX completed 1 0\n");
    const auto outcome = m_progress.Finish(false, true, 0);
    EXPECT_EQ(outcome.holds, gx::DeviceHolds::Update_Unverified);
    EXPECT_EQ(outcome.message, "Update completed: 1 of 1 operations written (not read back).\n"
                               "/a/bank2.bin");
    EXPECT_EQ(outcome.next_step, "The device confirmed each file by its length and CRC-32 only; to "
                                 "compare it byte by byte, run the update again with \"Read "
                                 "Back\".");
}

// A Cancel kills the uploader: the window says what its progress lines tell. Only a request
// that changes the device's memory (announced by "storing") can leave a partial update;
// operations with their "done" line are written whole.
TEST_F(UpdateProgressTest, ACancelSaysWhatReachedTheDevice) {
    // Each case feeds its lines to a fresh UpdateProgress and then cancels. What the device holds,
    // the message and operations_done may follow only from the storing and done lines seen.
    const std::string start = "@GX operation 1 3 /w/MASTER/SimGX114.sim\n";
    const std::string first_done = start + "@GX sent 4096 4096\n@GX storing 1\n@GX done 1\n";
    const std::string nothing = "Nothing was written to the device: it keeps what it held. Run "
                                "the update again when you are ready.";
    struct Case {
        const char *name;
        std::string lines;
        gx::DeviceHolds holds;
        std::string message;
        std::size_t done;
    };
    // A storing line counts only when its number matches the current operation. All operations
    // done but no completed line still leaves a possible partial update.
    const Case cases[] = {
        {"before the first operation", "Device 127.0.0.1, 3 operations\n",
         gx::DeviceHolds::Old_Content, "Update cancelled before the first operation.\n" + nothing,
         0},
        {"pieces sent, nothing stored", start + "@GX sent 2048 4096\n",
         gx::DeviceHolds::Old_Content, "Update cancelled in operation 1 of 3.\n" + nothing, 0},
        {"a storing request sent", start + "@GX sent 4096 4096\n@GX storing 1\n",
         gx::DeviceHolds::Maybe_Partial,
         "Update cancelled in operation 1 of 3.\nThe device may hold a partial update: run the "
         "update again.",
         0},
        {"the first operation written", first_done + "@GX operation 2 3 /w/A/bin/bank1.bin\n",
         gx::DeviceHolds::Maybe_Partial,
         "Update cancelled in operation 2 of 3.\nThe device holds a partial update (1 of 3 "
         "operations written before the stop): run the update again. Written:\n"
         "/w/MASTER/SimGX114.sim",
         1},
        {"the second one storing",
         first_done + "@GX operation 2 3 /w/A/bin/bank1.bin\n@GX storing 2\n",
         gx::DeviceHolds::Maybe_Partial,
         "Update cancelled in operation 2 of 3.\nThe device holds a partial update (1 of 3 "
         "operations written before the stop): run the update again. Written:\n"
         "/w/MASTER/SimGX114.sim",
         1},
        {"a storing line of another operation is no storing of this one",
         start + "@GX storing 2\n", gx::DeviceHolds::Old_Content,
         "Update cancelled in operation 1 of 3.\n" + nothing, 0},
        {"every operation written, no final line",
         first_done + "@GX operation 2 3 /b1\n@GX storing 2\n@GX done 2\n"
                      "@GX operation 3 3 /b2\n@GX storing 3\n@GX done 3\n",
         gx::DeviceHolds::Maybe_Partial,
         "Update cancelled in operation 3 of 3.\nAll 3 operations were written before the stop, "
         "but the update did not reach its end: run the update again to be sure. Written:\n"
         "/w/MASTER/SimGX114.sim\n/b1\n/b2",
         3},
    };
    for (const Case &c : cases) {
        gx::UpdateProgress progress;
        std::istringstream in(c.lines);
        for (std::string line; std::getline(in, line);)
            progress.Feed_Line(line);
        // A Cancel is finished as not exited normally, with signal 9.
        const auto outcome = progress.Finish(true, false, 9);
        EXPECT_EQ(outcome.kind, gx::UpdateProgress::OutcomeKind::Cancelled) << c.name;
        EXPECT_EQ(outcome.holds, c.holds) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(outcome.operations_done, c.done) << c.name;
    }
}

class UpdateCanStartTest : public ::testing::Test {
protected:
    // Each test gets a fresh workspace with empty MASTER and configuration bin folders; neither
    // the firmware nor ParGen.xml exists until a test writes it.
    void SetUp() override {
        gx::Texts().Fill_Default_Texts();
        fs::create_directories(m_work / "MASTER");
        fs::create_directories(m_work / "A" / "bin");
    }
    // Builds a read-back job for the given option and checks it against the configuration's
    // ParGen.xml.
    std::optional<gx::CheckFailure> Can_Start(int option) {
        return gx::Check_Update_Can_Start(
            gx::Make_Update_Job(m_work / "MASTER", m_work / "A", "127.0.0.1", option, true),
            m_work / "A" / "ParGen.xml");
    }
    static void Touch(const fs::path &path) { std::ofstream(path) << "x"; }
    const gx::test::TempDir m_work{"gx_can_start"};
};

TEST_F(UpdateCanStartTest, RefusesAMissingFirmwareOrParametersNeverSaved) {
    const std::string firmware = (m_work / "MASTER" / "SimGX114.sim").string();
    // Options 0, 1 and 7 are all refused for the missing firmware with the single-place message.
    // Option 2 is refused only because the parameters were never saved.
    for (int option : {0, 1, 7}) {
        const auto refused = Can_Start(option);
        ASSERT_TRUE(refused) << option;
        EXPECT_EQ(refused->message,
                  "Error! The firmware file of the update is missing: " + firmware +
                      "\nPut the firmware file there, or choose "
                      "\"Configuration\" to write the configuration only.");
    }
    const auto never_saved = Can_Start(2);
    ASSERT_TRUE(never_saved);
    // rfind at position 0 checks only that the message starts with this text.
    EXPECT_EQ(never_saved->message.rfind("Error! The communication parameters of this "
                                         "configuration were never saved.",
                                         0),
              0u);

    // The firmware is checked first. Once it exists, option 0 is still refused until ParGen.xml is
    // written.
    Touch(m_work / "MASTER" / "SimGX114.sim");
    EXPECT_FALSE(Can_Start(1)); // the firmware alone needs no configuration
    EXPECT_TRUE(Can_Start(0));  // the configuration still was never saved
    Touch(m_work / "A" / "ParGen.xml");
    EXPECT_FALSE(Can_Start(0));
    EXPECT_FALSE(Can_Start(2));
}

// The device stores the firmware file over its whole firmware area: an empty file would wipe
// it, a larger one is no firmware of the device. Both are refused before anything is sent, for
// the options that write the firmware.
TEST_F(UpdateCanStartTest, RefusesAnEmptyOrOversizedFirmware) {
    // ParGen.xml exists, so only the firmware's size decides each case.
    Touch(m_work / "A" / "ParGen.xml");
    const fs::path firmware = m_work / "MASTER" / "SimGX114.sim";
    const std::string after = firmware.string() +
                              "\nPut the firmware file there, or choose \"Configuration\" to "
                              "write the configuration only.\nNothing was written to the device.";
    const struct {
        std::size_t size;
        std::string message; // empty: accepted
    } cases[] = {
        {0, "Error! The firmware file of the update is empty: " + after},
        {gx::kFirmwareAreaCapacity + 1, "Error! The firmware file of the update is larger than "
                                        "the device's firmware area (491520 bytes): " +
                                            after},
        {gx::kFirmwareAreaCapacity, ""},
        {1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        // The firmware is replaced with exactly c.size bytes before each pair of checks.
        ASSERT_TRUE(gx::Write_File_Atomic(firmware, std::string(c.size, '\x5a')));
        for (int option : {0, 1}) {
            const auto refused = Can_Start(option);
            EXPECT_EQ(refused ? refused->message : std::string(), c.message) << option;
        }
        EXPECT_FALSE(Can_Start(2)); // the configuration alone leaves the firmware be
    }
}

// Bank files that differ from the record compiled with them are refused for the options that
// write the configuration; the firmware alone does not send them.
TEST_F(UpdateCanStartTest, RefusesBankFilesThatDifferFromTheirRecord) {
    // The firmware and the parameters exist, so only the bank files can cause a refusal.
    Touch(m_work / "MASTER" / "SimGX114.sim");
    Touch(m_work / "A" / "ParGen.xml");
    const fs::path bin = m_work / "A" / "bin";
    ASSERT_TRUE(gx::Write_File_Atomic(bin / "bank1.bin", "new bank 1"));
    ASSERT_TRUE(gx::Write_File_Atomic(bin / "bank2.bin", "old bank 2"));
    // The record is made for "new bank 1" and "new bank 2", so bank1.bin matches it and bank2.bin
    // does not. The message names only bank2.bin, after text 1484.
    ASSERT_TRUE(
        gx::Write_File_Atomic(bin / "banks.txt", gx::Bank_Record_Text("new bank 1", "new bank 2")));
    for (int option : {0, 2}) {
        const auto refused = Can_Start(option);
        ASSERT_TRUE(refused) << option;
        EXPECT_EQ(refused->message, gx::Text(1484) + "bank2.bin");
    }
    // Option 1 sends the firmware alone, so the differing bank files do not matter.
    EXPECT_FALSE(Can_Start(1));
}

} // namespace
