#include "params/ui/category_panel.h"

#include "widgets/fitted_text.h"

#include <QToolButton>

namespace gx {

namespace {
constexpr int kHeaderHeight = 24;
}

CategoryPanel::CategoryPanel(QWidget *parent) : QWidget(parent) {
    m_header = new QToolButton(this);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setAutoRaise(false);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    m_header->setFocusPolicy(Qt::TabFocus);
    m_body = new QWidget(this);
    m_body->setGeometry(0, kHeaderHeight, width(), 0);
    connect(m_header, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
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
    m_expanded_height = std::max(height, kHeaderHeight);
    Apply_Height();
}

void CategoryPanel::setCollapsed(bool collapsed) {
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_header->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    m_body->setVisible(!collapsed);
    Apply_Height();
    emit collapsedChanged(collapsed);
}

void CategoryPanel::Apply_Height() {
    resize(width(), m_collapsed ? kHeaderHeight : m_expanded_height);
}

void CategoryPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    m_body->setGeometry(0, kHeaderHeight, width(), std::max(0, m_expanded_height - kHeaderHeight));
}

} // namespace gx
