#include "widgets/style_icon.h"

#include "common/colour_contrast.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <array>
#include <map>
#include <tuple>

namespace gx {

namespace {

// While true, the icons draw nothing (Show_Style_Icons_After_First_Paint).
bool g_pictures_deferred = false;

// Ends the deferral at the window's first paint, once that paint is done.
class FirstPaintWatch final : public QObject {
public:
    explicit FirstPaintWatch(QWidget *window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            // Queued: the paint under way (the window and its children) ends and is shown
            // first.
            QTimer::singleShot(0, m_window, [window = m_window, watch = this] {
                g_pictures_deferred = false;
                window->update();
                watch->deleteLater();
            });
        }
        return false;
    }

private:
    QWidget *m_window; // not owned: the watch's parent
};

// The style's icon of a kind, read anew: it decodes every size of its picture (up to 128 by
// 128 pixels), so it is asked for once per request and not kept.
QIcon Read_Style_Icon(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which);
}

// One request to an icon: kind, size, mode, state, scale (0 for the unscaled call) and the
// background its picture is made readable on (0 for the style's picture as it is).
using Request = std::tuple<int, int, int, int, int, qreal, QRgb>;

Request Make_Request(QStyle::StandardPixmap which, const QSize &size, QIcon::Mode mode,
                     QIcon::State state, qreal scale = 0, QRgb background = 0) {
    return {which, size.width(), size.height(), mode, state, scale, background};
}

// What the style's icons gave, by request, for the whole program: a button asks for the same
// few sizes at every paint, and a pixmap of the asked size is a small part of the decoded icon.
std::map<Request, QPixmap> &Pixmaps() {
    static std::map<Request, QPixmap> pixmaps;
    return pixmaps;
}

std::map<Request, QSize> &Actual_Sizes() {
    static std::map<Request, QSize> sizes;
    return sizes;
}

std::map<Request, QList<QSize>> &Available_Sizes() {
    static std::map<Request, QList<QSize>> sizes;
    return sizes;
}

// The remembered answer to `request`, or `read` from the style's icon, remembered.
template <typename Value, typename Read>
const Value &Remembered(std::map<Request, Value> &answers, const Request &request, Read read) {
    auto it = answers.find(request);
    if (it == answers.end())
        it = answers.emplace(request, read()).first;
    return it->second;
}

Rgb Rgb_Of(QRgb colour) {
    return {static_cast<std::uint8_t>(qRed(colour)), static_cast<std::uint8_t>(qGreen(colour)),
            static_cast<std::uint8_t>(qBlue(colour))};
}

// `pixmap` with every pixel that stands less than the graphics contrast against `background`
// made lighter or darker as little as it takes, its opacity kept; the faint edge pixels of the
// picture's smoothing are left as they are.
QPixmap Readable_On(const QPixmap &pixmap, const QColor &background) {
    if (pixmap.isNull())
        return pixmap;
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const Rgb under = Rgb_Of(background.rgb());
    std::map<QRgb, QRgb> adjusted; // a picture has few colours
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha < 128)
                continue;
            auto it = adjusted.find(line[x] | 0xff000000u);
            if (it == adjusted.end()) {
                const Rgb readable =
                    With_Contrast(Rgb_Of(line[x]), std::array{under}, kGraphicsContrast);
                it = adjusted
                         .emplace(line[x] | 0xff000000u, qRgb(readable.r, readable.g, readable.b))
                         .first;
            }
            line[x] = (it->second & 0x00ffffffu) | (static_cast<QRgb>(alpha) << 24);
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}

// Hands every request on to the style's icon, which is read only then; the answers are kept,
// the decoded icon is not.
class StyleIconEngine final : public QIconEngine {
public:
    explicit StyleIconEngine(QStyle::StandardPixmap which) : m_which(which) {}
    StyleIconEngine(QStyle::StandardPixmap which, const QColor &background)
        : m_which(which), m_background(background) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        if (g_pictures_deferred)
            return;
        if (!m_background.isValid()) {
            Read_Style_Icon(m_which).paint(painter, rect, Qt::AlignCenter, mode, state);
            return;
        }
        const qreal scale =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap picture = scaledPixmap(rect.size() * scale, mode, state, scale);
        QRect place(QPoint(), picture.deviceIndependentSize().toSize());
        place.moveCenter(rect.center());
        painter->drawPixmap(place, picture);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        // The style's pictures go up to 128 pixels square: a square request up to that size
        // is answered with itself.
        if (g_pictures_deferred && size.width() == size.height() && size.width() <= 128)
            return size;
        return Remembered(Actual_Sizes(), Make_Request(m_which, size, mode, state),
                          [&] { return Read_Style_Icon(m_which).actualSize(size, mode, state); });
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        if (g_pictures_deferred)
            return {};
        return Remembered(
            Pixmaps(), Make_Request(m_which, size, mode, state, 0, Background()),
            [&] { return Readable(Read_Style_Icon(m_which).pixmap(size, mode, state)); });
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (g_pictures_deferred)
            return {};
        return Remembered(
            Pixmaps(), Make_Request(m_which, size, mode, state, scale, Background()), [&] {
                return Readable(Read_Style_Icon(m_which).pixmap(size / scale, scale, mode, state));
            });
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Remembered(Available_Sizes(), Make_Request(m_which, {}, mode, state),
                          [&] { return Read_Style_Icon(m_which).availableSizes(mode, state); });
    }
    QString key() const override { return QStringLiteral("gx_style_icon"); }
    QIconEngine *clone() const override { return new StyleIconEngine(m_which, m_background); }
    bool isNull() override { return false; }

private:
    // The background's colour as a key (0: the style's picture as it is) and the picture made
    // readable on it.
    QRgb Background() const { return m_background.isValid() ? m_background.rgba() : 0; }
    QPixmap Readable(const QPixmap &picture) const {
        return m_background.isValid() ? Readable_On(picture, m_background) : picture;
    }

    QStyle::StandardPixmap m_which;
    QColor m_background; // invalid: the style's picture as it is
};

} // namespace

QIcon Style_Icon(QStyle::StandardPixmap which) {
    return QIcon(new StyleIconEngine(which));
}

QIcon Style_Icon(QStyle::StandardPixmap which, const QColor &background) {
    return QIcon(new StyleIconEngine(which, background));
}

void Show_Style_Icons_After_First_Paint(QWidget *window) {
    g_pictures_deferred = true;
    new FirstPaintWatch(window);
}

QIcon Style_Icon_Filling(QStyle::StandardPixmap which, int side) {
    const QIcon style_icon = Read_Style_Icon(which);
    QSize largest;
    for (const QSize &size : style_icon.availableSizes())
        if (size.width() > largest.width())
            largest = size;
    if (largest.isEmpty())
        largest = QSize(side, side);
    const QPixmap picture = style_icon.pixmap(largest);
    QIcon icon;
    for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
        const int pixels = static_cast<int>(side * scale);
        icon.addPixmap(
            picture.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return icon;
}

} // namespace gx
