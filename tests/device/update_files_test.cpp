#include "device/update_job.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Where the uploader and the firmware lie, and which of them the update is to use.
enum class Place { Nowhere, Workspace, Installed, Both };
enum class Expect { Workspace, Installed };

struct LookupCase {
    const char *name;
    Place place;
    bool layout_known; // false: the executable's folder is unknown (the layout is empty)
    Expect expect;
};

class UpdateFilesTest : public ::testing::TestWithParam<LookupCase> {
protected:
    static void Touch(const fs::path &file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    const gx::test::TempDir m_temp{"gx_update_files"};
    const fs::path m_work = m_temp / "work";
    const fs::path m_master = m_work / "MASTER";
};

// Both look-ups follow the same order: the workspace (a build, where bin/ is the workspace and
// holds the uploader), then the installed copy's folders; when neither holds the file, the
// workspace's path, which a message then names as the place to put it.
TEST_P(UpdateFilesTest, WorkspaceFirstThenTheInstalledCopy) {
    const LookupCase &c = GetParam();
    gx::InstallLayout installed;
    if (c.layout_known)
        installed = gx::Install_Layout_Of(m_temp / "prefix" / "bin");
    const bool in_workspace = c.place == Place::Workspace || c.place == Place::Both;
    const bool in_installed = c.place == Place::Installed || c.place == Place::Both;
    if (in_workspace) {
        Touch(m_work / gx::kUploaderFileName);
        Touch(m_master / gx::kFirmwareFileName);
    }
    if (in_installed) {
        ASSERT_TRUE(c.layout_known);
        Touch(installed.uploader_dir / gx::kUploaderFileName);
        Touch(installed.Master_Dir() / gx::kFirmwareFileName);
    }
    const bool workspace = c.expect == Expect::Workspace;
    EXPECT_EQ(gx::Uploader_Program(m_work, installed),
              workspace ? m_work / gx::kUploaderFileName
                        : installed.uploader_dir / gx::kUploaderFileName);
    EXPECT_EQ(gx::Firmware_File(m_master, installed),
              workspace ? m_master / gx::kFirmwareFileName
                        : installed.Master_Dir() / gx::kFirmwareFileName);
}

INSTANTIATE_TEST_SUITE_P(
    Places, UpdateFilesTest,
    ::testing::Values(LookupCase{"InTheWorkspace", Place::Workspace, true, Expect::Workspace},
                      LookupCase{"InBothTheWorkspaceWins", Place::Both, true, Expect::Workspace},
                      LookupCase{"OnlyInstalled", Place::Installed, true, Expect::Installed},
                      LookupCase{"Neither", Place::Nowhere, true, Expect::Workspace},
                      LookupCase{"NeitherWithoutLayout", Place::Nowhere, false, Expect::Workspace}),
    [](const auto &info) { return std::string(info.param.name); });

// A folder that bears the file's name is not the file: the look-up goes on to the installed
// copy.
TEST_F(UpdateFilesTest, AFolderOfTheSameNameIsNotTheFile) {
    const gx::InstallLayout installed = gx::Install_Layout_Of(m_temp / "prefix" / "bin");
    fs::create_directories(m_work / gx::kUploaderFileName);
    fs::create_directories(m_master / gx::kFirmwareFileName);
    Touch(installed.uploader_dir / gx::kUploaderFileName);
    Touch(installed.Master_Dir() / gx::kFirmwareFileName);
    EXPECT_EQ(gx::Uploader_Program(m_work, installed),
              installed.uploader_dir / gx::kUploaderFileName);
    EXPECT_EQ(gx::Firmware_File(m_master, installed),
              installed.Master_Dir() / gx::kFirmwareFileName);
}

} // namespace
