#include "widgets/style_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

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

// One request to an icon: kind, size, mode, state and scale (0 for the unscaled call).
using Request = std::tuple<int, int, int, int, int, qreal>;

Request Make_Request(QStyle::StandardPixmap which, const QSize &size, QIcon::Mode mode,
                     QIcon::State state, qreal scale = 0) {
    return {which, size.width(), size.height(), mode, state, scale};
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

// Hands every request on to the style's icon, which is read only then; the answers are kept,
// the decoded icon is not.
class StyleIconEngine final : public QIconEngine {
public:
    explicit StyleIconEngine(QStyle::StandardPixmap which) : m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        if (g_pictures_deferred)
            return;
        Read_Style_Icon(m_which).paint(painter, rect, Qt::AlignCenter, mode, state);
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
        return Remembered(Pixmaps(), Make_Request(m_which, size, mode, state),
                          [&] { return Read_Style_Icon(m_which).pixmap(size, mode, state); });
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (g_pictures_deferred)
            return {};
        return Remembered(Pixmaps(), Make_Request(m_which, size, mode, state, scale), [&] {
            return Read_Style_Icon(m_which).pixmap(size / scale, scale, mode, state);
        });
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Remembered(Available_Sizes(), Make_Request(m_which, {}, mode, state),
                          [&] { return Read_Style_Icon(m_which).availableSizes(mode, state); });
    }
    QString key() const override { return QStringLiteral("gx_style_icon"); }
    QIconEngine *clone() const override { return new StyleIconEngine(m_which); }
    bool isNull() override { return false; }

private:
    QStyle::StandardPixmap m_which;
};

} // namespace

QIcon Style_Icon(QStyle::StandardPixmap which) {
    return QIcon(new StyleIconEngine(which));
}

void Show_Style_Icons_After_First_Paint(QWidget *window) {
    g_pictures_deferred = true;
    new FirstPaintWatch(window);
}

} // namespace gx
