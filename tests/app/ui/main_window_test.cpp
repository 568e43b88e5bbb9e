/*
 * Drives the configurator's main window through the AppWindowTest fixture. Files placed with Write
 * seed the work directory before Start builds the window. Each test then clicks buttons or keys
 * and checks labels, geometry, files on disk, m_state and the URLs that the m_urls and m_http
 * fakes record. A dialog that blocks inside a click is handled by a callback armed beforehand with
 * When_Modal_Shown or Answer_Next_Message_Box, so that callback must be set up before the click
 * that opens the dialog.
 */
#include "app/editor_registry.h"
#include "app_fixture.h"
#include "common/file_io.h"
#include "project/model_profile.h"
#include "widgets/qt_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace gx::test {
namespace {

// Looks the label up by object name and dereferences the result at once, so the label must exist
// under w.
QString Label_Text(QWidget *w, const char *name) {
    return w->findChild<QLabel *>(name)->text();
}

// Checks the first screen: the texts shown when no configuration is open, the designed size, and
// where each button sits.
TEST_F(AppWindowTest, StartsWithNoConfigurationAndTheGx114Layout) {
    Start();
    // The program's name, which the desktop then does not add a second time.
    EXPECT_EQ(m_main->windowTitle(), "SWGX114 Configurator");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "SWGX114 Configurator");
    EXPECT_EQ(Label_Text(m_main.get(), "L_SW_Code"), "SWGX114");
    EXPECT_EQ(Label_Text(m_main.get(), "L_SW_Desc"), "OPC UA Server / EtherNet/IP - Converter");
    EXPECT_EQ(Label_Text(m_main.get(), "L_Name_Conf"), "None Configuration Opened ");
    EXPECT_EQ(Label_Text(m_main.get(), "L_Name_Conf_L2"),
              "Use Step1 to open or create new configuration");
    // The designed size, which TheWindowResizesWithItsTitleRowAtTheRightEdge also expects as the
    // minimum.
    EXPECT_EQ(m_main->size(), QSize(694, 396));

    // Pairs a button's object name with its expected geometry, so one loop can check every button.
    struct Place {
        const char *name;
        QRect geometry;
    };
    // The icon buttons start 58 pixels apart (458, 516, 574, 632): a 48-pixel button plus a
    // 10-pixel gap.
    for (const Place &p :
         {Place{"Btn_New", {80, 112, 170, 36}}, Place{"Btn_Open", {258, 112, 170, 36}},
          Place{"Btn_Prm_Gen", {80, 156, 170, 36}},
          Place{"Btn_OPC_UA_Server_Access", {80, 200, 170, 36}},
          Place{"Btn_CreateBin", {80, 244, 170, 36}},
          // The icon buttons in one row, one gap apart: Map, Information, Options, Close.
          Place{"Btn_Map", {458, 8, 48, 48}}, Place{"Btn_Info", {516, 8, 48, 48}},
          Place{"Btn_Opz", {574, 8, 48, 48}}, Place{"Btn_Close", {632, 8, 48, 48}}}) {
        QPushButton *b = m_main->Button(p.name);
        ASSERT_NE(b, nullptr) << p.name;
        EXPECT_EQ(b->geometry(), p.geometry) << p.name;
        EXPECT_TRUE(b->isVisible()) << p.name;
    }
    EXPECT_EQ(Caption(m_main->Button("Btn_Prm_Gen")), "Set Communication");
    EXPECT_EQ(m_main->Button("Btn_CreateBin")->toolTip(),
              "Update the actual Firmware and/or Configuration in the device");
    // These steps belong to other models, so they are hidden when the program runs as GX114.
    for (const char *hidden : {"Btn_Modbus_Set_Access", "Btn_KNX_Access", "Btn_SNMP_MIB"})
        EXPECT_FALSE(m_main->Button(hidden)->isVisible()) << hidden;
    // Step 4 is the last step label this layout shows. Step 5 stays hidden along with the steps
    // above.
    EXPECT_TRUE(m_main->findChild<QLabel *>("L_Step_4")->isVisible());
    EXPECT_FALSE(m_main->findChild<QLabel *>("L_Step_5")->isVisible());
    EXPECT_FALSE(m_main->Update_Link()->isVisible());
    // Start creates the three working folders when they are missing.
    for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(std::filesystem::is_directory(m_work_dir / folder));
    // GX_SCREENSHOT_DIR=docs/screenshots keeps a picture of the window for the documentation.
    if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty())
        m_main->grab().save(dir + "/main-window.png");
}

// Each step that edits a configuration refuses to run while none is open, and says so in a
// critical message box.
TEST_F(AppWindowTest, EditorsAreRefusedWithoutAConfiguration) {
    Start();
    for (const char *name :
         {"Btn_Prm_Gen", "Btn_OPC_UA_Server_Access", "Btn_CreateBin", "Btn_Modbus_Set_Access"}) {
        MessageBoxSeen seen;
        // Armed before the click, because the box appears while the click is still being handled.
        Answer_Next_Message_Box(QMessageBox::Ok, &seen);
        m_main->Button(name)->click();
        EXPECT_TRUE(seen.shown) << name;
        // The message says what to do.
        EXPECT_EQ(seen.text, "Error! Project not Valid\nUse Step1 to open or create new "
                             "configuration")
            << name;
        EXPECT_EQ(seen.icon, QMessageBox::Critical) << name;
    }
}

// Commands that need no configuration each open their own window. Window_Shown_By reports which
// window a click showed.
TEST_F(AppWindowTest, AlwaysAvailableCommandsOpenTheirWindows) {
    Start();
    const std::pair<const char *, const char *> commands[] = {{"Btn_New", "TFNew_Project"},
                                                              {"Btn_Open", "TFOpenConf"},
                                                              {"Btn_Info", "TFAbout"},
                                                              {"Btn_Opz", "TFSoftOptions"}};
    for (const auto &[button, window] : commands)
        EXPECT_EQ(Window_Shown_By(button), window) << button;
    EXPECT_FALSE(std::filesystem::exists(m_work_dir / "Vesmar.xml")); // options cancelled
}

// A new configuration is created from its name alone, then becomes the open one.
TEST_F(AppWindowTest, CreatingAConfigurationOpensIt) {
    Start();
    // The callback runs when the New Configuration dialog appears. It types the name and confirms,
    // so the click below returns with the project made.
    When_Modal_Shown([](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>("E_New_Proj");
        QTest::keyClicks(edit, "Plant1");
        QTest::keyClick(edit, Qt::Key_Return); // Enter acts as OK
    });
    m_main->Button("Btn_New")->click();
    EXPECT_EQ(Label_Text(m_main.get(), "L_Name_Conf"), "Opened Configuration of the Converter : ");
    EXPECT_EQ(Label_Text(m_main.get(), "L_Name_Conf_L2"), "Plant1");
    const auto dir = m_work_dir / "PROJECTS" / "Plant1";
    // The open configuration's folder is PROJECTS/<name> under the work directory.
    EXPECT_EQ(m_state.Conf_Dir, dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "bin"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "bin"));
    // Beside bin, only the record of the model it is made for.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
    // The record holds the model code and a newline, and it matches the model in the window title.
    EXPECT_EQ(Read_File_Bytes(dir / "gx-model.txt").value(), "GX114\n");
    // The title carries the open configuration's name.
    EXPECT_EQ(m_main->windowTitle(), "Plant1 - SWGX114 Configurator");
}

// A translation too long even for the widest step button is elided at its end, in full as the
// tooltip.
TEST_F(AppWindowTest, ALongTranslatedCaptionIsElidedWithTheFullTextAsTooltip) {
    // Written as STR0020, the text of the Set Communication step. STR0024 is its hint.
    const std::string caption =
        "Kommunikationsparametereinstellungsuebersichtsseite einstellen und pruefen";
    Write("LANGUAGE/Deutsch.lng", "STR0020 = " + caption + "\nSTR0024 = Hinweis\n");
    Write("Vesmar.xml", "<Conf_Settings><lastlang><language>Deutsch</language></lastlang>"
                        "</Conf_Settings>");
    Start();
    QPushButton *step = m_main->Button("Btn_Prm_Gen");
    const QString shown = Caption(step);
    // U+2026 is the ellipsis that eliding puts at the end.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Dropping the ellipsis leaves a prefix of the full caption, so the cut happens only at the
    // end.
    EXPECT_TRUE(QString::fromStdString(caption).startsWith(shown.chopped(1)));
    // The tooltip is the full caption, a newline, then the hint.
    EXPECT_EQ(step->toolTip(), QString::fromStdString(caption) + "\nHinweis");
    // A caption that fits is whole, with its hint alone.
    EXPECT_EQ(Caption(m_main->Button("Btn_New")), "New Configuration");
    EXPECT_EQ(m_main->Button("Btn_New")->toolTip(), "Create a new configuration for the device");
}

// The window can be made larger and maximised: the steps stay, the title row's icons and the
// maker's link keep to the right edge, the separator spans the window. It cannot be made
// smaller than designed.
TEST_F(AppWindowTest, TheWindowResizesWithItsTitleRowAtTheRightEdge) {
    Start();
    EXPECT_EQ(m_main->minimumSize(), QSize(694, 396));
    EXPECT_TRUE(m_main->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // At 1000 pixels wide, the right-edge items move by 1000 - 694 = 306: Close goes from 632 to
    // 938, Map from 458 to 764.
    m_main->resize(1000, 600);
    ASSERT_EQ(m_main->size(), QSize(1000, 600));
    EXPECT_EQ(m_main->Button("Btn_Close")->geometry(), QRect(1000 - 62, 8, 48, 48));
    EXPECT_EQ(m_main->Button("Btn_Map")->geometry(), QRect(1000 - 236, 8, 48, 48));
    // At the designed width, 694 - 129 puts the link at x 565.
    EXPECT_EQ(m_main->findChild<QLabel *>("L_Nolvex")->x(), 1000 - 129);
    // The separator spans the width less 20 pixels: 1000 - 20 = 980.
    EXPECT_EQ(m_main->findChild<QFrame *>("Separator")->width(), 980);
    // The step buttons keep their designed places on the left.
    EXPECT_EQ(m_main->Button("Btn_Open")->geometry(), QRect(258, 112, 170, 36));
    m_main->resize(500, 300);
    // A resize below the minimum is clamped back to the designed size.
    EXPECT_EQ(m_main->size(), QSize(694, 396));
    m_main->showMaximized();
    // Maximising is carried out by the window system later, so the test polls until the width
    // grows.
    ASSERT_TRUE(Wait_Until([this] { return m_main->width() > 694; })) << "not maximised";
    // QRect::right is x + width - 1. At the designed size that is 632 + 47 = 679 = 694 - 15, so
    // Close keeps the same 15-pixel margin when maximised.
    EXPECT_EQ(m_main->Button("Btn_Close")->geometry().right(), m_main->width() - 15);
}

// A caption that does not fit on two lines of the designed button makes every step button
// wider and the window with it: the caption is whole, with the hint alone as tooltip, and the
// two columns of steps and the link do not overlap.
TEST_F(AppWindowTest, StepButtonsGrowForALongCaptionAndTheWindowWithThem) {
    // Written as STR0016, the caption of Btn_Open. It is too long for two lines at 170 pixels.
    const QString caption = "Kommunikationsparameter einstellen";
    Write("LANGUAGE/Deutsch.lng", "STR0016 = " + caption.toStdString() + "\n");
    Write("Vesmar.xml", "<Conf_Settings><lastlang><language>Deutsch</language></lastlang>"
                        "</Conf_Settings>");
    Start();
    QPushButton *open = m_main->Button("Btn_Open");
    QPushButton *create = m_main->Button("Btn_New");
    // The caption may be broken onto two lines, so the newline is turned back into a space before
    // comparing.
    EXPECT_EQ(Caption(open).replace('\n', ' '), caption);
    EXPECT_EQ(open->toolTip(), "Open an exists configuration");
    EXPECT_GT(open->width(), 170);
    // All step buttons share one width, so the two columns stay aligned.
    EXPECT_EQ(create->width(), open->width());
    // The 8-pixel gap between columns is kept as the buttons widen, as in the design: 80 + 170 + 8
    // = 258.
    EXPECT_EQ(open->x(), create->x() + create->width() + 8);
    // At the designed geometry, Open's right edge is 258 + 169 = 427, and 427 + 266 = 693. That
    // fits within the minimum of 694, so the margin for the title row is the same one the design
    // has.
    EXPECT_GE(m_main->minimumWidth(), open->geometry().right() + 266);
    // The window opens at its new minimum width.
    EXPECT_EQ(m_main->width(), m_main->minimumWidth());
    EXPECT_GT(m_main->findChild<QLabel *>("L_Nolvex")->x(), open->geometry().right());
}

// In every shipped language, every step button of the models shows its caption whole (on one
// line or two), with its hint alone as tooltip. The models chosen show every step button of the
// family between them that a long caption could clip.
class ShippedLanguageStepsTest
    : public AppWindowTest,
      public ::testing::WithParamInterface<std::tuple<const char *, std::string_view>> {
protected:
    // Select_Model is undone only after the base teardown, so later tests run as the built model
    // again.
    void TearDown() override {
        AppWindowTest::TearDown();
        Select_Model(kBuildModelCode);
    }
};

TEST_P(ShippedLanguageStepsTest, EveryStepCaptionIsWhole) {
    // Each parameter is a language name and a model code.
    const auto [language, model] = GetParam();
    // Reads the language files shipped in data/LANGUAGE, two levels above GX_TEST_DATA_DIR, rather
    // than test copies.
    m_state.installed.build_language_dir =
        std::filesystem::path(GX_TEST_DATA_DIR).parent_path().parent_path() / "data" / "LANGUAGE";
    Write("Vesmar.xml", std::string("<Conf_Settings><lastlang><language>") + language +
                            "</language></lastlang></Conf_Settings>");
    // The model is selected before Start, so the window is built with that model's step buttons.
    ASSERT_TRUE(Select_Model(model));
    Start();
    ASSERT_EQ(m_state.settings.Language, language);
    int steps = 0;
    for (const MainWindowButton *item : Main_Window_Buttons()) {
        QPushButton *button = m_main->Button(QUtf8(std::string(item->name)));
        // Row 0 holds the title-row icons, which have no captions to clip. Hidden buttons belong
        // to other models.
        if (item->row == 0 || button->isHidden())
            continue;
        ++steps;
        // The caption must show whole, on one line or two, and equal the text QText gives for the
        // item's caption.
        EXPECT_EQ(Caption(button).replace('\n', ' '), QText(item->caption))
            << item->name << ": " << button->text().toStdString();
        EXPECT_EQ(button->toolTip(), QText(item->hint)) << item->name;
    }
    // Requires at least four steps, so that a loop which skipped every button cannot pass.
    EXPECT_GE(steps, 4);
}

// Three languages times 14 models gives 42 cases.
INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedLanguageStepsTest,
    ::testing::Combine(::testing::Values("Italiano", "Deutsch", "Fran\xC3\xA7" "ais"),
                       ::testing::Values("GX104", "GX106", "GX107", "GX108", "GX109", "GX110",
                                         "GX112", "GX113", "GX114", "GX116", "GX117", "GX121",
                                         "GX122", "GX123")),
    [](const auto &info) {
        // Test names must be identifiers. The model code makes a case readable, and the index
        // keeps names unique across languages.
        return std::string(std::get<1>(info.param)) + "_" + std::to_string(info.index);
    });

// From the keyboard: Enter on a focused step button runs it, the icon buttons show the focus,
// and the About window's OK has the focus, so that Enter closes it.
TEST_F(AppWindowTest, TheKeyboardReachesEveryButton) {
    Start();
    // Key events reach a focused widget only in the active window, so the test waits for
    // activation.
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    QPushButton *step = m_main->Button("Btn_Prm_Gen");
    step->setFocus(Qt::TabFocusReason);
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    // Return on the focused step runs its command. With no configuration open, that command shows
    // the error box.
    QTest::keyClick(step, Qt::Key_Return);
    EXPECT_TRUE(seen.text.startsWith("Error! Project not Valid")); // the command ran

    QPushButton *info = m_main->Button("Btn_Info");
    // Icon buttons are drawn flat until they take the focus.
    EXPECT_TRUE(info->isFlat());
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    info->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(info->isFlat());
    QString focused;
    When_Modal_Shown([&focused](QWidget *modal) {
        QWidget *focus = modal->focusWidget();
        focused = focus != nullptr ? focus->objectName() : QString();
        QTest::keyClick(focus != nullptr ? focus : modal, Qt::Key_Return);
    });
    // Key_Enter, the keypad key, opens the About window just as Return would.
    QTest::keyClick(info, Qt::Key_Enter);
    // LbButton1 is the About window's OK. Because it has the focus, the Return pressed in the
    // callback closes the window.
    EXPECT_EQ(focused, "LbButton1");
    EXPECT_FALSE(m_registry.Window("TFAbout")->isVisible());
    m_main->Button("Btn_Opz")->setFocus(Qt::TabFocusReason);
    // Moving the focus away makes the icon button flat again.
    EXPECT_TRUE(info->isFlat());
}

TEST_F(AppWindowTest, EditorStepsOpenTheirWindowsOnceAConfigurationIsOpen) {
    Start();
    // Skips the first window in the registry's creation order and compares the rest with the
    // program's order.
    const std::vector<QString> order(m_registry.Creation_Order().begin() + 1,
                                     m_registry.Creation_Order().end());
    // The program's creation order, of the windows this build carries.
    const std::vector<QString> program_order = {"TFNew_Project",
                                                "TFOpenConf",
                                                "TFAbout",
                                                "TFSoftOptions",
                                                "TFParGen",
                                                "TFOPC_UA_Server_Access",
                                                "TFBoot",
                                                "TFSetAccess",
                                                "TFProfinetFileName",
                                                "TFBACnet_Eng_Unit",
                                                "TFBACnetSlaveSetAccess",
                                                "TFReceiveCAN",
                                                "TFTransmitCAN",
                                                "TFBACnetAccess",
                                                "TFImportEDEFile",
                                                "TFModbus_TCP_Master_Set_Access",
                                                "TFSet_PDO_Access",
                                                "TFSet_SDO_Client_Access",
                                                "TFSet_SDO_Server_Access",
                                                "TFMQTT_Set_Topic",
                                                "TFTopicTemplate",
                                                "TFDefOffset",
                                                "TFDNet",
                                                "TFDMXDefVal",
                                                "TFReceiveJ1939",
                                                "TFTransmitJ1939",
                                                "TFKNXAccess",
                                                "TFReceiveNMEA",
                                                "TFTransmitNMEA",
                                                "TFSNMPManagerAccess",
                                                "TFSNMP_Trap_Access",
                                                "TFEtherNetIP_Master_Access",
                                                "TFEtherNEtIP_EDS",
                                                "TFDataMap"};
    EXPECT_EQ(order, program_order);

    // Once a configuration is open, the editor steps open their windows instead of refusing.
    Open_New_Configuration();
    for (const auto &[button, window] :
         {std::pair{"Btn_Prm_Gen", "TFParGen"},
          std::pair{"Btn_OPC_UA_Server_Access", "TFOPC_UA_Server_Access"},
          std::pair{"Btn_MQTT_Set_Topic", "TFMQTT_Set_Topic"}, std::pair{"Btn_DNet_Net", "TFDNet"},
          std::pair{"Btn_DNet_Offset", "TFDefOffset"}, std::pair{"Btn_DMX_Default", "TFDMXDefVal"},
          std::pair{"Btn_KNX_Access", "TFKNXAccess"},
          std::pair{"Btn_CAN_Rec_Frame", "TFReceiveCAN"},
          std::pair{"Btn_CAN_Send_Frame", "TFTransmitCAN"}, std::pair{"Btn_Map", "TFDataMap"}})

        EXPECT_EQ(Window_Shown_By(button), window) << button;
}

// The Update Device step refuses a variable row its editor's check refuses, then takes the user
// to that row in the variable window: the failure keeps its place from the check to the window.
TEST_F(AppWindowTest, ARefusedUpdateOpensTheVariableWindowAtTheRowToMend) {
    Start();
    Open_New_Configuration();
    std::string rows;
    // Three variable rows. The third is a String whose Length is "abc", which the check refuses,
    // so the error names row 3.
    for (int i = 0; i < 3; ++i)
        rows += std::string("<row Enable=\"Y\" Type=\"") + (i == 2 ? "String" : "Byte") +
                "\" Position=\"" + std::to_string(i) + "\" Length=\"" + (i == 2 ? "abc" : "1") +
                "\" Name=\"v" + std::to_string(i) + "\" ReadWrite=\"Read Only\" Mnemonic=\"\"/>";
    Write("PROJECTS/Plant1/OPC_UA_Server.xml", "<OPC_UA_Server><OPC_UA_Server_Variables>" + rows +
                                                   "</OPC_UA_Server_Variables></OPC_UA_Server>");

    QString refused;
    QString opened;
    int current_row = -1;
    // The first modal is the refusal box. Its callback records the text, arms a wait for the
    // editor window that follows, and then accepts the box.
    When_Modal_Shown([&](QWidget *box) {
        // qobject_cast returns null when the modal is not a message box, and the recorded text is
        // then empty.
        refused = qobject_cast<QMessageBox *>(box) ? qobject_cast<QMessageBox *>(box)->text() : "";
        // Armed while the box is up, the wait sees the window that comes after it.
        When_Modal_Shown([&](QWidget *modal) {
            opened = modal->objectName();
            if (auto *grid = modal->findChild<QAbstractItemView *>("ASG"))
                current_row = grid->currentIndex().row() + 1;
            // Rejecting the editor lets the click return.
            qobject_cast<QDialog *>(modal)->reject();
        });
        qobject_cast<QDialog *>(box)->accept();
    });
    m_main->Button("Btn_CreateBin")->click();
    EXPECT_EQ(refused.toStdString(), "Error row 3!! Length must be between 1 and 2000");
    EXPECT_EQ(opened.toStdString(), "TFOPC_UA_Server_Access");
    EXPECT_EQ(current_row, 3);
}

// Every window of the editor registry is created with a caption; the windows whose texts come
// from the text table have a place in Change_Language's order, and only they.
TEST_F(AppWindowTest, EveryRegisteredWindowHasACaptionAndTheLanguageRankOfItsTexts) {
    Start();
    // Each descriptor names a window that the registry must have created by the time Start
    // returns.
    for (const EditorDescriptor &editor : Editors()) {
        const std::string name(editor.window);
        QWidget *window = m_registry.Window(QUtf8(name));
        ASSERT_NE(window, nullptr) << name;
        EXPECT_FALSE(window->windowTitle().isEmpty()) << name;
        // language_rank >= 0 holds exactly when the window implements LanguageAware.
        EXPECT_EQ(dynamic_cast<LanguageAware *>(window) != nullptr, editor.language_rank >= 0)
            << name;
    }
}

TEST_F(AppWindowTest, RefusedNamesShowTheirMessageAndKeepTheWindowOpen) {
    // Creating the file makes the folder PROJECTS/Plant1, so that name is already taken.
    Write("PROJECTS/Plant1/bin/.keep", "");
    Start();
    // The refused names are empty, taken, taken in another letter case, containing a path
    // separator, a parent reference, and a backslash path that climbs out of the projects folder.
    const std::pair<QString, QString> refused[] = {
        {"", "Error! Name Project is not valid"},
        {"Plant1", "Error! Name project is not valid because directory already exists"},
        {"PLANT1", "Error! Name project is not valid because directory already exists"},
        {"a/b", "Error! Name project is not valid"},
        {"..", "Error! Name project is not valid"},
        {"x\\..\\..\\y", "Error! Name project is not valid"},
    };
    std::vector<QString> seen_texts;
    bool still_open = true;
    // Tries every name in the same dialog, answering each error box, and records whether the
    // dialog stays visible after each refusal.
    When_Modal_Shown([&](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>("E_New_Proj");
        auto *ok = modal->findChild<QPushButton *>("Btn_OK");
        for (const auto &[name, _] : refused) {
            edit->setText(name);
            MessageBoxSeen seen;
            Answer_Next_Message_Box(QMessageBox::Ok, &seen);
            QTest::mouseClick(ok, Qt::LeftButton);
            seen_texts.push_back(seen.text);
            still_open = still_open && modal->isVisible();
        }
        // Rejecting the dialog ends the click with nothing created.
        qobject_cast<QDialog *>(modal)->reject();
    });
    m_main->Button("Btn_New")->click();
    ASSERT_EQ(seen_texts.size(), std::size(refused));
    for (std::size_t i = 0; i < seen_texts.size(); ++i)
        EXPECT_EQ(seen_texts[i], refused[i].second) << refused[i].first.toStdString();
    EXPECT_TRUE(still_open);
    EXPECT_FALSE(m_state.Configuration_Open());
    EXPECT_EQ(Label_Text(m_main.get(), "L_Name_Conf"), "None Configuration Opened ");
}

TEST_F(AppWindowTest, OpenPreselectsTheCurrentConfigurationIgnoringCase) {
    for (const char *name : {"Alpha", "Plant1", "zeta"})
        Write(std::string("PROJECTS/") + name + "/bin/.keep", "");
    Write("Vesmar.xml",
          "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>");
    Start();
    // The open folder is set with a different letter case from the folder on disk.
    m_state.Conf_Dir = m_state.Projects_Dir / "plant1"; // as typed in another letter case
    QString selected;
    When_Modal_Shown([&selected](QWidget *modal) {
        auto *list = modal->findChild<QListWidget *>("ListBox1");
        // With no current item, the recorded selection is empty, which fails the comparison below.
        selected = list->currentItem() ? list->currentItem()->text() : QString();
        QTest::mouseClick(modal->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    m_main->Button("Btn_Open")->click();
    EXPECT_EQ(selected, "Plant1");
    EXPECT_EQ(m_state.settings.Conf_Name, "Plant1");
    EXPECT_EQ(Label_Text(m_main.get(), "L_Name_Conf_L2"), "Plant1");
}

TEST_F(AppWindowTest, OpenWithoutConfigurationPreselectsTheFirstAndAnEmptyListOpensNothing) {
    // No configurations exist yet, so the list is empty.
    Start();
    bool had_rows = true;
    When_Modal_Shown([&had_rows](QWidget *modal) {
        had_rows = modal->findChild<QListWidget *>("ListBox1")->count() > 0;
        // OK on an empty list opens nothing and leaves the window showing no configuration.
        QTest::mouseClick(modal->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    m_main->Button("Btn_Open")->click();
    EXPECT_FALSE(had_rows);
    EXPECT_FALSE(m_state.Configuration_Open());
    EXPECT_EQ(Label_Text(m_main.get(), "L_Name_Conf"), "None Configuration Opened ");

    // Two configurations are added. The dialog is expected to preselect its first row, Alpha.
    for (const char *name : {"beta", "Alpha"})
        Write(std::string("PROJECTS/") + name + "/x", "");
    QString selected;
    When_Modal_Shown([&selected](QWidget *modal) {
        selected = modal->findChild<QListWidget *>("ListBox1")->currentItem()->text();
        QTest::mouseClick(modal->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    m_main->Button("Btn_Open")->click();
    EXPECT_EQ(selected, "Alpha");
    EXPECT_EQ(m_state.Conf_Dir, m_state.Projects_Dir / "Alpha");
}

// The open list shows the model each configuration records; one of another model opens only
// when the user says Yes to the question, which names both models. A configuration without a
// record (made by an older version), or with a record that names no model, opens as before.
TEST_F(AppWindowTest, OpenShowsEachModelAndAsksBeforeOpeningAnotherModels) {
    // One configuration of another model, one of this model, one with no record, and one whose
    // record names no model.
    Write("PROJECTS/Knx1/gx-model.txt", "GX116\n");
    Write("PROJECTS/Plant1/gx-model.txt", "GX114\n");
    Write("PROJECTS/Old/ParGen.xml", "<ParGen/>");
    Write("PROJECTS/Odd/gx-model.txt", "not a model");
    Start();
    // Opens `row` of the list with OK; `answer` is given to a question, if one comes.
    auto open = [this](int row, QMessageBox::StandardButton answer, MessageBoxSeen *seen,
                       QStringList *rows = nullptr) {
        When_Modal_Shown([=](QWidget *modal) {
            auto *list = modal->findChild<QListWidget *>("ListBox1");
            if (rows != nullptr)
                for (int k = 0; k < list->count(); ++k)
                    rows->append(list->item(k)->text());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(row)).center());
            if (seen != nullptr)
                Answer_Next_Message_Box(answer, seen);
            QTest::mouseClick(modal->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
            // After No the list stays open: Cancel leaves it.
            if (modal->isVisible())
                QTest::mouseClick(modal->findChild<QPushButton *>("Btn_Cancel"), Qt::LeftButton);
        });
        m_main->Button("Btn_Open")->click();
    };
    QStringList rows;
    MessageBoxSeen no;
    open(0, QMessageBox::No, &no, &rows);
    // Rows are listed by name. Only a record that names a model adds the suffix, so Odd and Old
    // appear bare.
    EXPECT_EQ(rows, (QStringList{"Knx1   (model GX116)", "Odd", "Old", "Plant1   (model GX114)"}));
    ASSERT_TRUE(no.shown);
    EXPECT_EQ(no.icon, QMessageBox::Question);
    EXPECT_EQ(no.text, "The configuration \"Knx1\" was made for the model GX116, and this program "
                       "runs as GX114: its documents may mean something else to this model. Open "
                       "it all the same?");
    // After No, nothing is opened.
    EXPECT_FALSE(m_state.Configuration_Open());

    MessageBoxSeen yes;
    open(0, QMessageBox::Yes, &yes);
    EXPECT_TRUE(yes.shown);
    EXPECT_EQ(m_state.settings.Conf_Name, "Knx1");

    for (const auto &[row, name] :
         {std::pair{1, "Odd"}, std::pair{2, "Old"}, std::pair{3, "Plant1"}}) {
        // No answer is armed here. These three open without a question.
        open(row, QMessageBox::Yes, nullptr);
        EXPECT_EQ(m_state.settings.Conf_Name, name) << "no question, opened at once";
        // Every armed wait was consumed, so no dialog was left open or went unhandled.
        EXPECT_FALSE(Modal_Waits_Pending());
    }
}

TEST_F(AppWindowTest, MissingStoredConfigurationIsWrittenBackUnchangedAtClose) {
    // The stored configuration names a folder that does not exist.
    Write("Vesmar.xml",
          "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
    Start();
    // The missing configuration is not opened.
    EXPECT_EQ(Label_Text(m_main.get(), "L_Name_Conf"), "None Configuration Opened ");
    // Closing writes the settings. The name that could not be opened must still be there
    // afterwards.
    m_main->Button("Btn_Close")->click();
    const auto saved = Read_Settings(m_work_dir / "Vesmar.xml");
    EXPECT_EQ(saved.Conf_Name, "Gone");
}

TEST_F(AppWindowTest, MakerLinkOpensTheHomePageThroughTheAdapter) {
    Start();
    auto *link = m_main->findChild<QLabel *>("L_Nolvex");
    // Emitting the signal directly stands in for a click on the link. The m_urls fake records the
    // URL instead of opening it.
    emit link->linkActivated("home");
    ASSERT_EQ(m_urls.opened.size(), 1u);
    EXPECT_TRUE(m_urls.opened[0].ends_with("/HOME/default.asp?frompg=SWGX114"));
}

TEST_F(AppWindowTest, PeriodicCheckRunsOnlyWithBothOptionsAndShowsTheLink) {
    // Only enable_update is set, so no periodic check runs.
    Write("Vesmar.xml", "<Conf_Settings><lastinternet><enable_update>1</enable_update></"
                        "lastinternet></Conf_Settings>");
    Start();
    EXPECT_FALSE(m_main->Update_Timer()->isActive());
    // Destroys the window so that Start can build a new one over the rewritten settings.
    m_main.reset();

    Write("Vesmar.xml", "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                        "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    Start();
    EXPECT_TRUE(m_main->Update_Timer()->isActive());
    // The first check comes after 60000 ms, which is one minute.
    EXPECT_EQ(m_main->Update_Timer()->interval(), 60000);
    m_http.answer = "VER. 1.002";
    // Calling the timer's slot directly runs one check without waiting for the interval.
    m_main->Timer_UpdateTimer();
    EXPECT_TRUE(m_main->Update_Link()->isVisible());
    EXPECT_TRUE(m_main->Update_Link()->text().contains("New Version Available"));
    EXPECT_TRUE(m_main->Update_Link()->text().contains("download.asp#HDGX114"));
    // After an answer, the interval becomes 7200000 ms, which is two hours, and the timer keeps
    // running.
    EXPECT_EQ(m_main->Update_Timer()->interval(), 7200000);
    EXPECT_TRUE(m_main->Update_Timer()->isActive());
    ASSERT_EQ(m_http.urls.size(), 1u);
    EXPECT_TRUE(m_http.urls[0].ends_with("/home/download/GetversionSW.asp?nomesw=SWGX114"));

    // With no answer from the server, the next check hides the link again.
    m_http.answer.reset();
    m_main->Timer_UpdateTimer();
    EXPECT_FALSE(m_main->Update_Link()->isVisible());
}

} // namespace
} // namespace gx::test
