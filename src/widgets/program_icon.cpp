#include "widgets/program_icon.h"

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
        QIcon pictures;
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            pictures.addFile(QString(":/program-icon/%1.png").arg(side), QSize(side, side));
        return pictures;
    }();
    return icon;
}

void Use_Program_Icon() {
    QGuiApplication::setWindowIcon(Program_Icon());
}

} // namespace gx
