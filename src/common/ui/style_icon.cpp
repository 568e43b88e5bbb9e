/*
 * Makes icons that look up the application style's standard icon of one kind only when they are
 * drawn or measured. Style_Icon wraps a StyleIconEngine that holds just the kind. Each of the
 * engine's requests goes through Icon() to a cache that is filled from QApplication::style() on
 * first use. Creating an icon therefore never touches the style, and all engines of one kind,
 * clones included, share one QIcon.
 */
#include "common/ui/style_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

#include <map>

namespace gx {

namespace {

// The style's icon of each kind, asked for at the first need.
const QIcon &Shared_Style_Icon(QStyle::StandardPixmap which) {
    // Entries are only ever added, and std::map does not move its elements on insert, so a
    // returned reference stays valid for the life of the program.
    static std::map<QStyle::StandardPixmap, QIcon> icons;
    auto it = icons.find(which);
    if (it == icons.end())
        it = icons.emplace(which, QApplication::style()->standardIcon(which)).first;
    return it->second;
}

// Hands every request on to the style's icon, which is read only then.
class StyleIconEngine final : public QIconEngine {
public:
    explicit StyleIconEngine(QStyle::StandardPixmap which) : m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("gx_style_icon"); }
    QIconEngine *clone() const override { return new StyleIconEngine(m_which); }
    // Answered without reading the style's icon, so a check for null does not trigger the look-up.
    bool isNull() override { return false; }

private:
    const QIcon &Icon() const { return Shared_Style_Icon(m_which); }

    QStyle::StandardPixmap m_which;
};

} // namespace

QIcon Style_Icon(QStyle::StandardPixmap which) {
    return QIcon(new StyleIconEngine(which));
}

} // namespace gx
