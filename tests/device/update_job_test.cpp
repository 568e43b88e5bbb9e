/*
 * Checks the update job that the configurator hands to the uploader. For each option, the job
 * file's whole text is compared with a stored fixture. Writing a job replaces any earlier file at
 * that path, and the job's firmware and bank paths are built from the workspace and configuration
 * folders given to Make_Update_Job.
 */
#include "device/update_job.h"

#include "common/file_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A failed read is recorded as a test failure naming the fixture and returns an empty string, so
// the comparison that uses it fails as well instead of throwing.
std::string Fixture(const std::string &name) {
    const auto bytes = gx::Read_File_Bytes(fs::path(GX_TEST_DATA_DIR) / "device" / name);
    EXPECT_TRUE(bytes.ok()) << name;
    return bytes.ok() ? *bytes : std::string();
}

// Fixed folders (one with a blank in its name) and a fixed address make each job text depend only
// on the option and the read-back flag.
gx::UpdateJob Job(int option, bool read_back) {
    return gx::Make_Update_Job("/opt/gx114/MASTER", "/opt/gx114/PROJECTS/Plant A", "192.168.0.5",
                               option, read_back);
}

struct JobCase {
    int option;
    bool read_back;
    const char *fixture;
};

class JobFileTest : public ::testing::TestWithParam<JobCase> {};

TEST_P(JobFileTest, WholeDocumentAsFixture) {
    const JobCase &c = GetParam();
    EXPECT_EQ(gx::Job_File_Text(Job(c.option, c.read_back)), Fixture(c.fixture));
}

INSTANTIATE_TEST_SUITE_P(Options, JobFileTest,
                         ::testing::Values(JobCase{0, true, "job_option0_read_back.xml"},
                                           JobCase{1, true, "job_option1_read_back.xml"},
                                           JobCase{2, false, "job_option2_no_read_back.xml"}));

TEST(JobFileWriteTest, ReplacesAnEarlierJobWhole) {
    const gx::test::TempDir dir("gx_job");
    const fs::path path = dir / gx::kUpdateJobFileName;
    // The second write below must leave only the option 2 text, with nothing of the longer option
    // 0 job left behind.
    ASSERT_TRUE(gx::Compile_XML_Parameter_New_Boot(Job(0, true), path).ok());
    ASSERT_TRUE(gx::Compile_XML_Parameter_New_Boot(Job(2, false), path).ok());
    EXPECT_EQ(*gx::Read_File_Bytes(path), Fixture("job_option2_no_read_back.xml"));
    // A folder that does not exist: reported, not ignored.
    EXPECT_FALSE(gx::Compile_XML_Parameter_New_Boot(Job(0, true), dir / "x" / "job.xml").ok());
}

TEST(JobFileWriteTest, PathsComeFromTheWorkspaceAndTheConfiguration) {
    const gx::UpdateJob job = Job(0, true);
    EXPECT_EQ(job.firmware_file, fs::path("/opt/gx114/MASTER/SimGX114.sim"));
    EXPECT_EQ(job.bank1_file, fs::path("/opt/gx114/PROJECTS/Plant A/bin/bank1.bin"));
    EXPECT_EQ(job.bank2_file, fs::path("/opt/gx114/PROJECTS/Plant A/bin/bank2.bin"));
}

} // namespace
