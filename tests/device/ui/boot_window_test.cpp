#include "device/ui/boot_window.h"

#include "platform/platform_set.h"
#include "common/file_io.h"
#include "device/update_job.h"
#include "support/window_test_support.h"
#include "text/text_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

class FakeClock : public gx::PingClock {
public:
    std::int64_t Now_Ms() override { return m_now; }
    void Pause(int ms) override { m_now += ms; }
    std::int64_t m_now = 0;
};

// Answers every echo at once, or never; or fails to open.
class FakeEcho : public gx::EchoClient {
public:
    enum class Mode { Answer, Silent, No_Socket } mode = Mode::Answer;
    gx::Status Open(const std::string &address) override {
        opened = address;
        if (mode == Mode::No_Socket)
            return gx::Failure{"no socket"};
        return gx::Status::Ok();
    }
    gx::Status Send_Request(std::size_t) override {
        ++requests;
        return gx::Status::Ok();
    }
    std::optional<std::size_t> Take_Reply() override {
        if (mode == Mode::Answer)
            return 1024;
        return std::nullopt;
    }
    void Close() override {}
    std::string opened;
    int requests = 0;
};

class FakeRunner : public gx::ProcessRunner {
public:
    bool Start(const fs::path &program, const std::string &parameter, bool hidden) override {
        started = program;
        this->parameter = parameter;
        this->hidden = hidden;
        return false; // nothing to wait for
    }
    bool Running() override { return false; }
    void Pause(int) override {}
    fs::path started;
    std::string parameter = "unset";
    bool hidden = true;
};

class BootWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        gx::Texts().Fill_Default_Texts();
        std::random_device random;
        m_work = fs::temp_directory_path() / ("gx_boot_" + std::to_string(random()));
        fs::create_directories(m_work / "MASTER");
        fs::create_directories(m_work / "PROJECTS" / "A" / "bin");
        m_state.Work_Dir = m_work;
        m_state.Master_Dir = m_work / "MASTER";
        m_state.Conf_Dir = m_work / "PROJECTS" / "A";
        m_state.settings.Last_IP_Address = "127.0.0.1";
        m_platform.echo = &m_echo;
        m_platform.process = &m_runner;
        m_window = std::make_unique<gx::TFBoot>(m_state, m_platform, nullptr);
        auto clock = std::make_unique<FakeClock>();
        m_window->Set_Ping_Clock(std::move(clock));
    }
    void TearDown() override {
        m_window.reset();
        fs::remove_all(m_work);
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

    fs::path m_work;
    gx::AppState m_state;
    FakeEcho m_echo;
    FakeRunner m_runner;
    gx::Platform m_platform;
    std::unique_ptr<gx::TFBoot> m_window;
};

TEST_F(BootWindowTest, ShowFillsTheRememberedChoices) {
    m_state.settings.Last_IP_Address = "10.1.2.3";
    m_state.Update_Option_Index = 2;
    m_state.Update_Read_Back = false;
    m_window->show();
    EXPECT_EQ(m_window->objectName(), "TFBoot");
    EXPECT_EQ(m_window->windowTitle(), "Update Device by Ethernet (UDP)");
    EXPECT_EQ(Ip(1)->text(), "10");
    EXPECT_EQ(Ip(4)->text(), "3");
    EXPECT_EQ(Options()->currentIndex(), 2);
    EXPECT_EQ(Options()->itemText(0), "Firmware + Configuration");
    EXPECT_FALSE(Read_Back()->isChecked());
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

TEST_F(BootWindowTest, AnAnsweringDeviceGetsTheJobAndTheUploader) {
    m_window->show();
    Options()->setCurrentIndex(2);
    Read_Back()->setChecked(false);
    Click_Update();
    EXPECT_EQ(m_echo.opened, "127.0.0.1");
    EXPECT_EQ(m_echo.requests, 2);
    EXPECT_EQ(m_state.Update_Option_Index, 2);
    EXPECT_FALSE(m_state.Update_Read_Back);
    const auto job = gx::Read_File_Bytes(m_work / "Ethernet_Update.xml");
    ASSERT_TRUE(job.ok());
    EXPECT_EQ(*job, gx::Job_File_Text(gx::Make_Update_Job(m_work / "MASTER", m_state.Conf_Dir,
                                                          "127.0.0.1", 2, false)));
    EXPECT_EQ(m_runner.started, m_work / gx::kUploaderFileName);
    EXPECT_EQ(m_runner.parameter, "");
    EXPECT_FALSE(m_runner.hidden);
    EXPECT_TRUE(m_window->isVisible()); // the window stays open
}

TEST_F(BootWindowTest, ASilentDeviceIsNotFound) {
    m_echo.mode = FakeEcho::Mode::Silent;
    m_window->show();
    Ip(4)->setText("9");
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click_Update();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Device Not Found!");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(m_echo.requests, 13);
    EXPECT_EQ(m_state.settings.Last_IP_Address, "127.0.0.1");
    EXPECT_FALSE(fs::exists(m_work / "Ethernet_Update.xml"));
    EXPECT_TRUE(m_runner.started.empty());
}

TEST_F(BootWindowTest, AnUnusableAddressAsksToCheckIt) {
    m_echo.mode = FakeEcho::Mode::No_Socket;
    m_window->show();
    gx::test::MessageBoxSeen seen;
    gx::test::Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    Click_Update();
    EXPECT_EQ(seen.text, "Error!!! Check the Ip Address");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_FALSE(fs::exists(m_work / "Ethernet_Update.xml"));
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

} // namespace
