// The main window and About read on a light and on a dark palette and at every scale of the
// screen: the icon buttons' pictures stand out from the window, the separator line shows, the
// About picture fills its slot.
#include "app_fixture.h"

#include "common/colour_contrast.h"
#include "widgets/program_font.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace gx::test {
namespace {

Rgb Rgb_Of(QRgb colour) {
    return {static_cast<std::uint8_t>(qRed(colour)), static_cast<std::uint8_t>(qGreen(colour)),
            static_cast<std::uint8_t>(qBlue(colour))};
}

QPalette Palette_Of(unsigned window, unsigned text) {
    QPalette palette = QApplication::palette();
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, QColor::fromRgb(window));
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, QColor::fromRgb(text));
    return palette;
}

// `widget` as the screen shows it at `scale` device pixels a pixel.
QImage Rendered(QWidget *widget, double scale) {
    QImage image(widget->size() * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(widget->palette().color(QPalette::Window));
    widget->render(&image);
    return image;
}

// The window painted once, as the screen first shows it.
void Paint_Once(QWidget *window) {
    Rendered(window, 1);
}

TEST_F(AppWindowTest, IconButtonsStandOutOnALightAndADarkPalette) {
    Start();
    Paint_Once(m_main.get());
    struct Case {
        const char *name;
        unsigned window, text;
    };
    // The dark one is the desktop where the Close picture all but vanished (1.02:1).
    for (const Case &c : {Case{"light", 0xefefef, 0x000000}, Case{"dark", 0x222020, 0xe0e0e0}}) {
        m_main->setPalette(Palette_Of(c.window, c.text));
        QApplication::processEvents();
        for (const char *name : {"Btn_Map", "Btn_Info", "Btn_Opz", "Btn_Close"}) {
            QPushButton *button = m_main->Button(name);
            ASSERT_NE(button, nullptr) << name;
            const QImage image = button->icon()
                                     .pixmap(button->iconSize())
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
            int solid = 0;
            int readable = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    if (qAlpha(pixel) < 200)
                        continue;
                    ++solid;
                    if (Contrast_Ratio(Rgb_Of(pixel), Rgb::From(c.window)) >= kGraphicsContrast)
                        ++readable;
                }
            ASSERT_GT(solid, 0) << c.name << " " << name << ": no picture";
            EXPECT_GE(readable * 10, solid * 9)
                << c.name << " " << name << ": " << readable << " of " << solid
                << " pixels stand 3:1 against the window";
        }
    }
}

// The window's first frame is whole: its first rendering, before any turn of the event loop,
// holds the picture of every icon button and of every step button.
TEST_F(AppWindowTest, TheFirstFrameHoldsEveryIcon) {
    Start();
    const QImage frame = Rendered(m_main.get(), 1);
    const QRgb window = m_main->palette().color(QPalette::Window).rgb();
    int buttons = 0;
    for (const auto *button : m_main->findChildren<QPushButton *>()) {
        if (!button->isVisible() || button->icon().isNull())
            continue;
        ++buttons;
        const QImage picture = button->icon()
                                   .pixmap(button->iconSize())
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        int solid = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                solid += qAlpha(picture.pixel(x, y)) == 255 ? 1 : 0;
        // What the button draws over the window: its picture (a flat button draws nothing else).
        const QRect place = button->geometry();
        int drawn = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                drawn += (frame.pixel(x, y) & 0xffffffu) != (window & 0xffffffu) ? 1 : 0;
        EXPECT_GE(drawn * 2, solid) << button->objectName().toStdString() << ": " << drawn
                                    << " pixels drawn for a picture of " << solid;
    }
    EXPECT_GE(buttons, 4);
}

// The large grey software code of the title: grey on either palette, and readable.
TEST_F(AppWindowTest, TheTitleGreyIsChosenForTheDesktopPalette) {
    const QPalette desktop = QApplication::palette();
    for (const auto &[window, text] : {std::pair{0xefefefu, 0x000000u}, {0x222020u, 0xe0e0e0u}}) {
        QApplication::setPalette(Palette_Of(window, text));
        Start();
        const auto *code = m_main->findChild<QWidget *>("L_SW_Code");
        ASSERT_NE(code, nullptr);
        const Rgb grey = Rgb_Of(code->palette().color(QPalette::WindowText).rgb());
        EXPECT_GE(Contrast_Ratio(grey, Rgb::From(window)), kGraphicsContrast) << window;
        EXPECT_LT(Contrast_Ratio(grey, Rgb::From(window)),
                  Contrast_Ratio(Rgb::From(text), Rgb::From(window)))
            << window;
        m_main.reset();
    }
    QApplication::setPalette(desktop);
}

TEST_F(AppWindowTest, TheSeparatorLineShowsAtEveryScale) {
    Start();
    const auto *separator = m_main->findChild<QFrame *>("Separator");
    ASSERT_NE(separator, nullptr);
    const Rgb window = Rgb_Of(m_main->palette().color(QPalette::Window).rgb());
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        const QImage image = Rendered(m_main.get(), scale);
        const int x = static_cast<int>((separator->x() + separator->width() / 2) * scale);
        double strongest = 1;
        for (int y = static_cast<int>(separator->y() * scale) - 1;
             y <= static_cast<int>((separator->geometry().bottom() + 1) * scale) + 1; ++y)
            strongest = std::max(strongest, Contrast_Ratio(Rgb_Of(image.pixel(x, y)), window));
        EXPECT_GE(strongest, 1.5) << "at scale " << scale;
    }
}

TEST_F(AppWindowTest, TheAboutPictureFillsItsSlotAtEveryScale) {
    Start();
    QWidget *about = m_registry.Window("TFAbout");
    ASSERT_NE(about, nullptr);
    about->show();
    Paint_Once(about);
    auto *logo = about->findChild<QPushButton *>("Image2");
    ASSERT_NE(logo, nullptr);
    for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
        const QImage image = Rendered(logo, scale);
        const QRgb background = image.pixel(0, 0);
        int left = image.width();
        int right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GE(right - left + 1, static_cast<int>(0.75 * logo->iconSize().width() * scale))
            << "at scale " << scale;
    }
    about->hide();
}

// The link to a newer version (rich text) shows whole beside the maker's link at the desktop's
// font sizes up to 14 points: it was cut after "for more" at 9 points, after "Availab" at 14.
TEST_F(AppWindowTest, TheUpdateLinkShowsWholeAtEveryFontSize) {
    Write("Vesmar.xml", "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                        "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    m_http.answer = "VER. 9.999";
    for (const int points : {9, 11, 12, 14}) {
        Apply_Program_Font(points);
        Start();
        m_main->Timer_UpdateTimer();
        QApplication::processEvents();
        const QLabel *update = m_main->Update_Link();
        const auto *maker = m_main->findChild<QLabel *>("L_Nolvex");
        ASSERT_NE(maker, nullptr);
        ASSERT_TRUE(update->isVisible()) << points;
        // Its lines fit its place; all of its text shows.
        EXPECT_LE(update->heightForWidth(update->width()), update->height()) << points << " pt";
        EXPECT_TRUE(update->text().contains(">New Version Available. Click Here for more Details<"))
            << points << " pt: " << update->text().toStdString();
        EXPECT_TRUE(update->toolTip().isEmpty()) << points << " pt";
        EXPECT_FALSE(update->geometry().intersects(maker->geometry())) << points << " pt";
        EXPECT_LE(maker->geometry().right(), m_main->width()) << points << " pt";
        for (const auto *other : m_main->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != update && other->isVisible())
                EXPECT_FALSE(update->geometry().intersects(other->geometry()))
                    << points << " pt: " << other->objectName().toStdString();
        if (const QString dir = qEnvironmentVariable("GX_SCREENSHOT_DIR"); !dir.isEmpty())
            m_main->grab().save(QString("%1/update-link-%2pt.png").arg(dir).arg(points));
        m_main.reset();
    }
    Apply_Program_Font();
}

} // namespace
} // namespace gx::test
