#include "widgets/fitted_text.h"

#include "widgets/mnemonics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

#include <algorithm>
#include <optional>

namespace gx {

namespace {

// Space kept between a grown control and the next one on its line.
constexpr int kGrowthGap = 4;
constexpr QChar kEllipsis(0x2026);

// The caption Set_Fitted_Text gave a control, kept beside it (a child object) so that it can be
// fitted again when the window's code gives the control another width or font.
class FittedCaption : public QObject {
public:
    explicit FittedCaption(QWidget *control) : QObject(control), m_control(control) {
        control->installEventFilter(this);
        // The room to the parent's edge changes with the parent's width.
        if (QWidget *parent = control->parentWidget())
            parent->installEventFilter(this);
    }
    void Set(const QString &text, const QString &hint) {
        m_needed = -1;
        m_text = text;
        m_hint = hint;
        Fit();
    }
    const QString &Text() const { return m_text; }
    const QString &Shown() const { return m_shown; }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Fit();
    void Show(const QString &shown, bool elided);

    QWidget *m_control; // the parent of this object
    QString m_text;
    QString m_hint;
    QString m_shown; // the caption as last shown (elided, in lines), without a mnemonic mark
    int m_design_width = -1; // the width the window's code gave the control
    int m_fitted_width = -1; // the width Fit gave it
    int m_design_height = -1;
    int m_fitted_height = -1;
    int m_design_top = -1;
    int m_fitted_top = -1;
    // The width the whole caption needs, measured again when the caption, the font or the
    // style changes: every resize of the control or its parent fits the caption again, and
    // measuring shapes the text.
    int m_needed = -1;
};

FittedCaption *Caption_Of(const QWidget *control) {
    for (QObject *child : control->children()) {
        if (auto *caption = dynamic_cast<FittedCaption *>(child))
            return caption;
    }
    return nullptr;
}

// Width of the widest line of `text`.
int Text_Advance(const QFontMetrics &metrics, const QString &text) {
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

bool Layout_Holds(const QLayout *layout, const QWidget *control) {
    for (int k = 0; k < layout->count(); ++k) {
        QLayoutItem *item = layout->itemAt(k);
        if (item->widget() == control)
            return true;
        if (item->layout() != nullptr && Layout_Holds(item->layout(), control))
            return true;
    }
    return false;
}

// Controls whose text starts at their left edge: they can take more room to their right.
bool Grows_Right(const QWidget *control) {
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        const Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
        return !label->wordWrap() && (horizontal == 0 || horizontal == Qt::AlignLeft);
    }
    return qobject_cast<const QCheckBox *>(control) != nullptr ||
           qobject_cast<const QRadioButton *>(control) != nullptr;
}

// The right edge (exclusive) up to which a control standing at `place` may grow: 4 pixels
// before the next control on its line (hidden ones included: they may show later), inside a
// frame it stands on, and inside its parent by its own left margin.
int Growth_Limit(const QWidget *control, const QRect &place) {
    const QWidget *parent = control->parentWidget();
    if (parent == nullptr)
        return place.right() + 1;
    int limit = parent->width() - std::max(kGrowthGap, place.left());
    for (const QObject *child : parent->children()) {
        const auto *sibling = qobject_cast<const QWidget *>(child);
        if (sibling == nullptr || sibling == control || sibling->isWindow())
            continue;
        if (sibling->isHidden() && !sibling->testAttribute(Qt::WA_Resized))
            continue; // never placed: it stands nowhere yet
        const QRect other = sibling->geometry();
        if (other.isEmpty() || other.bottom() < place.top() || other.top() > place.bottom())
            continue;
        if (other.contains(place))
            limit = std::min(limit, other.right() + 1 - kGrowthGap);
        else if (other.left() > place.right())
            limit = std::min(limit, other.left() - kGrowthGap);
    }
    return limit;
}

// `text` elided at its end so that the style's width for it fits `room`.
QString Elided(const QWidget *control, const QString &text, int room) {
    const QFontMetrics metrics = control->fontMetrics();
    int target = Text_Advance(metrics, text) - (Caption_Width(control, text) - room);
    QString shown = metrics.elidedText(text, Qt::ElideRight, std::max(0, target));
    while (target > 0 && Caption_Width(control, shown) > room) {
        --target;
        shown = metrics.elidedText(text, Qt::ElideRight, target);
    }
    return shown;
}

// `text` broken at a blank into two lines for a control tall enough for them: the longest
// first line that fits `room`, then the rest, elided if even that line is too long. Nothing
// when no first line fits.
std::optional<QString> Two_Lines(const QWidget *control, const QString &text, int room) {
    for (qsizetype at = text.lastIndexOf(QLatin1Char(' ')); at > 0;
         at = text.lastIndexOf(QLatin1Char(' '), at - 1)) {
        const QString first = text.left(at).trimmed();
        if (first.isEmpty() || Caption_Width(control, first) > room)
            continue;
        const QString rest = text.mid(at + 1).trimmed();
        return first + QLatin1Char('\n') + Elided(control, rest, room);
    }
    return std::nullopt;
}

QString Tooltip(const QString &text, const QString &hint, bool elided) {
    if (!elided)
        return hint;
    return hint.isEmpty() ? text : text + "\n" + hint;
}

bool FittedCaption::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_control) {
        if (event->type() == QEvent::Resize && watched == m_control->parentWidget())
            Fit();
        return false;
    }
    switch (event->type()) {
    case QEvent::Resize: {
        // A size this caption did not choose comes from the window's code: the new design.
        const bool new_width = m_control->width() != m_fitted_width;
        const bool new_height = m_control->height() != m_fitted_height;
        if (new_width)
            m_design_width = m_control->width();
        if (new_height)
            m_design_height = m_control->height();
        if (new_width || new_height)
            Fit();
        break;
    }
    case QEvent::Move:
        // A place this caption did not choose comes from the window's code.
        if (m_control->y() != m_fitted_top) {
            m_design_top = m_control->y();
            Fit();
        }
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        m_needed = -1;
        Fit();
        break;
    default:
        break;
    }
    return false;
}

void FittedCaption::Show(const QString &shown, bool elided) {
    m_shown = shown;
    if (auto *label = qobject_cast<QLabel *>(m_control))
        label->setText(Marked_Caption(m_control, shown));
    else if (auto *button = qobject_cast<QAbstractButton *>(m_control))
        button->setText(Marked_Caption(m_control, shown));
    m_control->setToolTip(Tooltip(m_text, m_hint, elided));
}

void FittedCaption::Fit() {
    // Placed by a layout (it makes the control as wide as the text), or not placed yet (the
    // placing fits it): the text as it is.
    if (Placed_By_Layout(m_control) || !m_control->testAttribute(Qt::WA_Resized)) {
        Show(m_text, false);
        return;
    }
    if (m_design_width < 0)
        m_design_width = m_control->width();
    QRect place = m_control->geometry();
    place.setWidth(m_design_width);
    if (m_needed < 0)
        m_needed = Caption_Width(m_control, m_text);
    const int needed = m_needed;
    int width = m_design_width;
    if (needed > width && Grows_Right(m_control))
        width = std::max(width, std::min(needed, Growth_Limit(m_control, place) - place.left()));
    m_fitted_width = width;
    // A one-line caption of fixed place is as high as a line of its font at least: a larger
    // desktop font grows it by as much above as below, so that it keeps its middle beside the
    // field it names and its distance to the controls above and below.
    if (m_design_height < 0)
        m_design_height = m_control->height();
    if (m_design_top < 0)
        m_design_top = m_control->y();
    int height = m_design_height;
    if (Grows_Right(m_control) && !m_text.contains(QLatin1Char('\n')))
        height = std::max(height, m_control->fontMetrics().height() + m_control->height() -
                                      m_control->contentsRect().height());
    const int top = std::max(0, m_design_top - (height - m_design_height) / 2);
    m_fitted_height = height;
    m_fitted_top = top;
    if (m_control->geometry() != QRect(m_control->x(), top, width, height))
        m_control->setGeometry(m_control->x(), top, width, height);

    int room = width;
    if (const QWidget *parent = m_control->parentWidget(); parent != nullptr)
        room = std::min(room, parent->width() - std::max(0, place.left()));
    if (needed <= room) {
        Show(m_text, false);
        return;
    }
    if (Caption_Lines(m_control) >= 2 && !m_text.contains(QLatin1Char('\n'))) {
        if (const std::optional<QString> lines = Two_Lines(m_control, m_text, room)) {
            Show(*lines, lines->contains(kEllipsis));
            return;
        }
    }
    const QString shown = Elided(m_control, m_text, room);
    Show(shown, shown != m_text);
}

void Fit_Caption(QWidget *control, const QString &text, const QString &hint) {
    FittedCaption *caption = Caption_Of(control);
    if (caption == nullptr)
        caption = new FittedCaption(control);
    caption->Set(text, hint);
}

} // namespace

bool Placed_By_Layout(const QWidget *control) {
    const QWidget *parent = control->parentWidget();
    return parent != nullptr && parent->layout() != nullptr &&
           Layout_Holds(parent->layout(), control);
}

int Caption_Width(const QWidget *control, const QString &text) {
    const QFontMetrics metrics = control->fontMetrics();
    const QStyle *style = control->style();
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        // As QLabel's size hint: the frame, the margins and the indent on the aligned side.
        int extra = label->width() - label->contentsRect().width() + 2 * label->margin();
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        if ((label->alignment() & (Qt::AlignLeft | Qt::AlignRight)) != 0)
            extra += indent;
        return Text_Advance(metrics, text) + extra;
    }
    const auto *button = qobject_cast<const QAbstractButton *>(control);
    if (button == nullptr)
        return Text_Advance(metrics, text);
    QStyleOptionButton option;
    option.initFrom(button);
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QSize contents =
        style->itemTextRect(metrics, QRect(), Qt::TextShowMnemonic, false, text).size();
    if (!option.icon.isNull())
        contents = QSize(contents.width() + option.iconSize.width() + 4,
                         std::max(contents.height(), option.iconSize.height()));
    const bool radio = qobject_cast<const QRadioButton *>(button) != nullptr;
    if (radio || qobject_cast<const QCheckBox *>(button) != nullptr) {
        option.text = text;
        return style
            ->sizeFromContents(radio ? QStyle::CT_RadioButton : QStyle::CT_CheckBox, &option,
                               contents, button)
            .width();
    }
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        // The caption is left out of the option: it would bring the style's minimum width.
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        contents.setWidth(metrics.size(Qt::TextShowMnemonic, text).width() +
                          (option.icon.isNull() ? 0 : option.iconSize.width() + 4));
        option.rect.setSize(contents);
        return style->sizeFromContents(QStyle::CT_PushButton, &option, contents, button).width();
    }
    // Other buttons (tool buttons): their size hint, with this text in place of theirs (the
    // mark of a mnemonic takes no room).
    return button->sizeHint().width() - Text_Advance(metrics, Without_Mnemonic(button->text())) +
           Text_Advance(metrics, text);
}

int Caption_Lines(const QWidget *control) {
    const auto *button = qobject_cast<const QPushButton *>(control);
    if (button == nullptr)
        return 1;
    // The style's height for a caption of two lines, as a push button's size hint has it.
    QStyleOptionButton option;
    option.initFrom(button);
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QSize contents = button->fontMetrics().size(Qt::TextShowMnemonic, QStringLiteral("X\nX"));
    if (!option.icon.isNull())
        contents.setHeight(std::max(contents.height(), option.iconSize.height()));
    const int height = button->style()
                           ->sizeFromContents(QStyle::CT_PushButton, &option, contents, button)
                           .height();
    return height <= button->height() ? 2 : 1;
}

QString Fitted_Full_Text(const QWidget *control) {
    if (const FittedCaption *caption = Caption_Of(control))
        return caption->Text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    return {};
}

QString Fitted_Shown_Text(const QWidget *control) {
    const FittedCaption *caption = Caption_Of(control);
    return caption != nullptr ? caption->Shown() : QString();
}

bool Is_Fitted(const QWidget *control) {
    return Caption_Of(control) != nullptr;
}

void Set_Fitted_Text(QAbstractButton *button, const QString &text, const QString &hint) {
    Fit_Caption(button, text, hint);
}

void Set_Fitted_Text(QLabel *label, const QString &text, const QString &hint) {
    if (label->wordWrap()) {
        // A wrapping label takes its lines from its width and height.
        label->setText(text);
        label->setToolTip(hint);
        return;
    }
    Fit_Caption(label, text, hint);
}

void Set_Fitted_Tab_Text(QTabWidget *tabs, int index, const QString &text) {
    tabs->setElideMode(Qt::ElideRight);
    tabs->setUsesScrollButtons(false);
    tabs->setTabText(index, text);
    tabs->setTabToolTip(index, text);
}

} // namespace gx
