#include "widgets/style_icon.h"

#include "common/colour_contrast.h"
#include "widgets/shipped_icon.h"

#include <QApplication>
#include <QDir>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <vector>

// The pictures of the buttons' kinds ship in the program's resources, one PNG file for each
// size they are drawn at (and each screen scale from 1 to 2): "<kind>-<pixels>.png", rendered
// from the style by tools/render-button-icons.sh. A kind not shipped is read from the style.
static void Register_Button_Icons() {
    Q_INIT_RESOURCE(button_icons);
}

namespace gx {

namespace {

const char *Shipped_Kind(QStyle::StandardPixmap which) {
    switch (which) {
    case QStyle::SP_FileDialogContentsView:
        return "contents-view";
    case QStyle::SP_MessageBoxInformation:
        return "information";
    case QStyle::SP_DialogHelpButton:
        return "help";
    case QStyle::SP_FileDialogDetailedView:
        return "detailed-view";
    case QStyle::SP_DialogCloseButton:
        return "close";
    case QStyle::SP_FileIcon:
        return "file";
    case QStyle::SP_DialogOpenButton:
        return "open";
    case QStyle::SP_ArrowUp:
        return "arrow-up";
    default:
        return nullptr;
    }
}

// The pixel sides shipped for each kind, smallest first, read from the resource's names once
// (no picture is decoded for it).
const std::map<QString, std::vector<int>> &Shipped_Sides() {
    static const std::map<QString, std::vector<int>> sides = [] {
        Register_Button_Icons();
        std::map<QString, std::vector<int>> found;
        for (const QString &file : QDir(":/button-icons").entryList(QDir::Files)) {
            const qsizetype dash = file.lastIndexOf('-');
            const int side = file.mid(dash + 1).chopped(4).toInt();
            if (dash > 0 && side > 0)
                found[file.left(dash)].push_back(side);
        }
        for (auto &[kind, list] : found)
            std::sort(list.begin(), list.end());
        return found;
    }();
    return sides;
}

QIcon Read_Style_Icon(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which);
}

// The icon that answers a request of `pixels` device pixels: the one shipped picture that
// serves it, decoded alone; the style's own icon for a kind not shipped.
QIcon Picture_For(QStyle::StandardPixmap which, int pixels) {
    const char *kind = Shipped_Kind(which);
    const auto it = kind != nullptr ? Shipped_Sides().find(kind) : Shipped_Sides().end();
    if (it == Shipped_Sides().end() || it->second.empty())
        return Read_Style_Icon(which);
    const int side = Side_For(it->second, pixels);
    return QIcon(QPixmap(QString(":/button-icons/%1-%2.png").arg(kind).arg(side)));
}

// The sides an icon of `which` has, without decoding a picture.
QList<QSize> Shipped_Sizes(QStyle::StandardPixmap which) {
    const char *kind = Shipped_Kind(which);
    const auto it = kind != nullptr ? Shipped_Sides().find(kind) : Shipped_Sides().end();
    if (it == Shipped_Sides().end())
        return Read_Style_Icon(which).availableSizes();
    QList<QSize> sizes;
    for (const int side : it->second)
        sizes.push_back(QSize(side, side));
    return sizes;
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

// Answers every request from the one shipped picture of the size asked, decoded only then;
// the answers are kept, the decoded picture is not.
class StyleIconEngine final : public QIconEngine {
public:
    explicit StyleIconEngine(QStyle::StandardPixmap which) : m_which(which) {}
    StyleIconEngine(QStyle::StandardPixmap which, const QColor &background)
        : m_which(which), m_background(background) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        Paint_Centred(*this, painter, rect, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return Remembered(Actual_Sizes(), Make_Request(m_which, size, mode, state), [&] {
            const QList<QSize> sides = Shipped_Sizes(m_which);
            if (Shipped_Kind(m_which) == nullptr || sides.isEmpty())
                return Read_Style_Icon(m_which).actualSize(size, mode, state);
            // A picture is never enlarged: the largest one bounds the answer.
            return size.boundedTo(sides.back());
        });
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return Remembered(
            Pixmaps(), Make_Request(m_which, size, mode, state, 0, Background()), [&] {
                return Readable(Picture_For(m_which, std::max(size.width(), size.height()))
                                    .pixmap(size, mode, state));
            });
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Remembered(
            Pixmaps(), Make_Request(m_which, size, mode, state, scale, Background()), [&] {
                return Readable(Picture_For(m_which, std::max(size.width(), size.height()))
                                    .pixmap(size / scale, scale, mode, state));
            });
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Remembered(Available_Sizes(), Make_Request(m_which, {}, mode, state),
                          [&] { return Shipped_Sizes(m_which); });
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
