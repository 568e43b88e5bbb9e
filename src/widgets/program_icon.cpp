#include "widgets/program_icon.h"

#include "widgets/shipped_icon.h"

#include <QGuiApplication>

// The icon's pictures are in a static library: their registration is called for, so that the
// linker keeps it.
static void Register_Program_Icon() {
    Q_INIT_RESOURCE(program_icon);
}

namespace gx {

QIcon Program_Icon() {
    static const QIcon icon = [] {
        Register_Program_Icon();
        // Decoded only in the sizes drawn (none at start where no window frame shows it).
        return Shipped_Icon(":/program-icon/%1.png", {16, 22, 24, 32, 48, 64, 128, 256});
    }();
    return icon;
}

void Use_Program_Icon() {
    QGuiApplication::setWindowIcon(Program_Icon());
}

} // namespace gx
