/*
 * Gives widgets the names screen readers announce, and lets chosen plain widgets present
 * themselves as windows. The window presentation works through an accessibility factory that is
 * installed once. The factory answers only for widgets carrying a dynamic property, and
 * Present_As_Window sets that property.
 */
#include "widgets/accessible_name.h"

#include "widgets/qt_text.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace gx {

namespace {

constexpr int kTextAddressPart = 2473; // "%1 (%2 of %3)"
constexpr char kWindowProperty[] = "gx_accessible_window";

// Returning nullptr for every other object leaves it to Qt's other factories and its default
// interface.
QAccessibleInterface *Window_Interface(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget == nullptr || !widget->property(kWindowProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void Name_By_Label(QLabel *label, QWidget *field, const QString &caption) {
    if (field == nullptr)
        return;
    if (label != nullptr)
        label->setBuddy(field);
    field->setAccessibleName(caption);
}

void Name_Address_Fields(const std::array<QWidget *, 4> &fields, const QString &caption) {
    // The count comes from the array's size, 4, so the parts read "(1 of 4)" to "(4 of 4)". Null
    // entries are skipped but keep their place number.
    const QString count = QString::number(static_cast<int>(fields.size()));
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (fields[k] != nullptr)
            fields[k]->setAccessibleName(
                QText(kTextAddressPart).arg(caption, QString::number(k + 1), count));
    }
}

void Present_As_Window(QWidget *window) {
    // The static local's initializer runs only on the first call, so the factory is installed once
    // however many windows are presented.
    static const bool installed = [] {
        QAccessible::installFactory(Window_Interface);
        return true;
    }();
    (void)installed;
    window->setProperty(kWindowProperty, true);
}

} // namespace gx
