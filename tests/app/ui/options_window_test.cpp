/*
 * Tests of the software options dialog, opened from the main window's Btn_Opz button. Each test
 * writes its language files and settings into the work folder before Start, then drives the dialog
 * through With_Options, which registers a handler for the modal window before the click that shows
 * it. Every handler body here ends by closing the dialog with reject, Cancel or OK, so that the
 * click returns and the test can check the main window, the stored settings file and the shared
 * state. Language files add to the built-in English; the list is paged six entries at a time.
 */
#include "app_fixture.h"

#include "app/ui/soft_options_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace gx::test {
namespace {

class OptionsWindowTest : public AppWindowTest {
protected:
    // Writes count files Lang0 to Lang{count-1}, each giving STR0000 the text L<i>; with the
    // built-in English the dialog lists count + 1 languages.
    void Add_Languages(int count) {
        for (int i = 0; i < count; ++i)
            Write("LANGUAGE/Lang" + std::to_string(i) + ".lng",
                  "STR0000 = L" + std::to_string(i) + "\n");
    }
    QWidget *Options() { return m_registry.Window("TFSoftOptions"); }
    // Uses isHidden rather than isVisible, so a widget reads as shown even when its tab is not the
    // current one. The name must exist in the dialog, since findChild's result is used unchecked.
    bool Visible_In_Tab(const char *name) {
        return !Options()->findChild<QWidget *>(name)->isHidden();
    }
    // Opens the options window from the main window and runs `inside` while it is shown.
    void With_Options(std::function<void(QWidget *)> inside) {
        // Registered before the click because the click shows the dialog modally and the handler
        // has to run while it is shown.
        When_Modal_Shown(std::move(inside));
        m_main->Button("Btn_Opz")->click();
    }
};

// The files of the folder and English, the built-in texts.
TEST_F(OptionsWindowTest, SevenLanguagesMakeTwoPages) {
    // Six files plus English make seven entries: page 1 holds six, so the seventh entry, Lang5, is
    // alone on page 2 as L_L1 and L_L2 is hidden.
    Add_Languages(6);
    Start();
    With_Options([this](QWidget *w) {
        EXPECT_EQ(w->findChild<QLabel *>("L_Page_Lang")->text(), "Page 1 / 2");
        EXPECT_FALSE(Visible_In_Tab("Btn_Prev"));
        EXPECT_TRUE(Visible_In_Tab("Btn_Next"));
        EXPECT_TRUE(Visible_In_Tab("L_L6"));
        QTest::mouseClick(w->findChild<QPushButton *>("Btn_Next"), Qt::LeftButton);
        EXPECT_EQ(w->findChild<QLabel *>("L_Page_Lang")->text(), "Page 2 / 2");
        EXPECT_TRUE(Visible_In_Tab("L_L1"));
        EXPECT_EQ(Caption(w->findChild<QPushButton *>("L_L1")), "Lang5");
        EXPECT_FALSE(Visible_In_Tab("L_L2"));
        EXPECT_TRUE(Visible_In_Tab("Btn_Prev"));
        EXPECT_FALSE(Visible_In_Tab("Btn_Next"));
        QTest::mouseClick(w->findChild<QPushButton *>("Btn_Prev"), Qt::LeftButton);
        EXPECT_EQ(w->findChild<QLabel *>("L_Page_Lang")->text(), "Page 1 / 2");
        qobject_cast<QDialog *>(w)->reject();
    });
}

TEST_F(OptionsWindowTest, SixLanguagesMakeOnePageWithoutPaging) {
    Add_Languages(5);
    // A file that is not a .lng is not a language: five files plus English still fill exactly one
    // page of six.
    Write("LANGUAGE/DefaultFlag.bmp", "");
    Start();
    With_Options([this](QWidget *w) {
        EXPECT_EQ(w->findChild<QLabel *>("L_Page_Lang")->text(), "Page 1 / 1");
        EXPECT_FALSE(Visible_In_Tab("Btn_Prev"));
        EXPECT_FALSE(Visible_In_Tab("Btn_Next"));
        EXPECT_TRUE(Visible_In_Tab("L_L6"));
        qobject_cast<QDialog *>(w)->reject();
    });
}

// English is offered beside the files, so that a user can return to it; an English.lng in the
// folder is that entry. A folder without language files says so.
TEST_F(OptionsWindowTest, EnglishIsAlwaysALanguageToChoose) {
    // With an empty folder English is the only entry, in the first slot.
    Start();
    With_Options([this](QWidget *w) {
        EXPECT_EQ(Caption(w->findChild<QPushButton *>("L_L1")), "English");
        EXPECT_FALSE(Visible_In_Tab("L_L2"));
        EXPECT_EQ(w->findChild<QLabel *>("L_Page_Lang")->text(), "Page 1 / 1");
        EXPECT_TRUE(Visible_In_Tab("L_No_Languages"));
        EXPECT_EQ(w->findChild<QLabel *>("L_No_Languages")->text(),
                  "No language file found: English is the only language.");
        qobject_cast<QDialog *>(w)->reject();
    });

    // Written after Start: the second opening shows them, so the list is read each time the dialog
    // opens. The lower-case english.lng takes English's place, keeping its own spelling as
    // caption, so only two entries remain.
    Write("LANGUAGE/Deutsch.lng", "STR0000 = Anfang\n");
    Write("LANGUAGE/english.lng", "STR0000 = Start\n");
    With_Options([this](QWidget *w) {
        EXPECT_EQ(Caption(w->findChild<QPushButton *>("L_L1")), "Deutsch");
        EXPECT_EQ(Caption(w->findChild<QPushButton *>("L_L2")), "english");
        EXPECT_FALSE(Visible_In_Tab("L_L3"));
        EXPECT_FALSE(Visible_In_Tab("L_No_Languages"));
        qobject_cast<QDialog *>(w)->reject();
    });
}

// The stored language Deutsch is applied at start; English comes second in the list, and choosing
// it needs Yes to the question before OK stores it.
TEST_F(OptionsWindowTest, BackToTheBuiltInEnglish) {
    Write("LANGUAGE/Deutsch.lng", "STR0000 = Anfang\n");
    Write("Vesmar.xml", "<Conf_Settings><lastlang><language>Deutsch</language></lastlang>"
                        "</Conf_Settings>");
    Start();
    EXPECT_EQ(m_main->findChild<QLabel *>("L_Begin")->text(), "Anfang");
    With_Options([](QWidget *w) {
        Answer_Next_Message_Box(QMessageBox::Yes, nullptr);
        QTest::mouseClick(w->findChild<QPushButton *>("L_L2"), Qt::LeftButton); // English
        QTest::mouseClick(w->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    EXPECT_EQ(m_main->findChild<QLabel *>("L_Begin")->text(), "Begin");
    EXPECT_EQ(Read_Settings(m_work_dir / "Vesmar.xml").Language, "English");
}

// Update and Check Update are enabled only while the internet box is checked; Check Update also
// needs the update box. Checking the update box first leaves both disabled until the internet box
// is ticked.
TEST_F(OptionsWindowTest, EnablingRuleFollowsTheInternetBox) {
    Start();
    With_Options([](QWidget *w) {
        auto *internet = w->findChild<QCheckBox *>("CB_En_Con");
        auto *update = w->findChild<QCheckBox *>("CB_Update");
        auto *check = w->findChild<QPushButton *>("Btn_Check_Update");
        update->setChecked(true);
        EXPECT_FALSE(update->isEnabled());
        EXPECT_FALSE(check->isEnabled());
        internet->click();
        EXPECT_TRUE(update->isEnabled());
        EXPECT_TRUE(check->isEnabled());
        update->click();
        EXPECT_FALSE(check->isEnabled());
        qobject_cast<QDialog *>(w)->reject();
    });
}

// Cancel writes no settings file and leaves the shared state and the update timer as they were;
// the second opening's OK stores all three boxes.
TEST_F(OptionsWindowTest, CancelWritesNothingAndOkSavesTheSettings) {
    Start();
    With_Options([](QWidget *w) {
        w->findChild<QCheckBox *>("CB_Soft_Set_Jump_Table")->click();
        QTest::mouseClick(w->findChild<QPushButton *>("Btn_Cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(std::filesystem::exists(m_work_dir / "Vesmar.xml"));
    EXPECT_FALSE(m_state.settings.Enable_Jump_Field_Tables);
    EXPECT_FALSE(m_main->Update_Timer()->isActive());

    With_Options([](QWidget *w) {
        w->findChild<QCheckBox *>("CB_Soft_Set_Jump_Table")->click();
        w->findChild<QCheckBox *>("CB_En_Con")->click();
        w->findChild<QCheckBox *>("CB_Update")->click();
        QTest::mouseClick(w->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    const Settings saved = Read_Settings(m_work_dir / "Vesmar.xml");
    EXPECT_TRUE(saved.Enable_Jump_Field_Tables);
    EXPECT_TRUE(saved.Enable_Internet);
    EXPECT_TRUE(saved.Enable_Update);
    EXPECT_TRUE(m_main->Update_Timer()->isActive()); // both options on: the periodic check runs
}

// STR2222 takes the program name for %1, so SWGX114 gives "SWGX114-Konfigurator", and the options
// window's title puts its own caption before it.
TEST_F(OptionsWindowTest, LanguageSwitchChangesEveryWindowAtOnceAndIsStoredOnlyOnOk) {
    Write("LANGUAGE/Deutsch.lng", "STR0000 = Anfang\nSTR0102 = Name der neuen Konfiguration\n"
                                  "STR0300 = Software-Optionen\nSTR2222 = %1-Konfigurator\n");
    Start();
    MessageBoxSeen question;
    With_Options([&question](QWidget *w) {
        // The language in use is the marked one, and the mark follows the choice.
        auto *deutsch = w->findChild<QPushButton *>("L_L1");
        auto *english = w->findChild<QPushButton *>("L_L2");
        EXPECT_TRUE(english->isChecked());
        EXPECT_FALSE(deutsch->isChecked());
        Answer_Next_Message_Box(QMessageBox::Yes, &question);
        QTest::mouseClick(deutsch, Qt::LeftButton);
        EXPECT_TRUE(deutsch->isChecked());
        EXPECT_FALSE(english->isChecked());
        EXPECT_EQ(w->windowTitle(), "Software-Optionen - SWGX114-Konfigurator");
        EXPECT_EQ(w->findChild<QLabel *>("L_Sel_Lang")->text(), "Selected Language : Deutsch");
        // GX_SCREENSHOT_DIR=docs/screenshots keeps a picture of the page after the choice.
        if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty())
            w->grab().save(dir + "/options-language-chosen.png");
        QTest::mouseClick(w->findChild<QPushButton *>("Btn_Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(question.text, "Do you want to change the Language from English to Deutsch?");
    EXPECT_EQ(question.icon, QMessageBox::Question);
    // The choice is applied to every window as soon as it is confirmed, before OK: Cancel
    // afterwards leaves the new texts in place.
    EXPECT_EQ(m_main->findChild<QLabel *>("L_Begin")->text(), "Anfang");
    // The main window's title is the program's name in the language.
    EXPECT_EQ(m_main->windowTitle(), "SWGX114-Konfigurator");
    EXPECT_EQ(m_registry.Window("TFNew_Project")->findChild<QLabel *>("Label1")->text(),
              "Name der neuen Konfiguration");
    EXPECT_EQ(m_state.settings.Language, "English"); // cancelled: the setting is unchanged

    With_Options([](QWidget *w) {
        Answer_Next_Message_Box(QMessageBox::Yes, nullptr);
        QTest::mouseClick(w->findChild<QPushButton *>("L_L1"), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton *>("Btn_OK"), Qt::LeftButton);
    });
    EXPECT_EQ(Read_Settings(m_work_dir / "Vesmar.xml").Language, "Deutsch");
}

// After No the mark stays on English and the main window keeps the built-in texts.
TEST_F(OptionsWindowTest, AnsweringNoKeepsTheLanguage) {
    Write("LANGUAGE/Deutsch.lng", "STR0000 = Anfang\n");
    Start();
    With_Options([](QWidget *w) {
        Answer_Next_Message_Box(QMessageBox::No, nullptr);
        QTest::mouseClick(w->findChild<QPushButton *>("L_L1"), Qt::LeftButton);
        // The mark stays on the language in use.
        EXPECT_FALSE(w->findChild<QPushButton *>("L_L1")->isChecked());
        EXPECT_TRUE(w->findChild<QPushButton *>("L_L2")->isChecked());
        qobject_cast<QDialog *>(w)->reject();
    });
    EXPECT_EQ(m_main->findChild<QLabel *>("L_Begin")->text(), "Begin");
}

// Each round sets the fake HTTP answer, then ticks both boxes so that Check Update is enabled, and
// checks the label's text; a missing answer must give neither "new" nor "no update".
TEST_F(OptionsWindowTest, CheckOnDemandShowsTheResult) {
    Start();
    for (const auto &[answer, expected] :
         {std::pair<std::optional<std::string>, QString>{"VER. 1.002", "New Version Available"},
          {"VER. 1.001", "No Update Available"},
          // the site not reached: no claim about updates
          {std::nullopt, "The update check could not be made"}}) {
        m_http.answer = answer;
        With_Options([&expected](QWidget *w) {
            w->findChild<QCheckBox *>("CB_En_Con")->setChecked(true);
            w->findChild<QCheckBox *>("CB_Update")->setChecked(true);
            QTest::mouseClick(w->findChild<QPushButton *>("Btn_Check_Update"), Qt::LeftButton);
            auto *link = w->findChild<QLabel *>("LL_Check_Update");
            EXPECT_FALSE(link->isHidden());
            EXPECT_TRUE(link->text().contains(expected)) << link->text().toStdString();
            qobject_cast<QDialog *>(w)->reject();
        });
    }
}

} // namespace
} // namespace gx::test
