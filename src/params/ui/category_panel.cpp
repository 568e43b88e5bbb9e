/*
 * Provides a collapsible panel: a bold tool-button header over a body widget that holds the
 * controls. A click on the header flips m_collapsed through setCollapsed. That hides or shows the
 * body, resizes the panel to either the header height or the expanded height, tells accessibility
 * the state changed and emits collapsedChanged. resizeEvent keeps the header and body geometry in
 * line with the panel's width. An accessibility factory, installed once, gives each header an
 * interface that reports the expanded or collapsed state and exposes a press action.
 */
#include "params/ui/category_panel.h"

#include "widgets/fitted_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QToolButton>

namespace gx {

namespace {

constexpr int kHeaderHeight = 24;

// The header of a panel: Enter opens or closes the panel as a click does (a tool button
// leaves Enter to the window, whose default button would save and close it).
class CategoryHeader : public QToolButton {
public:
    explicit CategoryHeader(CategoryPanel *panel) : QToolButton(panel), m_panel(panel) {}
    CategoryPanel *Panel() const { return m_panel; }

protected:
    void keyPressEvent(QKeyEvent *event) override {
        const int key = event->key();
        // Return and Enter, bare or from the keypad, act as a click. With any other modifier, such
        // as Ctrl+Enter, the key goes on to the base class and so to the window.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            click();
            return;
        }
        QToolButton::keyPressEvent(event);
    }

private:
    CategoryPanel *m_panel; // the parent of this button
};

// What a screen reader hears of a header: a button named by the panel's whole caption that
// can be expanded and is expanded or collapsed.
class CategoryHeaderAccessible : public QAccessibleWidget {
public:
    explicit CategoryHeaderAccessible(CategoryHeader *header)
        : QAccessibleWidget(header, QAccessible::Button), m_header(header) {}

    QString text(QAccessible::Text t) const override {
        // An explicit accessible name wins. Otherwise the full caption is given, even when the
        // visible text is elided to fit.
        if (t == QAccessible::Name && m_header->accessibleName().isEmpty())
            return Fitted_Full_Text(m_header);
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        const bool collapsed = m_header->Panel()->isCollapsed();
        state.expanded = !collapsed;
        state.collapsed = collapsed;
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        if (action == pressAction()) {
            m_header->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    CategoryHeader *m_header; // the widget this interface describes
};

// Qt calls the factory for every widget that needs an interface. Returning null for anything that
// is not a CategoryHeader leaves those objects to Qt's default interfaces.
QAccessibleInterface *Category_Header_Accessible(const QString &class_name, QObject *object) {
    Q_UNUSED(class_name);
    auto *header = dynamic_cast<CategoryHeader *>(object);
    return header != nullptr ? new CategoryHeaderAccessible(header) : nullptr;
}

} // namespace

CategoryPanel::CategoryPanel(QWidget *parent) : QWidget(parent) {
    // The function-local static runs the lambda once per process, so the factory is installed by
    // the first panel and never again.
    static const bool factory_installed = [] {
        QAccessible::installFactory(Category_Header_Accessible);
        return true;
    }();
    Q_UNUSED(factory_installed);
    auto *header = new CategoryHeader(this);
    m_header = header;
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setAutoRaise(false);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    m_header->setFocusPolicy(Qt::TabFocus);
    m_body = new QWidget(this);
    // The body starts with zero height. resizeEvent sizes it from m_expanded_height once the panel
    // is resized.
    m_body->setGeometry(0, kHeaderHeight, width(), 0);
    connect(m_header, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
    // A new panel is only as tall as its header until setExpandedHeight is given the real height.
    m_expanded_height = kHeaderHeight;
    Apply_Height();
}

QString CategoryPanel::caption() const {
    return Fitted_Full_Text(m_header);
}

void CategoryPanel::setCaption(const QString &caption) {
    Set_Fitted_Text(m_header, caption);
}

int CategoryPanel::headerHeight() const {
    return kHeaderHeight;
}

void CategoryPanel::setExpandedHeight(int height) {
    // Clamped so that an expanded panel never becomes shorter than its header. For example, 10
    // becomes 24.
    m_expanded_height = std::max(height, kHeaderHeight);
    Apply_Height();
}

void CategoryPanel::setCollapsed(bool collapsed) {
    // Setting the same state again returns early, so no signal is sent and the group does not
    // restack.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_header->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    m_body->setVisible(!collapsed);
    Apply_Height();
    // Both flags are set in the change mask, because each of them flips.
    QAccessible::State change;
    change.expanded = true;
    change.collapsed = true;
    QAccessibleStateChangeEvent told(m_header, change);
    QAccessible::updateAccessibility(&told);
    emit collapsedChanged(collapsed);
}

void CategoryPanel::Apply_Height() {
    // Only the height changes. The resize triggers resizeEvent, which lays out the header and body
    // again.
    resize(width(), m_collapsed ? kHeaderHeight : m_expanded_height);
}

void CategoryPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    // The body keeps its expanded size even while collapsed, where it is hidden. A height below
    // the header's gives a body of 0 rather than a negative one.
    m_body->setGeometry(0, kHeaderHeight, width(), std::max(0, m_expanded_height - kHeaderHeight));
}

} // namespace gx
