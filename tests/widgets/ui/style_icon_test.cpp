#include "widgets/style_icon.h"

#include "support/window_test_support.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWidget>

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
        EXPECT_EQ(icon.actualSize(QSize(32, 32)), original.actualSize(QSize(32, 32)));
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
    EXPECT_EQ(icon.availableSizes(), original.availableSizes());
}

// A window whose icons wait for its first paint: before it they draw nothing but keep their
// sizes; at the turn of the event loop after it they draw the style's pictures.
TEST(StyleIcon, PicturesComeAfterTheWindowsFirstPaint) {
    QWidget window;
    auto *button = new QPushButton(&window);
    button->setIcon(Style_Icon(QStyle::SP_FileIcon));
    button->setIconSize(QSize(32, 32));
    button->setGeometry(8, 8, 48, 48);
    Show_Style_Icons_After_First_Paint(&window);
    const QIcon original = QApplication::style()->standardIcon(QStyle::SP_FileIcon);

    EXPECT_TRUE(button->icon().pixmap(32, 32).isNull());
    EXPECT_EQ(button->icon().actualSize(QSize(32, 32)), original.actualSize(QSize(32, 32)));
    EXPECT_EQ(button->icon().actualSize(QSize(16, 16)), original.actualSize(QSize(16, 16)));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(test::Wait_Until([&] { return !button->icon().pixmap(32, 32).isNull(); }))
        << "the pictures after the first paint";
    EXPECT_EQ(button->icon().pixmap(32, 32).toImage(), original.pixmap(32, 32).toImage());
}

} // namespace
} // namespace gx
