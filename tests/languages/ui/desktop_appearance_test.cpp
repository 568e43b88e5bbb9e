// The GX114 road on a desktop with a larger font and on a dark one: the main window's steps,
// status lines and link show whole. GX_SCREENSHOT_DIR=docs/screenshots keeps pictures of the
// main window, Set Communication and About at 12 points and in a dark palette.
#include "languages/ui/program_run.h"
#include "widgets/fitted_text.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace gx::test {
namespace {

const TestLanguage &English() {
    static const std::vector<TestLanguage> languages = Test_Languages(GX_LANGUAGE_DATA_DIR);
    for (const TestLanguage &language : languages)
        if (language.name == "English")
            return language;
    return languages.front();
}

// Shows each of `names` of `run`, keeps its picture as `<name>-<suffix>.png` in the folder
// GX_SCREENSHOT_DIR names (nothing when unset) and hides it again.
void Keep_Pictures(const ProgramRun &run, const char *suffix) {
    const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    const std::pair<const char *, const char *> windows[] = {
        {"TFZozerovFirmWare", "main-window"},
        {"TFParGen", "set-communication"},
        {"TFAbout", "about"},
    };
    for (const auto &[name, file] : windows) {
        QWidget *window = run.Registry().Window(name);
        ASSERT_NE(window, nullptr) << name;
        const bool was_visible = window->isVisible();
        window->show();
        for (int k = 0; k < 3; ++k)
            QApplication::processEvents();
        window->grab().save(dir + "/" + file + "-" + suffix + ".png");
        if (!was_visible)
            window->hide();
    }
}

// At 12 points the step buttons held one line only ("New Configurat…"), the two status lines
// overlapped and the maker's address was cut.
TEST(DesktopAppearance, TheMainWindowShowsWholeAtTwelvePoints) {
    QTemporaryDir work_dir;
    ASSERT_TRUE(work_dir.isValid());
    const ProgramRun run("GX114", English(), work_dir.path().toStdString(), true, 12);
    ASSERT_TRUE(run.Failure().isEmpty()) << run.Failure().toStdString();
    QWidget *main_window = run.Registry().Window("TFZozerovFirmWare");
    ASSERT_NE(main_window, nullptr);
    main_window->show();
    QApplication::processEvents();
    int steps = 0;
    for (const QPushButton *button :
         main_window->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        if (button->isHidden() || button->text().isEmpty())
            continue;
        ++steps;
        EXPECT_FALSE(button->text().contains(QChar(0x2026)))
            << button->objectName().toStdString() << ": " << button->text().toStdString();
        EXPECT_GE(Caption_Lines(button), 2) << button->objectName().toStdString();
    }
    EXPECT_EQ(steps, 5);
    const auto *line1 = main_window->findChild<QLabel *>("L_Name_Conf");
    const auto *line2 = main_window->findChild<QLabel *>("L_Name_Conf_L2");
    const auto *frame = main_window->findChild<QWidget *>("P_Status");
    ASSERT_TRUE(line1 != nullptr && line2 != nullptr && frame != nullptr);
    EXPECT_LE(line1->geometry().bottom(), line2->geometry().top() - 1);
    EXPECT_GE(line1->height(), line1->fontMetrics().height());
    EXPECT_TRUE(frame->geometry().contains(line2->geometry()));
    const auto *link = main_window->findChild<QLabel *>("L_Nolvex");
    ASSERT_NE(link, nullptr);
    EXPECT_GE(link->width(), link->sizeHint().width());
    EXPECT_LE(link->geometry().right(), main_window->width());
    Keep_Pictures(run, "12pt");
    main_window->hide();
}

TEST(DesktopAppearance, DarkPalettePictures) {
    const QPalette desktop = QApplication::palette();
    QApplication::setPalette(Dark_Desktop_Palette());
    {
        QTemporaryDir work_dir;
        ASSERT_TRUE(work_dir.isValid());
        const ProgramRun run("GX114", English(), work_dir.path().toStdString());
        ASSERT_TRUE(run.Failure().isEmpty()) << run.Failure().toStdString();
        QWidget *main_window = run.Registry().Window("TFZozerovFirmWare");
        ASSERT_NE(main_window, nullptr);
        // The windows are drawn on the desktop's palette.
        EXPECT_EQ(main_window->palette().color(QPalette::Window), QColor(0x22, 0x20, 0x20));
        Keep_Pictures(run, "dark");
        main_window->hide();
    }
    QApplication::setPalette(desktop);
}

} // namespace
} // namespace gx::test
