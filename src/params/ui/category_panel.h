#pragma once

#include <QWidget>

class QToolButton;

namespace gx {

// A collapsible panel of a panel group: a header button showing the panel's caption and an
// arrow, and a body holding the controls at fixed positions. Collapsing hides the body; the
// group restacks its panels on `collapsedChanged`. A click, Enter or Space on the header opens
// or closes the panel (Enter never reaches the window's default button), and the header tells
// assistive technology whether its panel is expanded or collapsed.
class CategoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit CategoryPanel(QWidget *parent);

    QWidget *body() const { return m_body; }
    QToolButton *headerButton() const { return m_header; }
    QString caption() const;
    void setCaption(const QString &caption);
    int headerHeight() const;

    // Height of the expanded panel, header included (the height rule sets it).
    void setExpandedHeight(int height);
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

signals:
    void collapsedChanged(bool collapsed);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Apply_Height();

    QToolButton *m_header = nullptr;
    QWidget *m_body = nullptr;
    int m_expanded_height = 0;
    bool m_collapsed = false;
};

} // namespace gx
