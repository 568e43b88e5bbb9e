#include "widgets/window_title.h"

#include "project/model_profile.h"
#include "widgets/qt_text.h"

#include <QWidget>

namespace gx {

QString Program_Name() {
    return QUtf8(std::string(kModelProfile.sw_code)) + " Configurator";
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
