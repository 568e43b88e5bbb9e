#include "device/ui/boot_window.h"

#include "common/file_io.h"
#include "device/device_image.h"
#include "device/update_job.h"
#include "platform/platform_set.h"
#include "support/device_simulator.h"
#include "support/fake_echo.h"
#include "support/temp_dir.h"
#include "support/update_job_files.h"
#include "support/window_test_support.h"
#include "text/text_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

using gx::test::FakeEcho;

class BootWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        gx::Texts().Fill_Default_Texts();
        // The device lock lives in the temporary folder and is named by address and port:
        // tests of other processes that update the same unanswering 127.0.0.1 port at the
        // same moment would otherwise find each other's update running.
        fs::create_directories(m_work / "tmp");
        m_saved_tmpdir = std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR"))
                                                : std::nullopt;
        ::setenv("TMPDIR", (m_work / "tmp").c_str(), 1);
        fs::create_directories(m_work / "MASTER");
        fs::create_directories(m_work / "PROJECTS" / "A" / "bin");
        m_state.Work_Dir = m_work;
        m_state.Master_Dir = m_work / "MASTER";
        m_state.Conf_Dir = m_work / "PROJECTS" / "A";
        m_state.settings.Last_IP_Address = "127.0.0.1";
        m_platform.echo = &m_echo;
        m_window = std::make_unique<gx::TFBoot>(m_state, m_platform, nullptr);
        auto clock = std::make_unique<gx::test::FakePingClock>();
        m_window->Set_Ping_Clock(std::move(clock));
    }
    void TearDown() override {
        m_window.reset();
        Stop_Simulator();
        if (m_saved_tmpdir)
            ::setenv("TMPDIR", m_saved_tmpdir->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // The device: the simulator on a free loopback port, which the job then names; `drop`
    // makes it ignore every drop-th request, so that a transfer takes a while.
    void Start_Simulator(int drop = 0) {
        std::vector<std::string> options;
        if (drop > 0)
            options = {"--drop", std::to_string(drop)};
        Start_Simulator(std::move(options));
    }
    // The device holds a configuration (the one compiled, unless a test put other images there
    // or asked for an empty device), so that what it holds can be kept before the update.
    void Start_Simulator(std::vector<std::string> options) {
        const fs::path memory = m_work / "device";
        if (m_seed_device && !fs::exists(memory / "parameter-block-07000.bin") &&
            fs::exists(m_state.Conf_Dir / "bin" / "bank1.bin"))
            Seed_Device(Bank("bank1.bin"), Bank("bank2.bin"));
        m_sim = std::make_unique<gx::test::DeviceSimulator>(GX_SIMULATOR, memory,
                                                            std::move(options));
        ASSERT_TRUE(m_sim->Running()) << "the simulator gave no port: " << m_sim->Log();
        const std::string port = std::to_string(m_sim->Port());
        m_window->Set_Boot_Ports(port, port);
    }
    void Stop_Simulator() { m_sim.reset(); }
    // Where nothing answers for a backup: the question whether to go on without one is answered
    // Yes, then the next message box Ok into `seen`.
    static void Answer_Without_Backup_Then_Ok(gx::test::MessageBoxSeen *seen) {
        gx::test::When_Modal_Shown([seen](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            EXPECT_EQ(box->icon(), QMessageBox::Question) << box->text().toStdString();
            box->button(QMessageBox::Yes)->click();
            gx::test::Answer_Next_Message_Box(QMessageBox::Ok, seen, 30000);
        });
    }
    void Seed_Device(const std::string &bank1, const std::string &bank2) {
        fs::create_directories(m_work / "device");
        ASSERT_TRUE(gx::Write_File_Atomic(m_work / "device" / "parameter-block-07000.bin", bank1));
        ASSERT_TRUE(gx::Write_File_Atomic(m_work / "device" / "variable-area-80000.bin", bank2));
    }
    // What a user has before updating: the uploader beside the configurator, a saved
    // configuration compiled into its bank files.
    void Prepare_Update() {
        fs::copy_file(GX_UPLOADER, m_work / gx::kUploaderFileName);
        std::ofstream(m_state.Conf_Dir / "ParGen.xml") << "<Par_Gen/>";
        ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    }
    void Write_Firmware(std::size_t size) {
        std::string firmware(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            firmware[i] = static_cast<char>(i * 7 % 251);
        ASSERT_TRUE(gx::Write_File_Atomic(m_work / "MASTER" / gx::kFirmwareFileName, firmware));
    }
    // The job files of updates left in the workspace (a failed update's is kept).
    std::vector<fs::path> Job_Files() const { return gx::test::Update_Job_Files(m_work); }
    QLabel *Operation() { return m_window->findChild<QLabel *>("L_Operation"); }
    QProgressBar *Bar() { return m_window->findChild<QProgressBar *>("PB_Operation"); }
    QPushButton *Button(const char *name) { return m_window->findChild<QPushButton *>(name); }
    std::string Device_File(const char *name) {
        const auto bytes = gx::Read_File_Bytes(m_work / "device" / name);
        return bytes.ok() ? *bytes : std::string("<missing>");
    }
    std::string Bank(const char *name) {
        return *gx::Read_File_Bytes(m_state.Conf_Dir / "bin" / name);
    }
    QLineEdit *Ip(int n) {
        return m_window->findChild<QLineEdit *>(QStringLiteral("E_IP%1").arg(n));
    }
    QComboBox *Options() { return m_window->findChild<QComboBox *>("CB_Update_Options"); }
    QCheckBox *Read_Back() {
        return m_window->findChild<QCheckBox *>("CB_Update_Option_Read_Back");
    }
    void Click_Update() {
        QTest::mouseClick(m_window->findChild<QPushButton *>("Btn_Update"), Qt::LeftButton);
    }
    // The status line under the options shows `text` whole, on as many lines as it takes,
    // above the progress bar and the buttons.
    void Expect_Status_Line(const QString &text) {
        QLabel *line = Operation();
        EXPECT_EQ(line->text(), text);
        EXPECT_TRUE(line->isVisible());
        EXPECT_GE(line->height(), line->heightForWidth(line->width()));
        const QWidget *panel = line->parentWidget();
        EXPECT_LE(line->geometry().bottom(), Bar()->y());
        EXPECT_LT(panel->mapTo(m_window.get(), Bar()->geometry().bottomLeft()).y(),
                  Button("Btn_Update")->y());
        EXPECT_LE(Button("Btn_Update")->geometry().bottom(), m_window->height());
    }

    // The workspace; removed after the window and the simulator are gone.
    const gx::test::TempDir m_temp{"gx_boot"};
    const fs::path m_work = m_temp.path();
    gx::AppState m_state;
    FakeEcho m_echo;
    gx::Platform m_platform;
    std::unique_ptr<gx::TFBoot> m_window;
    std::unique_ptr<gx::test::DeviceSimulator> m_sim;
    bool m_seed_device = true;
    std::optional<std::string> m_saved_tmpdir;
};

TEST_F(BootWindowTest, ShowFillsTheRememberedChoices) {
    m_state.settings.Last_IP_Address = "10.1.2.3";
    m_state.Update_Option_Index = 2;
    m_state.Update_Read_Back = false;
    m_window->show();
    EXPECT_EQ(m_window->objectName(), "TFBoot");
    EXPECT_EQ(m_window->windowTitle(), "Update Device by Ethernet (UDP) - SWGX114 Configurator");
    EXPECT_EQ(Ip(1)->text(), "10");
    EXPECT_EQ(Ip(4)->text(), "3");
    EXPECT_EQ(Options()->currentIndex(), 2);
    EXPECT_EQ(Options()->itemText(0), "Firmware + Configuration");
    EXPECT_FALSE(Read_Back()->isChecked());
    // The update button says what the option sends.
    EXPECT_EQ(Button("Btn_Update")->text(), "Execute Update Configuration");
    for (const auto &[option, caption] :
         {std::pair{0, "Execute Update Firmware + Configuration"},
          std::pair{1, "Execute Update Firmware"}, std::pair{2, "Execute Update Configuration"}}) {
        Options()->setCurrentIndex(option);
        EXPECT_EQ(Button("Btn_Update")->text(), caption) << option;
    }
    m_window->hide();

    // An address the split does not accept leaves the fields as they are.
    m_state.settings.Last_IP_Address = "10.1.2";
    m_window->show();
    EXPECT_EQ(Ip(1)->text(), "10");
    EXPECT_EQ(Ip(4)->text(), "3");
}

TEST_F(BootWindowTest, ADotMovesToTheNextFieldAndIsNeverTyped) {
    m_state.settings.Last_IP_Address = "1.1.1.1";
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    Ip(1)->setFocus();
    Ip(1)->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "192");
    for (const char *part : {".", "168", ".", "0", ".", "5", "."}) {
        QTest::keyClicks(QApplication::focusWidget(), part);
        QApplication::processEvents();
    }
    EXPECT_EQ(Ip(1)->text(), "192");
    EXPECT_EQ(Ip(2)->text(), "168");
    EXPECT_EQ(Ip(3)->text(), "0");
    EXPECT_EQ(Ip(4)->text(), "5");
}

// The whole update as the user sees it: the job, the uploader's progress in the window, and
// a final message saying what was written and verified; the device holds the bank files.
TEST_F(BootWindowTest, AnAnsweringDeviceIsUpdatedAndTheWindowSaysSo) {
    Prepare_Update();
    Start_Simulator();
    m_window->show();
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen, 30000);
    Click_Update();
    EXPECT_EQ(m_echo.opened, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(m_echo.requests, 2);
    EXPECT_EQ(m_state.Update_Option_Index, 2);
    EXPECT_TRUE(m_state.Update_Read_Back);
    // While the uploader runs only Cancel can be pressed.
    EXPECT_TRUE(m_window->Busy());
    EXPECT_FALSE(Button("Btn_Update")->isEnabled());
    EXPECT_FALSE(Ip(1)->isEnabled());
    EXPECT_TRUE(Button("Btn_Cancel")->isEnabled());
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the final message";
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    const QString completed = "Update completed: 2 of 2 operations written and verified by "
                              "reading them back.";
    const QString next = "The device holds exactly the files written: nothing more to do.";
    EXPECT_EQ(seen.text, completed + "\n" +
                             QString::fromStdString(
                                 (m_state.Conf_Dir / "bin" / "bank1.bin").string() + "\n" +
                                 (m_state.Conf_Dir / "bin" / "bank2.bin").string()) +
                             "\n" + next);
    EXPECT_EQ(seen.title, m_window->windowTitle());
    // The window keeps what happened and what to do next, whole.
    Expect_Status_Line(completed + "\n" + next);
    EXPECT_FALSE(m_window->Busy());
    EXPECT_TRUE(Button("Btn_Update")->isEnabled());
    // The bar ends full: both operations written whole.
    EXPECT_EQ(Bar()->value(), Bar()->maximum());
    EXPECT_EQ(Bar()->text(), "2 / 2");
    EXPECT_TRUE(m_window->isVisible()); // the window stays open
    EXPECT_EQ(Device_File("parameter-block-07000.bin"), Bank("bank1.bin"));
    EXPECT_EQ(Device_File("variable-area-80000.bin"), Bank("bank2.bin"));
    // The job file of an update that succeeded is not left behind.
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});
}

// An installed copy: the workspace (the per-user folder) holds neither the uploader nor the
// firmware; both come from the installed folders, and the uploader, which lies elsewhere than
// the job file, is told where the job file is.
TEST_F(BootWindowTest, AnInstalledCopyUpdatesWithItsInstalledUploaderAndFirmware) {
    const gx::test::TempDir prefix{"gx_boot_prefix"};
    m_state.installed = {prefix / "libexec", prefix / "share"};
    fs::create_directories(m_state.installed.uploader_dir);
    fs::create_directories(m_state.installed.Master_Dir());
    fs::copy_file(GX_UPLOADER, m_state.installed.uploader_dir / gx::kUploaderFileName);
    std::ofstream(m_state.Conf_Dir / "ParGen.xml") << "<Par_Gen/>";
    ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    const std::string firmware(4096, '\x5a');
    ASSERT_TRUE(
        gx::Write_File_Atomic(m_state.installed.Master_Dir() / gx::kFirmwareFileName, firmware));
    Start_Simulator();
    m_window->show();
    ASSERT_EQ(Options()->currentIndex(), 0); // firmware and configuration
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen, 30000);
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the final message";
    EXPECT_EQ(seen.icon, QMessageBox::Information) << seen.text.toStdString();
    EXPECT_EQ(Device_File("firmware-08000.bin"), firmware);
    EXPECT_EQ(Device_File("parameter-block-07000.bin"), Bank("bank1.bin"));
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});
    EXPECT_FALSE(fs::exists(m_work / gx::kUploaderFileName));
}

// The default option writes the firmware: without the file in MASTER the update is refused
// before anything is sent, naming the file.
TEST_F(BootWindowTest, AMissingFirmwareIsRefusedUpFront) {
    Prepare_Update();
    m_window->show();
    ASSERT_EQ(Options()->currentIndex(), 0);
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click_Update();
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(
        seen.text.contains(QString::fromStdString((m_work / "MASTER" / "SimGX114.sim").string())))
        << seen.text.toStdString();
    EXPECT_EQ(m_echo.requests, 0);
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});
    EXPECT_FALSE(m_window->Busy());

    // A configuration whose parameters were never saved is refused the same way.
    fs::remove(m_state.Conf_Dir / "ParGen.xml");
    Options()->setCurrentIndex(2);
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click_Update();
    EXPECT_TRUE(seen.text.startsWith("Error! The communication parameters of this configuration "
                                     "were never saved."));
    EXPECT_EQ(m_echo.requests, 0);
}

// A firmware file that is empty (it would wipe the device's firmware area) and bank files
// that differ from the record compiled with them (an interrupted compile) are refused before
// anything is sent.
TEST_F(BootWindowTest, AnEmptyFirmwareOrATornImageIsRefusedUpFront) {
    Prepare_Update();
    Write_Firmware(0);
    m_window->show();
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click_Update();
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(seen.text.startsWith("Error! The firmware file of the update is empty: "))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.endsWith("\nNothing was written to the device."));

    std::ofstream(m_state.Conf_Dir / "bin" / "bank2.bin", std::ios::binary) << "old bank 2";
    Options()->setCurrentIndex(2);
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click_Update();
    EXPECT_EQ(seen.text, QString::fromStdString(gx::Text(1484) + "bank2.bin"));
    EXPECT_EQ(m_echo.requests, 0);
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});
}

// A device that stores the firmware and restarts before its reply arrives (it flashes the
// image and boots again): the end sent again finds no session. The uploader asks in a new
// session what the firmware area holds, finds the image there and goes on with the read-back
// and the checksum command; an older boot loader cannot be asked, and the window says that the
// device may hold the new image, unchecked.
TEST_F(BootWindowTest, AFirmwareStoredJustBeforeTheDeviceRestartsIsCheckedInANewSession) {
    Prepare_Update();
    Write_Firmware(5000);
    const std::string firmware = *gx::Read_File_Bytes(m_work / "MASTER" / gx::kFirmwareFileName);
    const struct {
        bool knows_area_query;
        QMessageBox::Icon icon;
        QString message_start;
        QString message_end;
    } cases[] = {
        {true, QMessageBox::Information,
         "Update completed: 1 of 1 operations written and verified by reading them back.",
         "SimGX114.sim\nThe device holds exactly the files written: nothing more to do."},
        {false, QMessageBox::Critical, "Update FAILED in operation 1 of 1: SimGX114.sim: ",
         "\nThe device may hold the new image; its check could not be made: run the update "
         "again."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.knows_area_query);
        Stop_Simulator();
        fs::remove_all(m_work / "device");
        fs::remove(m_work / "device.log");
        std::vector<std::string> options = {"--restart-after-store", "1", "--verbose"};
        if (!c.knows_area_query)
            options.push_back("--no-area-query");
        Start_Simulator(options);
        m_window->show();
        Options()->setCurrentIndex(1);
        gx::test::MessageBoxSeen seen;
        gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen, 30000);
        Click_Update();
        ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the message";
        EXPECT_EQ(seen.icon, c.icon) << seen.text.toStdString();
        EXPECT_TRUE(seen.text.startsWith(c.message_start)) << seen.text.toStdString();
        EXPECT_TRUE(seen.text.endsWith(c.message_end)) << seen.text.toStdString();
        EXPECT_EQ(Device_File("firmware-08000.bin"), firmware);
        const std::string log = m_sim->Log();
        EXPECT_NE(log.find("restarted"), std::string::npos) << log;
        // The checksum command follows only an image the device confirmed holding.
        EXPECT_EQ(log.find("command at 0x07A00") != std::string::npos, c.knows_area_query) << log;
        m_window->hide();
    }
}

// The device goes away in the middle of the firmware: the window names the failing operation
// and the reason.
TEST_F(BootWindowTest, ADeviceThatStopsMidwayFailsTheUpdateWithItsOperation) {
    Prepare_Update();
    Write_Firmware(96 * 1024);
    Start_Simulator(3); // every third request lost: the transfer takes seconds
    const std::string port = std::to_string(m_sim->Port());
    m_window->show();
    Read_Back()->setChecked(false);
    gx::test::MessageBoxSeen seen;
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return Bar()->value() > 0; }, 20000))
        << "the first progress";
    EXPECT_EQ(Operation()->text(), "Operation 1 of 3: writing SimGX114.sim");
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen, 30000);
    Stop_Simulator();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the failure message";
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(seen.text.startsWith("Update FAILED in operation 1 of 3: SimGX114.sim: the device "
                                     "at 127.0.0.1:"))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains("does not answer"));
    EXPECT_TRUE(seen.text.endsWith("run the update again."));
    EXPECT_FALSE(m_window->Busy());
    // The job file of the failed update is kept for a look; the status line's tooltip says
    // where.
    const std::vector<fs::path> kept = Job_Files();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].filename().string().starts_with("Ethernet_Update-127.0.0.1-" + port + "-"))
        << kept[0];
    EXPECT_TRUE(Operation()->toolTip().endsWith(
        QString::fromStdString("\nThe job file of the failed update is kept: " + kept[0].string())))
        << Operation()->toolTip().toStdString();
    const auto job = gx::Read_File_Bytes(kept[0]);
    ASSERT_TRUE(job.ok());
    EXPECT_NE(job->find("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"), std::string::npos);
}

// A device that does not answer the uploader (the echo came from the computer, the device's
// program is not running): the window says that nothing was written, in the message and in
// its status line, never that the device may hold a partial update.
TEST_F(BootWindowTest, AnUpdateThatWroteNothingSaysSo) {
    Prepare_Update();
    Start_Simulator();
    Stop_Simulator(); // the job names its port, where nothing answers now
    m_window->show();
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen seen;
    Answer_Without_Backup_Then_Ok(&seen); // nothing answers there
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the failure message";
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(seen.text.startsWith("Update FAILED in operation 1 of 2: bank1.bin: the device at "
                                     "127.0.0.1"))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.endsWith("\nNothing was written to the device: run the update again."))
        << seen.text.toStdString();
    EXPECT_FALSE(seen.text.contains("partial"));
    Expect_Status_Line(seen.text);
    EXPECT_FALSE(m_window->Busy());
}

// The uploader's reason is shown in the chosen language: a device silent on both its boot
// ports (two ports where a simulator answered and no longer does) fails the update in German
// with the German reason, ports and all.
TEST_F(BootWindowTest, TheFailureReasonIsShownInTheChosenLanguage) {
    Prepare_Update();
    std::string ports[2];
    for (std::string &port : ports) {
        Start_Simulator();
        port = std::to_string(m_sim->Port());
        Stop_Simulator();
    }
    m_window->Set_Boot_Ports(ports[0], ports[1]);
    gx::Texts().Load_Lng_File(fs::path(GX_TEST_DATA_DIR).parent_path().parent_path() / "data" /
                              "LANGUAGE" / "Deutsch.lng");
    m_window->show();
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen seen;
    Answer_Without_Backup_Then_Ok(&seen); // nothing answers there
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the failure message";
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    const QString expected = QString::fromStdString(
        "Update FEHLGESCHLAGEN bei Vorgang 1 von 2: bank1.bin: das Gerät unter 127.0.0.1 "
        "antwortet weder auf Port " + ports[0] + " noch auf Port " + ports[1] +
        "\nEs wurde nichts auf das Gerät geschrieben: Update erneut ausführen.");
    EXPECT_EQ(seen.text, expected);
    Expect_Status_Line(expected);
    // GX_SCREENSHOT_DIR=docs/screenshots keeps a picture of the failed update in German.
    if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty())
        m_window->grab().save(dir + "/update-failed-window-de.png");
}

// Cancel stops the uploader at once; the window says where it stopped and may be closed.
TEST_F(BootWindowTest, CancelStopsTheUploader) {
    Prepare_Update();
    Write_Firmware(96 * 1024);
    Start_Simulator(3);
    m_window->show();
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return Bar()->value() > 0; }, 20000))
        << "the first progress";
    const int running_height = m_window->height();
    const int running_cancel_top = Button("Btn_Cancel")->y();
    // Escape does not close the window under a running uploader.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_window->isVisible());
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen, 10000);
    QTest::mouseClick(Button("Btn_Cancel"), Qt::LeftButton);
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 10000)) << "the cancel message";
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    // The firmware's pieces were sent, but no request that changes the device's memory: the
    // window says that nothing was written and that the device keeps what it held.
    const QString cancelled =
        "Update cancelled in operation 1 of 3.\nNothing was written to the device: it keeps "
        "what it held. Run the update again when you are ready.";
    EXPECT_EQ(seen.text, cancelled);
    Expect_Status_Line(cancelled);
    EXPECT_FALSE(m_window->Busy());
    // The bar tells the operations written whole (none of 3), not the bytes of the stopped
    // one; the window and its buttons stay where they were while it ran.
    EXPECT_EQ(Bar()->value(), 0);
    EXPECT_EQ(Bar()->maximum(), 3);
    EXPECT_EQ(Bar()->text(), "0 / 3");
    EXPECT_EQ(m_window->height(), running_height);
    EXPECT_EQ(Button("Btn_Cancel")->y(), running_cancel_top);
    // GX_SCREENSHOT_DIR=docs/screenshots keeps a picture of the window after the cancel.
    if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty())
        m_window->grab().save(dir + "/update-cancel-window.png");
    EXPECT_EQ(Device_File("firmware-08000.bin"), "<missing>"); // nothing half-stored
    QTest::mouseClick(Button("Btn_Cancel"), Qt::LeftButton);
    EXPECT_FALSE(m_window->isVisible());
}

// While another update of the same device runs on this computer (another window, or
// `gx114 update`: it holds the device's lock), the window refuses to start one before it sends
// anything, not even an echo; once the other has ended, it updates.
TEST_F(BootWindowTest, AnUpdateOfADeviceAlreadyBeingUpdatedHereIsRefused) {
    Prepare_Update();
    Start_Simulator();
    const std::string port = std::to_string(m_sim->Port());
    gx::AdvisoryFileLock other = gx::Lock_Device_For_Update("127.0.0.1", port);
    ASSERT_TRUE(other.Held()) << other.Error();
    m_window->show();
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click_Update();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, "Another update of this device is running on this computer: nothing "
                         "was sent to the device. Run the update again when it has ended.");
    EXPECT_EQ(m_echo.requests, 0);
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});
    EXPECT_FALSE(m_window->Busy());
    EXPECT_EQ(Device_File("parameter-block-07000.bin"), Bank("bank1.bin")); // as it was
    EXPECT_FALSE(fs::exists(m_state.Conf_Dir / "backups")); // nothing was read either

    // While this window's update runs, the device is locked for the others.
    other.Release();
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen, 30000);
    seen.shown = false;
    Click_Update();
    EXPECT_EQ(gx::Lock_Device_For_Update("127.0.0.1", port).Lock_State(),
              gx::AdvisoryFileLock::State::Busy);
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the final message";
    EXPECT_EQ(seen.icon, QMessageBox::Information) << seen.text.toStdString();
    EXPECT_EQ(Device_File("variable-area-80000.bin"), Bank("bank2.bin"));
    EXPECT_TRUE(gx::Lock_Device_For_Update("127.0.0.1", port).Held());
}

// An uploader ended by a signal (here it ends itself, as one killed from outside): the window
// names the signal, not an exit code it never had.
TEST_F(BootWindowTest, AnUploaderEndedByASignalIsNamedBySignal) {
    std::ofstream(m_state.Conf_Dir / "ParGen.xml") << "<Par_Gen/>";
    ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    std::ofstream(m_work / gx::kUploaderFileName) << "#!/bin/sh\nkill -TERM $$\n";
    fs::permissions(m_work / gx::kUploaderFileName, fs::perms::owner_all);
    m_window->show();
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen seen;
    Answer_Without_Backup_Then_Ok(&seen); // nothing answers there
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the final message";
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, "Error! The uploader was ended by signal 15 before it reported a "
                         "result: SIGTERM.");
}

TEST_F(BootWindowTest, AMissingUploaderIsReported) {
    std::ofstream(m_state.Conf_Dir / "ParGen.xml") << "<Par_Gen/>";
    m_window->show();
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen seen;
    Answer_Without_Backup_Then_Ok(&seen); // no device answers on the boot port
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the start failure";
    EXPECT_TRUE(seen.text.startsWith("Error! The uploader could not be started: "));
    EXPECT_FALSE(m_window->Busy());
}

TEST_F(BootWindowTest, ASilentDeviceIsNotFound) {
    m_echo.mode = FakeEcho::Mode::Silent;
    std::ofstream(m_state.Conf_Dir / "ParGen.xml") << "<Par_Gen/>";
    m_window->show();
    Options()->setCurrentIndex(2);
    Ip(4)->setText("9");
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click_Update();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Device Not Found!");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(m_echo.requests, 13);
    EXPECT_EQ(m_state.settings.Last_IP_Address, "127.0.0.1");
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});
}

TEST_F(BootWindowTest, AnUnusableAddressAsksToCheckIt) {
    m_echo.mode = FakeEcho::Mode::No_Socket;
    std::ofstream(m_state.Conf_Dir / "ParGen.xml") << "<Par_Gen/>";
    m_window->show();
    Options()->setCurrentIndex(2);
    Ip(1)->setText("300");
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click_Update();
    EXPECT_EQ(seen.text, "Error!!! Check the Ip Address");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});
}

// Without any way to send an echo the address is not blamed: the user may go on without the
// check, or stop.
TEST_F(BootWindowTest, WithoutEchoTheUserMayGoOnWithoutTheCheck) {
    m_echo.mode = FakeEcho::Mode::No_Socket;
    std::ofstream(m_state.Conf_Dir / "ParGen.xml") << "<Par_Gen/>";
    m_window->show();
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::No, &seen);
    Click_Update();
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(seen.text.startsWith("This computer does not let the program send an ICMP echo"));
    EXPECT_TRUE(seen.text.endsWith("no socket"));
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});

    // Yes: the job is written and the uploader started (here missing: reported).
    gx::test::MessageBoxSeen started;
    // Then nothing answers for a backup either (no device on the default port): going on
    // without one.
    gx::test::When_Modal_Shown([&started](QWidget *modal) {
        qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click();
        gx::test::When_Modal_Shown([&started](QWidget *backup) {
            qobject_cast<QMessageBox *>(backup)->button(QMessageBox::Yes)->click();
            gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &started);
        });
    });
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return started.shown; }, 30000)) << "the start failure";
    EXPECT_EQ(Job_Files().size(), 1u); // written, and kept after the failure
    EXPECT_TRUE(started.text.startsWith("Error! The uploader could not be started"));
    EXPECT_EQ(m_state.settings.Last_IP_Address, "127.0.0.1");
}

TEST_F(BootWindowTest, UpdateDeviceCompilesBeforeShowing) {
    gx::test::When_Modal_Shown([](QWidget *modal) { modal->close(); });
    gx::Update_Device(m_state, *m_window, nullptr);
    EXPECT_EQ(fs::file_size(m_state.Conf_Dir / "bin" / "bank1.bin"), 2048u);
    EXPECT_EQ(fs::file_size(m_state.Conf_Dir / "bin" / "bank2.bin"), 17u);
    EXPECT_EQ(m_window->Form_Type, 1);

    // A bank file that cannot be written: reported, the window is not shown.
    fs::remove(m_state.Conf_Dir / "bin" / "bank2.bin");
    fs::create_directories(m_state.Conf_Dir / "bin" / "bank2.bin");
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    gx::Update_Device(m_state, *m_window, nullptr);
    EXPECT_TRUE(seen.text.startsWith(QString::fromStdString(gx::Text(1239))));
    EXPECT_FALSE(m_window->isVisible());
}

// A variable table the editor's check refuses (written before the check knew the rule) is not
// compiled into something else: the message of the check, no image, no update window.
TEST_F(BootWindowTest, UpdateDeviceRefusesATableTheCheckRefuses) {
    std::ofstream(m_state.Conf_Dir / "OPC_UA_Server.xml")
        << "<OPC_UA_Server><OPC_UA_Server_Variables><row Enable=\"Y\" Type=\"String\" "
           "Position=\"0\" Length=\"abc\" Name=\"a\" ReadWrite=\"Read Only\" Mnemonic=\"\"/>"
           "</OPC_UA_Server_Variables></OPC_UA_Server>";
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    gx::Update_Device(m_state, *m_window, nullptr);
    EXPECT_EQ(seen.text, "Error row 1!! Length must be between 1 and 2000");
    EXPECT_FALSE(fs::exists(m_state.Conf_Dir / "bin" / "bank2.bin"));
    EXPECT_FALSE(m_window->isVisible());
}

// Banks of an earlier compile do not outlive a refused one as the configuration's: the update
// of the window refuses them, saying why, until the step compiles again.
TEST_F(BootWindowTest, BanksOfAnEarlierCompileAreRefusedAfterARefusedOne) {
    Prepare_Update();
    std::ofstream(m_state.Conf_Dir / "OPC_UA_Server.xml")
        << "<OPC_UA_Server><OPC_UA_Server_Variables><row Enable=\"Y\" Type=\"Byte\" "
           "Position=\"0\" Length=\"0\" Name=\"a\"/></OPC_UA_Server_Variables></OPC_UA_Server>";
    gx::test::MessageBoxSeen refused;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &refused);
    gx::Update_Device(m_state, *m_window, nullptr);
    ASSERT_TRUE(refused.shown);
    EXPECT_FALSE(m_window->isVisible());

    m_window->show();
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click_Update();
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, QString::fromStdString(gx::Text(2456) +
                                                (m_state.Conf_Dir / "bin").string()));
    EXPECT_EQ(m_echo.requests, 0);
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});
}

} // namespace

namespace {

// Enter presses the button that has the keyboard, as Space does: the update starts (here
// against a device that does not answer) and Cancel closes the window.
TEST_F(BootWindowTest, EnterPressesTheFocusedButton) {
    m_echo.mode = FakeEcho::Mode::Silent;
    std::ofstream(m_state.Conf_Dir / "ParGen.xml") << "<Par_Gen/>";
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    QTest::keyClick(Button("Btn_Update"), Qt::Key_Return);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Device Not Found!");
    EXPECT_GT(m_echo.requests, 0);

    QTest::keyClick(Button("Btn_Cancel"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(m_window->isVisible());
}

} // namespace

namespace {

// An update keeps what the device held before writing, the window names the backup and offers
// the way back; putting it back writes exactly the bytes the device held, after keeping what
// it holds then.
TEST_F(BootWindowTest, AnUpdateKeepsWhatTheDeviceHeldAndTheWindowPutsItBack) {
    Prepare_Update();
    std::ofstream(m_state.Conf_Dir / "ParGen.xml")
        << "<Par_Gen><OPC_UA_Server_IP1>10</OPC_UA_Server_IP1></Par_Gen>";
    ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    const std::string old1 = Bank("bank1.bin");
    const std::string old2 = Bank("bank2.bin");
    Seed_Device(old1, old2);
    std::ofstream(m_state.Conf_Dir / "ParGen.xml") << "<Par_Gen/>";
    ASSERT_TRUE(gx::Build_Device_Image(m_state.Conf_Dir).ok());
    ASSERT_NE(Bank("bank1.bin"), old1);
    Start_Simulator();
    m_window->show();
    EXPECT_FALSE(Button("Btn_Restore")->isVisible()); // nothing kept yet
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen, 30000);
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the final message";
    EXPECT_EQ(seen.icon, QMessageBox::Information) << seen.text.toStdString();
    EXPECT_EQ(Device_File("parameter-block-07000.bin"), Bank("bank1.bin"));
    const fs::path backup = m_window->Last_Backup();
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(backup.parent_path(), m_state.Conf_Dir / "backups");
    EXPECT_EQ(*gx::Read_File_Bytes(backup / "bin" / "bank1.bin"), old1);
    EXPECT_EQ(*gx::Read_File_Bytes(backup / "bin" / "bank2.bin"), old2);
    QLabel *line = m_window->findChild<QLabel *>("L_Backup");
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), "Before writing, what the device held was kept in: " +
                                QString::fromStdString(backup.string()));
    QPushButton *restore = Button("Btn_Restore");
    ASSERT_TRUE(restore->isVisible());
    EXPECT_TRUE(restore->isEnabled());
    EXPECT_EQ(restore->text(), "Put back what the device held");
    EXPECT_LE(restore->geometry().bottom(), m_window->height());

    Options()->setCurrentIndex(0); // a restore writes the configuration whatever is chosen
    seen = {};
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen, 30000);
    QTest::mouseClick(restore, Qt::LeftButton);
    ASSERT_TRUE(gx::test::Wait_Until([&] { return seen.shown; }, 30000)) << "the final message";
    EXPECT_EQ(seen.icon, QMessageBox::Information) << seen.text.toStdString();
    EXPECT_EQ(Device_File("parameter-block-07000.bin"), old1);
    EXPECT_EQ(Device_File("variable-area-80000.bin"), old2);
    EXPECT_EQ(Device_File("firmware-08000.bin"), "<missing>");
    // What the restore wrote over was kept too, and is now the one the button puts back.
    EXPECT_NE(m_window->Last_Backup(), backup);
    EXPECT_EQ(*gx::Read_File_Bytes(m_window->Last_Backup() / "bin" / "bank1.bin"),
              Bank("bank1.bin"));
    EXPECT_EQ(m_state.Update_Option_Index, 2);
}

// A device whose content cannot be read (it holds none, as an older boot loader that refuses
// reads looks): the window asks before anything is written; No writes nothing, Yes updates
// without a backup and offers none.
TEST_F(BootWindowTest, ADeviceThatCannotBeReadIsWrittenOnlyWhenTheUserSaysSo) {
    Prepare_Update();
    m_seed_device = false;
    Start_Simulator();
    m_window->show();
    Options()->setCurrentIndex(2);
    gx::test::MessageBoxSeen asked;
    gx::test::Answer_Next_Message_Box(QMessageBox::No, &asked, 30000);
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return asked.shown; }, 30000)) << "the question";
    EXPECT_EQ(asked.icon, QMessageBox::Question);
    EXPECT_TRUE(asked.text.startsWith("What the device holds cannot be read for a backup: "))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.endsWith("Update the device without a backup?"));
    ASSERT_TRUE(gx::test::Wait_Until([&] { return !m_window->Busy(); }, 30000));
    EXPECT_EQ(Device_File("parameter-block-07000.bin"), "<missing>");
    EXPECT_EQ(Job_Files(), std::vector<fs::path>{});

    gx::test::MessageBoxSeen done;
    gx::test::When_Modal_Shown([&done](QWidget *modal) {
        qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click();
        gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &done, 30000);
    });
    Click_Update();
    ASSERT_TRUE(gx::test::Wait_Until([&] { return done.shown; }, 30000)) << "the final message";
    EXPECT_EQ(done.icon, QMessageBox::Information) << done.text.toStdString();
    EXPECT_EQ(Device_File("parameter-block-07000.bin"), Bank("bank1.bin"));
    EXPECT_TRUE(m_window->Last_Backup().empty());
    EXPECT_FALSE(Button("Btn_Restore")->isVisible());
}

} // namespace
