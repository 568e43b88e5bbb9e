/*
 * Accessibility checks for tests that walk a window's widgets and its accessibility tree,
 * returning one readable line per problem; an empty list means the window passes. Window_Checks
 * pairs each check with a title. Every check takes the window alone and keeps no state between
 * calls. Most checks only read the widgets. The Enter and Ctrl+Tab checks send real key presses to
 * visible controls, so they need a shown window, and they put back the check state, signal
 * blocking and focus they change. Problem lines name controls through Control_Name, so a control
 * without an object name is still found by its named ancestor.
 */
#include "accessibility/ui/accessibility_audit.h"

#include "common/colour_contrast.h"
#include "languages/ui/window_fit.h"
#include "widgets/mnemonics.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <map>

namespace gx::test {

namespace {

// Roles the user operates. Collect_Unnamed requires an accessible name for each of these; other
// roles may stay unnamed.
bool Is_Interactive(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ScrollBar:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::HotkeyField:
        return true;
    default:
        return false;
    }
}

// Views whose children are items: the view is named, its items are tested on their own.
bool Holds_Items(QAccessible::Role role) {
    // Collect_Unnamed judges a view with one of these roles but does not descend into its
    // children.
    return role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree ||
           role == QAccessible::ComboBox;
}

QString Role_Name(QAccessible::Role role) {
    const char *key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    // A role value with no enum key is printed as its number.
    return key != nullptr ? QString(key) : QString::number(role);
}

// The object name of `object`, or its nearest named ancestor's followed by its class.
QString Control_Name(const QObject *object) {
    // Example: an unnamed QLineEdit whose nearest named ancestor is E_Find reads
    // "E_Find/QLineEdit". Ancestors whose names begin with qt_ are passed over.
    if (object == nullptr)
        return "(no object)";
    if (!object->objectName().isEmpty())
        return object->objectName();
    QString path = object->metaObject()->className();
    for (const QObject *up = object->parent(); up != nullptr; up = up->parent()) {
        if (!up->objectName().isEmpty() && !up->objectName().startsWith("qt_"))
            return up->objectName() + "/" + path;
    }
    return path;
}

QString Describe(QAccessibleInterface *iface) {
    // This is the form every problem line uses to name a control: the name, then the role in
    // parentheses.
    return Control_Name(iface->object()) + " (" + Role_Name(iface->role()) + ")";
}

// Walks the accessibility tree depth first and skips invisible children together with everything
// under them. Any interactive child whose name is blank after trimming is recorded, so a name of
// only spaces counts as none.
void Collect_Unnamed(QAccessibleInterface *iface, QStringList &problems) {
    for (int k = 0; k < iface->childCount(); ++k) {
        QAccessibleInterface *child = iface->child(k);
        if (child == nullptr || child->state().invisible)
            continue;
        const QAccessible::Role role = child->role();
        if (Is_Interactive(role) && child->text(QAccessible::Name).trimmed().isEmpty())
            problems << Describe(child) + " has no accessible name";
        // The children of an item view or drop-down are its items, which are not descended into;
        // the view itself was judged just above.
        if (!Holds_Items(role))
            Collect_Unnamed(child, problems);
    }
}

QString Accessible_Name(QWidget *widget) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    // A widget without an accessible interface gets an empty name and so counts as unnamed.
    return iface != nullptr ? iface->text(QAccessible::Name).trimmed() : QString();
}

// Without the blanks, colon and ellipsis a caption ends with, lower case.
QString Comparable(QString text) {
    // Example: "  File name: " simplifies to "File name:", loses the colon and becomes "file
    // name"; "Open…" and "Open..." both become "open". Only the end is cut, so a colon inside the
    // text stays.
    text = text.simplified();
    while (!text.isEmpty() && (text.endsWith(':') || text.endsWith(QChar(0x2026)) ||
                               text.endsWith(' ') || text.endsWith('.')))
        text.chop(1);
    return text.toLower();
}

// Every caption the user sees in `window`: labels, buttons, group titles, tabs, placeholders.
QStringList Shown_Captions(QWidget *window) {
    QStringList captions;
    // findChildren reaches widgets at any depth. Only widgets visible now count, so a caption on a
    // hidden page names nothing.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (qobject_cast<QLabel *>(widget) != nullptr ||
            qobject_cast<QAbstractButton *>(widget) != nullptr ||
            qobject_cast<QGroupBox *>(widget) != nullptr)
            captions << Caption_Of(widget);
        // A placeholder is shown only while the edit is empty, so it counts only then.
        if (auto *edit = qobject_cast<QLineEdit *>(widget);
            edit != nullptr && edit->text().isEmpty())
            captions << edit->placeholderText();
        if (auto *bar = qobject_cast<QTabBar *>(widget)) {
            for (int k = 0; k < bar->count(); ++k)
                captions << bar->tabText(k).remove('&');
        }
    }
    QStringList comparable;
    for (const QString &caption : captions) {
        // Captions left blank are dropped, since an empty string is contained in every name and
        // would pass any focus stop.
        if (const QString c = Comparable(caption); !c.isEmpty())
            comparable << c;
    }
    return comparable;
}

// A part of a composite control (the edit field of a drop-down list or spin box) is reached
// through its owner, which is the stop that is judged.
bool Part_Of_Composite(const QWidget *widget, const QWidget *window) {
    // The walk stops at `window`, so a combo box or spin box that encloses the window does not
    // count.
    for (const QWidget *up = widget->parentWidget(); up != nullptr && up != window;
         up = up->parentWidget()) {
        if (qobject_cast<const QComboBox *>(up) != nullptr ||
            qobject_cast<const QAbstractSpinBox *>(up) != nullptr)
            return true;
    }
    return false;
}

// A control tied to a shown label (its buddy): a screen reader announces the label with it,
// as Qt names a drop-down list by its value and relates it to its label.
bool Labelled_By_Shown_Label(QWidget *widget) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    // Without an interface there are no relations, and the control is not labelled.
    if (iface == nullptr)
        return false;
    const auto labels = iface->relations(QAccessible::Label);
    return std::any_of(labels.begin(), labels.end(), [](const auto &relation) {
        // A related label counts only while it is visible and its name is not blank.
        return !relation.first->state().invisible &&
               !relation.first->text(QAccessible::Name).trimmed().isEmpty();
    });
}

Rgb Rgb_Of(const QColor &colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// The colour behind `control`: its parent's background.
QColor Background_Of(const QWidget *control) {
    // A control without a parent is measured against its own background.
    const QWidget *behind = control->parentWidget() != nullptr ? control->parentWidget() : control;
    return behind->palette().color(behind->backgroundRole());
}

bool Large_Text(const QFont &font) {
    const double points = font.pointSizeF();
    // Example: a bold 14-point label is large text, while a plain 16-point one is not. A font
    // sized in pixels reports a point size of -1 and counts as small.
    return points >= 18 || (font.bold() && points >= 14);
}

// The share of the solid pixels of `button`'s picture that stand 3:1 against `background`.
double Readable_Share(const QPushButton *button, const QColor &background) {
    // The icon is drawn at the button's icon size. Pixels with alpha below 200 are not counted,
    // and a picture with no solid pixel counts as fully readable.
    const QImage image =
        button->icon().pixmap(button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
    int solid = 0;
    int readable = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 200)
                continue;
            ++solid;
            if (Contrast_Ratio(Rgb_Of(QColor(pixel)), Rgb_Of(background)) >= kGraphicsContrast)
                ++readable;
        }
    return solid == 0 ? 1.0 : static_cast<double>(readable) / solid;
}

} // namespace

QStringList Colours_Below_Contrast(QWidget *window) {
    QStringList problems;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // isVisibleTo judges visibility as if the window were shown, so this check also works on a
        // window not shown yet. Disabled controls and child windows are left out.
        if (!control->isVisibleTo(window) || !control->isEnabled() || control->isWindow())
            continue;
        const QColor background = Background_Of(control);
        // Each colour below its ratio adds a line with the control, the colour, the background and
        // the ratio, given to two decimals.
        const auto below = [&](const char *what, const QColor &colour, double ratio) {
            const double got = Contrast_Ratio(Rgb_Of(colour), Rgb_Of(background));
            if (got < ratio)
                problems << control->objectName() + " " + what + " " + colour.name() + " on " +
                                background.name() + ": " + QString::number(got, 'f', 2) + ":1";
        };
        // Only labels with text, check boxes and radio buttons have their text colour judged.
        const bool captioned = (qobject_cast<QLabel *>(control) != nullptr &&
                                !static_cast<QLabel *>(control)->text().isEmpty()) ||
                               qobject_cast<QCheckBox *>(control) != nullptr ||
                               qobject_cast<QRadioButton *>(control) != nullptr;
        if (captioned) {
            // Example: a bold 14-point label needs kGraphicsContrast, while a plain 10-point one
            // needs kTextContrast.
            const double ratio = Large_Text(control->font()) ? kGraphicsContrast : kTextContrast;
            below("text", control->palette().color(control->foregroundRole()), ratio);
            const auto *label = qobject_cast<QLabel *>(control);
            // A label whose text contains "<a " shows a link, and its link colour is judged at the
            // text ratio whatever the font size.
            if (label != nullptr && label->text().contains(QLatin1String("<a ")))
                below("link", control->palette().color(QPalette::Link), kTextContrast);
        }
        const auto *button = qobject_cast<QPushButton *>(control);
        // A picture that is a button's only caption; a picture that takes no focus (the maker's
        // logo beside its link) is decoration.
        if (button != nullptr && button->isFlat() && button->text().isEmpty() &&
            !button->icon().isNull() && button->focusPolicy() != Qt::NoFocus) {
            const double share = Readable_Share(button, background);
            // Example: 40 readable of 50 solid pixels is 80 % and is reported; 45 of 50 is 90 %
            // and passes.
            if (share < 0.9)
                problems << control->objectName() +
                                " picture: " + QString::number(share * 100, 'f', 0) +
                                " % of its pixels stand 3:1 on " + background.name();
        }
    }
    return problems;
}

QStringList Unnamed_Controls(QWidget *window) {
    QStringList problems;
    // A window without an accessible interface gets no problems here; Window_Role_Problems reports
    // that case.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window))
        Collect_Unnamed(iface, problems);
    return problems;
}

QStringList Focus_Stops_Without_Visible_Name(QWidget *window) {
    QStringList problems;
    // The captions are gathered once; each focus stop's name is then compared with all of them.
    const QStringList captions = Shown_Captions(window);
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // A stop is judged only when it is visible, enabled and reached by Tab. A widget with a
        // focus proxy hands its focus on and is skipped, as are parts of composite controls.
        if (!widget->isVisible() || !widget->isEnabled() ||
            (widget->focusPolicy() & Qt::TabFocus) == 0 || widget->focusProxy() != nullptr ||
            Part_Of_Composite(widget, window))
            continue;
        const QString name = Comparable(Accessible_Name(widget));
        if (name.isEmpty()) {
            problems << Control_Name(widget) + " is a focus stop without a name";
            continue;
        }
        // The name passes when it contains any shown caption. Example: a button named "save file"
        // passes if "save" or "save file" is shown.
        const bool shown = std::any_of(captions.begin(), captions.end(),
                                       [&name](const QString &c) { return name.contains(c); });
        auto *button = qobject_cast<QAbstractButton *>(widget);
        // A picture button without text also passes when its name, made comparable, equals its
        // tooltip made comparable.
        const bool icon_with_hint = button != nullptr && button->text().isEmpty() &&
                                    !button->icon().isNull() &&
                                    Comparable(button->toolTip()) == name;
        if (!shown && !icon_with_hint && !Labelled_By_Shown_Label(widget))
            problems << Control_Name(widget) + " is a focus stop named \"" +
                            Accessible_Name(widget) + "\", a name shown nowhere in the window";
    }
    return problems;
}

QStringList Window_Role_Problems(QWidget *window) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
    if (iface == nullptr)
        return {Control_Name(window) + " has no accessible interface"};
    const QAccessible::Role role = iface->role();
    // Only the Window and Dialog roles pass; any other role is reported by its enum key.
    if (role == QAccessible::Window || role == QAccessible::Dialog)
        return {};
    return {Control_Name(window) + " presents itself as " + Role_Name(role) +
            ", not as a window or dialog"};
}

QStringList Mnemonic_Problems(QWidget *window) {
    // Each caption is kept with its control's name, so keys claimed more than once can be listed
    // by control.
    struct Caption {
        QString control;
        QString text; // as given, the mark included
    };
    std::vector<Caption> captions;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // Controls that belong to another window, or that are hidden, are skipped.
        if (control->window() != window || !control->isVisible())
            continue;
        QString text;
        // A button gives its text. A label gives its text only when it has a buddy and the text is
        // not rich text.
        if (const auto *button = qobject_cast<QAbstractButton *>(control))
            text = button->text();
        else if (const auto *label = qobject_cast<QLabel *>(control);
                 label != nullptr && label->buddy() != nullptr &&
                 !Qt::mightBeRichText(label->text()))
            text = label->text();
        // Captions with nothing but blanks once the mark is removed are skipped.
        if (!Without_Mnemonic(text).trimmed().isEmpty())
            captions.push_back({Control_Name(control), text});
    }
    // Marks are gathered over the whole window, and any key claimed by two or more controls is
    // reported. Example: "&File" and "&Find" both claim F.
    std::map<QChar, QStringList> marked;
    for (const Caption &caption : captions)
        if (const QChar key = Mnemonic_Key(caption.text); !key.isNull())
            marked[key] << caption.control;
    QStringList problems;
    for (const auto &[key, controls] : marked)
        if (controls.size() > 1)
            problems << controls.join(", ") + " share Alt+" + key;
    // A caption without a mark is reported with the letters and digits of its own text that no
    // mark has taken, in upper case, each listed once. Example: "Save", with S marked elsewhere,
    // lists AVE. A caption whose letters are all taken is not reported.
    for (const Caption &caption : captions) {
        if (!Mnemonic_Key(caption.text).isNull())
            continue;
        QString free;
        for (const QChar c : Without_Mnemonic(caption.text))
            if (c.isLetterOrNumber() && !marked.contains(c.toUpper()) &&
                !free.contains(c.toUpper()))
                free += c.toUpper();
        if (!free.isEmpty())
            problems << caption.control + " \"" + caption.text + "\" has no mnemonic, though " +
                            free + " are free";
    }
    return problems;
}

QStringList Buttons_Enter_Does_Not_Press(QWidget *window) {
    QList<QAbstractButton *> buttons;
    // Only buttons of this window are tested, not those of child windows.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->window() == window)
            buttons << button;
    // A key that a button passes on reaches the window, whose default button would act.
    std::vector<bool> blocked;
    for (QAbstractButton *button : buttons)
        blocked.push_back(button->blockSignals(true));
    QStringList problems;
    for (QAbstractButton *button : buttons) {
        auto *push = qobject_cast<QPushButton *>(button);
        if (push == nullptr || !push->isVisible() || !push->isEnabled() ||
            (push->focusPolicy() & Qt::TabFocus) == 0 || push->menu() != nullptr)
            continue;
        const bool checkable = push->isCheckable();
        const bool checked = push->isChecked();
        // A press is detected by making the button checkable and unchecked, because a click from
        // Enter toggles it to checked. The button's own checkable and checked states are restored
        // whatever the result.
        push->setCheckable(true);
        push->setChecked(false);
        QTest::keyClick(push, Qt::Key_Return);
        const bool pressed = push->isChecked();
        push->setChecked(checked);
        push->setCheckable(checkable);
        if (!pressed)
            problems << Control_Name(push) + " \"" + Caption_Of(push) +
                            "\" is not pressed by Enter";
    }
    for (qsizetype k = 0; k < buttons.size(); ++k)
        buttons[k]->blockSignals(blocked[static_cast<std::size_t>(k)]);
    return problems;
}

QStringList Grids_Ctrl_Tab_Does_Not_Leave(QWidget *window) {
    QStringList problems;
    // The focus is saved before the keys move it and is restored at the end.
    QWidget *focus = window->focusWidget();
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        // Only visible, enabled views whose Tab moves between cells (tabKeyNavigation) are tested.
        if (view->window() != window || !view->isVisible() || !view->isEnabled() ||
            (view->focusPolicy() & Qt::TabFocus) == 0 || !view->tabKeyNavigation())
            continue;
        struct Way {
            const char *keys;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        for (const Way &way :
             {Way{"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
              Way{"Shift+Ctrl+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}}) {
            view->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(view, way.key, way.modifiers);
            const QWidget *now = window->focusWidget();
            // Focus left on the view, on one of its children such as a cell editor, or on nothing
            // counts as not leaving the grid.
            if (now == nullptr || now == view || view->isAncestorOf(now))
                problems << Control_Name(view) + ": " + way.keys + " does not leave the grid";
        }
    }
    if (focus != nullptr)
        focus->setFocus(Qt::OtherFocusReason);
    return problems;
}

const std::vector<WindowCheck> &Window_Checks() {
    // The list is built once, on the first call. Each entry pairs the title printed in a report
    // with its check.
    static const std::vector<WindowCheck> checks = {
        {"unnamed interactive control", Unnamed_Controls},
        {"focus stop without a visible name", Focus_Stops_Without_Visible_Name},
        {"window role", Window_Role_Problems},
        {"colour contrast", Colours_Below_Contrast},
        {"mnemonics", Mnemonic_Problems},
        {"Enter presses the focused button", Buttons_Enter_Does_Not_Press},
        {"Ctrl+Tab leaves a grid", Grids_Ctrl_Tab_Does_Not_Leave},
    };
    return checks;
}

} // namespace gx::test
