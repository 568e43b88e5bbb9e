#include "widgets/program_icon.h"
#include "widgets/shipped_icon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace gx {
namespace {

// An icon whose pictures are decoded as they are asked for draws what Qt's icon of the same
// files draws: at each side shipped, between them and above the largest, at the screen's
// scales, in the modes a button draws.
TEST(ShippedIcon, DrawsWhatQtsIconOfTheSameFilesDraws) {
    Program_Icon(); // registers the program icon's pictures
    const std::vector<int> sides{16, 22, 24, 32, 48, 64, 128, 256};
    const QIcon shipped = Shipped_Icon(":/program-icon/%1.png", sides);
    QIcon qt;
    for (const int side : sides)
        qt.addFile(QString(":/program-icon/%1.png").arg(side), QSize(side, side));
    EXPECT_EQ(shipped.availableSizes(), qt.availableSizes());
    for (const int side : {16, 24, 32, 48, 100, 256, 300})
        for (const qreal scale : {1.0, 1.5, 2.0})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QPixmap drawn = shipped.pixmap(QSize(side, side), scale, mode);
                const QPixmap expected = qt.pixmap(QSize(side, side), scale, mode);
                ASSERT_FALSE(drawn.isNull()) << side << " " << scale;
                EXPECT_EQ(drawn.size(), expected.size()) << side << " " << scale << " " << mode;
                EXPECT_EQ(drawn.toImage(), expected.toImage())
                    << side << " " << scale << " " << mode;
            }
    EXPECT_EQ(shipped.actualSize(QSize(300, 300)), qt.actualSize(QSize(300, 300)));
    EXPECT_EQ(shipped.actualSize(QSize(40, 40)), qt.actualSize(QSize(40, 40)));
}

// The side that serves a request: the same, the next larger, or the largest.
TEST(ShippedIcon, SideForARequest) {
    const std::vector<int> sides{16, 32, 64};
    struct Case {
        int pixels, side;
    };
    for (const Case c : {Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{32, 32}, Case{40, 64},
                         Case{64, 64}, Case{200, 64}})
        EXPECT_EQ(Side_For(sides, c.pixels), c.side) << c.pixels;
}

// No sides: a null icon, not a crash.
TEST(ShippedIcon, NoSidesIsANullIcon) {
    EXPECT_TRUE(Shipped_Icon(":/program-icon/%1.png", {}).isNull());
}

} // namespace
} // namespace gx
