#include "app_fixture.h"

#include "app/editor_registry.h"
#include "common/file_io.h"
#include "params/ui/category_panel.h"
#include "params/par_gen_document.h"
#include "params/ui/par_gen_window.h"
#include "project/model_profile.h"
#include "support/spawn.h"
#include "widgets/qt_text.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <sstream>

namespace gx::test {
namespace {

// The program started as another model of the family (`--model`).
class ModelStepsTest : public AppWindowTest {
protected:
    void TearDown() override {
        AppWindowTest::TearDown();
        Select_Model(kBuildModelCode);
    }
    void Start_As(std::string_view model) {
        ASSERT_TRUE(Select_Model(model));
        Start();
    }
    std::vector<QString> Visible_Step_Buttons() const {
        std::vector<QString> names;
        for (QPushButton *button : m_main->findChildren<QPushButton *>()) {
            if (!button->isHidden() && button->objectName().startsWith("Btn_") &&
                button->width() == 170)
                names.push_back(button->objectName());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ModelStepsTest, CANopenShowsItsEditorsAndExportAndNoDeviceUpdate) {
    Start_As("GX109");
    // The title ends with the program's name (which the desktop then does not add again).
    EXPECT_EQ(m_main->windowTitle(), "SWGX109 Configurator");
    EXPECT_EQ(m_main->findChild<QLabel *>("L_SW_Code")->text(), "SWGX109");
    EXPECT_EQ(m_main->findChild<QLabel *>("L_SW_Desc")->text(),
              "OPC UA Server / CANopen - Converter");
    EXPECT_EQ(Visible_Step_Buttons(),
              (std::vector<QString>{"Btn_CANopen_EDS", "Btn_New", "Btn_OPC_UA_Server_Access",
                                    "Btn_Open", "Btn_PDO_CANopen", "Btn_Prm_Gen",
                                    "Btn_SDO_Client_CANopen", "Btn_SDO_Server_CANopen"}));
    // Rows 4 to 6 hold the model's steps, two buttons a row at most.
    EXPECT_EQ(m_main->Button("Btn_PDO_CANopen")->geometry(), QRect(80, 244, 170, 36));
    EXPECT_EQ(m_main->Button("Btn_SDO_Client_CANopen")->geometry(), QRect(80, 288, 170, 36));
    EXPECT_EQ(m_main->Button("Btn_SDO_Server_CANopen")->geometry(), QRect(258, 288, 170, 36));
    EXPECT_EQ(m_main->Button("Btn_CANopen_EDS")->geometry(), QRect(80, 332, 170, 36));
    EXPECT_FALSE(m_main->findChild<QLabel *>("L_Step_6")->isHidden());
    EXPECT_TRUE(m_main->findChild<QLabel *>("L_Step_7")->isHidden());
    EXPECT_EQ(m_main->findChild<QLabel *>("L_Nolvex")->y(), 128 + 44 * 5);
    EXPECT_EQ(m_main->height(), 332 + 152);
    EXPECT_TRUE(m_main->Button("Btn_CreateBin")->isHidden());
}

TEST_F(ModelStepsTest, ModelWithoutEditorsKeepsTheFirstThreeSteps) {
    Start_As("GX101");
    EXPECT_EQ(Visible_Step_Buttons(), (std::vector<QString>{"Btn_New", "Btn_OPC_UA_Server_Access",
                                                            "Btn_Open", "Btn_Prm_Gen"}));
    EXPECT_TRUE(m_main->findChild<QLabel *>("L_Step_4")->isHidden());
    EXPECT_EQ(m_main->height(), 200 + 152);
}

TEST_F(ModelStepsTest, TheModelsEditorsOpenFromTheirSteps) {
    Start_As("GX108");
    Open_New_Configuration();
    EXPECT_EQ(Window_Shown_By("Btn_CAN_Rec_Frame"), "TFReceiveCAN");
    EXPECT_EQ(Window_Shown_By("Btn_CAN_Send_Frame"), "TFTransmitCAN");
}

TEST_F(ModelStepsTest, ProfinetModelRunsTheGsdmlExport) {
    Start_As("GX121");
    EXPECT_EQ(Visible_Step_Buttons().size(), 5u);
    Open_New_Configuration();
    EXPECT_EQ(Window_Shown_By("Btn_PROFINET_XML"), "TFProfinetFileName");
    // The parameter window shows the PROFINET panel third.
    auto *par_gen = qobject_cast<TFParGen *>(m_registry.Window("TFParGen"));
    ASSERT_NE(par_gen, nullptr);
    EXPECT_EQ(par_gen->Panel(PanelId::PROFINET)->isHidden(), false);
    EXPECT_EQ(par_gen->Panel(PanelId::EtherNetIP)->isHidden(), true);
}

// The BACnet server model: its main window has the step that fills the server objects beside
// the EDE export. The export refuses a list without objects, then one whose objects have no
// device instance (the parameters never saved), each time writing nothing; once both are there
// it confirms the file written and what it holds. Every message box is captioned with the
// window it belongs to, which names the running model.
TEST_F(ModelStepsTest, BACnetServerFillsItsObjectsAndTheExportSaysWhatItWrote) {
    Start_As("GX107");
    EXPECT_EQ(Visible_Step_Buttons(),
              (std::vector<QString>{"Btn_BACnet_EDE_File", "Btn_BACnet_Slave_SetAccess", "Btn_New",
                                    "Btn_OPC_UA_Server_Access", "Btn_Open", "Btn_Prm_Gen"}));
    EXPECT_EQ(Caption(m_main->Button("Btn_BACnet_Slave_SetAccess")), "BACnet Objects");
    Open_New_Configuration();
    EXPECT_EQ(Window_Shown_By("Btn_BACnet_Slave_SetAccess"), "TFBACnetSlaveSetAccess");

    const std::filesystem::path target = m_work_dir / "objects.csv";
    // Without objects the export says so before it asks for a file.
    auto run_export = [&](bool asks_for_file = true) {
        MessageBoxSeen seen;
        if (asks_for_file)
            Choose_File_In_Next_Dialog(QUtf8(Path_Text(target)), [&](QFileDialog *) {
                Answer_Next_Message_Box(QMessageBox::Ok, &seen);
            });
        else
            Answer_Next_Message_Box(QMessageBox::Ok, &seen);
        m_main->Button("Btn_BACnet_EDE_File")->click();
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, m_main->windowTitle());
        EXPECT_TRUE(seen.title.contains("SWGX107")) << seen.title.toStdString();
        return seen;
    };
    const MessageBoxSeen no_objects = run_export(false);
    EXPECT_EQ(no_objects.icon, QMessageBox::Critical);
    EXPECT_TRUE(no_objects.text.startsWith("Error! The configuration has no BACnet object to "
                                           "export: define the objects the converter serves "
                                           "with \"BACnet Objects\""))
        << no_objects.text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(target));

    // The objects as the editor saves them.
    Write("PROJECTS/Plant1/BACnet_Slave.xml",
          "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
          "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\"Temp\"/><row "
          "Data_Type=\"Binary Input\" Eng_Unit=\"95\" Position=\"4\" Bit=\"0\" Length=\"1\" "
          "Swap=\"N\" Mnemonic=\"Alarm\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    const MessageBoxSeen no_instance = run_export();
    EXPECT_TRUE(no_instance.text.startsWith("Error! The communication parameters of this "
                                            "configuration were never saved"))
        << no_instance.text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(target));

    // Set Communication confirmed with OK saves the parameters, the device instance with them
    // (the NTP poll time has no default the check accepts).
    When_Modal_Shown([](QWidget *modal) {
        auto *poll = modal->findChild<QLineEdit *>("E_NTP_Poll_Time");
        poll->selectAll();
        QTest::keyClicks(poll, "1000");
        QTest::mouseClick(modal->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    m_main->Button("Btn_Prm_Gen")->click();
    const MessageBoxSeen written = run_export();
    EXPECT_EQ(written.icon, QMessageBox::Information);
    EXPECT_TRUE(written.text.startsWith("File written: " + QUtf8(Path_Text(target)) +
                                        "\nIt holds 2 BACnet objects of device instance "))
        << written.text.toStdString();
    EXPECT_TRUE(std::filesystem::exists(target));
}

// Every window of the program is titled with its caption and the running model's program
// name; a message box takes the title of its window.
TEST_F(ModelStepsTest, WindowTitlesAndMessageCaptionsNameTheModelAndTheWindow) {
    Start_As("GX116");
    for (const EditorDescriptor &editor : Editors()) {
        // The main window's title is the model's caption; the data map window titles itself.
        if (editor.window == "TFZozerovFirmWare" || editor.window == "TFDataMap")
            continue;
        QWidget *window = m_registry.Window(QUtf8(std::string(editor.window)));
        ASSERT_NE(window, nullptr) << editor.window;
        EXPECT_TRUE(window->windowTitle().endsWith(" - SWGX116 Configurator"))
            << editor.window << ": " << window->windowTitle().toStdString();
        EXPECT_GT(window->windowTitle().size(), QString(" - SWGX116 Configurator").size())
            << editor.window;
    }
    EXPECT_EQ(m_registry.Window("TFOpenConf")->windowTitle(),
              "Open Configuration - SWGX116 Configurator");
    // A step without a configuration: the error box is captioned with the main window's title.
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    m_main->Button("Btn_KNX_Access")->click();
    EXPECT_TRUE(seen.text.startsWith("Error! Project not Valid\n"));
    EXPECT_EQ(seen.title, "SWGX116 Configurator");
}

// Plant1, the configuration last opened, was made for GX114 (EtherNet/IP address ...77, 100
// input bytes) and the program starts as GX107, whose parameters hold no EtherNet/IP keys.
class OtherModelAtStartTest : public ModelStepsTest {
protected:
    void SetUp() override {
        ModelStepsTest::SetUp();
        Write("Vesmar.xml", "<Conf_Settings><lastproj><projectname>Plant1</projectname>"
                            "</lastproj></Conf_Settings>");
        Write("PROJECTS/Plant1/gx-model.txt", "GX114\n");
        std::filesystem::create_directories(Conf_Dir() / "bin");
        ParameterSet set;
        set.EtherNetIP_IP[3] = "77";
        set.EtherNetIP_NB_Input = "100";
        set.NTP_Poll_Time = "1000";
        ASSERT_TRUE(Save_ParGen(set, Conf_Dir() / "ParGen.xml", "GX114"));
    }
    std::filesystem::path Conf_Dir() const { return m_work_dir / "PROJECTS" / "Plant1"; }
    // Starts as GX107 and answers the question about the last configuration with `answer`.
    MessageBoxSeen Start_As_GX107(QMessageBox::StandardButton answer) {
        MessageBoxSeen seen;
        Answer_Next_Message_Box(answer, &seen);
        Start_As("GX107");
        EXPECT_TRUE(Wait_Until([&seen] { return seen.shown; })) << "the question at start";
        return seen;
    }
    // What the real tool reads from the configuration once compiled for its model.
    std::string Compiled_And_Decoded() {
        const std::filesystem::path log = m_work_dir / "tool.log";
        const std::string dir = Conf_Dir().string();
        EXPECT_EQ(Wait_Exit(Spawn({GX114_TOOL, "compile", dir}, log)), 0);
        std::filesystem::remove(log);
        EXPECT_EQ(Wait_Exit(Spawn({GX114_TOOL, "decode", dir}, log)), 0);
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        return text.str();
    }
};

// Not reopened unasked: the question names both models, No is its default, and after No no
// configuration is open while the stored name stays for the next start of GX114.
TEST_F(OtherModelAtStartTest, IsNotReopenedWithoutAskingAndNoKeepsItClosed) {
    const MessageBoxSeen asked = Start_As_GX107(QMessageBox::No);
    EXPECT_EQ(asked.icon, QMessageBox::Question);
    EXPECT_TRUE(asked.text.contains("\"Plant1\" was made for the model GX114") &&
                asked.text.contains("runs as GX107"))
        << asked.text.toStdString();
    EXPECT_FALSE(m_state.Configuration_Open());
    EXPECT_EQ(m_state.settings.Conf_Name, "Plant1");
    EXPECT_EQ(m_main->windowTitle(), "SWGX107 Configurator");
    MessageBoxSeen refused;
    Answer_Next_Message_Box(QMessageBox::Ok, &refused);
    m_main->Button("Btn_Prm_Gen")->click();
    EXPECT_TRUE(refused.text.startsWith("Error! Project not Valid")) << refused.text.toStdString();
}

// Yes opens it; Set Communication confirmed with OK as GX107 keeps the GX114 keys it does not
// edit, so the image the tool compiles for the device still holds them.
TEST_F(OtherModelAtStartTest, OpenedWhenConfirmedAndASaveKeepsTheKeysOfItsModel) {
    Start_As_GX107(QMessageBox::Yes);
    ASSERT_TRUE(m_state.Configuration_Open());
    EXPECT_EQ(m_main->windowTitle(), "Plant1 - SWGX107 Configurator");
    When_Modal_Shown([](QWidget *modal) {
        QTest::mouseClick(modal->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    m_main->Button("Btn_Prm_Gen")->click();
    const std::string decoded = Compiled_And_Decoded();
    EXPECT_NE(decoded.find("EtherNet/IP address       192.168.0.77"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("EtherNet/IP input bytes   100"), std::string::npos) << decoded;
    std::stringstream model;
    model << std::ifstream(Conf_Dir() / "gx-model.txt").rdbuf();
    EXPECT_EQ(model.str(), "GX114\n");
}

// Every model of the family, started as the program starts it: each button the editor registry
// gives the model is shown at its place with its caption, each button it does not give the
// model is hidden, an editor's button opens that editor and a command's button runs its command
// (the dialog it opens first).
class EveryModelTest : public ModelStepsTest,
                       public ::testing::WithParamInterface<std::string_view> {};

TEST_P(EveryModelTest, ReachesEachOfItsEditorsFromItsMainWindow) {
    const std::string_view model = GetParam();
    Start_As(model);
    Open_New_Configuration();
    // The BACnet client table tells at show that the parameters name no BACnet type.
    Write("PROJECTS/Plant1/ParGen.xml",
          "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type></ParGen>");
    // The EDE and EDS exports ask for a file only when they have something to export.
    Write("PROJECTS/Plant1/BACnet_Slave.xml",
          "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
          "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\"Temp\"/></BACnet_in_Read>"
          "<BACnet_in_Write/></BACnet_to_Modbus>");
    Write("PROJECTS/Plant1/PDO_CANopen.xml", "<PDO_CANopen><Receive_PDO/><Transmit_PDO/></PDO_CANopen>");
    const std::map<std::string_view, QString> command_dialogs = {
        {"Btn_CreateBin", "TFBoot"},
        {"Btn_BACnet_EDE_File", "SD1"},
        {"Btn_CANopen_EDS", "SaveEDS"},
        {"Btn_PROFINET_XML", "TFProfinetFileName"},
        {"Btn_SNMP_MIB", "SaveMIB"}};
    auto opens = [&](const MainWindowButton &item) -> QString {
        for (const EditorDescriptor &editor : Editors())
            if (&editor.button == &item)
                return QUtf8(std::string(editor.window));
        return command_dialogs.at(item.name);
    };
    int shown = 0;
    for (const MainWindowButton *item : Main_Window_Buttons()) {
        const std::string name(item->name);
        QPushButton *button = m_main->Button(QUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->isVisible(), item->Shown_For(model)) << name;
        // Help opens the guide's page in the browser, no window (tests/app/ui/guide_help_test).
        if (!item->Shown_For(model) || name == "Btn_Help")
            continue;
        ++shown;
        if (item->row > 0) {
            EXPECT_EQ(button->geometry(),
                      QRect(item->column == 0 ? 80 : 258, 112 + 44 * (item->row - 1), 170, 36))
                << name;
            EXPECT_EQ(Caption(button), QText(item->caption)) << name;
        }
        EXPECT_EQ(Window_Shown_By(name.c_str()), opens(*item)) << name;
    }
    EXPECT_GE(shown, 7); // the three icon buttons and the four buttons of steps 1 to 3
}

INSTANTIATE_TEST_SUITE_P(Family, EveryModelTest, ::testing::ValuesIn(Family_Model_Codes()),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
} // namespace gx::test
