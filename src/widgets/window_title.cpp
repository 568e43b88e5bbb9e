#include "widgets/window_title.h"

#include "project/model_profile.h"
#include "widgets/qt_text.h"

#include <QWidget>

namespace gx {

namespace {

// "%1 Configurator": the program's name, %1 the running model's software code.
constexpr int kTextProgramName = 2222;

} // namespace

QString Program_Name() {
    const QString code = QUtf8(std::string(kModelProfile.sw_code));
    const QString pattern = QText(kTextProgramName);
    // Before the texts are loaded (or with a translation that lost the code) the code alone.
    return pattern.contains(QLatin1String("%1")) ? pattern.arg(code) : code;
}

QString Model_Window_Title(const QString &caption) {
    return caption + " - " + Program_Name();
}

void Set_Model_Window_Title(QWidget *window, const QString &caption) {
    window->setWindowTitle(Model_Window_Title(caption));
}

QString Message_Box_Title(const QWidget *parent) {
    const QWidget *window = parent != nullptr ? parent->window() : nullptr;
    if (window == nullptr || window->windowTitle().isEmpty())
        return Program_Name();
    return window->windowTitle();
}

} // namespace gx
