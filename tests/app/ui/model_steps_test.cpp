#include "app_fixture.h"

#include "params/ui/category_panel.h"
#include "params/ui/par_gen_window.h"
#include "project/model_profile.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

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
    void Open_New_Configuration() {
        When_Modal_Shown([](QWidget *modal) {
            QTest::keyClicks(modal->findChild<QLineEdit *>("E_New_Proj"), "Plant1");
            QTest::keyClick(modal->findChild<QLineEdit *>("E_New_Proj"), Qt::Key_Return);
        });
        m_main->Button("Btn_New")->click();
        ASSERT_TRUE(m_state.Configuration_Open());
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
    EXPECT_EQ(m_main->windowTitle(), "Nolvexnet - Configurator SWGX109 - OPC UA Server / CANopen ");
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

} // namespace
} // namespace gx::test
