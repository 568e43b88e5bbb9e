// The configurator: creates every window once, the main window first, then runs until the
// main window closes.
#include "project/app_state.h"
#include "app/startup.h"
#include "app/ui/main_window.h"
#include "platform/platform_set.h"
#include "app/ui/program_windows.h"
#include "app/ui/window_registry.h"
#include "common/ui/dialog_placement.h"
#include "platform/echo_client.h"
#include "platform/qt/qt_adapters.h"

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("GX114 Configurator");
    // Dialogs reopen where the user left them.
    app.installEventFilter(new gx::DialogPlacement(&app));

    const std::filesystem::path exe_dir = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path per_user_dir =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    const std::filesystem::path work_dir = gx::Choose_Work_Dir(exe_dir, per_user_dir);

    gx::QtUrlOpener url_opener;
    gx::QtHttpClient http;
    gx::QtProcessRunner process;
    const std::unique_ptr<gx::EchoClient> echo = gx::Make_System_Echo_Client();
    gx::Platform platform{&url_opener, &http, &process, echo.get()};
    gx::WindowRegistry registry;

    gx::TFZozerovFirmWare main_window(gx::App(), registry, platform, work_dir);
    gx::Create_Program_Windows(main_window, gx::App(), registry, platform);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main_window.move(screen->availableGeometry().center() - main_window.rect().center());
    main_window.show();
    return QApplication::exec();
}
