#pragma once

#include <string_view>

class QWidget;

namespace gx {

struct AppState;
struct Platform;
class WindowRegistry;

// Opens the user guide's page `page` in the browser, in the program's language where that page
// is translated, otherwise in English; tells the user where it was looked for when the guide
// is not there.
void Open_Guide_Page(const AppState &state, Platform &platform, std::string_view page,
                     QWidget *parent);

// Gives every registered window F1 and a Help button that open its page (the main window
// F1 alone: its Help button is one of its icon buttons). Run once, after the windows are made.
void Give_Windows_Help(const WindowRegistry &registry, const AppState &state,
                       Platform &platform);

} // namespace gx
