#pragma once

#include <QObject>

namespace gx {

// Puts every dialog back where it was when it was last closed. The program's dialogs are
// created once and shown many times; some window managers place a reshown window by its
// client area rather than its frame, so that it creeps down by the height of its title bar at
// each showing. The filter remembers the frame's position when a dialog hides and moves the
// frame there again before it shows. Install it on the application.
class DialogPlacement : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace gx
