// The GX114 road from a new configuration to the device update, at the keyboard only: the keys
// go where the system sends them (the widget that has the focus), no control is clicked.

#include "app_fixture.h"

#include "common/file_io.h"
#include "device/ui/boot_window.h"
#include "device/update_job.h"
#include "support/device_simulator.h"
#include "support/fake_echo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace gx::test {
namespace {

namespace fs = std::filesystem;

QString Focus_Name() {
    const QWidget *focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QStringLiteral("<none>");
}

// A key to the widget that has the keyboard.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the keyboard";
    QTest::keyClick(focus, key, modifiers);
}

// Tab until the control named `name` has the keyboard; false when a whole round of the
// window's Tab order never reaches it.
bool Tab_To(const QString &name) {
    for (int k = 0; k < 200 && Focus_Name() != name; ++k) {
        if (QApplication::focusWidget() == nullptr)
            return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return Focus_Name() == name;
}

// The offscreen platform does not always activate a modal window as it opens, as a desktop
// does: activates it until its own control has the keyboard.
bool Keyboard_In(QWidget *window) {
    return Wait_Until([window] {
        if (QApplication::focusWidget() != nullptr &&
            QApplication::focusWidget()->window() == window)
            return true;
        window->activateWindow();
        return false;
    });
}

class KeyboardRoadTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        m_platform.echo = &m_echo; // answers for 127.0.0.1, as the device would
        m_sim = std::make_unique<DeviceSimulator>(GX_SIMULATOR, m_work_dir / "device",
                                                  std::vector<std::string>{});
        ASSERT_TRUE(m_sim->Running()) << "the simulator gave no port: " << m_sim->Log();
        // The uploader beside the configurator, as installed.
        fs::create_directories(m_work_dir);
        fs::copy_file(GX_UPLOADER, m_work_dir / kUploaderFileName);
    }
    void TearDown() override {
        AppWindowTest::TearDown();
        m_sim.reset();
    }
    // Activates the main window again: the offscreen platform does not when a modal window
    // closes.
    void Activate_Main() {
        m_main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    }

    FakeEcho m_echo;
    std::unique_ptr<DeviceSimulator> m_sim;
};

TEST_F(KeyboardRoadTest, FromANewConfigurationToTheUpdateWithoutAClick) {
    Start();
    Activate_Main();
    const std::string port = std::to_string(m_sim->Port());
    dynamic_cast<TFBoot *>(m_registry.Window("TFBoot"))->Set_Boot_Ports(port, port);

    // Step 1 takes the keyboard first: Enter on New Configuration, a name, Enter.
    EXPECT_EQ(Focus_Name(), "Btn_New");
    When_Modal_Shown([](QWidget *) {
        QTest::keyClicks(QApplication::focusWidget(), "Road");
        Press(Qt::Key_Return);
    });
    Press(Qt::Key_Return);
    ASSERT_EQ(m_state.settings.Conf_Name, "Road");
    Activate_Main();

    // Step 2: the NTP poll time a new configuration lacks, then Enter in the field saves.
    ASSERT_TRUE(Tab_To("Btn_Prm_Gen"));
    bool saved = false;
    When_Modal_Shown([&saved](QWidget *window) {
        ASSERT_TRUE(Keyboard_In(window));
        ASSERT_TRUE(Tab_To("E_NTP_Poll_Time")) << Focus_Name().toStdString();
        QTest::keyClicks(QApplication::focusWidget(), "60");
        Press(Qt::Key_Return);
        saved = !window->isVisible();
    });
    Press(Qt::Key_Return);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(fs::exists(m_state.Conf_Dir / "ParGen.xml"));
    Activate_Main();

    // Step 3: one variable typed into the table, Ctrl+Tab out of it, Tab to OK, Enter.
    ASSERT_TRUE(Tab_To("Btn_OPC_UA_Server_Access"));
    When_Modal_Shown([&saved](QWidget *window) {
        ASSERT_TRUE(Keyboard_In(window));
        Type_Keys("\tbyte\t7\tlevel\t");
        Press(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_TRUE(Tab_To("Btn_OK"));
        Press(Qt::Key_Return);
        saved = !window->isVisible();
    });
    Press(Qt::Key_Return);
    EXPECT_TRUE(saved);
    const Result<std::string> variables = Read_File_Bytes(m_state.Conf_Dir / "OPC_UA_Server.xml");
    ASSERT_TRUE(variables.ok());
    EXPECT_NE(variables->find("Name=\"level\""), std::string::npos) << *variables;
    EXPECT_NE(variables->find("Position=\"7\""), std::string::npos) << *variables;
    Activate_Main();

    // Step 4: the address typed with its dots, the configuration only, Enter on Update; the
    // device (the simulator on loopback) receives both banks.
    ASSERT_TRUE(Tab_To("Btn_CreateBin"));
    MessageBoxSeen outcome;
    When_Modal_Shown(
        [&outcome](QWidget *window) {
            ASSERT_TRUE(Keyboard_In(window));
            EXPECT_EQ(Focus_Name(), "E_IP1");
            QApplication::processEvents(); // the field selects its text once it has the focus
            Type_Keys("127.0.0.1");
            // Nothing is sent unless the address is the loopback one.
            QStringList octets;
            for (int k = 1; k <= 4; ++k)
                octets << window->findChild<QLineEdit *>(QString("E_IP%1").arg(k))->text();
            ASSERT_EQ(octets.join('.'), "127.0.0.1");
            ASSERT_TRUE(Tab_To("CB_Update_Options"));
            Press(Qt::Key_End); // the configuration alone: both banks, no firmware
            ASSERT_TRUE(Tab_To("Btn_Update"));
            // A new device holds nothing to keep as a backup: the window asks, and Y (its Yes
            // button's key) goes on without one.
            When_Modal_Shown(
                [&outcome](QWidget *question) {
                    ASSERT_TRUE(Keyboard_In(question));
                    QTest::keyClick(question, Qt::Key_Y);
                    ASSERT_TRUE(Wait_Until([question] { return !question->isVisible(); }, 5000));
                    Answer_Next_Message_Box(QMessageBox::Ok, &outcome, 30000);
                },
                30000);
            Press(Qt::Key_Return);
            ASSERT_TRUE(Wait_Until([&outcome] { return outcome.shown; }, 30000)) << "the outcome";
            ASSERT_TRUE(Keyboard_In(window));
            ASSERT_TRUE(Tab_To("Btn_Cancel"));
            Press(Qt::Key_Return);
        },
        60000);
    Press(Qt::Key_Return);
    EXPECT_EQ(outcome.icon, QMessageBox::Information) << outcome.text.toStdString();
    EXPECT_TRUE(outcome.text.startsWith("Update completed")) << outcome.text.toStdString();
    EXPECT_EQ(m_echo.opened, std::vector<std::string>{"127.0.0.1"});
    const Result<std::string> bank1 = Read_File_Bytes(m_state.Conf_Dir / "bin" / "bank1.bin");
    const Result<std::string> on_device =
        Read_File_Bytes(m_work_dir / "device" / "parameter-block-07000.bin");
    ASSERT_TRUE(bank1.ok());
    ASSERT_TRUE(on_device.ok());
    EXPECT_EQ(*on_device, *bank1);
    EXPECT_FALSE(m_registry.Window("TFBoot")->isVisible());
}

} // namespace
} // namespace gx::test
