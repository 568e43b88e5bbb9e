#pragma once

#include "app/ui/main_window.h"
#include "app/ui/window_registry.h"
#include "languages/ui/window_fit.h"
#include "platform/platform_set.h"
#include "project/app_state.h"
#include "support/fake_platform.h"
#include "widgets/program_font.h"

#include <QPalette>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>

namespace gx::test {

// The program started as one model of the family in one language, with a configuration open
// or none, over a workspace in `work_dir`: the language file lies in its LANGUAGE folder and
// the settings document names it and the configuration, so that the program's own start-up
// loads them. The program's font, at `point_size`, is the application font. Ending the run deletes
// every window and goes back to the build's model and the built-in texts.
class ProgramRun {
public:
    ProgramRun(const std::string &model, const TestLanguage &language,
               const std::filesystem::path &work_dir, bool configuration_open = true,
               int point_size = kProgramFontPointSize);
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    // Empty when the program started as asked; otherwise what went wrong.
    const QString &Failure() const { return m_failure; }
    const AppState &State() const { return m_state; }
    const WindowRegistry &Registry() const { return m_registry; }
    // Puts the file of `language` in the LANGUAGE folder and switches to it as the options
    // window does: the text table reloaded, then every window's Set_Lang (Change_Language).
    // False when the language did not load.
    bool Switch_Language(const TestLanguage &language);
    // The program's windows in creation order, the main window first; the EtherNet/IP
    // connection chooser reads a sample EDS file (without one it closes at once).
    std::vector<std::pair<QString, QWidget *>> Windows() const;

private:
    AppState m_state;
    WindowRegistry m_registry;
    FakeUrlOpener m_urls;
    FakeHttpClient m_http;
    FakeProcessRunner m_process;
    Platform m_platform{&m_urls, &m_http, &m_process};
    std::unique_ptr<TFZozerovFirmWare> m_main;
    QString m_failure;
    std::filesystem::path m_work_dir;
};

// The dark desktop of the reports the window tests also run on: near-black windows, light grey
// text, a light blue link; the other roles as the desktop's.
QPalette Dark_Desktop_Palette();

// A file system path from UTF-8 ("Français.lng").
std::filesystem::path Utf8_Path(const std::string &utf8);

} // namespace gx::test
