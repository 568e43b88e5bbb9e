/*
 * Starts the program for a test over a scratch workspace and puts the shared global state back
 * when the run ends. The constructor selects the model, applies the program font and checks that
 * it resolved, refills the built-in texts, writes the language file and a settings document into
 * the workspace, and then builds the main window and the other windows, so that their own start-up
 * reads those files. A step that fails stores a message in m_failure and stops the constructor
 * there. The destructor deletes the windows before it restores the default font, the built-in
 * texts and the build's model. Switch_Language and Windows work on the windows that the
 * constructor made.
 */
#include "languages/ui/program_run.h"

#include "app/ui/program_windows.h"
#include "ethernetip/ui/ethernetip_eds_window.h"
#include "project/model_profile.h"
#include "project/settings.h"
#include "text/language.h"
#include "text/text_table.h"
#include "widgets/program_font.h"

#include <QApplication>
#include <QFontInfo>

#include <fstream>

namespace gx::test {

// The bytes are taken as char8_t, so the path is decoded as UTF-8 whatever the platform's narrow
// encoding is.
std::filesystem::path Utf8_Path(const std::string &utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Starts from the application's current palette, so every role not set below keeps the desktop's
// colour.
QPalette Dark_Desktop_Palette() {
    QPalette dark = QApplication::palette();
    const auto set = [&dark](std::initializer_list<QPalette::ColorRole> roles, QColor colour) {
        for (const QPalette::ColorRole role : roles)
            dark.setColor(role, colour);
    };
    set({QPalette::Window, QPalette::Button}, QColor(0x22, 0x20, 0x20));
    set({QPalette::Base}, QColor(0x2a, 0x2a, 0x2a));
    set({QPalette::AlternateBase}, QColor(0x33, 0x33, 0x33));
    set({QPalette::WindowText, QPalette::ButtonText, QPalette::Text}, QColor(0xe0, 0xe0, 0xe0));
    set({QPalette::Link}, QColor(0x8a, 0xb4, 0xf8));
    return dark;
}

namespace {

// A language with neither a file nor generated text gets only the folder, and no .lng file. A
// copied file replaces an earlier file of the same name.
void Install_Language(const TestLanguage &language, const std::filesystem::path &language_dir) {
    std::filesystem::create_directories(language_dir);
    const std::filesystem::path file = language_dir / Utf8_Path(language.name + ".lng");
    if (!language.file.empty())
        std::filesystem::copy_file(language.file, file,
                                   std::filesystem::copy_options::overwrite_existing);
    else if (!language.generated.empty())
        std::ofstream(file, std::ios::binary) << language.generated;
}

} // namespace

ProgramRun::ProgramRun(const std::string &model, const TestLanguage &language,
                       const std::filesystem::path &work_dir, bool configuration_open,
                       int point_size)
    : m_work_dir(work_dir) {
    if (!Select_Model(model)) {
        m_failure = QString::fromStdString("no model " + model);
        return;
    }
    Apply_Program_Font(point_size);
    // When the family is not installed, Qt substitutes another font and every measured width
    // changes. QFontInfo reports the family actually used, so the run fails here instead of
    // measuring with the wrong font.
    if (QFontInfo(QApplication::font()).family() != kProgramFontFamily) {
        m_failure = QString("the program's font %1 is not installed (Debian package "
                            "fonts-dejavu-core)")
                        .arg(kProgramFontFamily);
        return;
    }
    Texts().Fill_Default_Texts();
    Install_Language(language, work_dir / "LANGUAGE");
    Settings settings;
    settings.Language = language.name;
    // Only when a configuration is asked for does the settings document name "Plant1", and its
    // folder with bin is made so that start-up can open it.
    if (configuration_open) {
        settings.Conf_Name = "Plant1";
        std::filesystem::create_directories(work_dir / "PROJECTS" / "Plant1" / "bin");
    }
    // The settings must be on disk before the main window is built, because the program's start-up
    // reads them from work_dir.
    if (!Save_Setting(work_dir / kSettingsFileName, settings)) {
        m_failure = "the settings document could not be written";
        return;
    }
    m_main = std::make_unique<TFZozerovFirmWare>(m_state, m_registry, m_platform, work_dir);
    Create_Program_Windows(*m_main, m_state, m_registry, m_platform);
    // These checks read what start-up actually loaded, not what was written, so a language file
    // that did not load or a configuration that did not open is reported.
    if (m_state.settings.Language != language.name)
        m_failure = QString::fromStdString("the language " + language.name + " did not load");
    else if (m_state.Configuration_Open() != configuration_open)
        m_failure =
            configuration_open ? "the configuration did not open" : "a configuration is open";
}

// The main window goes first, so no window outlives the change back to the default font, texts and
// model.
ProgramRun::~ProgramRun() {
    m_main.reset();
    Apply_Program_Font();
    Texts().Fill_Default_Texts();
    Select_Model(kBuildModelCode);
}

// Load_Language gets `loaded` by reference. The result compares what it left there with the name
// that was asked for.
bool ProgramRun::Switch_Language(const TestLanguage &language) {
    Install_Language(language, m_work_dir / "LANGUAGE");
    std::string loaded = language.name;
    Load_Language(Texts(), m_state.Language_Dir, loaded);
    m_registry.Change_Language();
    return loaded == language.name;
}

// The EDS file name is set on every call, before the window is handed out, because without a file
// that chooser closes at once.
std::vector<std::pair<QString, QWidget *>> ProgramRun::Windows() const {
    std::vector<std::pair<QString, QWidget *>> windows;
    for (const QString &name : m_registry.Creation_Order()) {
        QWidget *window = m_registry.Window(name);
        if (auto *eds = qobject_cast<TFEtherNEtIP_EDS *>(window))
            eds->EDS_FileName =
                std::filesystem::path(GX_TEST_DATA_DIR) / "ethernetip-eds" / "demo.eds";
        windows.emplace_back(name, window);
    }
    return windows;
}

} // namespace gx::test
