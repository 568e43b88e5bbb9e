// Help where the user is: F1 and the Help button of every window open that window's page of
// the user guide the build made, in the chosen language where the page is translated.
#include "app/editor_registry.h"
#include "app_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace gx::test {
namespace {

namespace fs = std::filesystem;

const fs::path kGuide = GX_GUIDE_HTML_DIR;

std::string Page_Url(const std::string &file) {
    return QUrl::fromLocalFile(QString::fromStdString((kGuide / file).string()))
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

class GuideHelpTest : public AppWindowTest {
protected:
    // The program of the build tree finds the guide beside its languages.
    void Start_With_Guide() {
        Start();
        m_state.installed.build_language_dir = kGuide.parent_path() / "LANGUAGE";
    }
    // The registry's windows other than the main window.
    std::vector<std::pair<const EditorDescriptor *, QWidget *>> Windows() const {
        std::vector<std::pair<const EditorDescriptor *, QWidget *>> windows;
        for (const EditorDescriptor &editor : Editors())
            if (editor.window != "TFZozerovFirmWare")
                windows.emplace_back(&editor,
                                     m_registry.Window(QString::fromUtf8(editor.window.data(),
                                                                         editor.window.size())));
        return windows;
    }
};

// Each window shows its Help button in the row of its closing buttons, clear of every other
// button, and the button opens the window's page.
TEST_F(GuideHelpTest, EveryWindowHasAHelpButtonThatOpensItsPage) {
    Start_With_Guide();
    Open_New_Configuration();
    const RejectMessageBoxes answer; // what a window tells at its show
    for (const auto &[editor, window] : Windows()) {
        SCOPED_TRACE(std::string(editor->window));
        ASSERT_NE(window, nullptr);
        // A window that makes its controls at its first show has its button from then on.
        window->show();
        QApplication::processEvents();
        m_urls.opened.clear();
        const std::vector<std::string> page{Page_Url(Guide_Page(*editor) + ".html")};
        // The data map has no buttons, About and Update Device no free place beside their
        // closing buttons: F1 alone.
        if (editor->window == "TFDataMap" || editor->window == "TFAbout" ||
            editor->window == "TFBoot") {
            EXPECT_TRUE(window->findChild<QPushButton *>("Btn_Help") == nullptr ||
                        window->findChild<QPushButton *>("Btn_Help")->isHidden());
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_F1);
            EXPECT_EQ(m_urls.opened, page);
            window->hide();
            continue;
        }
        auto *help = window->findChild<QPushButton *>("Btn_Help");
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->toolTip(), "Open this window's page of the user guide (F1)");
        EXPECT_TRUE(help->isVisible());
        EXPECT_TRUE(window->rect().contains(QRect(help->mapTo(window, QPoint()), help->size())));
        for (QPushButton *other : window->findChildren<QPushButton *>()) {
            if (other != help && other->isVisible() && other->window() == window) {
                EXPECT_FALSE(QRect(other->mapTo(window, QPoint()), other->size())
                                 .intersects(QRect(help->mapTo(window, QPoint()), help->size())))
                    << other->objectName().toStdString();
            }
        }
        help->click();
        EXPECT_EQ(m_urls.opened, page);
        window->hide();
    }
}

// A new user presses F1 in the OPC UA variable window and reads that window's page.
TEST_F(GuideHelpTest, FOneInTheOpcUaWindowOpensItsPage) {
    Start_With_Guide();
    Open_New_Configuration();
    QString shown;
    When_Modal_Shown([&shown](QWidget *modal) {
        shown = modal->objectName();
        // F1 is a shortcut of the active window: the offscreen platform does not always
        // activate a modal window as it opens (a slow build shows it), so it is activated
        // until it has the keyboard.
        gx::test::Wait_Until([modal] {
            if (QApplication::activeWindow() == modal)
                return true;
            modal->activateWindow();
            return false;
        });
        QTest::keyClick(modal, Qt::Key_F1);
        qobject_cast<QDialog *>(modal)->reject();
    });
    m_main->Button("Btn_OPC_UA_Server_Access")->click();
    EXPECT_EQ(shown, "TFOPC_UA_Server_Access");
    EXPECT_EQ(m_urls.opened,
              std::vector<std::string>{Page_Url("TFOPC_UA_Server_Access.html")});
}

// The main window's Help (its icon button and F1) opens the getting-started page, translated
// where the chosen language has it, without a configuration open.
TEST_F(GuideHelpTest, TheMainWindowsHelpOpensGettingStartedInTheChosenLanguage) {
    Start_With_Guide();
    ASSERT_NE(m_main->Button("Btn_Help"), nullptr);
    m_main->Button("Btn_Help")->click();
    m_state.settings.Language = "Italiano";
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    QTest::keyClick(m_main.get(), Qt::Key_F1);
    m_state.settings.Language = "Klingon";
    m_main->Button("Btn_Help")->click();
    EXPECT_EQ(m_urls.opened, (std::vector<std::string>{Page_Url("getting-started.html"),
                                                       Page_Url("getting-started.it.html"),
                                                       Page_Url("getting-started.html")}));
}

// Without the guide (a copy whose data folder lacks it) the user is told where it was looked
// for, and no browser is started.
TEST_F(GuideHelpTest, AMissingGuideIsToldWithThePlaceLookedIn) {
    Start();
    m_state.installed.build_language_dir = fs::path(m_temp.path().toStdString()) / "LANGUAGE";
    MessageBoxSeen seen;
    Answer_Next_Message_Box(QMessageBox::Ok, &seen);
    m_main->Button("Btn_Help")->click();
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.startsWith(
        "The user guide's page cannot be found. It was looked for here\n"));
    EXPECT_TRUE(seen.text.endsWith("getting-started.html"));
    EXPECT_TRUE(m_urls.opened.empty());
}

// GX_GUIDE_SCREENSHOT_DIR=docs/guide/screenshots keeps a picture of every window of the
// registry for the guide's pages (tools/guide-screenshots.sh).
TEST_F(GuideHelpTest, ScreenshotsOfEveryWindow) {
    const QString dir = qEnvironmentVariable("GX_GUIDE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "GX_GUIDE_SCREENSHOT_DIR is not set";
    Start_With_Guide();
    Open_New_Configuration();
    const RejectMessageBoxes answer; // what a window tells at its show
    QApplication::processEvents();
    EXPECT_TRUE(m_main->grab().save(dir + "/TFZozerovFirmWare.png"));
    for (const auto &[editor, window] : Windows()) {
        window->show();
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(
            dir + "/" + QString::fromUtf8(editor->window.data(), editor->window.size()) + ".png"))
            << editor->window;
        window->hide();
    }
}

} // namespace
} // namespace gx::test
