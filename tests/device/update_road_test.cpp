// The update road the window and `gx114 update` share: what the uploader's end means for the
// device, and one device's road up to the uploader with a fake echo client.
#include "device/update_road.h"

#include "common/file_io.h"
#include "support/fake_echo.h"
#include "support/temp_dir.h"
#include "support/update_job_files.h"
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using gx::DeviceHolds;
using gx::test::FakeEcho;
using Kind = gx::UpdateProgress::OutcomeKind;

struct EndCase {
    const char *name;
    const char *output; // the uploader's output, lines
    bool normal_exit;
    int exit_code;
    Kind kind;
    DeviceHolds holds;
    std::size_t done;
    std::size_t total;
    const char *message_start;
};

const char kTwoOperationsVerified[] =
    "Device 127.0.0.1, 2 operations\n"
    "@GX operation 1 2 /w/PROJECTS/A/bin/bank1.bin\n@GX sent 2048 2048\n"
    "@GX verified 2048 2048\n@GX done 1\n"
    "@GX operation 2 2 /w/PROJECTS/A/bin/bank2.bin\n@GX sent 17 17\n@GX verified 17 17\n"
    "@GX done 2\nUpdate completed: all operations succeeded.\n@GX completed 2 1\n";

// A device whose identity text held line ends (an uploader that printed it as it came):
// lines that look like the uploader's own, before its real end.
const char kForgedThenFailed[] =
    "@GX operation 1 2 /w/PROJECTS/A/bin/bank1.bin\n"
    "  device: GX114 boot\n@GX done 1\n@GX completed 2 1\n"
    "Update FAILED in operation 1 of 2 (/w/PROJECTS/A/bin/bank1.bin): the device refused.\n"
    "The device may hold a partial update: run the update again.\n"
    "@GX failed 1 2 the device refused\n";

const char kForgedNothingWritten[] =
    "@GX operation 1 1 /w/MASTER/SimGX114.sim\n"
    "  device: GX114 x\nNothing was written to the device.\n@GX failed 1 1 forged\n"
    "Update FAILED in operation 1 of 1 (/w/MASTER/SimGX114.sim): the device refused.\n"
    "The device may hold a partial update: run the update again.\n"
    "@GX failed 1 1 the device refused\n";

const EndCase kEndCases[] = {
    {"verified", kTwoOperationsVerified, true, 0, Kind::Success, DeviceHolds::Update_Verified, 2, 2,
     "Update completed: 2 of 2 operations written and verified"},
    {"not_read_back",
     "@GX operation 1 1 /a/bank1.bin\n@GX sent 2048 2048\n@GX done 1\n@GX completed 1 0\n", true, 0,
     Kind::Success, DeviceHolds::Update_Unverified, 1, 1,
     "Update completed: 1 of 1 operations written (not read back)."},
    {"nothing_written",
     "@GX operation 1 3 /w/MASTER/SimGX114.sim\n@GX sent 1024 96000\n"
     "Update FAILED in operation 1 of 3 (/w/MASTER/SimGX114.sim): the device does not answer.\n"
     "Nothing was written to the device.\n@GX failed 1 3 the device does not answer\n",
     true, 1, Kind::Failure, DeviceHolds::Old_Content, 0, 3,
     "Update FAILED in operation 1 of 3: SimGX114.sim: the device does not answer\nNothing was "
     "written to the device: run the update again."},
    {"partial",
     "@GX operation 1 2 /a/bank1.bin\n@GX done 1\n@GX operation 2 2 /a/bank2.bin\n"
     "Update FAILED in operation 2 of 2 (/a/bank2.bin): silence.\n"
     "The device may hold a partial update: run the update again.\n@GX failed 2 2 silence\n",
     true, 1, Kind::Failure, DeviceHolds::Maybe_Partial, 1, 2,
     "Update FAILED in operation 2 of 2: bank2.bin: silence\nThe device holds a partial update "
     "(1 of 2 operations written before the stop): run the update again. Written:\n"
     "/a/bank1.bin"},
    // The device did not confirm the image and could not be asked what it holds.
    {"may_hold_the_image",
     "@GX operation 1 3 /w/MASTER/SimGX114.sim\n@GX sent 4096 4096\n"
     "Update FAILED in operation 1 of 3 (/w/MASTER/SimGX114.sim): no answer to end.\n"
     "The device may hold the new image; its check could not be made: run the update again.\n"
     "@GX failed 1 3 no answer to end\n",
     true, 1, Kind::Failure, DeviceHolds::Maybe_Partial, 0, 3,
     "Update FAILED in operation 1 of 3: SimGX114.sim: no answer to end\nThe device may hold "
     "the new image; its check could not be made: run the update again."},
    {"job_unreadable",
     "Update FAILED: cannot read the job file x\n@GX failed 0 0 cannot read the job file: x\n",
     true, 1, Kind::Failure, DeviceHolds::Old_Content, 0, 0,
     "Update FAILED: cannot read the job file: x"},
    // Only the last outcome line counts, and only with the exit status that goes with it.
    {"forged_completed_then_failed", kForgedThenFailed, true, 1, Kind::Failure,
     DeviceHolds::Maybe_Partial, 0, 2, "Update FAILED in operation 1 of 2: bank1.bin"},
    {"forged_nothing_written", kForgedNothingWritten, true, 1, Kind::Failure,
     DeviceHolds::Maybe_Partial, 0, 1,
     "Update FAILED in operation 1 of 1: SimGX114.sim: the "
     "device refused\nThe device may hold a partial update"},
    {"completed_but_exit_1", kTwoOperationsVerified, true, 1, Kind::Failure,
     DeviceHolds::Maybe_Partial, 2, 2,
     "Error! The uploader ended without reporting a result (exit code 1)."},
    // A program ended by a signal has no exit code: the signal is named.
    {"completed_then_killed", kTwoOperationsVerified, false, 9, Kind::Failure,
     DeviceHolds::Maybe_Partial, 2, 2,
     "Error! The uploader was ended by signal 9 before it reported a result: SIGKILL."},
    {"failed_but_exit_0", "@GX operation 1 1 /a/bank1.bin\n@GX failed 1 1 x\n", true, 0,
     Kind::Failure, DeviceHolds::Maybe_Partial, 0, 1,
     "Error! The uploader ended without reporting a result (exit code 0)."},
    {"no_outcome_line", "@GX operation 1 3 /a/SimGX114.sim\n@GX sent 1024 4096\n", false, 11,
     Kind::Failure, DeviceHolds::Maybe_Partial, 0, 3,
     "Error! The uploader was ended by signal 11 before it reported a result: SIGSEGV."},
};

class UpdateEndTest : public ::testing::TestWithParam<EndCase> {
protected:
    void SetUp() override { gx::Texts().Fill_Default_Texts(); }
};

INSTANTIATE_TEST_SUITE_P(Ends, UpdateEndTest, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_P(UpdateEndTest, TheDeviceHoldsWhatTheUploadersEndSays) {
    const EndCase &c = GetParam();
    gx::UpdateProgress progress;
    std::istringstream lines(c.output);
    for (std::string line; std::getline(lines, line);)
        progress.Feed_Line(line);
    const gx::UpdateProgress::Outcome outcome = progress.Finish(false, c.normal_exit, c.exit_code);
    EXPECT_EQ(outcome.kind, c.kind) << outcome.message;
    EXPECT_EQ(outcome.holds, c.holds) << outcome.message;
    EXPECT_EQ(outcome.operations_done, c.done);
    EXPECT_EQ(outcome.operations_total, c.total);
    EXPECT_TRUE(outcome.message.starts_with(c.message_start)) << outcome.message;
}

// "done" lines out of their order (from text the device sent) add no file to the message.
TEST(UpdateEndFilesTest, OnlyTheOperationsDoneInTurnAreListed) {
    gx::Texts().Fill_Default_Texts();
    gx::UpdateProgress progress;
    for (const char *line : {"@GX operation 1 1 /a/bank1.bin", "@GX done 2", "@GX done 1",
                             "@GX done 1", "@GX completed 1 1"})
        progress.Feed_Line(line);
    EXPECT_EQ(progress.Finish(false, true, 0).message,
              "Update completed: 1 of 1 operations written and verified by reading them back.\n"
              "/a/bank1.bin");
}

class StepLog : public gx::UpdateObserver {
public:
    void Step(const std::string &text) override { steps.push_back(text); }
    void Progress(const gx::UpdateProgress &) override { ++progress; }
    std::vector<std::string> steps;
    int progress = 0;
};

class OneDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        gx::Texts().Fill_Default_Texts();
        fs::create_directories(m_work / "MASTER");
        fs::create_directories(m_work / "PROJECTS" / "A" / "bin");
        std::ofstream(m_work / "PROJECTS" / "A" / "ParGen.xml") << "<Par_Gen/>";
        m_place = {m_work.path(), m_work / "MASTER", {}};
    }
    gx::UpdateProgress::Outcome Update(const std::string &address) {
        const auto job = gx::Make_Checked_Update_Job(m_place, m_work / "PROJECTS" / "A", address, 2,
                                                     true, "40001", "40001");
        EXPECT_TRUE(job.ok());
        return gx::Update_One_Device(m_place, *job, m_echo, m_clock, m_steps);
    }
    // The job files the road left in the workspace.
    std::vector<fs::path> Job_Files() const { return gx::test::Update_Job_Files(m_work.path()); }

    const gx::test::TempDir m_work{"gx_road"};
    gx::UpdatePlace m_place;
    FakeEcho m_echo;
    gx::test::FakePingClock m_clock;
    StepLog m_steps;
};

// A device that does not answer the echo is not written to: no job file, no uploader, and the
// echo went to the device's address only.
TEST_F(OneDeviceTest, ASilentDeviceIsNotFoundAndNothingIsSent) {
    m_echo.mode = FakeEcho::Mode::Silent;
    const auto outcome = Update("127.0.0.7");
    EXPECT_EQ(outcome.kind, Kind::Failure);
    EXPECT_EQ(outcome.holds, DeviceHolds::Old_Content);
    EXPECT_EQ(outcome.message, "Device Not Found!");
    EXPECT_EQ(outcome.operations_total, 2u);
    EXPECT_EQ(m_echo.opened, std::vector<std::string>{"127.0.0.7"});
    EXPECT_EQ(m_echo.requests, 13); // one every 400 ms until more than 5 s have passed
    EXPECT_EQ(m_steps.steps, std::vector<std::string>{"Checking that the device answers..."});
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});
}

TEST_F(OneDeviceTest, AnUnusableAddressIsReported) {
    m_echo.mode = FakeEcho::Mode::No_Socket;
    const auto outcome = Update("127.0.0.300");
    EXPECT_EQ(outcome.holds, DeviceHolds::Old_Content);
    EXPECT_EQ(outcome.message, "Error!!! Check the Ip Address");
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});
}

// Where no echo can be sent the tool goes on without the check and says so; here the uploader
// is missing, which ends the road with the device untouched and the job file written.
TEST_F(OneDeviceTest, WithoutEchoTheRoadGoesOnAndAMissingUploaderIsReported) {
    m_echo.mode = FakeEcho::Mode::No_Socket;
    const auto outcome = Update("127.0.0.1");
    const std::vector<fs::path> kept = Job_Files();
    ASSERT_EQ(kept.size(), 1u);
    // A name of its own: the device's address and port and a part no other job file has.
    const std::string name = kept[0].filename().string();
    EXPECT_TRUE(name.starts_with("Ethernet_Update-127.0.0.1-40001-") && name.ends_with(".xml") &&
                name.size() == std::string("Ethernet_Update-127.0.0.1-40001-XXXXXX.xml").size())
        << name;
    ASSERT_EQ(m_steps.steps.size(), 3u);
    EXPECT_EQ(m_steps.steps[1], gx::Text(1466) + "no socket");
    EXPECT_EQ(m_steps.steps[2], "The job file of the failed update is kept: " + kept[0].string());
    EXPECT_EQ(outcome.holds, DeviceHolds::Old_Content);
    EXPECT_TRUE(outcome.message.starts_with("Error! The uploader could not be started: "))
        << outcome.message;
    const auto job = gx::Read_File_Bytes(kept[0]);
    ASSERT_TRUE(job.ok());
    EXPECT_NE(job->find("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"), std::string::npos);
    EXPECT_NE(job->find("<Boot_Port>40001</Boot_Port>"), std::string::npos);
}

// While an update of the device runs on this computer (it holds the device's lock), another
// one is refused before anything is sent, not even an echo; once it has ended, the device is
// free again. Another port of the same address is another device (a simulator). The lock is the
// machine's, so the address is one no other test of the suite updates while this one runs.
TEST_F(OneDeviceTest, AnUpdateOfTheSameDeviceFromHereIsRefusedWhileOneRuns) {
    m_echo.mode = FakeEcho::Mode::Silent;
    gx::AdvisoryFileLock running = gx::Lock_Device_For_Update("127.0.0.6", "40001");
    ASSERT_TRUE(running.Held()) << running.Error();
    auto outcome = Update("127.0.0.6");
    EXPECT_EQ(outcome.holds, DeviceHolds::Old_Content);
    EXPECT_EQ(outcome.message, "Another update of this device is running on this computer: "
                               "nothing was sent to the device. Run the update again when it "
                               "has ended.");
    EXPECT_EQ(m_echo.requests, 0);
    EXPECT_TRUE(m_steps.steps.empty());

    EXPECT_TRUE(gx::Lock_Device_For_Update("127.0.0.6", "40002").Held());
    running.Release();
    outcome = Update("127.0.0.6");
    EXPECT_EQ(outcome.message, "Device Not Found!");
    EXPECT_GT(m_echo.requests, 0);
}

// The lock is the process's: a second taker in the same process is refused too, and a lock
// let go (or whose holder ended) can be taken again. Names stay inside the lock folder.
TEST(DeviceUpdateLockTest, OneHolderAtATime) {
    gx::AdvisoryFileLock first = gx::Lock_Device_For_Update("127.0.0.9", "2008");
    ASSERT_TRUE(first.Held()) << first.Error();
    EXPECT_EQ(gx::Lock_Device_For_Update("127.0.0.9", "2008").Lock_State(),
              gx::AdvisoryFileLock::State::Busy);
    gx::AdvisoryFileLock moved = std::move(first);
    EXPECT_FALSE(first.Held());
    EXPECT_EQ(gx::Lock_Device_For_Update("127.0.0.9", "2008").Lock_State(),
              gx::AdvisoryFileLock::State::Busy);
    moved.Release();
    EXPECT_TRUE(gx::Lock_Device_For_Update("127.0.0.9", "2008").Held());
    EXPECT_EQ(gx::Device_Lock_File("../x/1.2", "20 08").filename(), ".._x_1.2-20_08.lock");
    EXPECT_EQ(gx::Device_Lock_File("../x/1.2", "20 08").parent_path(),
              gx::Device_Lock_File("127.0.0.1", "2008").parent_path());
}

// Two job files of the same device are two files; a success's is removed, a failure's kept.
TEST(JobFileTest, EachUpdateHasItsOwnAndOnlyAFailuresIsKept) {
    const gx::test::TempDir work{"gx_job_file"};
    const auto first = gx::Make_Job_File(work.path(), "127.0.0.1", "2008");
    const auto second = gx::Make_Job_File(work.path(), "127.0.0.1", "2008");
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->parent_path(), work.path());
    gx::UpdateProgress::Outcome outcome;
    outcome.kind = Kind::Success;
    EXPECT_FALSE(gx::Keep_Or_Remove_Job_File(*first, outcome));
    EXPECT_FALSE(fs::exists(*first));
    outcome.kind = Kind::Cancelled;
    EXPECT_FALSE(gx::Keep_Or_Remove_Job_File(*second, outcome));
    EXPECT_FALSE(fs::exists(*second));
    const auto third = gx::Make_Job_File(work.path(), "127.0.0.1", "2008");
    outcome.kind = Kind::Failure;
    EXPECT_TRUE(gx::Keep_Or_Remove_Job_File(*third, outcome));
    EXPECT_TRUE(fs::exists(*third));
    EXPECT_FALSE(gx::Make_Job_File(work / "none", "127.0.0.1", "2008").ok());
}

// The workspace's uploader finds Ethernet_Update.xml beside itself; any other job file, or an
// uploader elsewhere (an installed copy), is named as its argument.
TEST(UploaderCommandTest, TheJobFileIsNamedUnlessItLiesBesideTheUploader) {
    const gx::test::TempDir work{"gx_uploader_cmd"};
    const gx::test::TempDir installed{"gx_uploader_inst"};
    const gx::UpdatePlace place{work.path(), work / "MASTER", {installed.path(), {}}};
    std::ofstream(installed / gx::kUploaderFileName) << "#!/bin/sh\n";

    // Only the installed copy exists: it is run, with the job named.
    gx::UploaderCommand command = gx::Uploader_Command(place, work / gx::kUpdateJobFileName);
    EXPECT_EQ(command.program, installed / gx::kUploaderFileName);
    EXPECT_TRUE(command.job_file_argument);

    std::ofstream(work / gx::kUploaderFileName) << "#!/bin/sh\n";
    command = gx::Uploader_Command(place, work / gx::kUpdateJobFileName);
    EXPECT_EQ(command.program, work / gx::kUploaderFileName);
    EXPECT_FALSE(command.job_file_argument);
    command = gx::Uploader_Command(place, work / "Ethernet_Update-127.0.0.1-2008.xml");
    EXPECT_TRUE(command.job_file_argument);
}

} // namespace
