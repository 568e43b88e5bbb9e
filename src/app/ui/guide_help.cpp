/*
 * Opens pages of the user guide and attaches them to the program's windows. Open_Guide_Page looks
 * for the page's file for the current language and either opens it as a file URL through the
 * platform's URL opener or reports where it was expected. Give_Windows_Help walks the registered
 * windows in creation order and binds each editor's page to its help.
 */
#include "app/ui/guide_help.h"

#include "app/editor_registry.h"
#include "app/ui/main_window.h"
#include "app/ui/window_registry.h"
#include "platform/platform_set.h"
#include "project/app_state.h"
#include "project/user_guide.h"
#include "text/language_code.h"
#include "widgets/help_button.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

#include <QUrl>

#include <string>

namespace gx {

namespace {

constexpr int kGuideMissing = 1811;

} // namespace

void Open_Guide_Page(const AppState &state, Platform &platform, std::string_view page,
                     QWidget *parent) {
    const std::filesystem::path guide_dir = state.installed.Guide_Dir();
    const std::filesystem::path file =
        Guide_Page_File(guide_dir, page, Language_Code(state.settings.Language));
    // An empty path means no file was found; the error names the page's plain file name in the
    // guide directory.
    if (file.empty()) {
        const std::filesystem::path wanted = guide_dir / (std::string(page) + ".html");
        Show_Error(parent, QText(kGuideMissing) + "\n" + QPathText(wanted));
        return;
    }
    // Without a URL opener the page is silently not opened.
    if (platform.url_opener != nullptr)
        platform.url_opener->Open_Url(
            QUrl::fromLocalFile(QPathText(file)).toString(QUrl::FullyEncoded).toStdString());
}

void Give_Windows_Help(const WindowRegistry &registry, const AppState &state,
                       Platform &platform) {
    for (const QString &name : registry.Creation_Order()) {
        const EditorDescriptor *editor = Editor_Named(Utf8(name));
        QWidget *window = registry.Window(name);
        if (editor == nullptr || window == nullptr)
            continue;
        const std::string page = Guide_Page(*editor);
        // The page and window are copied into the closure; the state and platform are held by
        // reference and must outlive the windows.
        auto open = [&state, &platform, page, window] {
            Open_Guide_Page(state, platform, page, window);
        };
        if (auto *main_window = qobject_cast<TFZozerovFirmWare *>(window)) {
            Add_Help_Key(window, open);
            // Btn_Click runs this through Run_Command.
            main_window->Set_Command("Btn_Help", [open](QWidget *) { open(); });
            continue;
        }
        Add_Help(window, open);
    }
}

} // namespace gx
