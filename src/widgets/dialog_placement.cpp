/*
 * At a top-level dialog's hide, stores its frame position as a dynamic property; at its show,
 * moves it back there. Every event passes on.
 */
#include "widgets/dialog_placement.h"

#include <QDialog>
#include <QEvent>
#include <QVariant>

namespace gx {

namespace {

constexpr const char *kPlaceProperty = "gx_last_frame_position";

} // namespace

bool DialogPlacement::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Hide && type != QEvent::Show)
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (dialog == nullptr || !dialog->isWindow())
        return false;
    if (type == QEvent::Hide) {
        dialog->setProperty(kPlaceProperty, dialog->pos()); // pos() is the frame's position
        return false;
    }
    const QVariant place = dialog->property(kPlaceProperty);
    // A dialog never hidden has no property yet and keeps the place it is given.
    if (place.isValid() && dialog->pos() != place.toPoint())
        dialog->move(place.toPoint());
    return false;
}

} // namespace gx
