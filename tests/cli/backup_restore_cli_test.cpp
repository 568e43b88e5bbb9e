// Backups before every device write, and `gx114 restore`, against device simulators on
// loopback: an update keeps what the device held as a configuration folder and names it; a
// restore puts exactly those bytes back; a device whose content cannot be read is not written
// unless the user goes on without a backup; what is not a backup is refused before anything is
// sent.
#include "run_tool.h"

#include "support/configuration_fixture.h"
#include "support/device_simulator.h"
#include "support/file_text.h"
#include "support/output_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace gx {
namespace {

namespace fs = std::filesystem;
using test::Contains;
using test::File_Text;
using test::Quoted;
using test::Run_Tool;
using test::ToolOutput;

// The folders in `dir` (none when it does not exist).
std::vector<fs::path> Folders_In(const fs::path &dir) {
    std::vector<fs::path> folders;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(dir, ec))
        folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

class BackupRestoreCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_work / "MASTER");
        fs::copy_file(GX_UPLOADER, m_work / "Ethernet_Update");
        // Two configurations that differ in both banks.
        ASSERT_NO_FATAL_FAILURE(
            test::ConfigurationFixture::One_Variable("Temperature", 10).Write(m_old));
        ASSERT_NO_FATAL_FAILURE(
            test::ConfigurationFixture::One_Variable("Pressure", 20).Write(m_new));
    }

    std::string Start_Simulator(const std::string &name) {
        m_sims.push_back(test::Start_Device_Simulator(GX_SIMULATOR, m_work / name));
        return "127.0.0.1:" + std::to_string(m_sims.back()->Port());
    }
    // What the simulated device `name` holds: its parameter block and its variable area.
    std::string Held(const std::string &name) {
        return File_Text(m_work / name / "parameter-block-07000.bin") + "|" +
               File_Text(m_work / name / "variable-area-80000.bin");
    }
    static std::string Banks(const fs::path &dir) {
        return File_Text(dir / "bin" / "bank1.bin") + "|" + File_Text(dir / "bin" / "bank2.bin");
    }
    static ToolOutput Run(const std::string &command, const fs::path &dir,
                          const std::string &arguments) {
        return Run_Tool(command + " " + Quoted(dir.string()) + " " + arguments);
    }

    const test::TempDir m_temp{"gx_backup_cli"};
    const fs::path m_work = m_temp.path();
    const fs::path m_old = m_work / "PROJECTS" / "Old";
    const fs::path m_new = m_work / "PROJECTS" / "New";
    std::vector<std::unique_ptr<test::DeviceSimulator>> m_sims; // stopped before m_temp goes
};

// The whole round: a device holding one configuration is updated with another; the update
// kept the first as a folder of its backups and named it; the restore puts the first back byte
// for byte, after keeping the second beside it, and both end verified.
TEST_F(BackupRestoreCliTest, AnUpdateKeepsWhatTheDeviceHeldAndARestorePutsItBack) {
    const std::string device = Start_Simulator("device");
    ASSERT_EQ(Run("update", m_old, "--no-backup --option 2 --device " + device).exit_code, 0);
    const std::string old_content = Held("device");
    ASSERT_EQ(old_content, Banks(m_old));

    const ToolOutput update = Run("update", m_new, "--option 2 --device " + device);
    EXPECT_EQ(update.exit_code, 0) << update.out << update.err;
    const std::vector<fs::path> backups = Folders_In(m_new / "backups");
    ASSERT_EQ(backups.size(), 1u) << update.out;
    const fs::path backup = backups[0];
    EXPECT_TRUE(
        backup.filename().string().starts_with(device.substr(0, 9) + "-" + device.substr(10) + "-"))
        << backup;
    EXPECT_EQ(update.out, device +
                              "  verified  2/2  Update completed: 2 of 2 operations written "
                              "and verified by reading them back. Backup: " +
                              backup.string() + "\n");
    // The backup is a configuration folder: the images as read, and documents rebuilt from them
    // that the editors read as the old configuration.
    EXPECT_EQ(Banks(backup), old_content);
    EXPECT_TRUE(Contains(File_Text(backup / "OPC_UA_Server.xml"), "Temperature"));
    EXPECT_EQ(Held("device"), Banks(m_new));

    const ToolOutput restore = Run("restore", backup, "--json --device " + device);
    EXPECT_EQ(restore.exit_code, 0) << restore.out << restore.err;
    EXPECT_TRUE(Contains(restore.out, "\"outcome\":\"verified\"")) << restore.out;
    EXPECT_EQ(Held("device"), old_content);
    // What the restore wrote over is kept too, beside the backup it restored.
    const std::vector<fs::path> after = Folders_In(m_new / "backups");
    ASSERT_EQ(after.size(), 2u);
    const fs::path second = after[0] == backup ? after[1] : after[0];
    EXPECT_EQ(Banks(second), Banks(m_new));
    EXPECT_TRUE(Contains(restore.out, "\"backup\":\"" + second.string() + "\"")) << restore.out;

    // --backup-dir puts it elsewhere; --no-backup keeps none.
    const fs::path elsewhere = m_work / "kept";
    ASSERT_EQ(Run("update", m_new,
                  "--option 2 --device " + device + " --backup-dir " + Quoted(elsewhere.string()))
                  .exit_code,
              0);
    ASSERT_EQ(Folders_In(elsewhere).size(), 1u);
    EXPECT_EQ(Banks(Folders_In(elsewhere)[0]), old_content);
    ASSERT_EQ(Run("update", m_new, "--option 2 --no-backup --device " + device).exit_code, 0);
    EXPECT_EQ(Folders_In(m_new / "backups").size(), 2u);
    EXPECT_EQ(Folders_In(elsewhere).size(), 1u);
}

// A device whose content cannot be read (one that holds none, as an older boot loader that
// refuses reads looks; a port where nobody answers) is not written: the outcome says why and
// how to go on, no backup folder is left, and the device holds what it held. --no-backup
// writes it.
TEST_F(BackupRestoreCliTest, ADeviceThatCannotBeReadIsNotWrittenWithoutNoBackup) {
    const std::string empty = Start_Simulator("empty");
    const ToolOutput refused = Run("update", m_new, "--option 2 --device " + empty);
    EXPECT_EQ(refused.exit_code, 1) << refused.err;
    EXPECT_TRUE(refused.out.starts_with(empty + "  not-written  0/2  What the device holds "
                                                "cannot be kept as a backup: "))
        << refused.out;
    EXPECT_TRUE(Contains(refused.out, "Give --no-backup to write it without a backup."))
        << refused.out;
    EXPECT_FALSE(fs::exists(m_work / "empty" / "parameter-block-07000.bin"));
    EXPECT_FALSE(fs::exists(m_work / "empty" / "variable-area-80000.bin"));
    EXPECT_TRUE(Folders_In(m_new / "backups").empty());

    // A simulator that is gone: its port is free, nothing answers there.
    const std::string gone = Start_Simulator("gone");
    m_sims.back()->Stop();
    const ToolOutput silent = Run("update", m_new, "--option 2 --json --device " + gone);
    EXPECT_EQ(silent.exit_code, 1);
    EXPECT_TRUE(Contains(silent.out, "\"outcome\":\"not-written\"")) << silent.out;
    EXPECT_TRUE(Contains(silent.out, "\"backup\":null")) << silent.out;

    EXPECT_EQ(Run("update", m_new, "--no-backup --option 2 --device " + empty).exit_code, 0);
    EXPECT_EQ(Held("empty"), Banks(m_new));
}

// A restore refuses, before anything is sent, a folder whose images are not one backup: none
// there, or a pair torn from its record; and it takes no --option (it writes the
// configuration's images only).
TEST_F(BackupRestoreCliTest, WhatIsNoBackupIsRefusedBeforeAnythingIsSent) {
    const std::string device = Start_Simulator("device");
    ASSERT_EQ(Run("update", m_old, "--no-backup --option 2 --device " + device).exit_code, 0);
    const std::string held = Held("device");

    const fs::path torn = m_work / "torn";
    fs::create_directories(torn / "bin");
    fs::copy(m_old / "bin", torn / "bin");
    std::ofstream(torn / "bin" / "bank2.bin", std::ios::app) << "x";
    const fs::path no_images = m_work / "no images";
    fs::create_directories(no_images);
    for (const fs::path &folder : {no_images, torn}) {
        SCOPED_TRACE(folder);
        const ToolOutput r = Run("restore", folder,
                                 "--workspace " + Quoted(m_work.string()) + " --device " + device);
        EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
        EXPECT_TRUE(r.out.starts_with(device + "  refused  0/2  ")) << r.out;
        EXPECT_FALSE(fs::exists(folder / "backups"));
    }
    EXPECT_EQ(Held("device"), held);

    const ToolOutput usage = Run("restore", m_old, "--option 2 --device " + device);
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_TRUE(Contains(usage.err, "gx114 restore: unknown option --option")) << usage.err;
    const ToolOutput both = Run("update", m_old, "--no-backup --backup-dir x --device " + device);
    EXPECT_EQ(both.exit_code, 2);
    EXPECT_TRUE(Contains(both.err, "--no-backup and --backup-dir exclude each other")) << both.err;
}

} // namespace
} // namespace gx
