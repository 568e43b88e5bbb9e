// The configurator: creates every window once, the main window first, then runs until the
// main window closes.
#include "app/startup.h"
#include "app/ui/main_window.h"
#include "app/ui/program_windows.h"
#include "app/ui/window_registry.h"
#include "platform/echo_client.h"
#include "platform/platform_set.h"
#include "platform/qt/qt_adapters.h"
#include "project/app_state.h"
#include "usage/usage.h"
#include "widgets/dialog_placement.h"
#include "widgets/program_font.h"

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>

#include <iostream>

int main(int argc, char **argv) {
    // --help and --version answer before any window exists, without a display.
    for (int i = 1; i < argc; ++i) {
        if (const auto code = gx::usage::Help_Or_Version(argv[i], gx::usage::Configurator_Usage,
                                                         std::cout, std::cerr))
            return *code;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("GX114 Configurator");
    // The desktop entry the windows belong to (its name and icon in the task bar).
    QGuiApplication::setDesktopFileName("gx114-configurator");
    // The program's font at the desktop's size (the platform theme's font, before it is
    // replaced).
    gx::Apply_Program_Font(gx::Followed_Point_Size(QApplication::font().pointSizeF()));
    // Dialogs reopen where the user left them.
    app.installEventFilter(new gx::DialogPlacement(&app));

    // The model of the family to run as: chosen before any window or document exists.
    std::vector<std::string> args;
    for (const QString &arg : QCoreApplication::arguments().mid(1))
        args.push_back(arg.toStdString());
    const auto model = gx::Take_Model_Option(args);
    if (!model) {
        std::cerr << "gx114-configurator: " << model.error()
                  << "\nusage: gx114-configurator [--model CODE]\n  " << gx::Model_Option_Usage()
                  << '\n';
        return 2;
    }
    gx::Apply_Model_Option(*model);
    // The desktop shows the running model's program name beside the windows' titles: the main
    // window sets it with the texts of the language.

    const std::filesystem::path exe_dir = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path per_user_dir =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    // An installed copy finds its uploader and data folder relative to its executable.
    gx::App().installed = gx::Install_Layout_Of(exe_dir);
    gx::App().installed.system_data_dirs = gx::System_Data_Dirs_From_Environment();
    const std::filesystem::path work_dir =
        gx::Choose_Work_Dir(exe_dir, per_user_dir, gx::App().installed.Installed());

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
