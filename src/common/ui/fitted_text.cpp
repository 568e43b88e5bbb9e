/*
 * Elides the end of a caption that does not fit its button or label and moves the full text into
 * the tooltip. For buttons, the width left for text is estimated from the style's metrics; for
 * labels it comes from the contents rect less margin and indent. Both cases share one tooltip
 * rule: only the hint when the text fits, otherwise the full text followed by the hint.
 */
#include "common/ui/fitted_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace gx {

namespace {

// Width left for the text of a button: its width less the icon or the check indicator and
// the margins the style draws around them.
int Text_Width(const QAbstractButton &button) {
    const QStyle *style = button.style();
    // The default is the button margin on both sides plus 4 pixels. Check boxes and radio buttons
    // replace it with their indicator width and label spacing, and other buttons with an icon add
    // the icon's width.
    int used = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) + 4;
    if (qobject_cast<const QCheckBox *>(&button) != nullptr) {
        used = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button) + 2;
    } else if (qobject_cast<const QRadioButton *>(&button) != nullptr) {
        used = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button) + 2;
    } else if (!button.icon().isNull()) {
        used += button.iconSize().width() + 4;
    }
    // The result can be negative for a narrow button, so callers clamp it at 0.
    return button.width() - used;
}

QString Tooltip(const QString &text, const QString &hint, bool elided) {
    if (!elided)
        return hint;
    // When the text is elided, the full text comes first and the hint follows on its own line if
    // there is one.
    return hint.isEmpty() ? text : text + "\n" + hint;
}

} // namespace

void Set_Fitted_Text(QAbstractButton *button, const QString &text, const QString &hint) {
    const QString shown =
        button->fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, Text_Width(*button)));
    button->setText(shown);
    button->setToolTip(Tooltip(text, hint, shown != text));
}

void Set_Fitted_Text(QLabel *label, const QString &text, const QString &hint) {
    // A wrapping label shows the whole text, so the tooltip is only the hint.
    if (label->wordWrap()) {
        label->setText(text);
        label->setToolTip(hint);
        return;
    }
    // An indent of -1 is clamped to 0. For example, a contents width of 200 with margin 4 and
    // indent 0 leaves 192 pixels for the text.
    const int width =
        label->contentsRect().width() - 2 * label->margin() - 2 * std::max(0, label->indent());
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, width));
    label->setText(shown);
    label->setToolTip(Tooltip(text, hint, shown != text));
}

} // namespace gx
