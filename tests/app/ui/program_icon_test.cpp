// Every window of the program carries the program's icon and a title that names the program
// once: it ends with the program's name, so the desktop adds it no second time, and holds no
// double blank.
#include "app/editor_registry.h"
#include "app_fixture.h"
#include "widgets/program_icon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace gx::test {
namespace {

class ProgramIconTest : public AppWindowTest {};

TEST_F(ProgramIconTest, EveryWindowCarriesTheProgramsIconAndNamesTheProgramOnce) {
    Start();
    Open_New_Configuration();
    const qint64 icon = Program_Icon().cacheKey();
    ASSERT_FALSE(Program_Icon().availableSizes().isEmpty());
    const RejectMessageBoxes answer; // what a window tells at its show
    const QString program = QGuiApplication::applicationDisplayName();
    EXPECT_EQ(program, "SWGX114 Configurator");
    for (const EditorDescriptor &editor : Editors()) {
        SCOPED_TRACE(std::string(editor.window));
        QWidget *window =
            m_registry.Window(QString::fromUtf8(editor.window.data(), editor.window.size()));
        ASSERT_NE(window, nullptr);
        window->show();
        QApplication::processEvents();
        EXPECT_EQ(window->windowIcon().cacheKey(), icon);
        const QString title = window->windowTitle();
        EXPECT_TRUE(title.endsWith(program)) << title.toStdString();
        EXPECT_EQ(title.count(program), 1) << title.toStdString();
        EXPECT_FALSE(title.contains("  ")) << title.toStdString();
        if (window != m_main.get())
            window->hide();
    }
    // About shows the program's icon, not a picture of the style's.
    auto *logo = m_registry.Window("TFAbout")->findChild<QPushButton *>("Image2");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->icon().cacheKey(), icon);
}

} // namespace
} // namespace gx::test
