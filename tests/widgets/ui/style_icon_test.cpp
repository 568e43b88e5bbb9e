#include "widgets/style_icon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace gx {
namespace {

// The shipped pictures are the style's own: at every size the buttons draw (16 and 32 pixels),
// every screen scale from 1 to 2 and every mode, the icon gives and paints what the style's
// icon gives and paints. A change of the style's pictures (a new Qt) fails here: render the
// pictures again with tools/render-button-icons.sh.
TEST(StyleIcon, DrawsTheStylesIcon) {
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_FileDialogContentsView, QStyle::SP_MessageBoxInformation,
          QStyle::SP_DialogHelpButton, QStyle::SP_FileDialogDetailedView,
          QStyle::SP_DialogCloseButton, QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton,
          QStyle::SP_ArrowUp}) {
        const QIcon icon = Style_Icon(which);
        const QIcon original = QApplication::style()->standardIcon(which);
        EXPECT_FALSE(icon.isNull());
        for (const int side : {16, 32}) {
            const QSize size(side, side);
            EXPECT_EQ(icon.actualSize(size), original.actualSize(size)) << which << " " << side;
            for (const qreal scale : {1.0, 1.25, 1.5, 2.0})
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                    const QPixmap drawn = icon.pixmap(size, scale, mode);
                    const QPixmap expected = original.pixmap(size, scale, mode);
                    ASSERT_FALSE(drawn.isNull()) << which << " " << side << " " << scale;
                    EXPECT_EQ(drawn.size(), expected.size())
                        << which << " " << side << " " << scale;
                    EXPECT_EQ(drawn.toImage(), expected.toImage())
                        << which << " " << side << " " << scale << " " << mode;
                }
            // Painted into a button's place, as a step button paints it.
            for (const qreal scale : {1.0, 2.0}) {
                const auto painted = [&](const QIcon &from) {
                    QImage image(QSize(side + 8, side + 8) * scale, QImage::Format_ARGB32);
                    image.setDevicePixelRatio(scale);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    from.paint(&painter, QRect(4, 4, side, side));
                    return image;
                };
                EXPECT_EQ(painted(icon), painted(original)) << which << " " << side << " " << scale;
            }
        }
    }
}

// Only the pixmaps drawn are kept: asking again, in another mode or at another scale gives
// what the style's icon gives for that request, not the first answer.
TEST(StyleIcon, EveryRequestGetsItsOwnPixmap) {
    const QIcon icon = Style_Icon(QStyle::SP_DialogCloseButton);
    const QIcon original = QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton);
    for (int round = 0; round < 2; ++round) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            EXPECT_EQ(icon.pixmap(QSize(16, 16), mode).toImage(),
                      original.pixmap(QSize(16, 16), mode).toImage())
                << mode;
            for (const qreal scale : {1.0, 2.0}) {
                const QPixmap drawn = icon.pixmap(QSize(16, 16), scale, mode);
                const QPixmap expected = original.pixmap(QSize(16, 16), scale, mode);
                EXPECT_EQ(drawn.size(), expected.size()) << mode << " " << scale;
                EXPECT_EQ(drawn.toImage(), expected.toImage()) << mode << " " << scale;
            }
        }
    }
    // Every size drawn is shipped as it is.
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 20, 24, 32, 40, 48, 64})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
}

// A kind the program does not ship is the style's icon.
TEST(StyleIcon, AKindNotShippedIsTheStylesIcon) {
    const QIcon icon = Style_Icon(QStyle::SP_DriveHDIcon);
    const QIcon original = QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon);
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage(), original.pixmap(QSize(32, 32)).toImage());
    EXPECT_EQ(icon.actualSize(QSize(32, 32)), original.actualSize(QSize(32, 32)));
}

// A window's first rendering, before any turn of the event loop, holds the buttons' pictures.
TEST(StyleIcon, TheFirstPaintDrawsThePictures) {
    QWidget window;
    window.resize(64, 64);
    auto *button = new QPushButton(&window);
    button->setIcon(Style_Icon(QStyle::SP_FileIcon, QColor(Qt::white)));
    button->setIconSize(QSize(32, 32));
    button->setFlat(true);
    button->setGeometry(8, 8, 48, 48);
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    window.render(&image);
    const QImage picture =
        button->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    // The picture stands somewhere in the button's place: every solid pixel of it, at the
    // best placing.
    int solid = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            solid += qAlpha(picture.pixel(x, y)) == 255 ? 1 : 0;
    int shown = 0;
    const QRect place = button->geometry();
    for (int top = place.top(); top + picture.height() <= place.bottom() + 1; ++top)
        for (int left = place.left(); left + picture.width() <= place.right() + 1; ++left) {
            int matching = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (qAlpha(picture.pixel(x, y)) == 255 &&
                        image.pixel(left + x, top + y) == picture.pixel(x, y))
                        ++matching;
            shown = std::max(shown, matching);
        }
    ASSERT_GT(solid, 0);
    EXPECT_GE(shown * 10, solid * 9) << shown << " of " << solid;
}

} // namespace
} // namespace gx
