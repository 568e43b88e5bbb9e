// Writes the application style's pictures of the main window's buttons as PNG files, one for
// each size they are drawn at and each screen scale from 1 to 2: <dir>/<kind>-<pixels>.png.
// Run under the offscreen platform (tools/render-button-icons.sh), so the pictures are the
// style's own and not an icon theme's of the machine that renders them.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include <cstdio>

namespace {

struct Kind {
    const char *name;
    QStyle::StandardPixmap which;
};

constexpr Kind kKinds[] = {
    {"contents-view", QStyle::SP_FileDialogContentsView},
    {"information", QStyle::SP_MessageBoxInformation},
    {"help", QStyle::SP_DialogHelpButton},
    {"detailed-view", QStyle::SP_FileDialogDetailedView},
    {"close", QStyle::SP_DialogCloseButton},
    {"file", QStyle::SP_FileIcon},
    {"open", QStyle::SP_DialogOpenButton},
    {"arrow-up", QStyle::SP_ArrowUp},
};

// The icon buttons draw 32 pixels, the step buttons the style's button icon size.
constexpr int kSides[] = {16, 32};
constexpr double kScales[] = {1.0, 1.25, 1.5, 2.0};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_button_icons OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const Kind &kind : kKinds) {
        const QIcon icon = QApplication::style()->standardIcon(kind.which);
        for (const int side : kSides)
            for (const double scale : kScales) {
                QPixmap picture = icon.pixmap(QSize(side, side), scale);
                const int pixels = picture.width();
                const QString file = out.filePath(QString("%1-%2.png").arg(kind.name).arg(pixels));
                if (QFile::exists(file))
                    continue; // the same pixel size from another side and scale
                if (!picture.save(file, "PNG")) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                    return 1;
                }
                std::printf("%s\n", qPrintable(file));
            }
    }
    return 0;
}
