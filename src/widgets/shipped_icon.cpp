/*
 * Builds icons from square PNG pictures, one per pixel side, and decodes each picture only when a
 * request first needs it. Shipped_Icon sorts the sides and hands them to ShippedIconEngine. That
 * engine's pixmap and scaledPixmap go through Picture, which picks a side with Side_For and keeps
 * the decoded QIcon for each side. Its paint draws that pixmap centred through Paint_Centred.
 */
#include "widgets/shipped_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <utility>

namespace gx {

// Example: with sides {16, 24, 32}, a request of 20 pixels gives 24, 32 gives 32, and 40 gives 32.
int Side_For(const std::vector<int> &sides, int pixels) {
    for (const int side : sides)
        if (side >= pixels)
            return side;
    return sides.back();
}

void Paint_Centred(QIconEngine &engine, QPainter *painter, const QRect &rect, QIcon::Mode mode,
                   QIcon::State state) {
    // A painter without a device draws at scale 1.
    const qreal scale = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    // The pixmap is asked for in device pixels. Example: a 32×32 rect at scale 2 asks for 64×64; a
    // largest picture of 48 comes back as 48 device pixels and is placed as a 24×24 square in the
    // middle.
    const QPixmap picture = engine.scaledPixmap(rect.size() * scale, mode, state, scale);
    QRect place(QPoint(), picture.deviceIndependentSize().toSize());
    place.moveCenter(rect.center());
    painter->drawPixmap(place, picture);
}

namespace {

class ShippedIconEngine final : public QIconEngine {
public:
    ShippedIconEngine(QString file, std::vector<int> sides)
        : m_file(std::move(file)), m_sides(std::move(sides)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        Paint_Centred(*this, painter, rect, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        // The answer is never larger than the largest picture. Example: with 32 as the largest
        // side, a request of 48×48 answers 32×32.
        return size.boundedTo(QSize(m_sides.back(), m_sides.back()));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        // The longer side of the request picks the picture, for both pixmap and scaledPixmap.
        return Picture(std::max(size.width(), size.height())).pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Picture(std::max(size.width(), size.height()))
            .pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : m_sides)
            sizes.push_back(QSize(side, side));
        return sizes;
    }
    QString key() const override { return QStringLiteral("gx_shipped_icon"); }
    // The clone gets the name and sides but no decoded pictures, so it decodes its own on request.
    QIconEngine *clone() const override { return new ShippedIconEngine(m_file, m_sides); }
    bool isNull() override { return m_sides.empty(); }

private:
    // The one picture that serves `pixels`, decoded at its first request; the icon's modes
    // (disabled, selected) are made from it as Qt's icon makes them.
    const QIcon &Picture(int pixels) {
        const int side = Side_For(m_sides, pixels);
        auto it = m_pictures.find(side);
        if (it == m_pictures.end())
            it = m_pictures.emplace(side, QIcon(QPixmap(m_file.arg(side)))).first;
        return it->second;
    }

    QString m_file;
    std::vector<int> m_sides;
    std::map<int, QIcon> m_pictures;
};

} // namespace

QIcon Shipped_Icon(const QString &file, std::vector<int> sides) {
    if (sides.empty())
        return {};
    std::sort(sides.begin(), sides.end());
    return QIcon(new ShippedIconEngine(file, std::move(sides)));
}

} // namespace gx
