#include "widgets/mnemonics.h"

#include "widgets/fitted_text.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <climits>

namespace gx {

namespace {

constexpr auto kKeeperName = "Mnemonic_Keeper";
// The key a control keeps (a QChar, null when it has none); absent on a control of a window
// that keeps no mnemonics.
constexpr auto kKeyProperty = "gx_mnemonic_key";

constexpr QChar kMark('&');

bool Is_Plain_Latin(QChar c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The places of `caption` that may carry its mark, in the order they are tried: the initial of
// each word, then the other letters and digits.
std::vector<qsizetype> Key_Places(const QString &caption) {
    std::vector<qsizetype> initials;
    std::vector<qsizetype> others;
    for (qsizetype k = 0; k < caption.size(); ++k) {
        if (!caption[k].isLetterOrNumber())
            continue;
        const bool initial = k == 0 || !caption[k - 1].isLetterOrNumber();
        (initial ? initials : others).push_back(k);
    }
    initials.insert(initials.end(), others.begin(), others.end());
    return initials;
}

// The first free key of `caption`, the plain Latin letters and digits first (Alt and an
// accented letter is not on every keyboard); a null character when every one is taken.
QChar Choose_Key(const QString &caption, const QSet<QChar> &taken) {
    const std::vector<qsizetype> places = Key_Places(caption);
    for (const bool plain_only : {true, false}) {
        for (const qsizetype k : places) {
            const QChar key = caption[k].toUpper();
            if ((!plain_only || Is_Plain_Latin(key)) && !taken.contains(key))
                return key;
        }
    }
    return {};
}

// `caption` (plain) with the mark before the first place that shows `key` and its own "&"s
// doubled.
QString Marked(const QString &caption, QChar key) {
    qsizetype mark_at = -1;
    if (!key.isNull()) {
        for (const qsizetype k : Key_Places(caption)) {
            if (caption[k].toUpper() == key) {
                mark_at = k;
                break;
            }
        }
    }
    QString marked;
    marked.reserve(caption.size() + 2);
    for (qsizetype k = 0; k < caption.size(); ++k) {
        if (k == mark_at)
            marked += kMark;
        marked += caption[k];
        if (caption[k] == kMark)
            marked += kMark;
    }
    return marked;
}

bool Is_Rich(const QLabel *label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The caption of `control` as shown, without a mark: a fitted caption as it was given (its "&"
// is a character), another as Qt reads it (its "&" marks, "&&" is one "&").
QString Plain_Caption(const QWidget *control) {
    if (Is_Fitted(control))
        return Fitted_Shown_Text(control);
    return Without_Mnemonic(Mnemonic_Caption(control));
}

void Set_Caption(QWidget *control, const QString &caption) {
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(caption);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(caption);
}

// Watches a window and every control in it, and chooses their keys again when what shows
// changes.
class MnemonicKeeper : public QObject {
public:
    explicit MnemonicKeeper(QWidget *window) : QObject(window), m_window(window) {
        setObjectName(kKeeperName);
        window->installEventFilter(this);
    }

    // Chooses the keys once the events of the moment are handled: a panel that opens shows
    // many controls, one choice serves them all.
    void Request() {
        if (m_pending || !m_window->isVisible())
            return; // a hidden window chooses when it shows
        m_pending = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

    // Chooses the keys of the controls shown. `fresh`: all of them anew (the window shows, its
    // language changed); otherwise the controls that were shown at the last choice keep their
    // keys where their captions still mark them, and the others choose among the keys left, so
    // that a panel that opens moves no key the user has seen.
    void Assign(bool fresh) {
        Watch_Controls();
        const std::vector<QWidget *> controls = Mnemonic_Controls(m_window);
        QSet<QChar> taken;
        QSet<const QWidget *> keeping;
        for (QWidget *control : controls) {
            if (fresh || !m_chosen.contains(control))
                continue;
            const QChar kept = control->property(kKeyProperty).value<QChar>();
            if (!kept.isNull() && Mnemonic_Key(Mnemonic_Caption(control)) == kept &&
                !taken.contains(kept)) {
                taken.insert(kept);
                keeping.insert(control);
            }
        }
        m_chosen.clear();
        for (QWidget *control : controls) {
            m_chosen.insert(control);
            if (keeping.contains(control))
                continue;
            const QString caption = Plain_Caption(control);
            const QChar key = Choose_Key(caption, taken);
            if (!key.isNull())
                taken.insert(key);
            control->setProperty(kKeyProperty, QVariant::fromValue(key));
            const QString marked = Marked(caption, key);
            if (marked != Mnemonic_Caption(control))
                Set_Caption(control, marked);
        }
    }

private:
    bool event(QEvent *event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_pending = false;
        if (m_window->isVisible())
            Assign(false);
        return true;
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Show:
            // At once, for the first frame; and again once the window's own show has run (a
            // window that gives its captions as it shows).
            if (watched == m_window) {
                Assign(true);
                Request();
            }
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (watched != m_window)
                Request();
            break;
        case QEvent::ChildAdded:
            // A control made while the window shows (its show is not watched yet).
            if (static_cast<QChildEvent *>(event)->child()->isWidgetType())
                Request();
            break;
        default:
            break;
        }
        return false;
    }

    // Every control of the window tells when it shows or hides (controls made since the last
    // choice included).
    void Watch_Controls() {
        for (QWidget *control : m_window->findChildren<QWidget *>()) {
            if (control->window() == m_window && !m_watched.contains(control)) {
                m_watched.insert(control);
                control->installEventFilter(this);
                connect(control, &QObject::destroyed, this, [this, control] {
                    m_watched.remove(control);
                    m_chosen.remove(control);
                });
            }
        }
    }

    QWidget *m_window; // the parent of this object
    QSet<const QWidget *> m_watched;
    QSet<const QWidget *> m_chosen; // the controls shown at the last choice
    bool m_pending = false;
};

MnemonicKeeper *Keeper_Of(const QWidget *window) {
    if (window == nullptr)
        return nullptr;
    for (QObject *child : window->children()) {
        if (child->objectName() == QLatin1String(kKeeperName))
            return static_cast<MnemonicKeeper *>(child);
    }
    return nullptr;
}

} // namespace

void Give_Mnemonics(QWidget *window) {
    if (window == nullptr || Keeper_Of(window) != nullptr)
        return;
    new MnemonicKeeper(window);
}

void Refresh_Mnemonics(QWidget *window) {
    if (MnemonicKeeper *keeper = Keeper_Of(window); keeper != nullptr && window->isVisible())
        keeper->Assign(true);
}

QString Marked_Caption(QWidget *control, const QString &shown) {
    const QVariant kept = control->property(kKeyProperty);
    if (!kept.isValid())
        return shown;
    const QChar key = kept.value<QChar>();
    const QString marked = Marked(shown, key);
    // A new caption without the key (another language, another state), or a caption that had
    // none: the window chooses again.
    if (key.isNull() || Mnemonic_Key(marked) != key)
        if (MnemonicKeeper *keeper = Keeper_Of(control->window()))
            keeper->Request();
    return marked;
}

QString Without_Mnemonic(const QString &text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (text[k] != kMark) {
            plain += text[k];
            continue;
        }
        if (k + 1 < text.size() && text[k + 1] == kMark) {
            plain += kMark;
            ++k;
        }
    }
    return plain;
}

QChar Mnemonic_Key(const QString &text) {
    for (qsizetype k = 0; k + 1 < text.size(); ++k) {
        if (text[k] != kMark)
            continue;
        if (text[k + 1] != kMark)
            return text[k + 1].toUpper();
        ++k;
    }
    return {};
}

std::vector<QWidget *> Mnemonic_Controls(QWidget *window) {
    // Tab order: a label goes where its field goes.
    QHash<const QWidget *, int> tab_place;
    int place = 0;
    for (QWidget *w = window->nextInFocusChain(); w != nullptr && w != window && place < INT_MAX;
         w = w->nextInFocusChain()) {
        if (tab_place.contains(w))
            break;
        tab_place.insert(w, place++);
    }
    struct Entry {
        QWidget *control;
        bool push_button;
        int place;
    };
    std::vector<Entry> entries;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->window() != window || !control->isVisibleTo(window))
            continue;
        const QWidget *stands_for = control;
        if (const auto *label = qobject_cast<const QLabel *>(control)) {
            if (label->buddy() == nullptr || Is_Rich(label))
                continue;
            stands_for = label->buddy();
        } else if (qobject_cast<const QAbstractButton *>(control) == nullptr) {
            continue;
        }
        if (Plain_Caption(control).trimmed().isEmpty())
            continue;
        entries.push_back({control, qobject_cast<const QPushButton *>(control) != nullptr,
                           tab_place.value(stands_for, INT_MAX)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.push_button != b.push_button)
            return a.push_button;
        return a.place < b.place;
    });
    std::vector<QWidget *> controls;
    controls.reserve(entries.size());
    for (const Entry &entry : entries)
        controls.push_back(entry.control);
    return controls;
}

QString Mnemonic_Caption(const QWidget *control) {
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

} // namespace gx
