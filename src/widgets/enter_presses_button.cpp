#include "widgets/enter_presses_button.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace gx {

namespace {

constexpr auto kFilterName = "Enter_Presses_Button";

// Watches the button it is a child of.
class EnterPress : public QObject {
public:
    explicit EnterPress(QAbstractButton *button) : QObject(button), m_button(button) {
        setObjectName(kFilterName);
        button->installEventFilter(this);
    }

private:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_button || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (m_button->isEnabled())
            m_button->click();
        return true; // never the window's: it would fire its default button
    }

    QAbstractButton *m_button; // the parent of this object
};

} // namespace

void Enter_Presses_Button(QAbstractButton *button) {
    if (button == nullptr ||
        button->findChild<QObject *>(kFilterName, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    new EnterPress(button);
}

} // namespace gx
