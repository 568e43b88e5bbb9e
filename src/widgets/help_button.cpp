#include "widgets/help_button.h"

#include "widgets/enter_presses_button.h"
#include "widgets/fitted_text.h"
#include "widgets/qt_text.h"

#include <QBoxLayout>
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

// The window's own closing buttons (not those of a window inside it), in row order.
std::vector<QPushButton *> Closing_Buttons(QWidget *window) {
    std::vector<QPushButton *> found;
    for (const char *name : kClosingButtons)
        for (QPushButton *button : window->findChildren<QPushButton *>(name))
            if (button->window() == window) {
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

void Place_Help(QPushButton *help, const std::vector<QPushButton *> &closing) {
    QWidget *window = help->window();
    for (auto it = closing.rbegin(); it != closing.rend(); ++it)
        if (auto [layout, at] = Layout_Of(window, *it); layout != nullptr) {
            layout->insertWidget(at + 1, help);
            return;
        }
    // Buttons at fixed places: the same size, left of the first with the same gap as a row
    // of buttons keeps.
    const QRect first = closing.front()->geometry();
    help->setParent(closing.front()->parentWidget());
    constexpr int kGap = 8;
    help->setGeometry(first.left() - first.width() - kGap, first.top(), first.width(),
                      first.height());
}

} // namespace

void Add_Help_Key(QWidget *window, std::function<void()> open) {
    auto *key = new QShortcut(QKeySequence::HelpContents, window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, std::move(open));
}

QPushButton *Add_Help(QWidget *window, std::function<void()> open) {
    Add_Help_Key(window, open);
    const std::vector<QPushButton *> closing = Closing_Buttons(window);
    if (closing.empty())
        return nullptr;
    auto *help = new QPushButton(window);
    help->setObjectName(kHelpButton);
    help->setAutoDefault(false);
    Enter_Presses_Button(help);
    Place_Help(help, closing);
    QObject::connect(help, &QPushButton::clicked, window, std::move(open));
    Set_Help_Texts(window);
    help->show();
    return help;
}

void Set_Help_Texts(QWidget *window) {
    for (QPushButton *help : window->findChildren<QPushButton *>(kHelpButton))
        if (help->window() == window)
            Set_Fitted_Text(help, QText(kHelpCaption), QText(kHelpHint));
}

} // namespace gx
