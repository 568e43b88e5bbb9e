#include "widgets/help_button.h"

#include "widgets/enter_presses_button.h"
#include "widgets/fitted_text.h"
#include "widgets/qt_text.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

#include <array>
#include <utility>
#include <vector>

namespace gx {

namespace {

constexpr int kHelpCaption = 1809;
constexpr int kHelpHint = 1810;
constexpr const char *kHelpButton = "Btn_Help";
// The buttons that close a window, in the order they stand in its row.
constexpr std::array<const char *, 3> kClosingButtons = {"Btn_OK", "Btn_Cancel", "Btn_Close"};

// The window's own closing buttons (not those of a window inside it), in row order; without
// them its default button (the one Enter presses, which closes a window such as About).
std::vector<QPushButton *> Closing_Buttons(QWidget *window) {
    std::vector<QPushButton *> found;
    for (const char *name : kClosingButtons)
        for (QPushButton *button : window->findChildren<QPushButton *>(name))
            if (button->window() == window) {
                found.push_back(button);
                break;
            }
    if (found.empty())
        for (QPushButton *button : window->findChildren<QPushButton *>())
            if (button->window() == window && button->isDefault()) {
                found.push_back(button);
                break;
            }
    return found;
}

// The box layout that places `button` and its index there, or null.
std::pair<QBoxLayout *, int> Layout_Of(QWidget *window, QWidget *button) {
    for (QBoxLayout *layout : window->findChildren<QBoxLayout *>())
        if (const int at = layout->indexOf(button); at >= 0)
            return {layout, at};
    return {nullptr, -1};
}

// Keeps a Help button beside a window's closing buttons that stand at fixed places: left of
// the first of them, as large and with the gap a row of buttons keeps, again whenever that
// button moves or the window is shown (its code places its buttons then). Where that place is
// taken by another control, the window keeps F1 alone.
class FixedHelpPlace : public QObject {
public:
    FixedHelpPlace(QPushButton *help, QPushButton *first)
        : QObject(help), m_help(help), m_first(first) {
        first->installEventFilter(this);
        help->window()->installEventFilter(this);
        Place();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            Place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Place() {
        constexpr int kGap = 8;
        const QRect first = m_first->geometry();
        const QRect place(first.left() - first.width() - kGap, first.top(), first.width(),
                          first.height());
        m_help->setGeometry(place);
        bool free = place.left() >= 0;
        for (QWidget *other : m_help->parentWidget()->findChildren<QWidget *>(
                 Qt::FindDirectChildrenOnly))
            if (other != m_help && !other->isHidden() && other->geometry().intersects(place))
                free = false;
        m_help->setVisible(free);
    }

    QPushButton *m_help;  // not owned: the parent
    QPushButton *m_first; // not owned: a sibling
};

void Place_Help(QPushButton *help, const std::vector<QPushButton *> &closing) {
    QWidget *window = help->window();
    for (auto it = closing.rbegin(); it != closing.rend(); ++it)
        if (auto [layout, at] = Layout_Of(window, *it); layout != nullptr) {
            layout->insertWidget(at + 1, help);
            help->show();
            return;
        }
    help->setParent(closing.front()->parentWidget());
    new FixedHelpPlace(help, closing.front());
}

} // namespace

void Add_Help_Key(QWidget *window, std::function<void()> open) {
    auto *key = new QShortcut(QKeySequence::HelpContents, window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, std::move(open));
}

namespace {

QPushButton *Make_Help_Button(QWidget *window, const std::vector<QPushButton *> &closing,
                              std::function<void()> open) {
    auto *help = new QPushButton(window);
    help->setObjectName(kHelpButton);
    help->setAutoDefault(false);
    Enter_Presses_Button(help);
    Place_Help(help, closing);
    QObject::connect(help, &QPushButton::clicked, window, std::move(open));
    Set_Help_Texts(window);
    return help;
}

// Gives a window whose controls are made at its first show (DeferredDialog) its Help button
// then: its show event comes once they are there.
class HelpAtFirstShow : public QObject {
public:
    HelpAtFirstShow(QWidget *window, std::function<void()> open)
        : QObject(window), m_open(std::move(open)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto *window = static_cast<QWidget *>(watched);
        window->removeEventFilter(this);
        if (const std::vector<QPushButton *> closing = Closing_Buttons(window); !closing.empty())
            Make_Help_Button(window, closing, std::move(m_open));
        deleteLater();
        return false;
    }

private:
    std::function<void()> m_open;
};

} // namespace

QPushButton *Add_Help(QWidget *window, std::function<void()> open) {
    Add_Help_Key(window, open);
    const std::vector<QPushButton *> closing = Closing_Buttons(window);
    if (closing.empty()) {
        new HelpAtFirstShow(window, std::move(open));
        return nullptr;
    }
    return Make_Help_Button(window, closing, std::move(open));
}

void Set_Help_Texts(QWidget *window) {
    for (QPushButton *help : window->findChildren<QPushButton *>(kHelpButton))
        if (help->window() == window)
            Set_Fitted_Text(help, QText(kHelpCaption), QText(kHelpHint));
}

} // namespace gx
