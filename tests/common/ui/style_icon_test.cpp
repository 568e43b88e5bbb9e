/*
 * Checks that Style_Icon gives, for a few standard pixmaps, a non-null icon that draws the same
 * pixels as the application style's own icon at 16 and 32 pixels.
 */
#include "common/ui/style_icon.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace gx {
namespace {

// The icon draws what the style's own icon draws, at every size asked.
TEST(StyleIcon, DrawsTheStylesIcon) {
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton, QStyle::SP_ArrowUp,
          QStyle::SP_MessageBoxInformation}) {
        const QIcon icon = Style_Icon(which);
        const QIcon original = QApplication::style()->standardIcon(which);
        EXPECT_FALSE(icon.isNull());
        for (const int size : {16, 32}) {
            const QImage drawn = icon.pixmap(size, size).toImage();
            EXPECT_FALSE(drawn.isNull());
            EXPECT_EQ(drawn, original.pixmap(size, size).toImage()) << which << " " << size;
        }
        // Both icons must also report the same size when asked for 32 by 32.
        EXPECT_EQ(icon.actualSize(QSize(32, 32)), original.actualSize(QSize(32, 32)));
    }
}

} // namespace
} // namespace gx
