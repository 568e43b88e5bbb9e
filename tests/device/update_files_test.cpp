#include "device/update_job.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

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

// An installed copy looks for the firmware in the workspace, then where administrators and
// users put data for every program (the system data folders, in their order), then in the
// package's own tree; a missing file is told with every place looked in.
TEST_F(UpdateFilesTest, AnInstalledCopyLooksInTheSystemDataFoldersBeforeItsOwn) {
    gx::InstallLayout installed = gx::Install_Layout_Of(m_temp / "usr" / "bin");
    fs::create_directories(installed.data_dir);
    const fs::path local = m_temp / "usr-local-share";
    const fs::path home = m_temp / "home-share";
    // The package's own data folder among the system's is looked in once, last.
    installed.system_data_dirs = {local, home, local, installed.data_dir.parent_path()};
    const fs::path in_local = local / "gx114-configurator" / "MASTER" / gx::kFirmwareFileName;
    const fs::path in_home = home / "gx114-configurator" / "MASTER" / gx::kFirmwareFileName;
    const fs::path in_package = installed.Master_Dir() / gx::kFirmwareFileName;
    const fs::path in_workspace = m_master / gx::kFirmwareFileName;
    EXPECT_EQ(gx::Firmware_Places(m_master, installed),
              (std::vector<fs::path>{in_workspace, in_local, in_home, in_package}));

    gx::UpdateJob job = gx::Make_Update_Job(m_master, m_work / "A", "127.0.0.1", 1, true);
    job.firmware_file = gx::Firmware_File(m_master, installed);
    job.firmware_places = gx::Firmware_Places(m_master, installed);
    EXPECT_EQ(job.firmware_file, in_workspace);
    const auto nowhere = gx::Check_Update_Can_Start(job, m_work / "A" / "ParGen.xml");
    ASSERT_TRUE(nowhere);
    EXPECT_EQ(nowhere->message,
              "Error! The firmware file of the update is missing. It was looked for in these "
              "places:\n" +
                  in_workspace.string() + "\n" + in_local.string() + "\n" + in_home.string() +
                  "\n" + in_package.string() +
                  "\nPut the firmware file in one of these places, or choose \"Configuration\" "
                  "to write the configuration only.");
    const auto told_to_command = gx::Check_Update_Can_Start(job, m_work / "A" / "ParGen.xml",
                                                            gx::UpdateFront::Command);
    ASSERT_TRUE(told_to_command);
    EXPECT_TRUE(told_to_command->message.ends_with(
        "\nPut the firmware file in one of these places, or give --option 2 to send the "
        "configuration only."))
        << told_to_command->message;

    // Each place wins over those after it.
    for (const fs::path &file : {in_package, in_home, in_local, in_workspace}) {
        Touch(file);
        EXPECT_EQ(gx::Firmware_File(m_master, installed), file);
    }
}

// A copy that is not installed (a build) looks in its workspace alone, whatever the system's
// data folders hold.
TEST_F(UpdateFilesTest, ABuildLooksInItsWorkspaceAlone) {
    gx::InstallLayout build = gx::Install_Layout_Of(m_temp / "build" / "bin");
    build.system_data_dirs = {m_temp / "usr-local-share"};
    Touch(m_temp / "usr-local-share" / "gx114-configurator" / "MASTER" / gx::kFirmwareFileName);
    EXPECT_EQ(gx::Firmware_Places(m_master, build),
              std::vector<fs::path>{m_master / gx::kFirmwareFileName});
    EXPECT_EQ(gx::Firmware_File(m_master, build), m_master / gx::kFirmwareFileName);
}

} // namespace
